// MySQLtoXml: writing flagged rows back to their table, and taking the write-back
// back when a locked section breaks.

#include "MySQLtoXml.h"
#include "MySQLtoXmlParts.h"
#include "ListEdits.h"
#include "data/system/MostrelLog.h"

#include <algorithm>
#include <mysql.h>
#include <set>

using namespace MySQLtoXmlParts;

namespace
{
    /** A number the server reads as one: a sign, digits with at most one point,
        an exponent, blanks around. */
    bool isPlainNumber (const juce::String& text)
    {
        // The text goes into the statement without quotes, so it has to be a number from end to
        // end. " -1.5e3 " passes; "1 OR 1=1" stops at the O and fails.
        auto p = text.getCharPointer();
        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;
        if (*p == '-' || *p == '+')
            ++p;

        int digits = 0, points = 0;
        // A second point ends the loop and is then refused as trailing text: "1.2.3" stops before
        // ".3". An empty text or a lone "." leaves digits at 0.
        for (;; ++p)
        {
            if (juce::CharacterFunctions::isDigit (*p))
                ++digits;
            else if (*p == '.' && points == 0)
                ++points;
            else
                break;
        }
        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '-' || *p == '+')
                ++p;
            // An exponent needs a digit of its own, so "1e" and "1e+" are refused.
            if (!juce::CharacterFunctions::isDigit (*p))
                return false;
            while (juce::CharacterFunctions::isDigit (*p))
                ++p;
        }

        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;
        return p.isEmpty();
    }
} // namespace

bool MySQLtoXml::checkCompliance (const juce::String& label, const juce::String& value) const
{
    static constexpr const char* tag = "MySQLtoXml::checkCompliance";
    // An empty value is refused before any column is looked up, whatever the type.
    if (value.isEmpty())
        return false;

    int code = 0;
    juce::String table;

    if (columns != nullptr)
    {
        for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
        {
            if (column->getStringAttribute (ResultTreeIds::name) != label)
                continue;

            code = column->getIntAttribute (ResultTreeIds::type, 0);
            table = column->getStringAttribute (ResultTreeIds::orgTable);
            MostrelLog::write (tag, "testing type " + juce::String (code) + ". Field name:" + label + " table:" + table
                                        + " value:" + value);

            auto p = value.getCharPointer();
            switch (code)
            {
                case 0:
                    return true;

                case 1:
                case 2:
                {
                    // A sign counts only as the very first character. With code 2, "-3,5" gives
                    // two digits and one separator and passes; with code 1 the comma refuses it.
                    if (*p == '-' || *p == '+')
                        ++p;
                    int digits = 0, separators = 0;
                    bool afterSpace = false;
                    for (; !p.isEmpty(); ++p)
                    {
                        const auto c = *p;
                        if (juce::CharacterFunctions::isDigit (c))
                        {
                            // Blanks may only trail: "12 " passes, while "1 2" and " 12" meet a
                            // digit after a blank and fail.
                            if (afterSpace)
                                return false;
                            ++digits;
                        }
                        else if (juce::CharacterFunctions::isWhitespace (c))
                            afterSpace = true;
                        else if (code == 2 && (c == '.' || c == ',') && separators == 0 && !afterSpace)
                            ++separators;
                        else
                            return false;
                    }
                    return digits > 0;
                }

                case 3:
                {
                    while (juce::CharacterFunctions::isWhitespace (*p))
                        ++p;
                    return *p == '0' || *p == '1';
                }

                default:
                    // This leaves the switch but not the loop, so a later column with the same
                    // label can still decide.
                    break;
            }
        }
    }

    // Reached for a type with no case above and for a label no column carries, where the code is
    // still 0 and the table empty. Both are logged and let through.
    MostrelLog::write (tag, "WARNIGN:type " + juce::String (code) + " not treated properly. Field name:" + label
                                + " table:" + table);
    return true;
}

