#pragma once

#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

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
class ArtikelButtonPropertyComponent : public MostrelButtonPropertyComponent, public PickerRow
{
public:
    /** buttonText: shown until a lot is picked; label: the row's label;
        parent: the form over which the plan opens and that receives the lot
        (not owned). */
    ArtikelButtonPropertyComponent (const juce::String& buttonText, const juce::String& label, juce::Component* parent);

    /** Brings the open window to the front, or opens the plan. */
    void buttonClicked() override;

    juce::String getButtonText() const override;

    /** The text of a picked lot: its warehouse and article. */
    static juce::String getLotText (const juce::String& warehouse, const juce::String& article);

protected:
    /** tag names the row in the log lines; windowTitle and screenName name
        the window and the plan screen. */
    ArtikelButtonPropertyComponent (const char* tag, const juce::String& buttonText, const juce::String& label,
                                    juce::Component* parent, const juce::String& windowTitle,
                                    const juce::String& screenName);

    /** The plan: "Close" 0, "Editing" 3, hidden "Select" 7; the editor:
        "Cancel" 0, "Edit" 3, "Delete" 5, "Insert" 6. */
    void declareButtons (bool editing) override;

    /** The plan (SkladisceViewer) for picking, the warehouse editor for editing. */
    void openList (bool editing) override;

    /** The plan's selected lot; a window without a plan or a lot leaves
        "Noben artikel ni izbrana!" on the button. Closes either way. */
    bool takePick (MWindow& window) override;

    /** The plan screen shown in a window, or null. */
    static SkladisceGUI* screenOf (MWindow& window);

    juce::Component::SafePointer<juce::Component> parent;
    const int slot = 1;
    juce::String buttonText;

private:
    juce::String windowTitle, screenName;
};
