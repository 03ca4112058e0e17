#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

class BoundSession;
class ServerLock;

/**
    One restore of a database from a dump file, after DatabaseDump::checkDumpFile
    has found the file complete: the file is loaded into a scratch database of
    the restore's own ("<name>_restore"), and only when every statement went in
    do the restored tables take the place of the database's, in one rename that
    the server does whole or not at all; the old tables wait in
    "<name>_previous" until then.

    The restore works on a connection of its own (MySQLtoXml::connectForRestore:
    utf8mb4, one statement per call), with the settings of a load (UTC time
    stamps, keys of 0 kept, foreign-key and unique checks off) bound to it:
    when the connection is lost the restore stops and reports it, and nothing
    it would have sent reaches the database. The session is strict, so a value
    a column cannot hold refuses the file. The file is data: only the
    statements that DumpStatementCheck takes are sent, each with the file's own
    bytes (a line ends at a line feed only), one after another (the next one
    is read and checked while the server carries out the one before); the
    rows of an INSERT go as the parameters of a prepared statement where the
    server takes them so. Wherever the restore writes a table's name into SQL
    of its own it is a plain name, from the catalogue, in doubled backticks,
    and the swap moves base tables only.

    The scratch and aside databases carry the restore's mark (a comment of
    the database). One with the mark that an earlier restore left (cut off
    before it could clean up) is removed: a scratch one always, an aside one
    when it is empty or when the scratch database holds no table (the
    earlier swap then went through, and only its clean-up was cut off); one
    without the mark is never dropped: the restore refuses and names it. The
    ones this restore made are dropped by cleanUp() on a fresh connection, so
    no lock or transaction of the file's statements stands in the way (the
    aside one only once the swap went through, or when it holds nothing). No
    row data is written to the log.

    One restore, upgrade or maintenance of a database runs at a time,
    whichever workstation starts it: the database's maintenance lock
    (ServerLock) is held on the connection that loads and swaps, so that it
    stays taken until the server has finished the last statement even of a
    restore whose workstation died, and again on the clean-up's connection.
    A restore that finds the lock taken is refused at once; the helper
    databases are only removed or moved while the lock is held, so no
    restore takes another's scratch database for a leftover, and the swap
    moves in exactly the tables the file created, as the scratch database's
    catalogue lists them. Names are compared as the server compares them
    (without regard to case on a server that folds them).

    Used on one thread; it blocks until each phase is done.
*/
class DatabaseRestore
{
public:
    /** Connects for the restore of the named database (the configured one). */
    explicit DatabaseRestore (const juce::String& databaseName);

    /** Cleans up (see cleanUp()) if that was not done yet. */
    ~DatabaseRestore();

    /** The second phase: creates the scratch database and sends the statements
        of the dump into it (the file's own CREATE DATABASE and USE are left
        out). Only the statements a dump holds are sent (DumpStatementCheck);
        false with getProblem() set, naming the line, when the file holds
        another, a character set other than UTF-8, a zero byte, a line longer
        than the server takes, a foreign key to a table it does not create, or
        ends inside a locked table's rows; also when a
        statement is refused, the connection is lost, a scratch or aside
        database that is not the restore's own exists already, or another
        restore of the database is running (nothing is touched then). */
    bool loadIntoScratch (const juce::File& source);

    /** The third phase, after a load that went through: the database's tables
        go aside and the restored ones in, in one statement. False with
        getProblem() set when that could not be done, also when the scratch
        database holds other tables than the file created or the restore's
        lock was lost; the database is then as it was. */
    bool swapIntoPlace();

    /** Ends the restore's session and connection, then drops the databases
        this restore made and no longer needs, on a fresh connection. False,
        logged, with getLeftOver() naming them, when one could not be dropped.
        Calling it again returns the same answer. */
    bool cleanUp();

    /** False once the database may have changed without the restore knowing
        it (a connection lost during the swap); otherwise a failed restore left
        the database as it was. */
    bool leftDatabaseAsItWas() const noexcept { return !outcomeUnknown; }

    /** Why the last phase failed, a translated sentence (empty before a failure). */
    const juce::String& getProblem() const noexcept { return problem; }

    /** The helper databases cleanUp() could not remove, joined by ", ". */
    const juce::String& getLeftOver() const noexcept { return leftOver; }

    /** The number of statements of the file sent so far. */
    int getStatementCount() const noexcept { return statements; }

    const juce::String& getScratchName() const noexcept { return scratch; }
    const juce::String& getAsideName() const noexcept { return aside; }

private:
    class Connection;
    struct Rows;

    bool fail (const juce::String& why);
    bool failStatement (const juce::String& what);
    bool failSent();
    bool sessionIsIntact();
    bool sameDatabase (const juce::String& catalogueName, const juce::String& ours) const;
    bool takeRestoreLock();
    bool holdsRestoreLock();
    bool scratchHoldsWhatTheFileCreated (const juce::StringArray& restored);
    bool removeLeftOvers();
    bool createHelper (const juce::String& name, const char* mark);
    bool sendStatement (std::string_view text, int line);
    bool sendRows (int line);
    void closePrepared();
    bool awaitSent();
    std::optional<juce::StringArray> namesFound (const juce::String& sql, const juce::String& what);
    bool refuseLiveTriggers();
    bool loadedTablesFitTheDatabase();
    std::optional<juce::StringArray> tablesOf (const juce::String& database);
    bool dropDatabase (const juce::String& name);

    juce::String live, scratch, aside, problem, leftOver;
    std::unique_ptr<Connection> db;
    std::unique_ptr<BoundSession> session;
    std::unique_ptr<Rows> rows;
    std::unique_ptr<ServerLock> lock; // released last, after the clean-up
    std::set<std::string> createdByFile;
    bool createdScratch = false, createdAside = false, loaded = false, swapped = false, outcomeUnknown = false;
    bool cleanedUp = false, cleanedUpWhole = false;
    bool serverFolds = false; // the server compares database and table names without regard to case
    bool inFlight = false;
    int inFlightLine = 0, statements = 0, sentErrorCode = 0;
    juce::String sentError, inFlightTable;

    JUCE_DECLARE_NON_COPYABLE (DatabaseRestore)
};
