/*
 * Takes a snapshot of a database and compares it with a later state or with another snapshot. The
 * constructor reads every listed table; update() asks the server for checksums again, reads just
 * the tables whose checksum moved and replaces their held copy, so each call reports against the
 * one before. Rows are kept sorted, which both the set differences in update() and the text
 * comparison in difference() rely on.
 */
#include "tests/support/StoredRows.h"

#include "tests/support/TestDatabase.h"
#include "tests/support/TestRow.h"

#include <algorithm>
#include <iterator>
#include <set>

StoredRows::StoredRows (TestDatabase& connection, const std::string& name) : db (&connection), database (name)
{
    if (database.empty())
        database = db->value ("SELECT DATABASE()");
    for (const auto& [table, sum] : currentChecksums())
        tables[table] = read (table, sum);
}

std::string StoredRows::nameOf (const std::string& table) const
{
    // Quoted as the server quotes names, so that any name a test makes reads back.
    const auto quoted = [] (const std::string& name)
    {
        std::string text = "`";
        // A backtick inside a name is doubled, otherwise it would end the quoted name early.
        for (const char c : name)
            text += c == '`' ? std::string ("``") : std::string (1, c);
        return text + "`";
    };
    return quoted (database) + "." + quoted (table);
}

std::map<std::string, std::string> StoredRows::currentChecksums()
{
    std::string names;
    for (auto& row : db->rows ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA="
                               + TestRow::quote (database) + " ORDER BY TABLE_NAME"))
        names += (names.empty() ? "" : ",") + nameOf (row[0].value_or (""));
    std::map<std::string, std::string> sums;
    // With no tables the CHECKSUM TABLE statement would have an empty list, which is a syntax
    // error.
    if (names.empty())
        return sums;
    for (auto& row : db->rows ("CHECKSUM TABLE " + names))
    {
        // The server names a table with its database.
        const auto name = row[0].value_or ("");
        // Cuts off the database name and its dot: for database t_7_1 the name t_7_1.klet loses six
        // characters and leaves klet. The min keeps substr from throwing on a shorter name. A NULL
        // checksum is held as the text NULL.
        sums[name.substr (std::min (name.size(), database.size() + 1))] = row[1].value_or ("NULL");
    }
    return sums;
}

StoredRows::Table StoredRows::read (const std::string& table, const std::string& checksum)
{
    Table read{checksum, {}, {}};
    if (const auto create = db->rows ("SHOW CREATE TABLE " + nameOf (table)); !create.empty() && create[0].size() > 1)
        read.definition = create[0][1].value_or ("");
    for (auto& fields : db->rows ("SELECT * FROM " + nameOf (table)))
        read.rows.push_back ({table, std::move (fields)});
    // A SELECT without ORDER BY promises no order, and std::set_difference needs both ranges
    // sorted by the same comparison, here Row's own.
    std::sort (read.rows.begin(), read.rows.end());
    return read;
}

StoredRows::Changes StoredRows::update()
{
    Changes changes;
    const auto now = currentChecksums();
    std::set<std::string> names;
    for (const auto& [table, sum] : now)
        names.insert (table);
    // A dropped table is found just in the held copy and a new one just in the server's list, so
    // both are gathered.
    for (const auto& [table, held] : tables)
        names.insert (table);
    for (const auto& table : names)
    {
        const auto sum = now.find (table);
        const auto before = tables.find (table);
        if (sum != now.end() && before != tables.end() && before->second.checksum == sum->second)
            continue;
        changes.tables.push_back (table);
        // A dropped table compares as an empty one, so its held rows all count as removed; a new
        // table has no held rows, so all its rows count as added.
        const auto after = sum != now.end() ? read (table, sum->second) : Table{};
        const auto& rows = before != tables.end() ? before->second.rows : std::vector<Row>{};
        // Equal rows are counted, not merged: three alike now against two before give one added.
        std::set_difference (after.rows.begin(), after.rows.end(), rows.begin(), rows.end(),
                             std::back_inserter (changes.added));
        std::set_difference (rows.begin(), rows.end(), after.rows.begin(), after.rows.end(),
                             std::back_inserter (changes.removed));
        if (sum != now.end())
            tables[table] = after;
        else
            tables.erase (table);
    }
    return changes;
}

std::string StoredRows::Changes::describe() const
{
    std::string text;
    if (!added.empty())
        text += "+ " + StoredRows::describe (added);
    if (!removed.empty())
        text += "- " + StoredRows::describe (removed);
    // A table whose checksum changed with no row of it: its definition did.
    return text.empty() && !tables.empty() ? "changed: " + tables.front() : text;
}

std::map<std::string, std::string> StoredRows::checksums() const
{
    std::map<std::string, std::string> sums;
    for (const auto& [name, table] : tables)
        sums[name] = table.checksum;
    return sums;
}

std::string StoredRows::difference (const StoredRows& a, const StoredRows& b)
{
    const auto text = [] (const StoredRows& look, const std::string& name)
    {
        const auto table = look.tables.find (name);
        if (table == look.tables.end())
            return std::string ("(missing)\n");
        std::string out = table->second.definition + "\n";
        for (const auto& row : table->second.rows)
        {
            // The quotes keep an empty string, and the word NULL as a value, apart from a real
            // NULL.
            for (const auto& field : row.fields)
                out += (field ? "'" + *field + "'" : std::string ("NULL")) + " ";
            out += "\n";
        }
        return out;
    };
    std::set<std::string> names;
    for (const auto* look : {&a, &b})
        for (const auto& [name, table] : look->tables)
            names.insert (name);
    // The set gives the names in sorted order, so the same two looks report the same table first.
    for (const auto& name : names)
        if (const auto first = text (a, name), second = text (b, name); first != second)
            return "table " + name + ":\n" + first + "---- versus ----\n" + second;
    return {};
}

std::string StoredRows::describe (const std::vector<Row>& rows)
{
    std::string text;
    for (const auto& row : rows)
    {
        text += row.table + ":";
        for (size_t f = 0; f < row.fields.size(); ++f)
            text += (f == 0 ? " " : ",") + row.fields[f].value_or ("NULL");
        text += "; ";
    }
    return text;
}
