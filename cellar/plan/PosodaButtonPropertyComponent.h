#pragma once

#include "posoda.h"

#include "ui/browser/TableButtonPropertyComponent.h"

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
class PosodaButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** buttonText: shown until a vessel is picked (callers pass the translated
        "Select Cistern"); label: the row's label; owner: the component over
        which the plan opens (not owned) and that receives the vessel; slot: the
        owner's slot it fills. */
    PosodaButtonPropertyComponent (const juce::String& buttonText, const juce::String& label, juce::Component* owner,
                                   int slot);
    ~PosodaButtonPropertyComponent() override;

    juce::String getButtonText() const override;

    /** Opens the plan for picking ("Close" 0, "Editing" 3, hidden "Select" 7). */
    void launchSelect() override;

    /** Opens the cellar editor ("Close" 0, "Edit" 3, "Delete" 5, "Insert" 6). */
    void launchEdit() override;

    /** The open window's report: 7 takes the plan's selected vessel and closes
        the window, 3 opens the editor instead of the picker, 4 the picker
        again, 0 forgets the window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows the vessel on the button without handing it to the owner. */
    void setPosoda (const posoda& vessel);

    /** The button text of a vessel: its cellar, label and capacity. */
    static juce::String getVesselText (const posoda& vessel);

    int getSlot() const noexcept { return slot; }

private:
    int slot;
    juce::Component* owner;
    juce::String buttonText;
};
