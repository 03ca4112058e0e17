#include "SQLtoXml.h"
#include "SectionHolds.h"
#include "ListEdits.h"
#include "data/system/MostrelLog.h"

#include <set>

namespace
{
    const juce::Identifier deletedFlag ("deleted"), insertedFlag ("inserted"), bkgColour ("bkg_colour"),
        ignStats ("ign_stats");

    /** The table and key column of a key label, from the "COLUMN" whose "name" is
        the label (the first or the last match). */
    struct DeleteKey
    {
        juce::String table, column;
    };

    DeleteKey findDeleteKey (const juce::XmlElement* columns, const juce::String& keyName, bool lastMatch)
    {
        DeleteKey key;
        if (columns == nullptr)
            return key;
        for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
        {
            if (column->getStringAttribute ("name") != keyName)
                continue;
            key.table = column->getStringAttribute ("org_table");
            key.column = column->getStringAttribute ("org_name");
            if (!lastMatch)
                break;
        }
        return key;
    }

    /** A key that the server reads as the number it shows: digits, a sign. */
    bool hasUsableKey (const juce::String& value)
    {
        const auto text = value.trim();
        const auto digits = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;
        return digits.isNotEmpty() && digits.containsOnly ("0123456789");
    }
} // namespace

//==============================================================================
SQLtoXml::SQLtoXml() = default;

SQLtoXml::SQLtoXml (std::unique_ptr<juce::XmlElement> tree) : MySQLtoXml (std::move (tree)) {}

namespace
{
    /** Ends the owner's hold on message boxes when it goes out of scope, so
        that the boxes come after the last statement that gave locks back. */
    struct EndOfMessageHold
    {
        const void* owner;
        ~EndOfMessageHold() { SectionHolds::end (owner); }
    };
} // namespace

SQLtoXml::~SQLtoXml()
{
    const EndOfMessageHold endOfHold{this};
    if (isLockedSection() && getSessionState() == SessionState::open)
    {
        // An operation that never reached its unlock stopped half way (an early
        // return, an exception): committing here would store its first half.
        MostrelLog::write ("SQLtoXml::~SQLtoXml",
                           "ERROR: the data object was destroyed inside a locked operation, which is rolled back");
        readLocks.clear();
        writeLocks.clear();
        const bool rolledBack = sqlQueryNA ("ROLLBACK", true);
        closeSession();
        if (rolledBack)
            sqlQueryNA ("UNLOCK TABLES", true);
        return;
    }

    if (!readLocks.isEmpty() || !writeLocks.isEmpty() || isLockedSection())
        unlock();
}

//==============================================================================
void SQLtoXml::setDeleted (juce::XmlElement* row, bool flag)
{
    if (row != nullptr)
        row->setAttribute (deletedFlag, flag ? 1 : 0);
}

bool SQLtoXml::isDeleted (const juce::XmlElement* row)
{
    return row != nullptr && row->getBoolAttribute (deletedFlag, false);
}

void SQLtoXml::setBkgColour (juce::XmlElement* row, juce::Colour colour)
{
    if (row != nullptr)
        row->setAttribute (bkgColour, juce::String::toHexString ((int) colour.getARGB()));
}

juce::Colour SQLtoXml::getBkgColour (const juce::XmlElement* row)
{
    if (row == nullptr)
        return juce::Colour();
    return juce::Colour ((juce::uint32) row->getStringAttribute (bkgColour).getHexValue32());
}

void SQLtoXml::setIgnStats (juce::XmlElement* row)
{
    if (row != nullptr)
        row->setAttribute (ignStats, 1);
}

