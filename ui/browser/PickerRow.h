#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/windows/WindowCommand.h"

class PregledBaze;

/**
    The opener's side of a form row that picks a record from a list in a
    window of its own: the row owns that one window and answers its exit
    values. Select takes the window's pick, Editing reopens the list for
    editing, Save reopens it for picking, Close forgets the window. A row says
    only how it opens its list and where the picked record goes, and names at
    construction where its answers differ from these (Differences). Message
    thread only.
*/
class PickerRow : public MostrelWindowSetup
{
public:
    /** The exit values of the list's window. */
    enum Exit
    {
        exitClosed = WindowCommand::close,
        exitEdit = WindowCommand::edit,
        exitSaved = WindowCommand::save,
        exitSelect = WindowCommand::select
    };

    /** Where a row answers its list otherwise than most rows do; combined with |. */
    enum Differences
    {
        usual = 0,
        /** Select without a selected row closes the list too (most rows keep
            it open for another try). */
        emptyPickClosesList = 1,
        /** Save reopens the list for editing, as the list is stored, instead
            of for picking. */
        saveReopensEditing = 2,
        /** The row opens its table for looking and editing only: Select takes
            nothing and leaves the list open. */
        takesNoPick = 4
    };

    /** tag names the row in the log lines; closesWithRow: the row's going
        closes a list window that is still open (otherwise the window stays
        and reports to nobody); differences: a combination of Differences. */
    explicit PickerRow (const char* tag, bool closesWithRow = false, int differences = usual);

    ~PickerRow() override;

    /** The list's window reports one of the exit values. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens the list for picking (by default with Close, Editing and a hidden Select). */
    virtual void launchSelect();

    /** Opens the list for editing (by default with Close, Save, Edit, Delete and Insert). */
    virtual void launchEdit();

protected:
    /** Brings the open window to the front, or opens the list, for editing
        when asked. */
    void showPicker (bool editing = false);

    /** Closes and forgets the list's window, when one is open. */
    void closeList();

    /** Declares the buttons of the list's window about to open. */
    virtual void declareButtons (bool editing);

    /** Leaves the declared button of that command out of the next window. */
    void dropButton (int command);

    /** Gives the declared button of that command another (translated) label. */
    void relabelButton (int command, const juce::String& label);

    /** Declares a visible button (translated label) right after the declared
        button of command after. */
    void insertButtonAfter (int after, const juce::String& label, int command);

    /** Opens the list's window (childWindow) with the buttons declared. */
    virtual void openList (bool editing) = 0;

    /** The window reported Select: takes its pick and says whether the window
        closes. By default the pick is the list's selected row, handed to
        deliverPick; without one a warning is logged and the window stays open
        (unless emptyPickClosesList). A row that takesNoPick ignores Select. */
    virtual bool takePick (MWindow& window);

    /** Takes the picked row of the list (owned by the list, alive until its
        window is deleted) and delivers it. Rows whose window shows no list
        take their pick in takePick instead. */
    virtual void deliverPick (const juce::XmlElement& row, PregledBaze& list);

    const char* const tag;

private:
    const bool closesWithRow;
    const int differences;
};
