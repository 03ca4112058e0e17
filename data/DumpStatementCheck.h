#pragma once

#include <juce_core/juce_core.h>

/**
    Decides, statement by statement, what of a dump file a restore may send to
    its scratch database. A dump holds table definitions (DROP TABLE and
    CREATE TABLE), inserted rows, its own LOCK and UNLOCK lines, the DISABLE
    and ENABLE KEYS lines, SET lines of session and user variables, and the
    CREATE DATABASE and USE of the one database it was written from; anything
    else, and any statement that qualifies a name with a database, could reach
    beyond the scratch database and is refused.

    The statement is read as the server reads it: text in quotes and plain
    comments are skipped, the code inside version comments (a comment whose
    star is followed by "!" and a version number) counts.

    One check per file: it remembers the database that the file's first
    CREATE DATABASE or USE names.
*/
class DumpStatementCheck
{
public:
    enum class Verdict
    {
        send,  ///< a statement of the dump's data, for the scratch database
        skip,  ///< the dump's own CREATE DATABASE or USE, which the restore does itself
        refuse ///< not a statement a dump holds
    };

    /** The verdict on one whole statement, ending in its ";". */
    Verdict check (const juce::String& statement);

    /** The database the file was written from, once a statement named it. */
    const juce::String& getDumpDatabase() const noexcept { return dumpDatabase; }

private:
    juce::String dumpDatabase;
};
