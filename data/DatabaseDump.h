#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MySQLtoXml;
struct st_mysql;

/**
    The whole configured database as one dump file of SQL statements, in the
    layout of the server's own dump tool, and the way back.

    A backup is written to a temporary file beside the target and replaces an
    older backup only when it is complete. A restore first checks that the file is
    a complete dump, loads it into a scratch database and only then swaps the
    restored tables in for the configured database's, so a bad file or a refused
    statement leaves the database as it was. Both run on the calling thread and
    block it until done.
*/
class DatabaseDump
{
public:
    /** Writes the dump of the configured database through an open connection.
        True when the whole dump was written and stored under the file's name. */
    static bool write (st_mysql* connection, const juce::File& target);

    /** Replaces the configured database (setting `dbname`) with the tables and
        rows of a dump file, whatever database the file names. True when every
        statement of the file was accepted and the tables were swapped in. */
    static bool restore (const juce::File& source);

    /** Asks the user to confirm replacing the configured database, naming it. */
    static bool askToRestore (const juce::File& source, juce::Component* over = nullptr);

    /** Why a file is not a dump that can be restored; empty when it is one. */
    static juce::String checkDumpFile (const juce::File& source);

    /** The completion time of a dump: "13 Dec 2026 22:42:05". */
    static juce::String completionTime (const juce::Time& t);
};