//==============================================================================
MySQLtoXml::SaveTarget MySQLtoXml::findSaveTarget (const juce::StringArray& keyNames) const
{
    SaveTarget target;
    if (columns == nullptr)
        return target;

    // The first key alone picks the table. In a result joined from several tables, only the
    // columns of the table that holds this key are written; an empty table in the returned target
    // tells the caller that none was found.
    const auto keyName = keyNames.isEmpty() ? juce::String() : keyNames[0];
    for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
        if (column->getStringAttribute (ResultTreeIds::orgName) == keyName)
            target.table = column->getStringAttribute (ResultTreeIds::orgTable);

    if (target.table.isEmpty())
        return target;

    for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
    {
        const auto orgName = column->getStringAttribute (ResultTreeIds::orgName);
        // Key columns stay out of the written list: an INSERT leaves the key to the server and an
        // UPDATE uses it only in its WHERE. Columns are matched by their original names, while the
        // label is kept to read the value from the row.
        if (column->getStringAttribute (ResultTreeIds::orgTable) == target.table && !keyNames.contains (orgName))
            target.written.push_back ({column->getStringAttribute (ResultTreeIds::name), orgName,
                                       column->getIntAttribute (ResultTreeIds::type, 0),
                                       // The tree cannot tell NULL from an empty text; in a date column that
                                       // takes NULL the empty value was NULL (as '' it would be stored as a
                                       // zero date).
                                       column->getBoolAttribute (ResultTreeIds::nullable, false)
                                           && column->getBoolAttribute (ResultTreeIds::date, false)});
    }
    return target;
}

juce::String MySQLtoXml::buildRowStatement (const SaveTarget& target, bool inserting, const juce::StringArray& keyNames,
                                            const juce::XmlElement& row, const char* tag)
{
    // An empty string returned from here means the row was refused, and both callers stop on it.
    // names is filled only for an INSERT, in step with values; for an UPDATE values holds whole
    // "column=value" pairs.
    juce::StringArray names, values;
    for (auto& column : target.written)
    {
        // An attribute the row lacks reads as empty text, so it becomes NULL in a numeric column
        // and is treated like an empty value in the others.
        const auto& value = row.getStringAttribute (column.label);
        juce::String rendered;
        if (column.type >= 1 && column.type <= 3)
        {
            // The tree cannot tell NULL from an empty text; in a numeric column
            // the empty text can only have been NULL.
            if (value.trim().isEmpty())
                rendered = "NULL";
            else if (isPlainNumber (value))
                rendered = value;
            else
            {
                MostrelLog::write (tag, "ERROR: value " + value.quoted() + " of " + column.orgName + " is no number");
                return {};
            }
        }
        else if (column.emptyIsNull && value.trim().isEmpty())
        {
            rendered = "NULL";
        }
        else
        {
            // Whatever is not sent as a bare number or NULL goes out quoted, and must be escaped
            // first so that a quote inside the value cannot end the literal.
            rendered = "'" + escapeString (value) + "'";
        }

        if (inserting)
        {
            names.add (sqlName (column.orgName));
            values.add (rendered);
        }
        else
        {
            values.add (sqlName (column.orgName) + "=" + rendered);
        }
    }

    const auto table = sqlName (target.table);
    if (inserting)
        return "INSERT INTO " + table + " (" + names.joinIntoString (",") + ")" + " VALUES ("
               + values.joinIntoString (",") + ");";

    juce::StringArray conditions;
    for (int k = keyNames.size(); --k >= 0;)
    {
        const auto key = row.getStringAttribute (keyNames[k]);
        // The key is read under its own name, so the row must carry it as an attribute of that
        // name. A missing or empty key is no number either, which stops an UPDATE with an
        // incomplete condition. The keys are joined with AND, so taking them backwards does not
        // change which records match.
        if (!isPlainNumber (key))
        {
            MostrelLog::write (tag, "ERROR: key " + key.quoted() + " is no number");
            return {};
        }
        conditions.add (sqlName (keyNames[k]) + "=" + key);
    }
    return "UPDATE " + table + " SET " + values.joinIntoString (",") + " WHERE " + conditions.joinIntoString (" AND ")
           + ";";
}

