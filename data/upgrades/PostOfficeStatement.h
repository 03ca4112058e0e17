#pragma once

#include <juce_core/juce_core.h>

/**
    The one kind of statement that the post-office file of the upgrade to
    version 17 may hold: an insert of rows of plain values into table posta,

        INSERT [IGNORE] INTO posta [(column, ...)] VALUES (value, ...)[, (value, ...)...][;]

    where the columns are among id, stevilka, ime, drzava and active (bare or in
    backquotes) and each value is a text in single quotes, a number or NULL.
    Keywords and names are matched without regard to case.

    The file comes from outside the program, so nothing else may run from it: no
    other table, no other statement, no expression, comment or second statement.
    Pure function; safe on any thread.
*/
struct PostOfficeStatement
{
    /** Whether the line is such an insert. */
    static bool isAllowed (const juce::String& statement);

    /** The statement as it is sent: without white space at either end and
        without a closing ";". */
    static juce::String withoutTerminator (const juce::String& statement);
};
