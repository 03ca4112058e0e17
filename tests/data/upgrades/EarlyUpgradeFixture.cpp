/*
 * Builds databases in early schema forms and reads them back so that upgrade steps can be tested
 * on them. One route takes a version 28 database and undoes one step after another, newest first,
 * until the wanted version is reached. The other writes the oldest tables out directly as CREATE
 * TABLE statements, with columns and keys that depend on the version. Both record the version in
 * the settings table. The remaining helpers turn rows, columns and foreign keys into plain strings
 * for comparison, check an upgraded schema against a newly made one, and supply a statement file
 * through temporarily changed settings.
 */
#include "EarlyUpgradeFixture.h"

#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace
{
    /** What the step from `version` changed, undone (see UpgradeFixture). */
    struct Undo
    {
        // The version the step starts from: an entry with 25 undoes the step from 25 to 26, so it
        // runs for targets of 25 and below, but not for 26.
        int version;
        // The table is the filter: build() runs the statement only if this table was asked for,
        // since altering or dropping a table that the fixture does not have would fail.
        std::string table, sql;
    };

    // Entries of one version run in the order they stand here, while the order between versions
    // comes from the loop in build(). Within a version the order can matter: prenos loses its
    // foreign key before its column, and posoda drops posoda_ibfk_3 before a key of the same name
    // is added again with another target.
    std::vector<Undo> undoSteps()
    {
        // Dropped tables need no entry for their contents, but rows that a step added to a lasting
        // table are deleted by id or tip, and changed values are set back. A row can appear twice:
        // ddv_klavzule 4 gets its earlier text back at 14 and is deleted at 11.
        std::vector<Undo> undo = {
            {27, "ddv", "DELETE FROM ddv WHERE tip=7"},

            // 26 -> 27: no bills of materials; movements and lines name a
            // warehouse and an article instead of a stored lot.
            {26, "kosovnica", "DROP TABLE kosovnica"},
            {26, "pkosovnica", "DROP TABLE pkosovnica"},
            {26, "hramba", "ALTER TABLE hramba DROP COLUMN kosovnica"},
            {26, "opravilo", "DELETE FROM opravilo WHERE id=36"},
            {26, "prenos", "ALTER TABLE prenos DROP FOREIGN KEY prenos_ibfk_2"},
            {26, "prenos",
             "ALTER TABLE prenos DROP COLUMN hramba, ADD COLUMN skladisce int(11) NOT NULL AFTER glavna, "
             "ADD COLUMN artikel int(11) NOT NULL AFTER skladisce"},
            {26, "postavka", "ALTER TABLE postavka CHANGE COLUMN link skladisce int(11) DEFAULT NULL"},

            // 25 -> 26: no reminders, typings or vessel transfers; a vessel names
            // its variety.
            {25, "opravilo", "DELETE FROM opravilo WHERE id IN (34,35)"},
            {25, "opomin", "DROP TABLE opomin"},
            {25, "opominpostavke", "DROP TABLE opominpostavke"},
            {25, "tipizacija", "DROP TABLE tipizacija"},
            {25, "prenosposode", "DROP TABLE prenosposode"},
            {25, "posoda", "ALTER TABLE posoda DROP FOREIGN KEY posoda_ibfk_3"},
            {25, "posoda",
             "ALTER TABLE posoda ADD CONSTRAINT posoda_ibfk_3 FOREIGN KEY (tipizacija) REFERENCES sorta (id) "
             "ON UPDATE CASCADE"},

            {23, "nacinplacila", "UPDATE nacinplacila SET furs=0 WHERE id=1"},
            {22, "racun", "ALTER TABLE racun DROP COLUMN metoda"},
            {19, "fubprem", "ALTER TABLE fubprem DROP COLUMN active"},
            {19, "stranka", "ALTER TABLE stranka DROP COLUMN gln"},
            {18, "ddv", "DELETE FROM ddv WHERE tip=6"},
            {17, "analiza", "ALTER TABLE analiza DROP COLUMN odlocba, DROP COLUMN datumodlocba"},
            {17, "stranka", "ALTER TABLE stranka DROP COLUMN kmgmid"},
            {17, "parcela", "ALTER TABLE parcela DROP COLUMN gerkpid"},
            {16, "posta", "DROP TABLE posta"},
            {15, "racun", "ALTER TABLE racun DROP COLUMN oznaka"},
            {15, "artikel", "ALTER TABLE artikel DROP COLUMN link2"},
            {15, "sorta", "ALTER TABLE sorta DROP COLUMN tip"},
            {14, "zakljucek", "DROP TABLE zakljucek"},
            {14, "opravilo", "DELETE FROM opravilo WHERE id=33"},
            {14, "ddv_klavzule", "UPDATE ddv_klavzule SET besedilo='DDV smo popravili dne' WHERE id=4"},
            {13, "racunstatus", "DELETE FROM racunstatus WHERE id=26"},
        };

        // 13 -> 14 moved every unit factor one unit up.
        for (int unit = 1; unit <= 35; ++unit)
            undo.push_back ({13, "enota",
                             "UPDATE enota AS e, (SELECT SI FROM enota WHERE id=" + std::to_string (unit + 1)
                                 + ") AS n SET e.SI=n.SI WHERE e.id=" + std::to_string (unit)});

        // These stand in a list of their own only because the entries for 13 are made by the loop
        // above. That loop must count upwards: unit 1 takes the factor of 2 before 2 takes that of
        // 3, so each read finds a value not yet overwritten. Counting down would spread the factor
        // of unit 36 to all the others. Unit 36 itself keeps its value.
        const std::vector<Undo> older = {
            {12, "racun", "ALTER TABLE racun DROP COLUMN narocilnica"},
            {12, "stranka", "ALTER TABLE stranka DROP COLUMN dolgoime"},
            {11, "opravilo", "DELETE FROM opravilo WHERE id=32"},
            {11, "ddv_klavzule", "DELETE FROM ddv_klavzule WHERE id=4"},
            {10, "nacinplacila", "DELETE FROM nacinplacila WHERE id=7"},
            {10, "racun", "ALTER TABLE racun DROP COLUMN datumprejeto"},
            {9, "tip", "DELETE FROM tip WHERE id IN (6,107)"},
            {9, "postavka", "ALTER TABLE postavka DROP COLUMN tip"},
            {9, "ddv", "UPDATE ddv SET stopnja=4.0 WHERE id=4"},
            {8, "tip", "DELETE FROM tip WHERE id BETWEEN 101 AND 106"},
            {7, "opravilo", "DELETE FROM opravilo WHERE id=31"},
            {7, "razknjizenje", "DROP TABLE razknjizenje"},
            {7, "razknjizenjevino", "DROP TABLE razknjizenjevino"},
            {7, "hramba", "ALTER TABLE hramba DROP COLUMN active"},
            // swift is the column that version 28 took back.
            {7, "stranka", "ALTER TABLE stranka DROP COLUMN swift, DROP COLUMN web, DROP COLUMN email"},
        };
        undo.insert (undo.end(), older.begin(), older.end());
        return undo;
    }

    //==============================================================================
    std::string oldTable (const std::string& table, int version)
    {
        // Writes one table as it was at a version from 2 to 6. Each branch starts from the version
        // 2 form and switches single columns or keys on the version, so a new early difference
        // belongs in the branch of its table.
        const std::string options = " ENGINE=InnoDB DEFAULT CHARSET=utf8";

        // The unique key on ime allows a setting to be stored only once, so lookups such as the
        // one in version() find at most one row.
        if (table == "settings")
            return "CREATE TABLE settings (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, ime varchar(64) NOT NULL, "
                   "val_s text, val_i int(11) DEFAULT NULL, UNIQUE KEY ime (ime))"
                   + options;
        if (table == "vinogradnik")
            return "CREATE TABLE vinogradnik (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, ime varchar(64), "
                   "priimek varchar(64), naslov varchar(128), telefon varchar(20), active varchar(8))"
                   + options;
        if (table == "stranka")
            return "CREATE TABLE stranka (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, ime varchar(100) NOT NULL, "
                   "naslov varchar(128), posta varchar(128), drzava int(11) NOT NULL, telefon varchar(20), "
                   "telefon2 varchar(20), mobi varchar(30), faks varchar(20), rokplacila int(11) DEFAULT '0', "
                   "popust double DEFAULT '0', davcna varchar(20), tipdavka int(11), tipstranke int(11), "
                   "active int(11) NOT NULL DEFAULT '1')"
                   + options;
        // The key keeps its name while its target changes: at version 2 vinogradnik refers to
        // table vinogradnik, from 3 on to stranka. The std::string around the conditional lets the
        // pieces be joined with +, which two plain literals do not allow.
        if (table == "parcela")
            return "CREATE TABLE parcela (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, ime varchar(35) NOT NULL, "
                   "vinogradnik int(11) DEFAULT NULL, active int(11) NOT NULL DEFAULT '1', "
                   + std::string (version < 3 ? "CONSTRAINT parcela_ibfk_1 FOREIGN KEY (vinogradnik) REFERENCES "
                                                "vinogradnik (id) ON UPDATE CASCADE"
                                              : "CONSTRAINT parcela_ibfk_1 FOREIGN KEY (vinogradnik) REFERENCES "
                                                "stranka (id) ON UPDATE CASCADE")
                   + ")" + options;
        if (table == "nacinplacila")
            return "CREATE TABLE nacinplacila (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, oznaka varchar(64), "
                   + std::string (version >= 3 ? "furs int(11) DEFAULT '0', " : "")
                   + "active int(11) NOT NULL DEFAULT '1')" + options;
        // fubprem and sklic stand before kopija from version 4 on. The position counts, because
        // columns() reports the names in table order.
        if (table == "racun")
            return "CREATE TABLE racun (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, glavna int(11) DEFAULT '0', "
                   "leto int(11), zaporedna int(11) DEFAULT '0', tip int(11) DEFAULT '0', blagajna int(11), "
                   "dobavnica varchar(256), datum datetime, datumopravila datetime, datumvalute datetime, "
                   "avtor int(11), kupecracun int(11), nacinplacila int(11), kupecdostava int(11), nacindostave "
                   "int(11), "
                   "popust double DEFAULT '0', besedilo text, status int(11) DEFAULT '0', placanavrednost double "
                   "DEFAULT '0', datumplacila datetime, seznamplacil text, opombaplacila text, "
                   + std::string (version >= 4 ? "fubprem int(11) DEFAULT '0', sklic varchar(200) DEFAULT NULL, " : "")
                   + "kopija int(11) DEFAULT '0')" + options;
        if (table == "blagajna")
            return "CREATE TABLE blagajna (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, oznaka varchar(64), "
                   "opis varchar(256), prostor int(11), active int(11) NOT NULL DEFAULT '1')"
                   + options;
        // Version 4 renamed the column rather than adding one: below 4 it is pavsal, from 4 on
        // tip, with the same type and default.
        if (table == "ddv")
            return "CREATE TABLE ddv (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, opis varchar(256), "
                   "stopnja decimal(6,2) NOT NULL DEFAULT '0.00', "
                   + std::string (version >= 4 ? "tip" : "pavsal") + " int(11) NOT NULL DEFAULT '0', "
                   + "active int(11) NOT NULL DEFAULT '1')" + options;
        if (table == "ddv_klavzule")
            return "CREATE TABLE ddv_klavzule (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, besedilo text, "
                   "active int(11) NOT NULL DEFAULT '1')"
                   + options;
        // From version 5 on, tipizacija refers to sorta. The column and its constraint are
        // switched by two separate conditions that must agree, as a key on a column that is not
        // there would make the statement fail.
        if (table == "posoda")
            return "CREATE TABLE posoda (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, klet int(11) DEFAULT NULL, "
                   "volumen double DEFAULT NULL, pozx double NOT NULL DEFAULT '0', pozy double NOT NULL DEFAULT '0', "
                   "pozz int(11) NOT NULL DEFAULT '0', oznaka varchar(4) DEFAULT NULL, "
                   + std::string (version >= 5 ? "tipizacija int(11) DEFAULT NULL, " : "")
                   + "cena double DEFAULT '0', ddv int(11) DEFAULT NULL, tip int(11) NOT NULL DEFAULT '2', "
                     "active int(11) NOT NULL DEFAULT '1', "
                     "CONSTRAINT posoda_ibfk_1 FOREIGN KEY (klet) REFERENCES klet (id) ON UPDATE CASCADE, "
                     "CONSTRAINT posoda_ibfk_2 FOREIGN KEY (ddv) REFERENCES ddv (id) ON UPDATE CASCADE"
                   + std::string (version >= 5 ? ", CONSTRAINT posoda_ibfk_3 FOREIGN KEY (tipizacija) REFERENCES sorta "
                                                 "(id) ON UPDATE CASCADE"
                                               : "")
                   + ")" + options;
        // These five tables share one reduced form of id, ime and active; only opravilo has tabela
        // as well.
        if (table == "klet" || table == "sorta" || table == "opravilo" || table == "vino" || table == "enota")
            return "CREATE TABLE " + table + " (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, ime varchar(128), "
                   + (table == "opravilo" ? "tabela varchar(64) DEFAULT NULL, " : "")
                   + "active int(11) NOT NULL DEFAULT '1')" + options;
        if (table == "glavna")
            return "CREATE TABLE glavna (id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, opravilo int(11) NOT NULL, "
                   "datum datetime NOT NULL, opomba text, mostrel varchar(64) DEFAULT NULL)"
                   + options;

        // ADD_FAILURE marks the test as failed but does not leave the function, so an empty
        // statement is still returned to the caller.
        ADD_FAILURE() << "no old form of table " << table;
        return {};
    }
} // namespace

