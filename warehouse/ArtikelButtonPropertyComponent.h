#pragma once

#include "ui/MostrelButtonPropertyComponent.h"
#include "ui/MostrelWindowSetup.h"

class SkladisceGUI;

/**
    A form row whose button opens the read-only warehouse plan (SkladisceViewer)
    to pick a stored lot: a lot taken there goes into slot 1 of the parent's
    Hramba::Listener (when the parent is one), is shown on the button and the
    plan closes. "Editing" in the plan opens the warehouse editor in its place,
    and "Save" there brings the plan back.

    At most one window at a time; while it is open the button brings it to the
    front. The window opens over the parent and closes with the row. Message
    thread only.
*/
class ArtikelButtonPropertyComponent : public MostrelButtonPropertyComponent, public MostrelWindowSetup
{
public:
    /** buttonText: shown until a lot is picked; label: the row's label;
        parent: the form over which the plan opens and that receives the lot
        (not owned). */
    ArtikelButtonPropertyComponent (const juce::String& buttonText, const juce::String& label, juce::Component* parent);

    /** Closes the row's window when it is still open. */
    ~ArtikelButtonPropertyComponent() override;

    void buttonClicked() override;
    juce::String getButtonText() const override;

    /** Opens the plan for picking ("Close" 0, "Editing" 3, hidden "Select" 7). */
    virtual void launchSelect();

    /** Opens the warehouse editor ("Cancel" 0, "Edit" 3, "Delete" 5, "Insert" 6). */
    virtual void launchEdit();

    /** The window's report: 7 takes the plan's selected lot and closes the
        window, 3 opens the editor instead, 4 the plan again, 0 forgets it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The text of a picked lot: its warehouse and article. */
    static juce::String getLotText (const juce::String& warehouse, const juce::String& article);

protected:
    /** The plan screen shown in the child window, or null. */
    SkladisceGUI* getChildScreen() const;

    /** Closes and forgets the child window. */
    void closeChild();

    juce::Component::SafePointer<juce::Component> parent;
    const int slot = 1;
    juce::String buttonText;
};
