#pragma once

#include "records/stranka.h"
#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    A form row that shows the chosen partner as lines of text (stranka::getText
    in the row's mode) in a read-only field, with a "..." button that opens the
    partner browser for the row's kind mask: for choosing, and from there for
    editing. The choice goes to the owner's slot when the owner is a
    StrankaListener. At most one browser window at a time. Message thread only.
*/
class StrankaValButton : public ValButtonPropertyComponent, public PickerRow
{
public:
    /** value: the owner's value that shows the text (shared, not copied);
        owner: the component over which the browser opens (not owned); slot:
        the owner's slot that takes the choice; textMode: as stranka::getText. */
    StrankaValButton (int kindMask, const juce::Value& value, const juce::String& caption, juce::Component* owner,
                      int slot, int textMode);
    ~StrankaValButton() override;

    /** Opens the choosing browser, or brings the open window to the front. */
    void buttonClicked() override;

    /** "...". */
    juce::String getButtonText() const override;

    /** Presets the choice and shows its text. The owner is not told. */
    void setStranka (const stranka& record);

private:
    void openList (bool editing) override;
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::Component::SafePointer<juce::Component> owner;
    int slot;
    int kindMask;
    stranka chosen;
    int textMode;
    juce::Value shown;
};
