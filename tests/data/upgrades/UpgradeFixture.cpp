/*
 * Builds test databases in the form of an older schema version: the current schema is created
 * first, then the upgrade steps are undone one version at a time, newest first. The schema's
 * statements are split once into pairs of table and SQL, so a fixture can hold just a chosen set
 * of tables. They run with foreign key checks off, which lets a table refer to one that is absent
 * or created later. The remaining functions insert filler rows and turn rows, columns, keys and
 * foreign keys into plain strings, with NULL written as a word, so that two states of a database
 * can be compared and a difference named.
 */
#include "UpgradeFixture.h"

#include "data/schema/DatabaseSchema.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include <set>

namespace
{
    // One schema statement with the table it belongs to. build() filters on the table, so a
    // statement with an empty one goes into each fixture whatever tables were asked for, apart
    // from those that switch the foreign key checks.
    struct Statement
    {
        std::string table; // empty for session statements
        std::string sql;
    };

    // The list is parsed on the first call and kept in a static; callers get a copy, in the order
    // the schema gives, which has to be kept because rows are inserted into tables created
    // earlier.
    std::vector<Statement> currentSchema()
    {
        static const std::vector<Statement> statements = []
        {
            std::vector<Statement> result;
            // Matches only at the start of the text and only names in backticks made of letters
            // and underscores. INSERT INTO `settings` yields "settings"; a statement of another
            // form yields no table and counts as a session statement.
            const std::regex tableOf (R"(^(?:CREATE TABLE|INSERT INTO) `([A-Za-z_]+)`)");
            for (const auto& s : DatabaseSchema::statements())
            {
                // The match results point into this string, so it needs a name and must outlive
                // the use of m below.
                const auto sql = s.toStdString();
                std::smatch m;
                result.push_back ({std::regex_search (sql, m, tableOf) ? m[1].str() : std::string(), sql});
            }
            return result;
        }();
        return statements;
    }

    /** What the step from `version` changed, undone: applying the entries of
        37, 36, ... down to v takes tables of the current form to version v. An
        entry is applied only when its table is part of the fixture. */
    struct Undo
    {
        // The version the step started from, not the one it led to: an entry with 36 undoes 36 ->
        // 37, so it runs for a target of 36 or lower and not for 37.
        int version;
        const char* table;
        const char* sql;
    };

