#pragma once

#include <juce_core/juce_core.h>

class MySQLtoXml;

/**
    The lock that the database server holds for the maintenance of one
    database (a restore, an upgrade or a data maintenance run), so that of all
    the workstations sharing the database only one changes it that way at a
    time (the server's GET_LOCK).

    The lock is held on the connection of the data object the work runs on.
    The server ends a connection only once the statement it is carrying out
    has ended, so a workstation that dies in the middle of a long statement
    keeps the database closed to the others until the server has finished
    that statement; a lock on an idle connection of its own would go the
    moment the workstation died, with the statement still running. While the
    lock is held the connection is not ended for being idle, whatever the
    server's wait_timeout (a user may think long over a question asked under
    the lock). A lost connection means a lost lock, which isHeld() tells.

    The name comes from the database's name as the server compares database
    names: folded to lower case on a server that folds them
    (lower_case_table_names), so that two workstations spelling the name
    differently take the same lock.

    Used on the thread that uses the data object.
*/
class ServerLock
{
public:
    /** The lock of the named database, to be held on the connection of the
        given data object, which must outlive it. Sends nothing yet. */
    ServerLock (MySQLtoXml& connection, const juce::String& databaseName);

    /** Lets the lock go (see release()). */
    ~ServerLock();

    enum class Result
    {
        taken,      ///< this object holds the lock
        busy,       ///< another connection holds it (still so after the wait)
        unreachable ///< no connection, or the server refused the request
    };

    /** Takes the lock on the data object's connection (connected by the
        work), waiting up to the given seconds (0: only when it is free now)
        while another connection holds it. Taking it again while held returns
        taken. */
    Result take (int waitSeconds = 0);

    /** True while the data object's connection is open and the server says
        the lock is held by it. Asks the server. */
    bool isHeld();

    /** Lets the lock go when the connection is still open; the connection
        itself stays open. */
    void release();

    /** The lock's name on the server for a database name as the server
        compares it: the name, or a digest of it where the whole would not
        fit the server's 64 characters. */
    static juce::String lockName (const juce::String& comparedName);

    /** The database name as the server connected to by the data object
        compares database names: folded to lower case where the server folds
        them, else as given. */
    static juce::String comparedName (MySQLtoXml& database, const juce::String& databaseName);

    /** Whether that server compares database names without regard to case
        (lower_case_table_names is not 0); false when it cannot tell. */
    static bool serverFoldsNames (MySQLtoXml& database);

    /** Why take() failed, from the server (empty after busy). */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    juce::String nameFor();

    MySQLtoXml& db;
    juce::String databaseName, name, problem;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (ServerLock)
};
