/*
 * Holds a table lock and its transaction for the life of an object. The constructor either locks
 * or joins a section already open on the data object, and commit() or rollBack() ends it. Both
 * clear the data pointer, which marks the section as over, so the destructor's rollBack() then
 * does nothing.
 */
#include "LockedSection.h"
#include "data/system/MostrelLog.h"
#include "SQLtoXml.h"

#include <utility>

namespace
{
    // Set and cleared by a test between postings, never while one runs.
    std::function<bool (SQLtoXml&)> commitWatch;
} // namespace

LockedSection::LockedSection (SQLtoXml& database, const TableLocks& tables) : data (&database)
{
    if (database.isInLockedSection())
    {
        joined = true;
        return;
    }

    for (auto& table : tables.getReadLocks())
        database.addReadLock (table);
    for (auto& table : tables.getWriteLocks())
        database.addWriteLock (table);

    if (!database.lock())
        MostrelLog::write ("LockedSection::LockedSection", "ERROR: the tables could not be locked, nothing is stored");

    // A refused lock still opens a (failed) section, which only unlock() ends;
    // a connection bound to other work opens none.
    owner = database.isInLockedSection();
}

// The source is left with a null pointer, so its destructor rolls nothing back.
LockedSection::LockedSection (LockedSection&& other) noexcept
    : data (std::exchange (other.data, nullptr)), owner (other.owner), joined (other.joined)
{
}

LockedSection& LockedSection::operator= (LockedSection&& other) noexcept
{
    if (this != &other)
    {
        // The section held so far ends first, or its lock would stay with no object left to
        // release it.
        rollBack();
        data = std::exchange (other.data, nullptr);
        owner = other.owner;
        joined = other.joined;
    }
    return *this;
}

LockedSection::~LockedSection()
{
    rollBack();
}

bool LockedSection::isLocked() const noexcept
{
    return data != nullptr && data->isLockedSectionIntact() && data->isConnected();
}

bool LockedSection::commit()
{
    if (data == nullptr)
        return false;

    if (joined)
    {
        // Read before the pointer is cleared, since isLocked() is false without it. Clearing it
        // keeps the destructor from rolling back the outer section.
        const bool intact = isLocked();
        data = nullptr;
        return intact;
    }

    if (!owner)
    {
        data = nullptr;
        return false;
    }

    if (commitWatch && !commitWatch (*data))
    {
        MostrelLog::write ("LockedSection::commit", "ERROR: commit refused for a test");
        rollBack();
        return false;
    }

    const bool stored = data->unlock();
    data = nullptr;
    return stored;
}

void LockedSection::rollBack()
{
    if (data == nullptr)
        return;

    // Cleared before the work starts, so a second call returns at the null check above.
    auto& database = *std::exchange (data, nullptr);
    if (!joined && !owner)
        return;

    if (database.isLockedSectionIntact())
    {
        MostrelLog::write ("LockedSection::rollBack",
                           joined ? "ERROR: a step of the locked operation ended without its commit, the whole "
                                    "operation is rolled back"
                                  : "ERROR: the locked operation ended without its commit and is rolled back");
        // Without its connection the server undoes everything since the lock.
        database.disconnectAll();
    }

    // A joined section leaves the unlocking to the outer one, which stays open but broken by the
    // disconnect, so its later statements are refused.
    if (owner)
        database.unlock();
}

void LockedSection::watchCommitsForTesting (std::function<bool (SQLtoXml&)> watch)
{
    commitWatch = std::move (watch);
}