    // Entries of one version run in the order written here, and that order matters: a foreign key
    // is dropped before it is added again under the same name, and pretok is dropped at 34 before
    // its older form is created. Each entry may rely on the form left by the higher versions, as
    // 28 drops the transakcija that 29 has just recreated. No entry has version 30, so fixtures
    // for 30 and 31 differ only in the stored version number. A new schema version needs its
    // entries here, or older fixtures keep its changes.
    const Undo undoSteps[] = {
        // 40 -> 41: entries without their page and without a refused payment.
        {40, "transakcija", "ALTER TABLE transakcija DROP COLUMN stran, DROP COLUMN zavrnjeno"},
        // 39 -> 40: the movements' second key on their id.
        {39, "pretok", "ALTER TABLE pretok ADD KEY `id` (`id`)"},
        // 38 -> 39: statements by their single date, entries without the bank's reference, accounts,
        // banks and partners without keys.
        {38, "bizpisek", "ALTER TABLE bizpisek DROP KEY oznaka, DROP COLUMN oddatum, DROP COLUMN dodatum"},
        {38, "transakcija", "ALTER TABLE transakcija DROP COLUMN refbanke"},
        {38, "iban", "ALTER TABLE iban DROP KEY iban"},
        {38, "banka", "ALTER TABLE banka DROP KEY swift"},
        {38, "stranka", "ALTER TABLE stranka DROP KEY ime"},
        // 37 -> 38: without the keys by year and by VAT date, and those of a batch's history.
        {37, "racun",
         "ALTER TABLE racun DROP KEY leto, DROP KEY tip_datumopravila, DROP KEY tip_datumprejeto, DROP KEY "
         "tip_datum"},
        {37, "kalo", "ALTER TABLE kalo DROP KEY vino"},
        {37, "starovino", "ALTER TABLE starovino DROP KEY vino"},
        {37, "vinopravilo", "ALTER TABLE vinopravilo DROP KEY vino"},
        {37, "steklenicenje", "ALTER TABLE steklenicenje DROP KEY serija"},
        {37, "postavka", "ALTER TABLE postavka DROP KEY link"},
        // 36 -> 37: no workstations; the journal names its author; the keys that
        // point at the journal had the actions their steps gave them.
        {36, "host", "DROP TABLE host"},
        {36, "glavna", "ALTER TABLE glavna DROP FOREIGN KEY glavna_ibfk_2, DROP FOREIGN KEY glavna_ibfk_3"},
        {36, "glavna",
         "ALTER TABLE glavna DROP COLUMN dt, DROP COLUMN stranka, DROP COLUMN host, "
         "ADD COLUMN mostrel varchar(64) DEFAULT NULL"},
        {36, "tipizacija", "UPDATE tipizacija SET glavna=0 WHERE id=1"},
        {36, "tipizacija", "ALTER TABLE tipizacija DROP FOREIGN KEY tipizacija_ibfk_1"},
        {36, "tipizacija",
         "ALTER TABLE tipizacija ADD CONSTRAINT tipizacija_ibfk_1 FOREIGN KEY (glavna) "
         "REFERENCES glavna (id) ON UPDATE CASCADE"},
        {36, "prenosposode", "ALTER TABLE prenosposode DROP FOREIGN KEY prenosposode_ibfk_1"},
        {36, "prenosposode",
         "ALTER TABLE prenosposode ADD CONSTRAINT prenosposode_ibfk_1 FOREIGN KEY (glavna) "
         "REFERENCES glavna (id) ON UPDATE CASCADE"},
        {36, "kosovnica", "ALTER TABLE kosovnica DROP FOREIGN KEY kosovnica_ibfk_1"},
        {36, "kosovnica",
         "ALTER TABLE kosovnica ADD CONSTRAINT kosovnica_ibfk_1 FOREIGN KEY (glavna) "
         "REFERENCES glavna (id) ON UPDATE CASCADE"},
        {36, "pretok", "ALTER TABLE pretok DROP FOREIGN KEY pretok_ibfk_1"},
        {36, "pretok",
         "ALTER TABLE pretok ADD CONSTRAINT pretok_ibfk_1 FOREIGN KEY (glavna) "
         "REFERENCES glavna (id) ON UPDATE CASCADE"},
        {36, "prepakiranje", "ALTER TABLE prepakiranje DROP FOREIGN KEY prepakiranje_ibfk_1"},
        {36, "prepakiranje",
         "ALTER TABLE prepakiranje ADD CONSTRAINT prepakiranje_ibfk_1 FOREIGN KEY (glavna) "
         "REFERENCES glavna (id) ON UPDATE CASCADE"},

        // 35 -> 36: no repacking.
        {35, "prepakiranje", "DROP TABLE prepakiranje"},
        {35, "opravilo", "UPDATE opravilo SET active=0 WHERE id=20"},

        // 34 -> 35: reminders without interest; movements keyed by their journal row.
        {34, "opomin", "ALTER TABLE opomin DROP FOREIGN KEY opomin_ibfk_1"},
        {34, "opomin",
         "ALTER TABLE opomin DROP KEY glavna, DROP COLUMN obresti, MODIFY oznaka text, "
         "MODIFY opomba1 text, MODIFY opomba2 text"},
        {34, "opomin",
         "ALTER TABLE opomin ADD CONSTRAINT opomin_ibfk_1 FOREIGN KEY (glavna) REFERENCES glavna (id) "
         "ON UPDATE CASCADE"},
        {34, "pretok", "DROP TABLE pretok"},
        {34, "pretok",
         "CREATE TABLE pretok (id int(11) NOT NULL, posoda int(11) NOT NULL, vino int(11) NOT NULL, "
         "smer int(11) NOT NULL, volumen double NOT NULL, active tinyint(1) NOT NULL DEFAULT '1', "
         "KEY id (id)) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
        {34, "opravilo", "UPDATE opravilo SET active=1 WHERE id IN (17,19,20,24)"},

        // 33 -> 34: every transaction names an invoice.
        {33, "transakcija", "ALTER TABLE transakcija MODIFY racun int(11) NOT NULL DEFAULT '0'"},

        // 32 -> 33: four-character vessel labels; no operation 37.
        {32, "posoda", "ALTER TABLE posoda MODIFY oznaka varchar(4) DEFAULT NULL"},
        {32, "opravilo", "DELETE FROM opravilo WHERE id=37"},
        {32, "glavna", "UPDATE glavna SET opravilo=1 WHERE opravilo=37"},

        // 31 -> 32: typing without quality; plots without a country; no generic varieties.
        {31, "tipizacija", "ALTER TABLE tipizacija DROP FOREIGN KEY tipizacija_ibfk_3"},
        {31, "tipizacija", "ALTER TABLE tipizacija DROP COLUMN kvaliteta, DROP COLUMN active"},
        {31, "parcela", "ALTER TABLE parcela DROP FOREIGN KEY parcela_ibfk_2"},
        {31, "parcela", "ALTER TABLE parcela DROP COLUMN drzava"},
        {31, "sorta", "DELETE FROM sorta WHERE id IN (2,3)"},

        // 29 -> 30: the first form of the transactions; placeholder texts.
        {29, "transakcija", "DROP TABLE transakcija"},
        {29, "transakcija",
         "CREATE TABLE transakcija (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
         "bizpisek int(11) NOT NULL DEFAULT '1', racun int(11) NOT NULL DEFAULT '1', oznaka varchar(64), "
         "dobro double NOT NULL DEFAULT '0', breme double NOT NULL DEFAULT '0', "
         "CONSTRAINT bransakcija_ibfk_1 FOREIGN KEY (bizpisek) REFERENCES bizpisek (id) ON UPDATE CASCADE, "
         "CONSTRAINT bransakcija_ibfk_2 FOREIGN KEY (racun) REFERENCES racun (id) ON UPDATE CASCADE"
         ") ENGINE=InnoDB DEFAULT CHARSET=utf8"},
        {29, "iban", "UPDATE iban SET iban='12345678' WHERE id=1"},
        {29, "banka", "UPDATE banka SET swift='12345678' WHERE id=1"},

        // 28 -> 29: accounts kept in the partner rows; no banks, statements or transactions.
        {28, "stranka", "ALTER TABLE stranka DROP FOREIGN KEY stranka_ibfk_2"},
        {28, "stranka",
         "ALTER TABLE stranka DROP COLUMN iban, ADD COLUMN IBAN varchar(64) DEFAULT NULL AFTER maticna, "
         "ADD COLUMN allIBAN text AFTER IBAN, ADD COLUMN swift varchar(64) DEFAULT NULL AFTER allIBAN"},
        {28, "transakcija", "DROP TABLE transakcija"},
        {28, "bizpisek", "DROP TABLE bizpisek"},
        {28, "iban", "DROP TABLE iban"},
        {28, "banka", "DROP TABLE banka"},
    };

    // Makes NULL printable for snapshots and messages. A column holding the four letters NULL
    // gives the same string, so the two cannot be told apart afterwards.
    std::string text (const std::optional<std::string>& value)
    {
        return value ? *value : std::string ("NULL");
    }
} // namespace

namespace UpgradeFixture
{
    // A table can also have INSERT statements in the schema, so only the CREATE TABLE ones are
    // counted; rfind with position 0 tests for a prefix.
    std::vector<std::string> allTables()
    {
        std::vector<std::string> tables;
        for (const auto& s : currentSchema())
            if (s.sql.rfind ("CREATE TABLE", 0) == 0)
                tables.push_back (s.table);
        return tables;
    }

