#include "data/schema/DatabaseSchema.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <fstream>

namespace
{
    // Table and column names that the program's queries use, one table per line.
    std::vector<std::pair<std::string, std::vector<std::string>>> inventory()
    {
        std::ifstream in (std::string (MOSTREL_SOURCE_DIR) + "/tests/data/schema_columns.txt");
        std::vector<std::pair<std::string, std::vector<std::string>>> tables;
        std::string line;
        while (std::getline (in, line))
        {
            std::istringstream words (line);
            std::string table, column;
            if (!(words >> table))
                continue;
            std::vector<std::string> columns;
            while (words >> column)
                columns.push_back (column);
            tables.emplace_back (table, columns);
        }
        return tables;
    }
} // namespace

TEST (DatabaseSchemaTest, newDatabaseHasEveryTableAndColumnTheProgramUses)
{
    TestDatabase db (TestDatabase::Contents::schema);
    const auto tables = inventory();
    ASSERT_GE (tables.size(), 60u);

    SQLtoXml data;
    for (auto& [table, columns] : tables)
    {
        std::string list;
        for (auto& c : columns)
            list += (list.empty() ? "`" : ", `") + c + "`";
        EXPECT_TRUE (data.sqlQueryNA ("SELECT " + list + " FROM `" + table + "` LIMIT 0", false))
            << table << ": " << data.getLastError();
    }
    EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")),
               (int) tables.size());
}

TEST (DatabaseSchemaTest, seedRowsAreThereWithTheirIds)
{
    TestDatabase db (TestDatabase::Contents::schema);
    SQLtoXml data;
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT val_i FROM settings WHERE ime='dbversion'"), 41);
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT val_i FROM settings WHERE ime='dbmanteinance'"), 3);
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT COUNT(*) FROM glavna WHERE id=1"), 1); // the "no journal row" row

    struct Seed
    {
        const char* query;
        int expected;
    };
    const Seed seeds[] = {
        {"SELECT COUNT(*) FROM stranka WHERE id=1", 1},
        {"SELECT COUNT(*) FROM sorta WHERE id=1", 1},
        {"SELECT sorta FROM tipizacija WHERE id=1", 1},
        {"SELECT kvaliteta FROM tipizacija WHERE id=1", 2},
        {"SELECT COUNT(*) FROM drzava WHERE id=185", 1},
        {"SELECT COUNT(*) FROM enota WHERE id=7", 1},
        {"SELECT COUNT(*) FROM opravilo WHERE active=1", 31},
        {"SELECT COUNT(*) FROM nacinplacila", 7},
        {"SELECT COUNT(*) FROM ddv", 10},
    };
    for (auto& s : seeds)
        EXPECT_EQ (data.sqlQueryOneInt (s.query), s.expected) << s.query;
    EXPECT_EQ (db.value ("SELECT kratica FROM drzava WHERE id=185"), "SI");
}

TEST (DatabaseSchemaTest, refusesADatabaseThatAlreadyHasTables)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE mine (id INT PRIMARY KEY, note TEXT)");
    db.exec ("INSERT INTO mine VALUES (1, 'keep me')");

    SQLtoXml data;
    EXPECT_FALSE (DatabaseSchema::createIn (data));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"), "1");
    EXPECT_EQ (db.value ("SELECT note FROM mine WHERE id=1"), "keep me");
}

TEST (DatabaseSchemaTest, scriptSplitsOnlyAtStatementEnds)
{
    const auto parts = DatabaseSchema::splitStatements ("-- comment; not a statement\n"
                                                        "CREATE TABLE a (x TEXT DEFAULT 'a;b');\n"
                                                        "INSERT INTO a VALUES ('it\\'s; fine'),\n('two');\n"
                                                        "  -- indented comment\n"
                                                        "SELECT 1");
    ASSERT_EQ (parts.size(), 3);
    EXPECT_EQ (parts[0], "CREATE TABLE a (x TEXT DEFAULT 'a;b')");
    EXPECT_EQ (parts[1], "INSERT INTO a VALUES ('it\\'s; fine'),\n('two')");
    EXPECT_EQ (parts[2], "SELECT 1");
    EXPECT_GT (DatabaseSchema::statements().size(), 60);
}
