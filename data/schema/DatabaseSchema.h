#pragma once

#include <juce_core/juce_core.h>

class MySQLtoXml;

/**
    The database of a new winery: every table at the current schema version,
    with the rows the program expects (placeholders standing for "none", the
    operation catalogue, code lists, VAT rates, countries, units and the version
    rows of table `settings`). The SQL is compiled into the program.
*/
class DatabaseSchema
{
public:
    static constexpr int currentVersion = 41;
    static constexpr int currentMaintenance = 3;

    /** Creates the schema in the configured database of the data object. Refuses,
        changing nothing, when the database already has a table. The statements
        run as one session on one connection: returns false after logging when
        any statement fails or the connection is lost, and the tables made so far
        are then dropped again, so a retry starts on an empty database. Message
        thread or a worker; blocks until done. */
    static bool createIn (MySQLtoXml& db);

    /** Whether the configured database holds any table; nothing when it cannot be asked. */
    static std::optional<bool> hasTables (MySQLtoXml& db);

    /** The statements of the schema, in order, without comments. */
    static juce::StringArray statements();

    /** Splits an SQL script at the semicolons that end its statements (outside
        quotes), dropping "--" comment lines. */
    static juce::StringArray splitStatements (const juce::String& script);

    /** The table a CREATE TABLE statement makes. */
    static juce::String tableNameOf (const juce::String& createStatement);

private:
    static void removeTables (MySQLtoXml& db);
};