    // Runs the statements in the given order with foreign key checks off for the session. Undo
    // steps and filler rows depend on this: they store references without a matching parent row
    // and add keys to tables that a partial fixture leaves out.
    void execUnchecked (TestDatabase& db, const std::vector<std::string>& statements)
    {
        db.exec ("SET FOREIGN_KEY_CHECKS=0");
        for (const auto& sql : statements)
            db.exec (sql);
        // Switching the checks on again does not test the rows already stored, so dangling
        // references from the statements above stay in place.
        db.exec ("SET FOREIGN_KEY_CHECKS=1");
    }

    // Collects all statements first and runs them in one unchecked batch: the current schema with
    // its rows, the undo steps, then the version number. An empty wanted means all tables. A
    // wanted table that did not exist yet at the target version is created and then dropped, as
    // host is for version 36.
    void build (TestDatabase& db, int version, const std::vector<std::string>& wanted)
    {
        std::set<std::string> tables (wanted.begin(), wanted.end());
        if (tables.empty())
            for (const auto& t : allTables())
                tables.insert (t);
        // The version number is stored in this table, so even the smallest fixture needs it.
        tables.insert ("settings");

        std::vector<std::string> statements;
        // The schema's own switches of the foreign key checks are left out, since one that turned
        // them on would end the unchecked mode of execUnchecked() before the undo steps ran.
        for (const auto& s : currentSchema())
            if (s.sql.rfind ("SET FOREIGN_KEY_CHECKS", 0) != 0 && (s.table.empty() || tables.count (s.table) > 0))
                statements.push_back (s.sql);

        // The outer loop fixes the order between versions, the inner one keeps the table's order
        // within a version. With a current version of 41 and a target of 39, the entries of 40 run
        // first, then those of 39; for the current version itself the loop does not run.
        for (int v = DatabaseSchema::currentVersion - 1; v >= version; --v)
            for (const auto& undo : undoSteps)
                if (undo.version == v && tables.count (undo.table) > 0)
                    statements.push_back (undo.sql);

        // This changes an existing row and adds none, so it relies on the schema's own statements
        // having inserted dbversion.
        statements.push_back ("UPDATE settings SET val_i=" + std::to_string (version) + " WHERE ime='dbversion'");
        execUnchecked (db, statements);
    }

