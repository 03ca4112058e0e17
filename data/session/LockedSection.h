#pragma once

#include "TableLocks.h"

#include <functional>

class SQLtoXml;

/**
    One locked operation on a data object: its tables are locked and a
    transaction is open from construction until commit(). Everything the
    operation stores goes through that data object while the section lives.

    Made with its tables, the section locks at once; isLocked() says whether
    the server granted the lock (a refused lock is a failed section: every
    statement is refused until the section ends). commit() stores the work and
    unlocks. A section that ends without commit() (an early return, a refusal
    of one of the steps, an exception) is rolled back: the connection is
    dropped, which makes the server undo everything since the lock, the rows
    saved meanwhile get their flags back, and a log line says so.

    A section made on a data object that is already inside a locked section
    joins it: it locks nothing, its commit() stores nothing and only reports
    whether the outer section is still intact, and ending without commit()
    rolls the outer section back, so that it cannot commit half an operation.

    Movable, not copyable; used on the thread of its data object, which must
    outlive it.
*/
class LockedSection
{
public:
    /** Locks the tables on the data object, or joins its open section. */
    LockedSection (SQLtoXml& data, const TableLocks& tables);

    LockedSection (LockedSection&& other) noexcept;
    LockedSection& operator= (LockedSection&& other) noexcept;

    /** Rolls back what commit() did not store. */
    ~LockedSection();

    /** True while the section (or the outer one it joined) holds its lock and
        nothing in it has failed. */
    bool isLocked() const noexcept;

    /** Whether this section joined a caller's section instead of locking. */
    bool isJoined() const noexcept { return joined; }

    /** Commits and unlocks (for a joined section: commits nothing). True when
        the work is stored, or for a joined section, when the outer section
        can still store it. Afterwards the section is over; calling it again
        returns false. */
    bool commit();

    /** Ends the section now as the destructor would: what it stored is rolled
        back (with the outer section it joined). For work that must see the
        rows as they were before it goes on; nothing happens after commit(). */
    void rollBack();

    /** The data object the section's statements run on. */
    SQLtoXml& getData() const noexcept { return *data; }

    /** Tests only: while set, the watch sees the data object of every section
        that locked itself just before its commit, with the section's work in
        it; when the watch says no, the section refuses its commit and ends as
        one left without it, so that a posting's way out after a refusal can be
        run at will. An empty watch ends the watching. */
    static void watchCommitsForTesting (std::function<bool (SQLtoXml&)> watch);

private:
    SQLtoXml* data = nullptr;
    bool owner = false;
    bool joined = false;

    JUCE_DECLARE_NON_COPYABLE (LockedSection)
};
