#pragma once

#include <juce_events/juce_events.h>

/**
    Tells the rows that offer the entries of a table (a choice, a picker)
    that rows of that table were stored, so that a form left open while
    another window edited the list offers the list as it now stands. The data
    layer announces every save of inserted, changed or deleted rows of a
    result; a listener reloads what it shows of that table. Announcements
    reach the listeners on the message thread, synchronously when made there.
*/
class ListEdits
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Rows of the table (its name as the server gives it) were stored. */
        virtual void listEdited (const juce::String& table) = 0;
    };

    /** The listener is not owned and must be removed before it is deleted.
        Message thread only. */
    static void addListener (Listener* listener);
    static void removeListener (Listener* listener);

    /** Tells every listener that rows of the table were stored; from another
        thread the news follows on the message thread. Any thread. */
    static void announce (const juce::String& table);

    /** Announces at the end of a save's scope that rows of the table were
        stored, when the count it watches ended above 0. A save inside a
        locked section hands the table to heldUntilCommit instead (the data
        object's list of the section), as its rows count only once the section
        commits, which announces them. */
    struct Notice
    {
        const juce::String& table;
        const int& stored;
        juce::StringArray* heldUntilCommit;

        ~Notice();
    };
};
