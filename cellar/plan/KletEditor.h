#pragma once

#include "KletGUI.h"

#include <memory>

/**
    The cellar editor, the screen "Kleti" of the main window and the editing
    window of the vessel picker: it adds, renames and deletes cellars, adds,
    edits and deletes vessels, raises and lowers a vessel in the stacking order
    and writes moved vessels.

    Its window commands: 0 close (moved vessels are written first), 3 edit the
    selected vessel, 4 write moved vessels, 5 delete the selected vessel,
    6 add a vessel to the shown cellar, 7 tell the opener that a vessel is
    selected, 12 re-read the cellars. While one of its form windows is open
    every command and button only brings the form forward.

    Owned by its window's button bar; message thread only.
*/
class KletEditor : public juce::ComboBox::Listener, public KletGUI
{
public:
    KletEditor();
    ~KletEditor() override;

    /** A new editor for an opener to show (the main window's screen maker);
        the caller owns it until it hands it to a window. */
    static std::unique_ptr<KletEditor> launch();

    bool buttonAction (int command) override;

    /** The reports of the editor's form windows; the plan's own selection
        messages are ignored. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void comboBoxChanged (juce::ComboBox*) override;
    void savePositions() override;
    void editKlet() override;
    void addKlet() override;

private:
    /** Forgets the form window that reported. */
    void forgetChildWindow();

    bool deleteSelectedPosoda();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KletEditor)
};