juce::String MySQLtoXml::buildFlaggedSQL (const juce::Identifier& flag, const juce::StringArray& keyNames,
                                          const char* tag) const
{
    MostrelLog::write (tag, "inside");
    const auto target = findSaveTarget (keyNames);
    if (target.table.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: table name not found");
        return {};
    }

    // Walks DATA itself and not the index, so rows appended there directly are included although a
    // const method cannot re-index. Flags are left as they are. With two or more rows the text
    // holds several statements, which sqlQueryNA refuses to send as one.
    juce::String statements;
    for (auto* row = data != nullptr ? data->getFirstChildElement() : nullptr; row != nullptr;
         row = row->getNextElement())
    {
        if (!row->hasTagName ("ITEM") || !isFlagSet (row, flag) || isFlagSet (row, ResultTreeIds::deleted))
            continue;

        const auto sql = buildRowStatement (target, flag == ResultTreeIds::inserted, keyNames, *row, tag);
        // One refused row empties the whole text, so the caller gets statements for all the
        // flagged rows or none.
        if (sql.isEmpty())
            return {};
        statements << sql;
    }
    return statements;
}

juce::String MySQLtoXml::getSaveInsertedSQL (const juce::String& keyName) const
{
    return buildFlaggedSQL (ResultTreeIds::inserted, juce::StringArray (keyName), "MySQLtoXml::getSaveInsertedSQL");
}

juce::String MySQLtoXml::getSaveModifiedSQL (const juce::StringArray& keyNames) const
{
    return buildFlaggedSQL (ResultTreeIds::modified, keyNames, "MySQLtoXml::getSaveModifiedSQL");
}

juce::String MySQLtoXml::getSaveModifiedSQL (const juce::String& keyName) const
{
    return getSaveModifiedSQL (juce::StringArray (keyName));
}

int MySQLtoXml::saveInserted (const juce::String& keyName, bool addToCount)
{
    // Rows appended to "DATA" directly are found by the re-index in saveFlagged,
    // which also brings the count up to them: addToCount needs no work of its own.
    juce::ignoreUnused (addToCount);
    return saveFlagged (ResultTreeIds::inserted, juce::StringArray (keyName), "MySQLtoXml::saveInserted");
}

int MySQLtoXml::saveModified (const juce::StringArray& keyNames)
{
    return saveFlagged (ResultTreeIds::modified, keyNames, "MySQLtoXml::saveModified");
}

int MySQLtoXml::saveFlagged (const juce::Identifier& flag, const juce::StringArray& keyNames, const char* tag)
{
    // Sends one statement per flagged row and returns how many were stored, -3 without a table, or
    // -1 at the first failure. ok becomes true only when the loop ends, which tells a result of 0
    // rows from an error.
    MostrelLog::write (tag, "inside");
    ok = false;
    reindexRows();

    const auto target = findSaveTarget (keyNames);
    if (target.table.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: table name not found");
        return -3;
    }

    const bool inserting = flag == ResultTreeIds::inserted;
    int count = 0;
    const ListEdits::Notice notice{target.table, count, listEditsOfSection()};

    const auto rows = rowIndex; // flags change in the loop, the row list does not
    for (auto* row : rows)
    {
        if (!isFlagSet (row, flag) || isFlagSet (row, ResultTreeIds::deleted))
            continue;

        const auto sql = buildRowStatement (target, inserting, keyNames, *row, tag);
        // Rows stored earlier in this call have already lost their flag; they get it back only if
        // a locked section breaks and breakSession replays the journal.
        if (sql.isEmpty() || !sqlQueryNA (sql, true))
            return -1;

        // Filled before the row is changed, because it must keep the old state. keyName stays null
        // for an UPDATE, which tells breakSession to leave the key alone.
        JournalEntry entry;
        entry.row = row;
        entry.flag = flag;

        if (inserting)
        {
            // The server keeps the last inserted id per connection, so it is asked for before
            // another statement goes out.
            const int newKey = lastInsertedID();
            // This test has to come before the one for a missing key: that one removes the flag,
            // and a row the server has rolled back would then not be sent again.
            if (isLockedSection() && sessionState == SessionState::broken)
                return -1; // rolled back: the row keeps its flag

            if (newKey <= 0)
            {
                // Stored, so it must not go out a second time, but its key is unknown.
                row->removeAttribute (flag);
                MostrelLog::write (tag, "ERROR: the key of the new row could not be read back");
                return -1;
            }

            const juce::Identifier keyId (keyNames[0]);
            entry.keyName = keyId;
            // Tells an absent key from an empty one. A new row without a key that was given 57
            // loses the attribute again on a rollback, while one that had a value gets that value
            // back.
            entry.hadKey = row->hasAttribute (keyNames[0]);
            entry.oldKey = row->getStringAttribute (keyId);
            row->setAttribute (keyId, newKey);
        }

        // Only a locked section can be rolled back as a whole; elsewhere the stored row stays
        // stored and there is nothing to undo.
        if (isLockedSection() && sessionState == SessionState::open)
            journal.push_back (std::move (entry));

        row->removeAttribute (flag);
        ++count;
    }

    ok = true;
    return count;
}

