#pragma once

#include "MySQLtoXml.h"

#include <juce_graphics/juce_graphics.h>

/**
    The data object the rest of the program uses: a MySQLtoXml with table locks,
    deletion of flagged rows, the taking over of another object's result, the
    query behind a progress window and small row helpers.

    Locks: a posting makes a LockedSection on this object, which drives the
    lists, lock() and unlock() below. A locked
    section is one transaction: it is committed by unlock() and rolled back by
    the server when any statement in it fails, which also drops the connection.
    From such a failure until unlock() every statement is refused, and unlock()
    reports false; the rows saved during the section get their flags back, so
    nothing of a failed operation is stored and nothing looks stored.

    Used by one thread at a time; sqlQuery (sql, component) runs on the message
    thread.
*/
class SQLtoXml : public MySQLtoXml
{
public:
    SQLtoXml();

    /** Adopts a "MYSQL_DATA" tree (for example one from sqlFetch) as the current result. */
    explicit SQLtoXml (std::unique_ptr<juce::XmlElement> tree);

    /** Unlocks when a lock list holds a table, then closes the connection. */
    ~SQLtoXml() override;

    //==============================================================================
    /** MySQLtoXml::sqlQuery, without a window. */
    juce::XmlElement* sqlQueryDirect (const juce::String& sql) { return MySQLtoXml::sqlQuery (sql); }

    //==============================================================================
    /** Sets the row's "deleted" flag to 1 or, with false, to 0. */
    static void setDeleted (juce::XmlElement* row, bool flag);
    static bool isDeleted (const juce::XmlElement* row);

    /** The row's background colour in a table browser ("bkg_colour", ARGB in hex);
        transparent black when it has none. */
    static void setBkgColour (juce::XmlElement* row, juce::Colour colour);
    static juce::Colour getBkgColour (const juce::XmlElement* row);

    /** Leaves the row out of a browser's column statistics ("ign_stats"). */
    static void setIgnStats (juce::XmlElement* row);

    //==============================================================================
    /** Stores the deletion of every row flagged deleted, keyed on the column of
        that label: rows of a result with an "active" column get active=0 in one
        UPDATE, others a DELETE each; rows never stored just leave the result.
        Returns the number deleted in the database, -3 when no table is found,
        -4 when the key column is computed, -1 when the soft delete was refused.
        Sets isOk() when it ran to the end. */
    int saveDeleted (const juce::String& keyName);

    /** Deletes one row's record and takes the row out of the result: 1 when
        deleted, 0 for a row never stored, -1 refused (the row stays), -3 / -4 as
        saveDeleted. */
    int deleteRow (juce::XmlElement* row, const juce::String& keyName);

    /** Takes every row flagged deleted out of the result without any SQL; returns
        their number. */
    int removeDeleted();

    /** Takes the other object's result over as the current one, destroys the
        other object and sets the pointer to null; returns the new row count. */
    int stealAllData (SQLtoXml*& other);
    int stealAllData (std::unique_ptr<SQLtoXml>& other);

    //==============================================================================
    /** Adds a table (or "table AS alias") to the WRITE lock list unless the exact
        name is there already. Always true. */
    bool addWriteLock (const juce::String& table);

    /** Adds a table to the READ lock list. Always true. */
    bool addReadLock (const juce::String& table);

    /** Opens the locked section: a transaction, then LOCK TABLES for both lists.
        False when both lists are empty (nothing sent) or the server refused;
        a refused lock is a failed section (statements are refused until unlock). */
    bool lock();

    /** Empties both lists and ends the section: COMMIT then UNLOCK TABLES. False
        when the section failed (nothing of it is stored) or a statement was refused. */
    bool unlock();

    /** Whether a locked section is open on this object, or failed and waits for
        its unlock(). Work done on behalf of the section's owner then belongs to
        that section: it must not lock() again, which would commit the section
        so far. */
    bool isInLockedSection() const noexcept { return isLockedSection(); }

    /** Whether a locked section is open and nothing of it has failed so far. */
    bool isLockedSectionIntact() const noexcept { return isLockedSection() && getSessionState() == SessionState::open; }

    const juce::StringArray& getReadLocks() const noexcept { return readLocks; }
    const juce::StringArray& getWriteLocks() const noexcept { return writeLocks; }

    /** The LOCK TABLES statement for the current lists. */
    juce::String getLockStatement() const;

private:
    juce::StringArray readLocks, writeLocks;

    JUCE_DECLARE_NON_COPYABLE (SQLtoXml)
};
