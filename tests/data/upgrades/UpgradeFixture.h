#pragma once

#include "tests/support/TestDatabase.h"

#include <map>
#include <string>
#include <vector>

/**
    Databases as older versions of the program left them, made by the tests.

    A fixture starts from the tables of a new database (with their first rows)
    and takes them back, version by version, to the form they had at the asked
    version: what each step from there on creates is dropped, what it changes is
    undone. Only the named tables are made (foreign-key checks are off while
    they are), so a step's test holds just the tables that step touches.
*/
namespace UpgradeFixture
{
    /** Every table of a new database, in the order it creates them. */
    std::vector<std::string> allTables();

    /** The named tables (empty: all) as a database at that version has them;
        table settings is always made and records the version. */
    void build (TestDatabase& db, int version, const std::vector<std::string>& tables = {});

    /** A new database at the current version, as the program creates it. */
    void buildCurrent (TestDatabase& db);

    /** One filler row in every table of the database that has none of id 900,
        with plain values of each column's type (foreign-key checks off). */
    void fillEveryTable (TestDatabase& db);

    /** Runs statements on the test connection with foreign-key checks off. */
    void execUnchecked (TestDatabase& db, const std::vector<std::string>& statements);

    /** Every row of every table, keyed by table and then by the row's id (or
        its position when the table has no id), over all columns. */
    using Row = std::map<std::string, std::string>;
    using Snapshot = std::map<std::string, std::map<std::string, Row>>;
    Snapshot snapshot (TestDatabase& db);

    /** The first row that differs between two snapshots, to say where (empty
        when none does); a time stamp of today (a row made when its fixture or
        step ran) counts as the same as another of today. */
    std::string firstDifference (const Snapshot& a, const Snapshot& b);

    /** The columns of every table as information_schema describes them:
        position, type, nullability, default and extra, one text per column. */
    std::map<std::string, std::string> columnCatalogue (TestDatabase& db);

    /** Every foreign key: table, name, column, referenced table and rules. */
    std::vector<std::string> foreignKeyCatalogue (TestDatabase& db);

    /** The indexes of a table, each as "name (column,column)", by name. */
    std::vector<std::string> keyCatalogue (TestDatabase& db, const std::string& table);

    /** The first field of the first row, or "NULL" when it is NULL or absent. */
    std::string field (TestDatabase& db, const std::string& sql);

    /** The schema version the database records. */
    std::string version (TestDatabase& db);
} // namespace UpgradeFixture
