#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class TestDatabase;

/**
    What a database holds, table by table: each table's checksum as the server
    reckons it, its definition and its rows. A look taken again reads only the
    tables whose checksum changed, so a walk can look after every click; two
    looks at two databases say whether they hold the same.
*/
class StoredRows
{
public:
    /** A row as its table's name and its fields as the server gives them (none for a NULL). */
    struct Row
    {
        std::string table;
        std::vector<std::optional<std::string>> fields;

        auto operator<=> (const Row&) const = default;
    };

    /** Every table of the connection's database, or of the one named on the same server. */
    explicit StoredRows (TestDatabase& db, const std::string& database = {});

    /** What changed since the last look: the tables whose rows changed (none
        when nothing was stored), and their rows that are new and those that are
        gone (a row changed is both). The look is taken again. */
    struct Changes
    {
        std::vector<std::string> tables;
        std::vector<Row> added, removed;

        /** The rows new ("+ ") and gone ("- "), for a failure's message; empty
            when nothing changed. */
        std::string describe() const;
    };
    Changes update();

    /** Each table's checksum at the last look. */
    std::map<std::string, std::string> checksums() const;

    /** The first table whose definition or rows two looks do not share, with
        both versions, for a failure's message; empty when they hold the same. */
    static std::string difference (const StoredRows& a, const StoredRows& b);

    /** The rows, for a failure's message: "table: field,field; ". */
    static std::string describe (const std::vector<Row>& rows);

private:
    struct Table
    {
        std::string checksum, definition;
        std::vector<Row> rows; ///< in order
    };

    std::string nameOf (const std::string& table) const;
    std::map<std::string, std::string> currentChecksums();
    Table read (const std::string& table, const std::string& checksum);

    TestDatabase* db;
    std::string database;
    std::map<std::string, Table> tables;
};