namespace EarlyUpgradeFixture
{
    // The target must lie between 7 and 28. There are no entries below 7, so a lower number would
    // be recorded over tables that still have the form of version 7; above 28 nothing would be
    // undone at all.
    void build (TestDatabase& db, int version, const std::vector<std::string>& wanted)
    {
        UpgradeFixture::build (db, 28, wanted);

        // An empty list means all tables, as it does for UpgradeFixture::build, so the set is
        // filled with their names. Left empty, it would filter out every undo statement.
        std::set<std::string> tables (wanted.begin(), wanted.end());
        if (tables.empty())
            for (const auto& t : UpgradeFixture::allTables())
                tables.insert (t);

        // Going down from 27 lets each statement meet the form its step had produced. For version
        // 25 the entries of 27, 26 and 25 run in that order; for 28 the loop does not run and the
        // tables stay as they were built.
        std::vector<std::string> statements;
        for (int v = 27; v >= version; --v)
            for (const auto& undo : undoSteps())
                if (undo.version == v && tables.count (undo.table) > 0)
                    statements.push_back (undo.sql);

        // Comes last and regardless of the filter, so the recorded version matches the form
        // reached even when no table had anything to undo.
        statements.push_back ("UPDATE settings SET val_i=" + std::to_string (version) + " WHERE ime='dbversion'");
        UpgradeFixture::execUnchecked (db, statements);
    }

