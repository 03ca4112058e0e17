/*
 * Gathers column names with their values already in SQL form, then joins them into one INSERT. The
 * set() overloads turn their value into SQL text and end in sql(), the one place that stores it.
 */
#include "TestRow.h"

#include "TestDatabase.h"

TestRow::TestRow (TestDatabase& d, std::string t) : db (d), table (std::move (t)) {}

TestRow& TestRow::set (const std::string& column, const std::string& text)
{
    return sql (column, quote (text));
}

TestRow& TestRow::set (const std::string& column, const char* text)
{
    return sql (column, quote (text));
}

TestRow& TestRow::set (const std::string& column, int value)
{
    return sql (column, std::to_string (value));
}

TestRow& TestRow::set (const std::string& column, double value)
{
    return sql (column, juce::String (value).toStdString());
}

// Replaces a column already present in its old position, so the INSERT never names one twice.
TestRow& TestRow::sql (const std::string& column, const std::string& expression)
{
    for (auto& [name, value] : values)
    {
        if (name == column)
        {
            value = expression;
            return *this;
        }
    }
    values.emplace_back (column, expression);
    return *this;
}

int TestRow::insert() const
{
    std::string columns, literals;
    std::string givenId;
    for (const auto& [name, value] : values)
    {
        columns += (columns.empty() ? "" : ", ") + name;
        literals += (literals.empty() ? "" : ", ") + value;
        if (name == "id")
            givenId = value;
    }
    if (!db.exec ("INSERT INTO " + table + " (" + columns + ") VALUES (" + literals + ")"))
        return 0;
    // A given id must be a plain number, as std::stoi throws on a subquery or quoted text.
    // LAST_INSERT_ID() is kept per connection, hence the query through the same db.
    return std::stoi (givenId.empty() ? db.value ("SELECT LAST_INSERT_ID()") : givenId);
}

// Doubles both characters: O'Brien becomes 'O''Brien', and C:\vino becomes 'C:\\vino'.
std::string TestRow::quote (const std::string& text)
{
    std::string quoted ("'");
    for (char c : text)
    {
        if (c == '\'' || c == '\\')
            quoted += c;
        quoted += c;
    }
    return quoted + "'";
}
