#pragma once

#include "PosodaRecord.h"

#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    A form row whose button opens the read-only cellar plan (KletViewer) to pick
    a vessel: a click on a vessel there puts it into the owner's slot (when the
    owner is a PosodaListener), shows it on the button and closes the plan.
    "Editing" in the plan opens the cellar editor in its place. The picker
    offers every active vessel of every active cellar; whether one suits is for
    the owner to decide.

    At most one window at a time; while it is open the button brings it to the
    front. Message thread only.
*/
class PosodaButtonPropertyComponent : public MostrelButtonPropertyComponent, public PickerRow
{
public:
    /** buttonText: shown until a vessel is picked (callers pass the translated
        "Select Cistern"); label: the row's label; owner: the component over
        which the plan opens (not owned) and that receives the vessel; slot: the
        owner's slot it fills. */
    PosodaButtonPropertyComponent (const juce::String& buttonText, const juce::String& label, juce::Component* owner,
                                   int slot);
    /** Brings the open window to the front, or opens the plan. */
    void buttonClicked() override;

    juce::String getButtonText() const override;

    /** Shows the vessel on the button without handing it to the owner. */
    void setPosoda (const posoda& vessel);

    /** The button text of a vessel: its cellar, label and capacity. */
    static juce::String getVesselText (const posoda& vessel);

    int getSlot() const noexcept { return slot; }

    /** Adds to a section being built the picker of a cellar form (the
        translated "Select Cistern" on its button) and below it the vessel's
        state, read-only, bound to state. Hands back the picker; the panel the
        section goes to owns both rows. */
    static PosodaButtonPropertyComponent* addWithState (juce::Array<juce::PropertyComponent*>& section,
                                                        const juce::String& label, juce::Component* owner, int slot,
                                                        juce::Value& state);

private:
    /** The plan: "Close" 0, "Editing" 3, hidden "Select" 7; the editor:
        "Close" 0, "Edit" 3, "Delete" 5, "Insert" 6. */
    void declareButtons (bool editing) override;

    /** The plan for picking, the cellar editor for editing. */
    void openList (bool editing) override;

    /** The plan's selected vessel; a window without a plan or a selection
        leaves "Nobena posoda ni izbrana!" on the button. Closes either way. */
    bool takePick (MWindow& window) override;

    int slot;
    juce::Component::SafePointer<juce::Component> owner;
    juce::String buttonText;
};
