#pragma once

#include <string>
#include <utility>
#include <vector>

class TestDatabase;

/**
    One row of a table, column by column, written with one INSERT through the
    test's own connection. Only the columns given are written, so every other
    one takes the table's default, as in a hand-written INSERT; a column given
    twice keeps the later value. Texts are quoted, numbers written as they are,
    and sql() takes an expression as it stands (a subquery, NULL, NOW()).

    The builders of the kit (TestPartner, TestCellar, TestDocument) are made on
    it; a table no builder covers takes a TestRow of its own:

        TestRow (db, "skladisce").set ("ime", "Glavno").set ("konsig", 1).insert();
*/
class TestRow
{
public:
    TestRow (TestDatabase& db, std::string table);

    TestRow& set (const std::string& column, const std::string& text);
    TestRow& set (const std::string& column, const char* text);
    TestRow& set (const std::string& column, int value);
    TestRow& set (const std::string& column, double value);
    TestRow& sql (const std::string& column, const std::string& expression);

    /** Writes the row, failing the test when the server refuses it, and returns
        its id: the one given as column "id", else the one the server chose (0
        when refused). */
    int insert() const;

    /** A text as an SQL literal in single quotes, its quotes and backslashes escaped. */
    static std::string quote (const std::string& text);

    /** A builder's own class derives from Of<itself>: any column by name and the
        insert, each setter returning the builder so that the calls chain. */
    template <typename Builder> class Of;

private:
    TestDatabase& db;
    std::string table;
    std::vector<std::pair<std::string, std::string>> values;
};

template <typename Builder> class TestRow::Of
{
public:
    Builder& set (const std::string& column, const std::string& text) { return chain (row.set (column, text)); }
    Builder& set (const std::string& column, const char* text) { return chain (row.set (column, text)); }
    Builder& set (const std::string& column, int value) { return chain (row.set (column, value)); }
    Builder& set (const std::string& column, double value) { return chain (row.set (column, value)); }
    Builder& sql (const std::string& column, const std::string& expression)
    {
        return chain (row.sql (column, expression));
    }

    /** Writes the row; see TestRow::insert(). */
    int insert() const { return row.insert(); }

protected:
    Of (TestDatabase& db, const char* table) : row (db, table) {}

private:
    TestRow row;

    Builder& chain (TestRow&) { return static_cast<Builder&> (*this); }
};
