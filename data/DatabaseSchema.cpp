/*
 * Fills an empty database with the program's own tables, sent one SQL statement at a time.
 * createIn first asks hasTables, and goes on only when the answer is a clear "no tables". It then
 * takes the built-in script cut up by splitStatements and sends each piece over the caller's
 * connection. The first piece that fails ends the run, and the tables made so far are dropped
 * again.
 */
#include "DatabaseSchema.h"
#include "MostrelLog.h"
#include "MySQLtoXml.h"

namespace mostrelschema
{
    extern const char* const schemaSql;
}

// The quote state lives outside the line loop, so a text or a name may run over several lines, and
// a ";" inside one ends nothing. Lines are joined again with "\n" whatever ending the script had.
// A last statement without ";" is kept, and empty ones are left out.
juce::StringArray DatabaseSchema::splitStatements (const juce::String& script)
{
    juce::StringArray result;
    juce::String current;
    juce::juce_wchar quote = 0;

    juce::StringArray lines;
    lines.addLines (script);

    for (const auto& rawLine : lines)
    {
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
                    // The escaped character is taken along unread, so the quote in 'it\'s; ok'
                    // does not close the text.
                    auto next = p + 1;
                    if (!next.isEmpty())
                    {
                        ++p;
                        current += *p;
                    }
                }
                else if (c == quote)
                {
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

// Three answers: nullopt means the query itself failed, which a caller must not take for an empty
// database.
std::optional<bool> DatabaseSchema::hasTables (MySQLtoXml& db)
{
    const auto count =
        db.sqlQueryOneString ("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
    if (!db.isOk())
        return std::nullopt;
    return count.getIntValue() > 0;
}

bool DatabaseSchema::createIn (MySQLtoXml& db)
{
    const auto existing = hasTables (db);
    if (!existing.has_value())
    {
        MostrelLog::write ("DatabaseSchema::createIn", "ERROR: cannot tell whether the database is empty");
        return false;
    }
    if (*existing)
    {
        MostrelLog::write ("DatabaseSchema::createIn", "ERROR: the database already has tables, nothing created");
        return false;
    }

    MostrelLog::write ("DatabaseSchema::createIn",
                       "creating a new database at version " + juce::String (currentVersion));
    for (const auto& statement : statements())
    {
        if (!db.sqlQueryNA (statement, false))
        {
            MostrelLog::write ("DatabaseSchema::createIn", "ERROR: schema statement failed: "
                                                               + statement.upToFirstOccurrenceOf ("\n", false, false));

            // Leave an empty database behind, so that the next try starts clean.
            auto tables =
                db.sqlFetch ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
            // With the checks off the tables can go in whatever order the list gives them, even
            // one that others refer to.
            db.sqlQueryNA ("SET FOREIGN_KEY_CHECKS=0", false);
            if (tables != nullptr)
                if (auto* rows = tables->getChildByName ("DATA"))
                    for (auto* row : rows->getChildIterator())
                        db.sqlQueryNA ("DROP TABLE IF EXISTS `"
                                           + row->getStringAttribute ("TABLE_NAME").removeCharacters ("`") + "`",
                                       false);
            db.sqlQueryNA ("SET FOREIGN_KEY_CHECKS=1", false);
            return false;
        }
    }

    MostrelLog::write ("DatabaseSchema::createIn", "new database created");
    return true;
}