//==============================================================================
void MySQLtoXml::breakSession()
{
    // Only an open session can break, so a second failure does not restore the rows twice.
    if (sessionState != SessionState::open)
        return;

    sessionState = SessionState::broken;
    // Without a lock nothing was journaled or set aside, so the rows stay as they are.
    if (!sessionLocked)
    {
        MostrelLog::write ("MySQLtoXml::breakSession", "ERROR: the connection of the " + sessionPurpose
                                                           + " was lost or a statement of it failed; it cannot go on");
        return;
    }

    MostrelLog::write ("MySQLtoXml::breakSession",
                       "ERROR: a statement of a locked operation failed, the server rolled the operation back");

    // The rows this operation stored are pending again: put back the ones it
    // took out, in the reverse order of taking, then give the rest their flags.
    for (auto it = removedInSection.rbegin(); it != removedInSection.rend(); ++it)
        insertRow (it->index, std::move (it->row));
    removedInSection.clear();

    // The pointers are still good for rows that were set aside, since putting them back moved only
    // their ownership. Going from the newest entry to the oldest leaves a row with two entries
    // holding the key of the earlier one.
    for (auto it = journal.rbegin(); it != journal.rend(); ++it)
    {
        if (!it->keyName.isNull())
        {
            if (it->hadKey)
                it->row->setAttribute (it->keyName, it->oldKey);
            else
                it->row->removeAttribute (it->keyName);
        }
        it->row->setAttribute (it->flag, 1);
    }
    journal.clear();
}

void MySQLtoXml::forgetJournalFor (const juce::XmlElement* row)
{
    // Drops every entry of the row, as one row can be saved more than once within a section.
    journal.erase (
        std::remove_if (journal.begin(), journal.end(), [row] (const JournalEntry& e) { return e.row == row; }),
        journal.end());
}

void MySQLtoXml::takeOutStoredRows (const std::vector<juce::XmlElement*>& rows)
{
    if (rows.empty())
        return;

    // Outside an open locked section no rollback can ask for the rows again, so they are deleted
    // at once.
    if (!isLockedSection() || sessionState != SessionState::open)
    {
        const std::set<const juce::XmlElement*> gone (rows.begin(), rows.end());
        removeRows ([&gone] (const juce::XmlElement& row) { return gone.count (&row) > 0; });
        return;
    }

    // Kept aside until the operation is committed; each position is the one the
    // row had when the rows before it in this list had already gone.
    std::vector<std::pair<int, juce::XmlElement*>> positions;
    for (auto* row : rows)
        if (const int index = indexOfRow (row); index >= 0)
            positions.emplace_back (index, row);
    // The positions are taken while all rows are still in the index, and must ascend for the
    // subtraction below to hold.
    std::sort (positions.begin(), positions.end());

    for (size_t k = 0; k < positions.size(); ++k)
    {
        auto* row = positions[k].second;
        // k rows before this one have gone by then: rows at 1, 3 and 4 are kept with 1, 2 and 2.
        // Inserting them in reverse, at 2, 2 and 1, restores the old order. Each entry owns its
        // row, so the list passed in must name a row only once.
        removedInSection.push_back ({std::unique_ptr<juce::XmlElement> (row), positions[k].first - (int) k});
    }

    const std::set<const juce::XmlElement*> gone (rows.begin(), rows.end());
    std::vector<juce::XmlElement*> kept;
    kept.reserve (rowIndex.size());
    for (auto* row : rowIndex)
        if (gone.count (row) == 0)
            kept.push_back (row);
    rowIndex.swap (kept);
    // Until this call the rows set aside are still linked under DATA as well as owned by
    // removedInSection. Relinking from the reduced index takes them out without deleting them.
    relinkRows();
}