//==============================================================================
int SQLtoXml::saveDeleted (const juce::String& keyName)
{
    static constexpr const char* tag = "SQLtoXml::saveDeleted";
    MostrelLog::write (tag, "inside");
    ok = false;
    reindexRows();

    const auto key = findDeleteKey (getColumns(), keyName, true);
    if (key.table.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: table not found");
        return -3;
    }
    if (key.column.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: table identifier " + keyName + " original name not found");
        return -4;
    }

    if (getNumRows() == 0)
    {
        ok = true;
        return 0;
    }

    // A row never stored leaves the result without SQL, whatever its columns.
    std::vector<juce::XmlElement*> local, soft, hard;
    int count = 0;
    const ListEdits::Notice notice{key.table, count, listEditsOfSection()};
    for (auto* row : getRows())
    {
        if (!isDeleted (row))
            continue;
        if (row->getBoolAttribute (insertedFlag, false))
            local.push_back (row);
        else if (row->hasAttribute ("active"))
            soft.push_back (row);
        else
            hard.push_back (row);
    }

    if (!soft.empty())
    {
        // A row without a key would read as key 0 and mark another row deleted.
        for (auto* row : soft)
        {
            if (!hasUsableKey (row->getStringAttribute (keyName)))
            {
                MostrelLog::write (tag, "ERROR: a row to delete has no key " + keyName + ", nothing deleted");
                return -1;
            }
        }

        juce::String sql = "UPDATE " + sqlName (key.table) + " SET active=0 WHERE ";
        for (auto* row : soft)
            sql << sqlName (key.column) << "=" << juce::String (row->getIntAttribute (keyName)) << " OR ";
        sql << " 0";

        MostrelLog::write (tag, sql);
        if (!sqlQueryNA (sql, true))
            return -1;

        takeOutStoredRows (soft);
        count = (int) soft.size();
    }

    if (!local.empty())
    {
        const std::set<const juce::XmlElement*> gone (local.begin(), local.end());
        removeRows ([&gone] (const juce::XmlElement& row) { return gone.count (&row) > 0; });
    }

    if (!hard.empty())
    {
        MostrelLog::write (tag, "WARNING: fix table " + key.table + " deletion and update to new version deleting");
        for (auto* row : hard)
        {
            if (getSessionState() == SessionState::broken)
                break;
            if (deleteRow (row, keyName) == 1)
                ++count;
        }
    }

    if (isLockedSection() && getSessionState() == SessionState::broken)
    {
        ok = false;
        return -1; // the locked operation was rolled back: nothing was deleted
    }

    ok = true;
    return count;
}

int SQLtoXml::deleteRow (juce::XmlElement* row, const juce::String& keyName)
{
    ok = false;
    if (row == nullptr || indexOfRow (row) < 0)
        return -1;

    if (row->getBoolAttribute (insertedFlag, false))
    {
        removeRow (row);
        ok = true;
        return 0;
    }

    const auto key = findDeleteKey (getColumns(), keyName, false);
    if (key.table.isEmpty())
        return -3;
    if (key.column.isEmpty())
        return -4;

    // The value is the row's under the column's label: a key selected under
    // another name ("SELECT id AS sid") has no attribute of the key's own name,
    // and an empty key would match another row (the server reads "" as 0).
    juce::StringArray conditions;
    for (auto* column = getColumns()->getFirstChildElement(); column != nullptr; column = column->getNextElement())
    {
        if (column->getStringAttribute ("org_table") != key.table
            || column->getStringAttribute ("org_name") != key.column)
            continue;

        const auto value = row->getStringAttribute (column->getStringAttribute ("name"));
        if (value.trim().isEmpty())
        {
            MostrelLog::write ("SQLtoXml::deleteRow", "ERROR: the row has no key " + key.column + ", nothing deleted");
            return -1;
        }
        conditions.add (sqlName (key.column) + "=\"" + escapeString (value) + "\"");
    }

    if (!sqlQueryNA ("DELETE FROM " + sqlName (key.table) + " WHERE " + conditions.joinIntoString (" AND ") + ";",
                     true))
        return -1;

    takeOutStoredRows ({row});
    ok = true;
    return 1;
}

int SQLtoXml::removeDeleted()
{
    MostrelLog::write ("SQLtoXml::removeDeleted", "inside");
    ok = false;
    reindexRows();
    const int removed = removeRows ([] (const juce::XmlElement& row) { return isDeleted (&row); });
    ok = true;
    return removed;
}

int SQLtoXml::stealAllData (SQLtoXml*& other)
{
    if (other == nullptr)
    {
        MostrelLog::write ("SQLtoXml::stealAllData", "ERROR: ni pointerja na SQLtoXml");
        return 0;
    }

    if (other != this)
    {
        attachData (other->releaseData());
        delete other;
    }
    other = nullptr;
    return getNumRows();
}

