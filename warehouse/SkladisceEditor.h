#pragma once

#include "SkladisceGUI.h"

#include <memory>

/**
    The warehouse editor, the screen "Zaloge" of the main window and the editing
    window of the plan pickers: it adds and edits warehouses, arranges the lots
    of the shown one, adds, edits and deletes stored lots, writes moved lots and
    starts delivery notes between warehouses.

    Its window commands: 0 close (moved lots are written first), 3 edit the
    selected lot, 4 write moved lots, 5 delete the selected lot, 6 add a lot to
    the shown warehouse, 7 tell the opener (which takes the shown warehouse),
    12 re-read the warehouses, 13 and 14 a new delivery note (to another
    warehouse, or to another owner). Every other command but 0 fails while no
    warehouse is shown. While one of its windows is open every command and
    button only brings it forward.

    Owned by its window's button bar; message thread only.
*/
class SkladisceEditor : public juce::ComboBox::Listener, public SkladisceGUI
{
public:
    SkladisceEditor();
    ~SkladisceEditor() override;

    /** A new editor for an opener to show in a window of its own (the main
        window's screen maker, the pickers); the caller owns it until it hands
        it to a window. */
    static std::unique_ptr<SkladisceEditor> launch();

    bool buttonAction (int command) override;

    /** The reports of the editor's child windows; the plan's picks are ignored. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void comboBoxChanged (juce::ComboBox*) override;
    void editSkladisce() override;
    void addSkladisce() override;
    void arrange() override;

    /** Writes the positions of moved lots; a refusal is shown, and those lots
        stay moved for the next write. */
    void savePositions() override;

protected:
    /** Refills the chooser, which rebuilds the shown plan after this event. */
    void refill() { setArraySkladisca(); }

    /** The child windows' reports common to both editors: the delivery notes
        and their browser. True when the kind was one of those. */
    bool handleDeliveryNoteReport (MWindow& child);

private:
    bool deleteSelected();
    bool openDeliveryNote (int mode, int kind);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkladisceEditor)
};
