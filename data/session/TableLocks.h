#pragma once

#include <juce_core/juce_core.h>

/**
    The tables a locked section locks: a WRITE list and a READ list, each name
    ("table" or "table AS alias") once. The parts of a posting add their own
    tables to one list (Glavna::addLockTables and the like) before the section
    is made with it.

    A plain value, used on one thread.
*/
class TableLocks
{
public:
    TableLocks() = default;

    /** The tables given, all to be locked for writing. */
    TableLocks (std::initializer_list<const char*> writeTables);

    /** Adds a table to the WRITE list unless the exact name is there already. */
    TableLocks& addWriteLock (const juce::String& table);

    /** Adds a table to the READ list unless the exact name is there already. */
    TableLocks& addReadLock (const juce::String& table);

    const juce::StringArray& getWriteLocks() const noexcept { return writeLocks; }
    const juce::StringArray& getReadLocks() const noexcept { return readLocks; }

    bool isEmpty() const noexcept { return writeLocks.isEmpty() && readLocks.isEmpty(); }

private:
    juce::StringArray writeLocks, readLocks;
};
