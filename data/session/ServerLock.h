#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class BoundSession;
class SQLtoXml;

/**
    A lock that the database server holds for one kind of work on one
    database ("restore", "upgrade"), so that of all the workstations sharing
    the database only one does that work at a time (the server's GET_LOCK).

    The lock lives on a connection of its own, opened without selecting a
    database (the one the work is for may not exist yet) and bound for the
    lock's whole life: nothing reconnects behind it, and the server lets the
    lock go as soon as that connection ends, so a workstation cut off or
    killed never leaves it behind. A lost connection means a lost lock, which
    isHeld() tells.

    Used on one thread.
*/
class ServerLock
{
public:
    /** Names the lock after the work and the database; connects nothing yet. */
    ServerLock (const juce::String& work, const juce::String& databaseName);

    /** Lets the lock go (see release()). */
    ~ServerLock();

    enum class Result
    {
        taken,      ///< this object holds the lock
        busy,       ///< another connection holds it (still so after the wait)
        unreachable ///< no connection, or the server refused the request
    };

    /** Takes the lock, waiting up to the given seconds (0: only when it is
        free now) while another connection holds it. Taking it again while
        held returns taken. */
    Result take (int waitSeconds = 0);

    /** True while this object's connection is open and the server says the
        lock is held by it. Asks the server. */
    bool isHeld();

    /** Lets the lock go and closes its connection. */
    void release();

    /** Whether any connection of the server holds the lock of that work on
        that database, asked through the given data object; true as well when
        the server cannot tell (so that nothing is taken for abandoned that
        may be in use). */
    static bool isHeldByAnyone (SQLtoXml& database, const juce::String& work, const juce::String& databaseName);

    /** The lock's name on the server: the work and the database name, or a
        digest of the database name where both would not fit the server's 64
        characters. */
    static juce::String lockName (const juce::String& work, const juce::String& databaseName);

    /** Why take() failed, from the server (empty after busy). */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    juce::String name, problem;
    std::unique_ptr<SQLtoXml> db;
    std::unique_ptr<BoundSession> session; // ends before the data object
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (ServerLock)
};
