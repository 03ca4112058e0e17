/*
 * Keeps two lists of table names without duplicates; the adders return the object itself, so calls
 * can be chained.
 */
#include "TableLocks.h"

TableLocks::TableLocks (std::initializer_list<const char*> writeTables)
{
    for (auto* table : writeTables)
        addWriteLock (table);
}

TableLocks& TableLocks::addWriteLock (const juce::String& table)
{
    writeLocks.addIfNotAlreadyThere (table, false);
    return *this;
}

TableLocks& TableLocks::addReadLock (const juce::String& table)
{
    readLocks.addIfNotAlreadyThere (table, false);
    return *this;
}
