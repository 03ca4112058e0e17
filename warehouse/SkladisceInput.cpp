/*
 * Keeps the partner row in step with the consignment flag and leaves the writing itself to the
 * subclass's save.
 */
#include "SkladisceInput.h"

#include "partners/StrankaButtonPropertyComponent.h"

SkladisceInput::SkladisceInput() : name (juce::String()), consignment (false)
{
    consignment.addListener (this);
}

SkladisceInput::~SkladisceInput()
{
    consignment.removeListener (this);
    panel.clear();
}

void SkladisceInput::resized()
{
    panel.setBounds (getLocalBounds());
}

bool SkladisceInput::okAction()
{
    return closeWhenSaved (save());
}

void SkladisceInput::valueChanged (juce::Value& value)
{
    // The callback receives another Value on the same source, so the sources are compared, not the
    // objects.
    if (value.refersToSameSourceAs (consignment) && partnerRow != nullptr)
        partnerRow->setEnabled ((bool) consignment.getValue());
}
