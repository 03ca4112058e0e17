#pragma once

#include <juce_core/juce_core.h>

/**
    How many characters a text column of the new-database schema holds, so that
    a form lets no more be typed than the server would store: the server of the
    program's connections cuts a longer text without a word.

    Read from the schema compiled into the program. Safe on any thread.
*/
class ColumnWidths
{
public:
    /** The n of a `varchar(n)` or `char(n)` column; 0 for another type, an
        unknown table or an unknown column. */
    static int of (const juce::String& table, const juce::String& column);

    /** The typing limit of a form's text row over that column: the column's
        width when it has one, never more than formLimit. */
    static int limit (const juce::String& table, const juce::String& column, int formLimit);
};