    // The tables are created in the order given and hold no rows. Referenced tables are not added:
    // whoever names posoda has to name klet, ddv and, from version 5, sorta as well.
    void buildOld (TestDatabase& db, int version, const std::vector<std::string>& tables)
    {
        // Settings is always created first, with the schema version and a maintenance level of 0.
        // It is therefore left out of `tables`, because a second CREATE TABLE for it would fail.
        std::vector<std::string> statements{oldTable ("settings", version),
                                            "INSERT INTO settings(ime,val_s,val_i) VALUES('dbversion','',"
                                                + std::to_string (version) + "),('dbmanteinance','',0)"};
        for (const auto& t : tables)
            statements.push_back (oldTable (t, version));
        UpgradeFixture::execUnchecked (db, statements);
    }

    //==============================================================================
    Rows rows (TestDatabase& db, const std::string& sql)
    {
        Rows result;
        for (const auto& r : db.rows (sql))
        {
            std::vector<std::string> row;
            // A stored text "NULL" and a real NULL look alike in the result, so a test that must
            // tell them apart has to ask with IS NULL in its query.
            for (const auto& v : r)
                row.push_back (v ? *v : "NULL");
            result.push_back (row);
        }
        return result;
    }

    std::string columns (TestDatabase& db, const std::string& table)
    {
        // For klet as written by oldTable this gives "id ime active". A table that does not exist
        // has no rows in the catalogue and gives an empty string. The ORDER BY is needed because
        // SQL promises no row order without it.
        std::string names;
        for (const auto& r :
             db.rows ("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                      "AND TABLE_NAME='"
                      + table + "' ORDER BY ORDINAL_POSITION"))
            names += (names.empty() ? "" : " ") + *r[0];
        return names;
    }