int SQLtoXml::stealAllData (std::unique_ptr<SQLtoXml>& other)
{
    auto* raw = other.release();
    return stealAllData (raw);
}

//==============================================================================
bool SQLtoXml::addWriteLock (const juce::String& table)
{
    writeLocks.addIfNotAlreadyThere (table, false);
    return true;
}

bool SQLtoXml::addReadLock (const juce::String& table)
{
    readLocks.addIfNotAlreadyThere (table, false);
    return true;
}

juce::String SQLtoXml::getLockStatement() const
{
    // Sent with every posting: built in one buffer.
    size_t bytes = 12;
    for (auto& table : readLocks)
        bytes += table.getNumBytesAsUTF8() + 6;
    for (auto& table : writeLocks)
        bytes += table.getNumBytesAsUTF8() + 7;

    juce::String statement;
    statement.preallocateBytes (bytes);
    statement << "LOCK TABLES ";
    const char* separator = "";
    for (auto& table : readLocks)
    {
        statement << separator << table.toRawUTF8() << " READ";
        separator = ",";
    }
    for (auto& table : writeLocks)
    {
        statement << separator << table.toRawUTF8() << " WRITE";
        separator = ",";
    }
    return statement;
}

bool SQLtoXml::lock()
{
    static constexpr const char* tag = "SQLtoXml::lock";
    if (readLocks.isEmpty() && writeLocks.isEmpty())
        return false;

    MostrelLog::write (tag, "locking tables Rlock:" + juce::String (readLocks.size())
                                + " Wlock:" + juce::String (writeLocks.size()));

    if (getSessionState() == SessionState::broken)
        return false;

    if (getSessionState() == SessionState::open && !isLockedSection())
    {
        MostrelLog::write (tag, "ERROR: the connection is bound to other work, nothing locked");
        return false;
    }

    // Locking again ends the section so far (the server commits it) and starts
    // a new one, as LOCK TABLES itself does.
    const bool relocking = isLockedSection();
    closeSession();

    // No ping first, which would cost every posting a round trip: a connection
    // the lock itself finds lost is replaced and the lock sent again, which is
    // safe as long as nothing of the section has run on it.
    for (int attempt = 0;; ++attempt)
    {
        const bool connected = isConnected() || connect (false);
        openSession ("locked operation", true);
        SectionHolds::begin (this);
        if (!connected)
        {
            // Callers go on without testing the lock: their statements must not
            // run unlocked on a connection opened later.
            breakSession();
            return false;
        }

        if (sqlBatch ({"SET autocommit=0", getLockStatement()}) == 2)
            return true;
        if (relocking || attempt > 0 || !isConnectionLostError (getLastErrorCode()))
            return false;

        MostrelLog::write (tag, "the connection was lost before the lock, locking on a new one");
        closeSession();
    }
}

bool SQLtoXml::unlock()
{
    static constexpr const char* tag = "SQLtoXml::unlock";
    const EndOfMessageHold endOfHold{this};
    readLocks.clear();
    writeLocks.clear();

    const auto state = isLockedSection() ? getSessionState() : SessionState::none;
    switch (state)
    {
        case SessionState::broken:
            closeSession();
            MostrelLog::write (tag, "ERROR: the locked operation failed and was rolled back");
            return false;

        case SessionState::open:
        {
            // Once the commit is through the work is stored: a refusal after it
            // must not give the saved rows their flags back, and the lists
            // that show its tables read them again.
            const auto edited = takeListEditsOfSection();
            bool committed = false;
            const int done = sqlBatch ({"COMMIT", "UNLOCK TABLES", "SET autocommit=1"},
                                       [this, &committed] (int statement)
                                       {
                                           if (statement == 0)
                                           {
                                               committed = true;
                                               closeSession();
                                           }
                                       });
            if (!committed)
                closeSession();
            else
                for (auto& table : edited)
                    ListEdits::announce (table);
            return done >= 2;
        }

        case SessionState::none:
        default:
            // A closed connection holds no locks.
            if (!isConnected())
                return true;
            return sqlQueryNA ("UNLOCK TABLES", true);
    }
}
