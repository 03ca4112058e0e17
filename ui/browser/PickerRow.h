#pragma once

#include "ui/MostrelWindowSetup.h"

class PregledBaze;

/**
    The opener's side of a form row that picks a record from a list in a
    window of its own: the row owns that one window and answers its exit
    values. Select takes the list's selected row (the window stays open when
    none is selected), Editing reopens the list for editing, Save reopens it
    for picking, Close forgets the window. A row says only how it opens its
    list and where the picked record goes. Message thread only.
*/
class PickerRow : public MostrelWindowSetup
{
public:
    /** The exit values of the list's window. */
    enum Exit
    {
        exitClosed = 0,
        exitEdit = 3,
        exitSaved = 4,
        exitSelect = 7
    };

    /** tag names the row in the log lines. */
    explicit PickerRow (const char* tag);

    /** The list's window reports one of the exit values. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens the list for picking, with Close, Editing and Select. */
    virtual void launchSelect();

    /** Opens the list for editing, with Close, Save, Edit, Delete and Insert. */
    virtual void launchEdit();

protected:
    /** Brings the open window to the front, or opens the list for picking. */
    void showPicker();

    /** Opens the list's window (childWindow) with the buttons declared. */
    virtual void openList (bool editing) = 0;

    /** Takes the picked row of the list (owned by the list, alive until its
        window is deleted) and delivers it. */
    virtual void deliverPick (const juce::XmlElement& row, PregledBaze& list) = 0;

private:
    const char* tag;
};