    std::map<std::string, std::string> foreignKeys (TestDatabase& db, const std::string& table)
    {
        // Parcela of version 3 gives parcela_ibfk_1 -> "stranka CASCADE". The map sorts by
        // constraint name, so the query needs no order, and a table without foreign keys gives an
        // empty map.
        std::map<std::string, std::string> keys;
        for (const auto& r : db.rows ("SELECT CONSTRAINT_NAME,REFERENCED_TABLE_NAME,UPDATE_RULE FROM "
                                      "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA=DATABASE() "
                                      "AND TABLE_NAME='"
                                      + table + "'"))
            keys[*r[0]] = *r[1] + " " + *r[2];
        return keys;
    }

    std::string version (TestDatabase& db)
    {
        return UpgradeFixture::field (db, "SELECT val_i FROM settings WHERE ime='dbversion'");
    }

    void expectLikeANewDatabase (TestDatabase& db, const std::vector<std::string>& columnTables,
                                 const std::vector<std::string>& keyTables, const std::set<std::string>& otherColumns)
    {
        // The reference catalogues are read once per test program and kept, since making a whole
        // database for every call would be slow. The new database lives only inside the lambda;
        // its catalogues are copies that outlast it.
        static const auto expected = []
        {
            TestDatabase fresh;
            return std::make_pair (UpgradeFixture::columnCatalogue (fresh),
                                   UpgradeFixture::foreignKeyCatalogue (fresh));
        }();
        // Runs on every call, not just the first one that made another database, so the settings
        // point at `db` afterwards in either case.
        db.pointSettingsHere();

        const auto actualColumns = UpgradeFixture::columnCatalogue (db);
        const auto actualKeys = UpgradeFixture::foreignKeyCatalogue (db);
        // The dot belongs to the prefix: without it, "racun" would also match the columns of
        // racunstatus. A name that matches nothing compares nothing, so tables must be spelled as
        // in the catalogue.
        auto inTable = [] (const std::string& name, const std::string& table)
        { return name.rfind (table + ".", 0) == 0; };

        for (const auto& table : columnTables)
        {
            // Walks the expected columns to find missing or differing ones. A missing column is
            // compared as "(missing)", so the failure shows the description it should have had
            // instead of an exception from at().
            for (const auto& [column, description] : expected.first)
            {
                if (inTable (column, table) && otherColumns.count (column) == 0)
                {
                    EXPECT_EQ (actualColumns.count (column) ? actualColumns.at (column) : "(missing)", description)
                        << column;
                }
            }
            // The opposite direction finds columns that only the upgraded database has, which the
            // loop above cannot see.
            for (const auto& [column, description] : actualColumns)
            {
                if (inTable (column, table) && otherColumns.count (column) == 0)
                {
                    EXPECT_TRUE (expected.first.count (column)) << "extra column " << column;
                }
            }
        }

        for (const auto& table : keyTables)
        {
            // Both lists keep the order of their catalogue, so one comparison covers missing,
            // extra and differing keys.
            std::vector<std::string> wanted, actual;
            std::copy_if (expected.second.begin(), expected.second.end(), std::back_inserter (wanted),
                          [&] (const std::string& k) { return inTable (k, table); });
            std::copy_if (actualKeys.begin(), actualKeys.end(), std::back_inserter (actual),
                          [&] (const std::string& k) { return inTable (k, table); });
            EXPECT_EQ (actual, wanted) << table;
        }
    }

