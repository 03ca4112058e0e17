#pragma once

#include <juce_core/juce_core.h>

class MySQLtoXml;
struct st_mysql;

/**
    The whole configured database as one dump file of SQL statements, in the
    layout of the server's own dump tool, and the way back.

    A backup is written to "<file>.partial" (readable by the user only: it holds
    the whole business), synced to the disk and renamed over the older backup
    only when complete, so that a failed or interrupted backup never costs the
    previous one. Rows go into statements the server accepts; a backup whose
    rows could not be restored is reported as failed.

    A restore checks that the file is a complete dump, loads it into a scratch
    database and only then swaps the restored tables in for the configured
    database's (see DatabaseRestore), so a bad file, a refused statement or a
    lost connection leaves the database as it was.

    Both block the calling thread until done; they show nothing to the user.
*/
class DatabaseDump
{
public:
    /** Writes the dump of the configured database (setting `dbname`) to a file
        through the data object's connection (opened first when there is none),
        bound to the backup while it runs; as write otherwise. Blocks. */
    static bool backup (MySQLtoXml& database, const juce::File& target, juce::String* problem = nullptr);

    /** Writes the dump of the configured database through an open connection.
        True when the whole dump was written and stored under the file's name.
        A database its restore could not read back (a table of a kind or a
        name it does not take, a value it refuses) gets no backup: problem
        (when given) then receives a translated sentence naming them. */
    static bool write (st_mysql* connection, const juce::File& target, juce::String* problem = nullptr);

    /** Replaces the configured database (setting `dbname`) with the tables and
        rows of a dump file, whatever database the file names. True when every
        statement of the file was accepted and the tables were swapped in. On
        failure, problem (when given) receives a translated sentence saying why;
        after a restore that went through it is empty, or names a helper
        database that could not be removed. */
    static bool restore (const juce::File& source, juce::String* problem = nullptr);

    /** The first phase of a restore: why a file is not a dump that can be
        restored (a translation key), empty when it is one. */
    static juce::String checkDumpFile (const juce::File& source);

    /** After a backup through the data object: what of the configured database
        the backup does not hold (its views, triggers, routines and events), as
        a translated sentence naming them; empty when it holds everything. */
    static juce::String leftOutOfBackup (MySQLtoXml& database);

    /** The completion time of a dump: "13 Dec 2026 22:42:05". */
    static juce::String completionTime (const juce::Time& t);

    /** A name from the server or the settings that may be put between backticks. */
    static bool isSafeName (const juce::String& name);

    /** The name between backticks, a backtick inside it doubled. */
    static juce::String quotedName (const juce::String& name);
};
