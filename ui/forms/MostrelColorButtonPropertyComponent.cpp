/*
 * Wraps a colour button in a form row. The button opens its window by itself when clicked; the row
 * listens as well, but its own handler just writes a log line unless a subclass overrides it.
 */
#include "MostrelColorButtonPropertyComponent.h"

#include "MostrelPropertyPanel.h"
#include "data/system/MostrelLog.h"

MostrelColorButtonPropertyComponent::MostrelColorButtonPropertyComponent (const juce::String& caption,
                                                                          juce::Component* parent)
    : juce::PropertyComponent (caption, 25)
{
    colourButton = std::make_unique<ColourChangeButtonV> (parent);
    addAndMakeVisible (colourButton.get());
    setPreferredHeight (getPropertyHeight (this));
    colourButton->setTriggeredOnMouseDown (false);
    colourButton->addListener (this);
}

MostrelColorButtonPropertyComponent::~MostrelColorButtonPropertyComponent()
{
    colourButton->removeListener (this);
}

void MostrelColorButtonPropertyComponent::setColour (juce::uint32 argb)
{
    juce::Colour c (argb);
    // A colour stored without alpha would be invisible: 0x00ff0000 becomes 0xffff0000.
    if (c.getAlpha() == 0)
        c = c.withAlpha ((juce::uint8) 255);
    // Both are set, so that a cancelled choice returns to this colour. The button's colour value
    // is not written here.
    colourButton->setSavedColour (c);
    colourButton->setColour (juce::TextButton::buttonColourId, c);
}

void MostrelColorButtonPropertyComponent::buttonClicked()
{
    MostrelLog::write ("MostrelColorButtonPropertyComponent::buttonClicked", "colour button clicked");
}

juce::String MostrelColorButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Click to change colour...");
}

void MostrelColorButtonPropertyComponent::buttonClicked (juce::Button*)
{
    // Passes the listener call to the virtual method without arguments, which subclasses can
    // override.
    buttonClicked();
}

void MostrelColorButtonPropertyComponent::refresh()
{
    colourButton->setButtonText (getButtonText());
}
