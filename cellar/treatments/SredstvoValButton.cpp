/*
 * Joins a form's text value to a list of agents of one type bit. A click goes through PickerRow to
 * openList, and the picked row returns in deliverPick, which updates the shown text and then fills
 * the owner's slot.
 */
#include "SredstvoValButton.h"

#include "PregledBazeSredstvo.h"
#include "SredstvoListener.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

SredstvoValButton::SredstvoValButton (int bit, juce::Value& shown, const juce::String& label, juce::Component* form,
                                      int ownerSlot)
    : ValButtonPropertyComponent (shown, label, 200, false, 0.1f, true),
      PickerRow ("SredstvoValButton::changeListenerCallback"), owner (form), slot (ownerSlot), typeBit (bit)
{
    // Sharing the source with the form's value means that the assignment in deliverPick also
    // changes the form's text.
    value.referTo (shown);
    refresh();
}

SredstvoValButton::~SredstvoValButton()
{
    // The list opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String SredstvoValButton::getButtonText() const
{
    return "...";
}

void SredstvoValButton::buttonClicked()
{
    showPicker();
    refresh();
}

void SredstvoValButton::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (
        "sredstvo", std::make_unique<PregledBazeSredstvo> (typeBit, editing ? 1 : 0), owner.getComponent(), this);
}

void SredstvoValButton::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    MostrelLog::writeFormatted ("SredstvoValButton::deliverPick", "selected id:%d oznaka:", row.getIntAttribute ("id"));
    chosen = PregledBazeSredstvo::interpretXml (&row);
    value = chosen.getText();
    // An owner that is already gone, or is no SredstvoListener, gets nothing; the shown text has
    // changed all the same.
    if (auto* listener = dynamic_cast<SredstvoListener*> (owner.getComponent()))
        listener->setSredstvoIDN (chosen, slot);
    refresh();
}
