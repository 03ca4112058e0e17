/*
 * Ties a read-only text row to a partner browser window. A click goes to showPicker, openList
 * launches the browser with this row as a listener, and deliverPick takes the selected record. The
 * text shown lives in a value shared with the caller, so a new choice reaches both at once.
 */
#include "StrankaValButton.h"

#include "PregledBazeStranka.h"
#include "StrankaListener.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

StrankaValButton::StrankaValButton (int mask, const juce::Value& value, const juce::String& caption,
                                    juce::Component* form, int ownerSlot, int mode)
    : ValButtonPropertyComponent (value, caption, 2000, true, 0.1f, true),
      PickerRow ("StrankaValButton::changeListenerCallback"), owner (form), slot (ownerSlot), kindMask (mask),
      textMode (mode)
{
    // Shares the caller's value source, so text assigned to shown later also changes the value the
    // caller holds.
    shown.referTo (value);
    setReadOnly();
    refresh();
}

StrankaValButton::~StrankaValButton()
{
    // The browser window opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String StrankaValButton::getButtonText() const
{
    return "...";
}

void StrankaValButton::buttonClicked()
{
    showPicker();
    refresh();
}

void StrankaValButton::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (PregledBazeStranka::getStrankaTitle (kindMask),
                                               std::make_unique<PregledBazeStranka> (kindMask, editing),
                                               owner.getComponent(), this);
}

void StrankaValButton::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    chosen = stranka (row);
    shown = chosen.getText (textMode);
    // The owner is a SafePointer: once the form is deleted it gives null, the cast gives null too,
    // and the choice stays in this row only.
    if (auto* listener = dynamic_cast<StrankaListener*> (owner.getComponent()))
        listener->setStrankaIDN (chosen, slot);
    refresh();
}

void StrankaValButton::setStranka (const stranka& record)
{
    chosen = record;
    shown = chosen.getText (textMode);
    refresh();
}
