#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

class SQLtoXml;
class BoundSession;

/**
    One restore of a database from a dump file, after DatabaseDump::checkDumpFile
    has found the file complete: the file is loaded into a scratch database of
    the restore's own ("<name>_restore"), and only when every statement went in
    do the restored tables take the place of the database's, in one rename that
    the server does whole or not at all; the old tables wait in
    "<name>_previous" until then.

    The restore works on a connection of its own, with the settings of a load
    (4-byte characters, UTC time stamps, keys of 0 kept, foreign-key and unique
    checks off) bound to it: when the connection is lost the restore stops and
    reports it, and nothing it would have sent reaches the database.

    A scratch or aside database that this restore did not create is never
    dropped: the restore refuses and names it. The ones it created are dropped
    when it ends (the aside one only once the swap went through, or when it
    holds nothing). No row data is written to the log.

    Used on one thread; it blocks until each phase is done.
*/
class DatabaseRestore
{
public:
    /** Connects for the restore of the named database (the configured one). */
    explicit DatabaseRestore (const juce::String& databaseName);

    /** Drops the databases this restore created and no longer needs. */
    ~DatabaseRestore();

    /** The second phase: creates the scratch database and sends the statements
        of the dump into it (the file's own CREATE DATABASE and USE are left
        out). Only the statements a dump holds are sent (DumpStatementCheck);
        false with getProblem() set, naming the line, when the file holds
        another; also when a statement is refused, the connection is lost, or a
        scratch or aside database exists already. */
    bool loadIntoScratch (const juce::File& source);

    /** The third phase, after a load that went through: the database's tables
        go aside and the restored ones in, in one statement. False with
        getProblem() set when that could not be done; the database is then as
        it was. */
    bool swapIntoPlace();

    /** False once the database may have changed without the restore knowing
        it (a connection lost during the swap); otherwise a failed restore left
        the database as it was. */
    bool leftDatabaseAsItWas() const noexcept { return !outcomeUnknown; }

    /** Why the last phase failed, a translated sentence (empty before a failure). */
    const juce::String& getProblem() const noexcept { return problem; }

    /** The number of statements of the file sent so far. */
    int getStatementCount() const noexcept { return statements; }

    const juce::String& getScratchName() const noexcept { return scratch; }
    const juce::String& getAsideName() const noexcept { return aside; }

private:
    bool fail (const juce::String& why);
    bool failStatement (const juce::String& what);
    bool sessionIsIntact();
    std::optional<juce::StringArray> tablesOf (const juce::String& database);
    juce::StringArray existingDatabases (const juce::StringArray& names);
    void dropCreatedDatabases();

    juce::String live, scratch, aside, problem;
    std::unique_ptr<SQLtoXml> db;
    std::unique_ptr<BoundSession> session;
    bool createdScratch = false, createdAside = false, loaded = false, swapped = false, outcomeUnknown = false;
    int statements = 0;

    JUCE_DECLARE_NON_COPYABLE (DatabaseRestore)
};