    void buildCurrent (TestDatabase& db)
    {
        build (db, DatabaseSchema::currentVersion);
    }

    // Adds one row per table, with values chosen by column type. The columns are read from the
    // database rather than from the schema, so it fits whichever version build() has produced.
    void fillEveryTable (TestDatabase& db)
    {
        const auto columns = db.rows ("SELECT TABLE_NAME,COLUMN_NAME,DATA_TYPE,CHARACTER_MAXIMUM_LENGTH FROM "
                                      "information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                      "ORDER BY TABLE_NAME,ORDINAL_POSITION");
        // Groups the columns by table; within a table they keep their ordinal order from the
        // query.
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> values;
        for (const auto& c : columns)
        {
            const auto& type = *c[2];
            std::string value;
            // Tested before the type, as an id would otherwise get 1 like other integers.
            // References to other tables also get 1, whether or not such a row exists, which the
            // unchecked run allows.
            if (*c[1] == "id")
                value = "900";
            else if (type == "int" || type == "tinyint" || type == "bigint")
                value = "1";
            else if (type == "double" || type == "decimal")
                value = "2.5";
            else if (type == "datetime" || type == "date")
                value = "'2020-02-02 10:00:00'";
            else
            {
                // Text is cut to the column's length and to 40 characters at most: a varchar(4)
                // gets "fill". The length is NULL for types without one, and 100 stands in for it.
                // The ul suffix gives std::min two arguments of the same type.
                const auto length = c[3] ? std::stoul (*c[3]) : 100ul;
                value = "'" + std::string ("filler of ").append (*c[0]).substr (0, std::min (length, 40ul)) + "'";
            }
            values[*c[0]].push_back ({*c[1], value});
        }

        std::vector<std::string> statements;
        for (const auto& [table, list] : values)
        {
            // Both lists grow in step, so the nth value belongs to the nth name.
            std::string names, row;
            for (const auto& [name, value] : list)
            {
                names += (names.empty() ? "`" : ",`") + name + "`";
                row += (row.empty() ? "" : ",") + value;
            }
            // IGNORE skips a row that would repeat a unique key, so a table that already holds
            // such a row keeps it and the batch goes on.
            statements.push_back ("INSERT IGNORE INTO `" + table + "` (" + names + ") VALUES (" + row + ")");
        }
        execUnchecked (db, statements);
    }

    // Reads all rows into nested maps: table, then row key, then column name to text. A table
    // without rows gets no entry at all, so firstDifference() treats an empty table like a missing
    // one.
    Snapshot snapshot (TestDatabase& db)
    {
        Snapshot result;
        for (const auto& t : db.rows ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()"))
        {
            const auto table = *t[0];
            // Sorted by ordinal position because SELECT * returns the columns in that order; this
            // is what lets names[i] label r[i] below.
            const auto names =
                db.rows ("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                         "AND TABLE_NAME='"
                         + table + "' ORDER BY ORDINAL_POSITION");
            // Stays -1 when the table has no id column, which selects the numbered keys below.
            int idColumn = -1;
            for (size_t i = 0; i < names.size(); ++i)
                if (*names[i][0] == "id")
                    idColumn = (int) i;

            int position = 0;
            for (const auto& r : db.rows ("SELECT * FROM `" + table + "`"))
            {
                Row row;
                for (size_t i = 0; i < names.size(); ++i)
                    row[*names[i][0]] = text (r[i]);
                // Rows are keyed by id so that they can be matched whatever order they arrive in.
                // Without an id the key is the position in the result: "#1", "#2" and so on.
                const auto key = idColumn >= 0 ? text (r[(size_t) idColumn]) : "#" + std::to_string (++position);
                result[table][key] = row;
            }
        }
        return result;
    }

    // Maps "table.column" to one line describing the column. A nullable varchar(64) without a
    // default in fifth place gives "#5 varchar(64) null:YES default:NULL " followed by its extra
    // attributes. As the position is part of the text, a column that has moved shows up as a
    // change.
    std::map<std::string, std::string> columnCatalogue (TestDatabase& db)
    {
        std::map<std::string, std::string> result;
        for (const auto& c :
             db.rows ("SELECT TABLE_NAME,COLUMN_NAME,ORDINAL_POSITION,COLUMN_TYPE,IS_NULLABLE,"
                      "COLUMN_DEFAULT,EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE()"))
            result[*c[0] + "." + *c[1]] =
                "#" + *c[2] + " " + *c[3] + " null:" + *c[4] + " default:" + text (c[5]) + " " + *c[6];
        return result;
    }

    // Gives one line per index, sorted by name, such as "id (id)". The columns are joined in their
    // order within the index, since (a,b) and (b,a) are different keys. Whether an index is unique
    // does not appear in the text.
    std::vector<std::string> keyCatalogue (TestDatabase& db, const std::string& table)
    {
        std::vector<std::string> result;
        for (const auto& k : db.rows ("SELECT INDEX_NAME,GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                                      "information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='"
                                      + table + "' GROUP BY INDEX_NAME ORDER BY INDEX_NAME"))
            result.push_back (*k[0] + " (" + *k[1] + ")");
        return result;
    }

    // Gives one line per referencing column, for example "pretok.pretok_ibfk_1 (glavna) ->
    // glavna(id) update CASCADE delete " and then the delete rule. The join brings in the two
    // rules and also removes primary and unique keys, which KEY_COLUMN_USAGE lists as well.
    std::vector<std::string> foreignKeyCatalogue (TestDatabase& db)
    {
        std::vector<std::string> result;
        for (const auto& k :
             db.rows ("SELECT k.TABLE_NAME,k.CONSTRAINT_NAME,k.COLUMN_NAME,k.REFERENCED_TABLE_NAME,"
                      "k.REFERENCED_COLUMN_NAME,r.UPDATE_RULE,r.DELETE_RULE "
                      "FROM information_schema.KEY_COLUMN_USAGE AS k "
                      "JOIN information_schema.REFERENTIAL_CONSTRAINTS AS r "
                      "ON r.CONSTRAINT_SCHEMA=k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME=k.CONSTRAINT_NAME "
                      "AND r.TABLE_NAME=k.TABLE_NAME WHERE k.TABLE_SCHEMA=DATABASE() "
                      "ORDER BY k.TABLE_NAME,k.CONSTRAINT_NAME"))
            result.push_back (*k[0] + "." + *k[1] + " (" + *k[2] + ") -> " + *k[3] + "(" + *k[4] + ") update " + *k[5]
                              + " delete " + *k[6]);
        return result;
    }

    // Returns an empty string when nothing differs, otherwise a message about the first difference
    // found. The comparison is led by a: a column found only in b is not reported, so a should be
    // the snapshot whose contents must be present in the other.
    std::string firstDifference (const Snapshot& a, const Snapshot& b)
    {
        const auto today = juce::Time::getCurrentTime().formatted ("%Y-%m-%d ").toStdString();
        // Two values that both start with today's date and a space count as equal, so times
        // written by separate runs on the same day do not differ. The space restricts this to
        // values with a time part; a bare date must match exactly.
        const auto same = [&] (const std::string& x, const std::string& y)
        { return x == y || (x.rfind (today, 0) == 0 && y.rfind (today, 0) == 0); };

        for (const auto& [table, tableRows] : a)
        {
            if (b.count (table) == 0)
                return "table " + table + " missing";
            const auto& other = b.at (table);
            // With equal counts, finding each id of a in b is enough to show that both hold the
            // same ids.
            if (other.size() != tableRows.size())
                return table + " has " + std::to_string (other.size()) + " rows instead of "
                       + std::to_string (tableRows.size());
            for (const auto& [id, row] : tableRows)
            {
                if (other.count (id) == 0)
                    return table + " lacks row " + id;
                for (const auto& [column, value] : row)
                {
                    const auto& there = other.at (id);
                    // The message shows the value from a first, then the one from b, or "(none)"
                    // if b lacks the column.
                    if (there.count (column) == 0 || !same (value, there.at (column)))
                        return table + " row " + id + " " + column + ": " + value + " / "
                               + (there.count (column) ? there.at (column) : std::string ("(none)"));
                }
            }
        }
        // Each table of a was found in b by now, so unequal sizes mean that b has additional
        // tables.
        return b.size() == a.size() ? std::string() : "another number of tables";
    }

    // Returns the first column of the first row. A query without rows and a NULL value both give
    // "NULL".
    std::string field (TestDatabase& db, const std::string& sql)
    {
        const auto r = db.rows (sql);
        return r.empty() || r[0].empty() ? std::string ("NULL") : text (r[0][0]);
    }

    // The number comes back as text, so after build (db, 36) this is "36".
    std::string version (TestDatabase& db)
    {
        return field (db, "SELECT val_i FROM settings WHERE ime='dbversion'");
    }
} // namespace UpgradeFixture
