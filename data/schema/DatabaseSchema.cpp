/*
 * Splits the built-in schema script into single statements and runs them to fill an empty
 * database, on one connection bound for the whole run. createIn() goes ahead only when hasTables()
 * gives a definite no. When a statement or the close of the session fails, removeTables() drops
 * what was made, over a session of its own, so that a later try can pass the same check. The
 * outcome goes to the log and the return value.
 */
#include "DatabaseSchema.h"
#include "data/session/BoundSession.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"

namespace mostrelschema
{
    extern const char* const schemaSql;
}

juce::StringArray DatabaseSchema::splitStatements (const juce::String& script)
{
    juce::StringArray result;
    juce::String current;
    // The quote character that is open, or 0 outside quotes. It outlives the line loop because a
    // quoted text may span lines.
    juce::juce_wchar quote = 0;

    juce::StringArray lines;
    lines.addLines (script);

    for (const auto& rawLine : lines)
    {
        // Comment lines go before their characters are looked at, so an apostrophe or semicolon in
        // one neither opens a quote nor ends a statement. Inside a quoted text such a line is data
        // and stays.
        if (quote == 0 && rawLine.trimStart().startsWith ("--"))
            continue;

        for (auto p = rawLine.getCharPointer(); !p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (quote != 0)
            {
                current += c;
                if (c == '\\')
                {
                    auto next = p + 1;
                    if (!next.isEmpty())
                    {
                        ++p;
                        current += *p;
                    }
                }
                else if (c == quote)
                {
                    // A doubled quote needs no case of its own: in 'it''s; x' the second quote
                    // closes the text and the third reopens it, so the semicolon stays inside.
                    quote = 0;
                }
            }
            else if (c == '\'' || c == '"' || c == '`')
            {
                quote = c;
                current += c;
            }
            else if (c == ';')
            {
                if (current.trim().isNotEmpty())
                    result.add (current.trim());
                current.clear();
            }
            else
            {
                current += c;
            }
        }
        // addLines() took the line break away; without it the last word of one line would join the
        // first of the next.
        current += '\n';
    }

    if (current.trim().isNotEmpty())
        result.add (current.trim());
    return result;
}

juce::StringArray DatabaseSchema::statements()
{
    return splitStatements (juce::String::fromUTF8 (mostrelschema::schemaSql));
}

std::optional<bool> DatabaseSchema::hasTables (MySQLtoXml& db)
{
    const auto count =
        db.sqlQueryOneString ("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
    // Checked before the count is used: a failed query's empty text would read as 0 and pass for
    // an empty database.
    if (!db.isOk())
        return std::nullopt;
    return count.getIntValue() > 0;
}

bool DatabaseSchema::createIn (MySQLtoXml& db)
{
    static constexpr const char* tag = "DatabaseSchema::createIn";
    const auto existing = hasTables (db);
    if (!existing.has_value())
    {
        MostrelLog::write (tag, "ERROR: cannot tell whether the database is empty");
        return false;
    }
    if (*existing)
    {
        MostrelLog::write (tag, "ERROR: the database already has tables, nothing created");
        return false;
    }

    MostrelLog::write (tag, "creating a new database at version " + juce::String (currentVersion));
    bool created = true;
    {
        // The script switches foreign-key checks off for its connection: the
        // rest of it must run on that same connection or not at all.
        BoundSession session (db, "new database");
        for (const auto& statement : session.isIntact() ? statements() : juce::StringArray())
        {
            if (statement.startsWithIgnoreCase ("CREATE TABLE"))
                MostrelLog::write (tag, "creating table " + tableNameOf (statement));

            if (!db.sqlQueryNA (statement, false))
            {
                MostrelLog::write (tag, "ERROR: schema statement failed: "
                                            + statement.upToFirstOccurrenceOf ("\n", false, false));
                created = false;
                break;
            }
        }
        // close() stands first so that it runs even after a failed statement.
        created = session.close() && created;
    }

    if (!created)
    {
        removeTables (db);
        return false;
    }

    MostrelLog::write (tag, "new database created");
    return true;
}

// Drops every table it finds, so it may run only after hasTables() reported none before the
// script.
void DatabaseSchema::removeTables (MySQLtoXml& db)
{
    // Leave an empty database behind, so that the next try starts clean; on a
    // connection of its own when the one of the script was lost.
    BoundSession session (db, "removal of a new database");
    if (!session.isIntact())
    {
        MostrelLog::write ("DatabaseSchema::createIn", "ERROR: no connection to remove the tables made so far");
        return;
    }
    auto tables = db.sqlFetch ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
    // With the checks off, tables that refer to each other can be dropped in any order.
    db.sqlQueryNA ("SET FOREIGN_KEY_CHECKS=0", false);
    if (tables != nullptr)
        if (auto* rows = tables->getChildByName ("DATA"))
            for (auto* row : rows->getChildIterator())
                db.sqlQueryNA ("DROP TABLE IF EXISTS `" + row->getStringAttribute ("TABLE_NAME").removeCharacters ("`")
                                   + "`",
                               false);
    db.sqlQueryNA ("SET FOREIGN_KEY_CHECKS=1", false);
    if (!session.close())
        MostrelLog::write ("DatabaseSchema::createIn", "ERROR: the tables made so far could not all be removed");
}

juce::String DatabaseSchema::tableNameOf (const juce::String& createStatement)
{
    auto rest = createStatement.fromFirstOccurrenceOf ("TABLE", false, true).trimStart();
    // 13 is the length of IF NOT EXISTS.
    if (rest.startsWithIgnoreCase ("IF NOT EXISTS"))
        rest = rest.substring (13).trimStart();
    if (rest.startsWithChar ('`'))
        return rest.substring (1).upToFirstOccurrenceOf ("`", false, false);
    return rest.upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf ("(", false, false);
}
