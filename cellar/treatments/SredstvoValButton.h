#pragma once

#include "sredstvo.h"

#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    The agent row of a treatment: shows the chosen agent's text, and its "..."
    button opens the list of the active agents with the kind's bit for
    choosing (Close, Editing, and Select by a click or Return). Editing opens
    the list for adding, changing and deleting agents; Save there brings back
    the choosing list, and an agent added there is chosen at once. A choice
    goes to the owner's SredstvoListener slot. At most one list window at a
    time. Message thread only.
*/
class SredstvoValButton : public ValButtonPropertyComponent, public PickerRow
{
public:
    /** typeBit: the agents' bit of the treatment kind; value: the text shown
        (shared with the caller); owner: the form, over which the list opens,
        told the choice when it is a SredstvoListener (not owned); slot: the
        owner's slot of the kind. */
    SredstvoValButton (int typeBit, juce::Value& value, const juce::String& label, juce::Component* owner, int slot);
    ~SredstvoValButton() override;

    /** Brings the open list to the front, or opens the choosing list. */
    void buttonClicked() override;

    /** "...". */
    juce::String getButtonText() const override;

    /** The last chosen agent (the empty one until a choice). */
    const sredstvo& getChosen() const noexcept { return chosen; }

private:
    void openList (bool editing) override;
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::Value value;
    juce::Component::SafePointer<juce::Component> owner;
    int slot;
    int typeBit;
    sredstvo chosen;
};