    //==============================================================================
    StatementFile::StatementFile (const std::optional<std::string>& contents)
    {
        // The old values have to be read before anything is set, because the destructor writes
        // back exactly these.
        auto& settings = SettingsStore::current();
        oldPath = settings.getValue (DataSettingKeys::resourcespath);
        oldSeparator = settings.getValue (DataSettingKeys::folderNw);

        // The temporary file only supplies an unused name; a folder is created under it. With
        // std::nullopt the folder stays empty, which gives the case of a missing update17.dat. The
        // nullptr for the line endings keeps those of `contents` instead of turning them into CR
        // LF.
        const auto dir = folder.getFile();
        dir.createDirectory();
        if (contents)
            dir.getChildFile ("update17.dat")
                .replaceWithText (juce::String::fromUTF8 (contents->c_str()), false, false, nullptr);

        settings.setValue (DataSettingKeys::resourcespath, dir.getFullPathName());
        settings.setValue (DataSettingKeys::folderNw, "/");
    }

    StatementFile::~StatementFile()
    {
        // The folder is removed with its contents here, before the member `folder` is destroyed,
        // since TemporaryFile deletes its path as a single file and cannot remove a folder that
        // still holds one.
        folder.getFile().deleteRecursively();
        // The current store is looked up again, so the same store must be current at construction
        // and destruction for the values to return to where they came from.
        auto& settings = SettingsStore::current();
        settings.setValue (DataSettingKeys::resourcespath, oldPath);
        settings.setValue (DataSettingKeys::folderNw, oldSeparator);
    }
} // namespace EarlyUpgradeFixture
