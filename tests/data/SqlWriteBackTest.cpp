/*
 * Checks how edited result rows are written back to the database. A query or a hand-made tree
 * gives the rows; the tests change their attributes, mark them as inserted, modified or deleted,
 * and call the matching save, which turns the marks into SQL. A save returns how many rows it
 * wrote, or a negative number when it was refused or failed, and a row keeps its mark until its
 * own statement has gone through. The outcome is then read through the test's own database object,
 * apart from the one under test.
 */
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace
{
    using Rows = std::vector<std::vector<std::optional<std::string>>>;

    // A cell with text, even an empty one, which never equals the null below. Expected rows can
    // thus tell an empty text from an SQL NULL.
    std::optional<std::string> v (const char* s)
    {
        return std::string (s);
    }
    const std::optional<std::string> null;

    /** A result tree made by hand, as other subsystems make theirs. */
    std::unique_ptr<juce::XmlElement> handMadeTree (std::initializer_list<std::pair<const char*, int>> columns,
                                                    int rows)
    {
        // The tree has two branches: COLUMNS describes the fields, DATA holds one ITEM for each
        // row. The rows get only an id, counted from 1, whatever columns were asked for.
        auto tree = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        auto* cols = tree->createNewChildElement ("COLUMNS");
        auto* data = tree->createNewChildElement ("DATA");
        int id = 0;
        for (auto& [name, type] : columns)
        {
            auto* c = cols->createNewChildElement ("COLUMN");
            c->setAttribute ("columnId", ++id);
            c->setAttribute ("name", name);
            c->setAttribute ("org_name", name);
            // org_table and org_name tell where a column really comes from, while name is only its
            // label in the result. The saves need the origin to address a table.
            c->setAttribute ("org_table", "made_up");
            c->setAttribute ("type", type);
        }
        for (int r = 0; r < rows; ++r)
            data->createNewChildElement ("ITEM")->setAttribute ("id", r + 1);
        return tree;
    }

    // Finds a row by its id, so callers need not know its position, and gives null when there is
    // none. A missing or empty id reads as 0, so a search for 0 would match such a row too.
    juce::XmlElement* rowWithId (MySQLtoXml& data, int id)
    {
        for (auto* row : data.getRows())
            if (row->getIntAttribute ("id") == id)
                return row;
        return nullptr;
    }
} // namespace

//==============================================================================
TEST (RowFlagsTest, flagsColoursAndStatisticsMark)
{
    LogCapture log;
    juce::XmlElement row ("ITEM");

    MySQLtoXml::setInserted (&row);
    // A new row stays new when it is edited: the call is refused with a log line, since the row
    // has yet to be inserted and an UPDATE would find nothing to change.
    MySQLtoXml::setModified (&row);
    EXPECT_TRUE (MySQLtoXml::isInserted (&row));
    EXPECT_FALSE (row.hasAttribute ("modified"));
    EXPECT_TRUE (log.contains ("ta row je inserted in bi rad postavil na modified - a si cist nor"));

    juce::XmlElement changed ("ITEM");
    SQLtoXml::setDeleted (&changed, true);
    MySQLtoXml::setModified (&changed); // takes the delete back
    EXPECT_FALSE (changed.hasAttribute ("deleted"));
    // Refused the other way round as well: a row marked modified already exists in the table, and
    // inserting it would store it twice.
    MySQLtoXml::setInserted (&changed);
    EXPECT_FALSE (changed.hasAttribute ("inserted"));
    EXPECT_TRUE (log.contains ("ta row je modified in bi rad postavil na inserted - a si cist nor"));

    SQLtoXml::setDeleted (&row, true);
    // The inserted mark was set earlier and never cleared, but a deleted row does not count as
    // inserted, so no save will insert it.
    EXPECT_FALSE (MySQLtoXml::isInserted (&row));
    SQLtoXml::setDeleted (&row, false);
    // Taking the delete back this way writes "0" and keeps the attribute, whereas setModified()
    // above removed it. Code that looks at the rows must therefore ask isDeleted() and not whether
    // the attribute exists.
    EXPECT_EQ (row.getStringAttribute ("deleted"), "0");
    EXPECT_FALSE (SQLtoXml::isDeleted (&row));

    for (auto* text : {"1", "yes", "True", " 1", "t"})
    {
        row.setAttribute ("deleted", text);
        EXPECT_TRUE (SQLtoXml::isDeleted (&row)) << text;
    }
    for (auto* text : {"0", "false", "", "no"})
    {
        row.setAttribute ("deleted", text);
        EXPECT_FALSE (SQLtoXml::isDeleted (&row)) << text;
    }

    // A row without a colour reads as ARGB 0, fully transparent, which differs from the opaque
    // black ff000000 set next.
    EXPECT_EQ (SQLtoXml::getBkgColour (&row), juce::Colour (0u));
    SQLtoXml::setBkgColour (&row, juce::Colour (0xff000000));
    EXPECT_EQ (row.getStringAttribute ("bkg_colour"), "ff000000");
    EXPECT_EQ (SQLtoXml::getBkgColour (&row), juce::Colour (0xff000000));
    // Stored as eight hex digits with alpha first; the 33 in front must survive, or a faint colour
    // would come back opaque.
    SQLtoXml::setBkgColour (&row, juce::Colour (0x33008000));
    EXPECT_EQ (row.getStringAttribute ("bkg_colour"), "33008000");
    EXPECT_EQ (SQLtoXml::getBkgColour (&row).getARGB(), 0x33008000u);
    SQLtoXml::setIgnStats (&row);
    EXPECT_EQ (row.getStringAttribute ("ign_stats"), "1");

    // A null row is ignored.
    MySQLtoXml::setInserted (nullptr);
    SQLtoXml::setDeleted (nullptr, true);
    EXPECT_FALSE (SQLtoXml::isDeleted (nullptr));
}

TEST (RowFlagsTest, complianceOfTypedValues)
{
    LogCapture log;
    SQLtoXml data (handMadeTree ({{"i", 1}, {"d", 2}, {"b", 3}, {"t", 0}}, 0));

    struct Case
    {
        const char* column;
        const char* value;
        bool passes;
    };
    // Type 1 takes a sign, digits and blanks at the end but not at the start: "12  " passes and "
    // 12" fails. Type 2 allows one point or comma with digits on either side of it, so ",5" and
    // "-3." pass while "1,2.3" has two separators and fails. Type 3 accepts blanks in front, and
    // "10" passes as well as "1". Type 0 takes text but not an empty one.
    const Case cases[] = {
        {"i", "-12", true}, {"i", "12  ", true}, {"i", "+7", true},       {"i", "12a", false},   {"i", " 12", false},
        {"i", "-", false},  {"i", "", false},    {"i", "1 2", false},     {"i", "1.5", false},   {"d", "1.5", true},
        {"d", "1,5", true}, {"d", ",5", true},   {"d", "-3.", true},      {"d", "1.2.3", false}, {"d", "1,2.3", false},
        {"d", "-", false},  {"b", "0", true},    {"b", "1", true},        {"b", "  1", true},    {"b", "10", true},
        {"b", "2", false},  {"b", "x", false},   {"t", "anything", true}, {"t", "", false},
    };
    for (auto& c : cases)
        EXPECT_EQ (data.checkCompliance (c.column, c.value), c.passes) << c.column << " '" << c.value << "'";

    EXPECT_TRUE (log.contains ("testing type 2. Field name:d table:made_up value:1,5"));
    // A column the result does not have passes too, leaving only a warning with an empty table
    // name.
    EXPECT_TRUE (data.checkCompliance ("zz", "x"));
    EXPECT_TRUE (log.contains ("WARNIGN:type 0 not treated properly. Field name:zz table:"));
}

//==============================================================================
TEST (WriteBackTest, insertWritesTheTableColumnsReadsTheKeyAndWritesNullForEmptyNumbers)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE maceracija (id INT AUTO_INCREMENT PRIMARY KEY, glavna INT NULL, opis VARCHAR(40), "
             "kolicina DECIMAL(10,2) NULL, datum DATE NULL) ENGINE=InnoDB");
    LogCapture log;

    SQLtoXml data;
    // WHERE 0 fetches no rows but still describes the columns, which is all an insert needs.
    ASSERT_NE (data.sqlQuery ("SELECT * FROM maceracija WHERE 0"), nullptr);

    // Appended to DATA directly, as records do, and counted by the save.
    auto* row = data.getData()->createNewChildElement ("ITEM");
    for (auto [name, value] :
         {std::pair ("id", ""), {"glavna", "5"}, {"opis", "O'Brien"}, {"kolicina", ""}, {"datum", "2026-01-02"}})
        row->setAttribute (name, value);
    MySQLtoXml::setInserted (row);

    // The key column is left out so that the server assigns it. Numbers go out bare, text and
    // dates in quotes with the apostrophe escaped, and the empty number becomes NULL.
    EXPECT_EQ (data.getSaveInsertedSQL ("id"),
               "INSERT INTO maceracija (glavna,opis,kolicina,datum) VALUES (5,'O\\'Brien',NULL,'2026-01-02');");
    EXPECT_TRUE (MySQLtoXml::isInserted (row)); // the text form changes nothing

    EXPECT_EQ (data.saveInserted ("id", true), 1);
    EXPECT_TRUE (data.isOk());
    // The key given by the server is read back into the row, so that a later update or delete can
    // address it, and the mark is gone.
    EXPECT_EQ (row->getStringAttribute ("id"), "1");
    EXPECT_FALSE (row->hasAttribute ("inserted"));
    EXPECT_EQ (data.getNumRows(), 1);
    EXPECT_EQ (db.rows ("SELECT glavna, opis, kolicina, datum FROM maceracija"),
               (Rows{{v ("5"), v ("O'Brien"), null, v ("2026-01-02")}}));

    // A value that is no number stops the save before anything is sent.
    auto* bad = data.appendRow (MySQLtoXml::createRow());
    // "1,5" would pass checkCompliance() for a decimal, but a save must refuse it: numbers are
    // sent without quotes, and the comma would split it into two values.
    for (auto [name, value] : {std::pair ("glavna", " 12 "), {"opis", "x"}, {"kolicina", "1,5"}, {"datum", ""}})
        bad->setAttribute (name, value);
    MySQLtoXml::setInserted (bad);
    // A row both new and deleted: it has nothing in the table to remove and must not be inserted
    // either.
    auto* alsoDeleted = data.appendRow (MySQLtoXml::createRow());
    MySQLtoXml::setInserted (alsoDeleted);
    SQLtoXml::setDeleted (alsoDeleted, true);

    const auto connection = data.getConnectionId();
    log.clear();
    EXPECT_EQ (data.saveInserted ("id", false), -1);
    EXPECT_FALSE (data.isOk());
    EXPECT_TRUE (MySQLtoXml::isInserted (bad));
    EXPECT_FALSE (log.contains ("INSERT INTO"));
    // The same connection as before the refused save, so the refusal did not cost the object its
    // session.
    EXPECT_EQ (data.getConnectionId(), connection);
    // The text form gives nothing at all when a row cannot be written, and no partial list of
    // statements.
    EXPECT_TRUE (data.getSaveInsertedSQL ("id").isEmpty());

    // Blanks around a number go out as they stand; the deleted new row never does.
    bad->setAttribute ("kolicina", "12.5e0");
    EXPECT_EQ (data.saveInserted ("id", false), 1);
    // The row has id 2 because the refused save sent nothing and used up no number. " 12 " is
    // stored as 12, and 12.5e0 as 12.50 by the column's two decimals.
    EXPECT_EQ (db.value ("SELECT CONCAT(glavna, '/', kolicina) FROM maceracija WHERE id = 2"), "12/12.50");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM maceracija"), "2");

    // No column has the key name: nothing written.
    EXPECT_EQ (data.saveInserted ("nope", false), -3);
    EXPECT_TRUE (log.contains ("ERROR: table name not found"));
    SQLtoXml empty;
    EXPECT_EQ (empty.saveModified (juce::StringArray ("id")), -3);
    EXPECT_TRUE (empty.getSaveModifiedSQL ("id").isEmpty());
}

TEST (WriteBackTest, updateOfAJoinWritesOnlyTheKeysTableAndKeepsNulls)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE stranka (id INT AUTO_INCREMENT PRIMARY KEY, naziv VARCHAR(40)) ENGINE=InnoDB");
    db.exec ("CREATE TABLE racun (id INT AUTO_INCREMENT PRIMARY KEY, stranka INT, znesek DECIMAL(10,2) NULL, "
             "opomba VARCHAR(40)) ENGINE=InnoDB");
    db.exec ("INSERT INTO stranka VALUES (1, 'Kupec')");
    db.exec ("INSERT INTO racun VALUES (1, 1, NULL, 'stara'), (2, 1, 3.00, 'druga')");

    SQLtoXml data;
    // Columns from two tables and a computed one, of which only racun, the table the key id comes
    // from, may be written.
    ASSERT_NE (data.sqlQuery ("SELECT r.id, r.stranka, s.naziv, r.znesek, r.znesek * 2 AS dvojno, r.opomba "
                              "FROM racun AS r JOIN stranka AS s ON s.id = r.stranka ORDER BY r.id"),
               nullptr);
    auto* row = data.getRow (0);
    row->setAttribute ("naziv", "Drug kupec");
    row->setAttribute ("dvojno", "77");
    row->setAttribute ("opomba", "nova \"x\"");
    MySQLtoXml::setModified (row);

    // All columns of racun except the key are set, changed or not. naziv belongs to stranka and
    // dvojno to no table, so both are left out. The untouched znesek goes back as NULL and not as
    // 0 or an empty text.
    EXPECT_EQ (data.getSaveModifiedSQL ("id"),
               "UPDATE racun SET stranka=1,znesek=NULL,opomba='nova \\\"x\\\"' WHERE id=1;");
    EXPECT_EQ (data.saveModified (juce::StringArray ("id")), 1);
    EXPECT_FALSE (row->hasAttribute ("modified"));
    EXPECT_EQ (db.rows ("SELECT znesek, opomba FROM racun ORDER BY id"),
               (Rows{{null, v ("nova \"x\"")}, {v ("3.00"), v ("druga")}}));
    // The edit to naziv is dropped without an error: the save counted its row as written and
    // cleared the mark.
    EXPECT_EQ (db.value ("SELECT naziv FROM stranka"), "Kupec");
}

TEST (WriteBackTest, updateWithTwoKeysConditionsTheLastKeyFirst)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE k (a INT, b INT, v VARCHAR(10), PRIMARY KEY (a, b)) ENGINE=InnoDB");
    db.exec ("INSERT INTO k VALUES (1, 1, 'x'), (1, 2, 'y'), (2, 2, 'w')");

    SQLtoXml data;
    ASSERT_NE (data.sqlQuery ("SELECT * FROM k ORDER BY a, b"), nullptr);
    data.getRow (1)->setAttribute ("v", "z");
    MySQLtoXml::setModified (data.getRow (1));

    const juce::StringArray keys{"a", "b"};
    // The keys appear only in the condition, never among the values set, and the last one given
    // comes first.
    EXPECT_EQ (data.getSaveModifiedSQL (keys), "UPDATE k SET v='z' WHERE b=2 AND a=1;");
    EXPECT_EQ (data.saveModified (keys), 1);
    // The rows (1, 1) and (2, 2) each share one key value with the changed row (1, 2), so a
    // condition on a single key would have changed one of them as well.
    EXPECT_EQ (db.rows ("SELECT v FROM k ORDER BY a, b"), (Rows{{v ("x")}, {v ("z")}, {v ("w")}}));

    // A key that is no number is never put into a condition.
    data.getRow (2)->setAttribute ("a", "2 OR 1=1");
    MySQLtoXml::setModified (data.getRow (2));
    // Placed as it stands, the text would give WHERE b=2 AND a=2 OR 1=1, which is true for the
    // whole table.
    EXPECT_EQ (data.saveModified (keys), -1);
    EXPECT_TRUE (data.getRow (2)->hasAttribute ("modified"));
}

TEST (WriteBackTest, refusedStatementStopsTheSaveAndLeavesTheRestFlagged)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec (
        "CREATE TABLE p (id INT AUTO_INCREMENT PRIMARY KEY, naziv VARCHAR(10) NOT NULL, UNIQUE (naziv)) ENGINE=InnoDB");
    db.exec ("INSERT INTO p VALUES (1, 'a'), (2, 'b'), (3, 'c')");

    SQLtoXml data;
    ASSERT_NE (data.sqlQuery ("SELECT * FROM p ORDER BY id"), nullptr);
    const char* values[] = {"x", "c", "y"}; // the second collides with row 3
    for (int i = 0; i < 3; ++i)
    {
        data.getRow (i)->setAttribute ("naziv", values[i]);
        MySQLtoXml::setModified (data.getRow (i));
    }

    // Rows go out one by one and in order. The first stays written, the second is refused, and the
    // third is not tried although nothing stands in its way; the marks then tell exactly what is
    // still to be done.
    EXPECT_EQ (data.saveModified (juce::StringArray ("id")), -1);
    EXPECT_FALSE (data.isOk());
    EXPECT_TRUE (data.getLastError().startsWith ("SQL error 1:"));
    EXPECT_FALSE (data.getRow (0)->hasAttribute ("modified"));
    EXPECT_TRUE (data.getRow (1)->hasAttribute ("modified"));
    EXPECT_TRUE (data.getRow (2)->hasAttribute ("modified"));
    EXPECT_EQ (db.rows ("SELECT naziv FROM p ORDER BY id"), (Rows{{v ("x")}, {v ("b")}, {v ("c")}}));

    // Once the cause is gone, a second save writes only what is still pending.
    data.getRow (1)->setAttribute ("naziv", "z");
    // Two rows and not three: the first lost its mark in the failed save and is not sent again.
    EXPECT_EQ (data.saveModified (juce::StringArray ("id")), 2);
    EXPECT_EQ (db.rows ("SELECT naziv FROM p ORDER BY id"), (Rows{{v ("x")}, {v ("z")}, {v ("y")}}));

    // The same for new rows: the refused one and those after it stay new.
    for (auto* name : {"n1", "x", "n3"})
    {
        auto* row = data.appendRow (MySQLtoXml::createRow());
        // "auto" is no number but does not stop the save, because the key column is not part of
        // the INSERT.
        row->setAttribute ("id", "auto");
        row->setAttribute ("naziv", name);
        MySQLtoXml::setInserted (row);
    }
    EXPECT_EQ (data.saveInserted ("id", false), -1);
    // The first new row went in and got the next number, 4. The second repeats 'x', already held
    // by row 1, so it keeps its "auto" and its mark, and the third is never sent: 3 + 1 rows in
    // the table.
    EXPECT_EQ (data.getRow (3)->getStringAttribute ("id"), "4");
    EXPECT_FALSE (MySQLtoXml::isInserted (data.getRow (3)));
    EXPECT_TRUE (MySQLtoXml::isInserted (data.getRow (4)));
    EXPECT_EQ (data.getRow (4)->getStringAttribute ("id"), "auto");
    EXPECT_TRUE (MySQLtoXml::isInserted (data.getRow (5)));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM p"), "4");
}

//==============================================================================
TEST (DeleteTest, softDeleteOneStatementHardDeleteOneEach)
{
    TestDatabase db (TestDatabase::Contents::empty);
    // Only s has an active column. Rows that carry an active value are switched to 0 and stay in
    // the table; rows without one are removed from it.
    db.exec ("CREATE TABLE s (id INT PRIMARY KEY, active TINYINT) ENGINE=InnoDB");
    db.exec ("CREATE TABLE h (id INT PRIMARY KEY) ENGINE=InnoDB");
    for (auto id : {1, 4, 9, 12, 15})
    {
        db.exec ("INSERT INTO s VALUES (" + std::to_string (id) + ", 1)");
        db.exec ("INSERT INTO h VALUES (" + std::to_string (id) + ")");
    }
    LogCapture log;

    SQLtoXml soft;
    ASSERT_NE (soft.sqlQuery ("SELECT id, active FROM s ORDER BY id"), nullptr);
    for (auto id : {4, 9, 12})
        SQLtoXml::setDeleted (rowWithId (soft, id), true);
    EXPECT_EQ (soft.saveDeleted ("id"), 3);
    EXPECT_TRUE (soft.isOk());
    // One statement covers all three rows. Each key adds "id=n OR ", and the closing 0 completes
    // the last OR without matching a row.
    EXPECT_TRUE (log.contains ("UPDATE s SET active=0 WHERE id=4 OR id=9 OR id=12 OR  0"));
    // 5 - 3: the rows leave the result although the table still has them with active 0.
    EXPECT_EQ (soft.getNumRows(), 2);
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(id ORDER BY id) FROM s WHERE active = 0"), "4,9,12");

    SQLtoXml hard;
    ASSERT_NE (hard.sqlQuery ("SELECT id FROM h ORDER BY id"), nullptr);
    SQLtoXml::setDeleted (rowWithId (hard, 4), true);
    SQLtoXml::setDeleted (rowWithId (hard, 15), true);
    auto* local = hard.appendRow (MySQLtoXml::createRow()); // never stored
    MySQLtoXml::setInserted (local);
    SQLtoXml::setDeleted (local, true);

    log.clear();
    // Counts the rows deleted in the database, 4 and 15. The local row needs no statement and is
    // not counted, but it leaves the result too: 5 + 1 - 3 gives the 3 below.
    EXPECT_EQ (hard.saveDeleted ("id"), 2);
    EXPECT_EQ (hard.getNumRows(), 3);
    EXPECT_TRUE (log.contains ("WARNING: fix table h deletion and update to new version deleting"));
    EXPECT_TRUE (log.contains ("DELETE FROM h WHERE id=\"4\";"));
    EXPECT_EQ (log.count ("DELETE FROM"), 2);
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(id ORDER BY id) FROM h"), "1,9,12");

    // Nothing flagged: nothing sent.
    log.clear();
    EXPECT_EQ (hard.saveDeleted ("id"), 0);
    EXPECT_TRUE (hard.isOk());
    EXPECT_FALSE (log.contains ("DELETE"));
}

TEST (DeleteTest, refusedDeleteKeepsItsRowAndTheOthersGoOn)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE p (id INT PRIMARY KEY, naziv VARCHAR(10), active TINYINT) ENGINE=InnoDB");
    db.exec ("CREATE TABLE child (id INT PRIMARY KEY, p INT, FOREIGN KEY (p) REFERENCES p (id)) ENGINE=InnoDB");
    db.exec ("INSERT INTO p VALUES (1, 'a', 1), (2, 'b', 1), (3, 'c', 1), (4, 'd', 1)");
    db.exec ("INSERT INTO child VALUES (1, 3)");

    SQLtoXml data;
    // active is left out of the query, so the rows carry no such value and would be truly deleted.
    // Setting it on the first row alone makes that one a soft delete, which shows that the choice
    // is made row by row.
    ASSERT_NE (data.sqlQuery ("SELECT id, naziv FROM p ORDER BY id"), nullptr);
    data.getRow (0)->setAttribute ("active", "1"); // the one soft row
    for (int i = 0; i < 3; ++i)                    // row 3 is still referenced, so its DELETE is refused
        SQLtoXml::setDeleted (data.getRow (i), true);

    // Row 1 is switched to inactive and row 2 deleted. The refusal for row 3 lowers the count but
    // does not turn the result into an error code, so a caller has to look at the rows that are
    // left to notice it.
    EXPECT_EQ (data.saveDeleted ("id"), 2);
    EXPECT_EQ (data.getNumRows(), 2);
    // Row 3 moved to the front when the first two left, and it keeps its mark, so a later save can
    // try again.
    EXPECT_EQ (data.getRow (0)->getIntAttribute ("id"), 3);
    EXPECT_TRUE (SQLtoXml::isDeleted (data.getRow (0)));
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(id ORDER BY id) FROM p"), "1,3,4");
    EXPECT_EQ (db.value ("SELECT active FROM p WHERE id = 1"), "0");

    // Key labels that name no table or a computed column.
    ASSERT_NE (data.sqlQuery ("SELECT id, id + 1 AS nxt FROM p"), nullptr);
    EXPECT_EQ (data.saveDeleted ("nope"), -3);
    // A computed column comes from no table, so it is refused like an unknown label.
    EXPECT_EQ (data.saveDeleted ("nxt"), -3);
    SQLtoXml noResult;
    EXPECT_EQ (noResult.saveDeleted ("id"), -3);
    EXPECT_EQ (noResult.removeDeleted(), 0);

    auto tree = handMadeTree ({{"id", 1}}, 1);
    // The column still names its table but no longer a field in it, which has a code of its own:
    // -4 and not -3.
    tree->getChildByName ("COLUMNS")->getChildElement (0)->setAttribute ("org_name", "");
    SQLtoXml computed (std::move (tree));
    EXPECT_EQ (computed.saveDeleted ("id"), -4);
}

TEST (DeleteTest, removeDeletedAndStealAllData)
{
    LogCapture log;
    SQLtoXml data (handMadeTree ({{"id", 1}}, 5));
    // Positions 1 and 3 hold the ids 2 and 4. Once they are removed 1, 3 and 5 remain, so position
    // 2 must hold id 5.
    SQLtoXml::setDeleted (data.getRow (1), true);
    SQLtoXml::setDeleted (data.getRow (3), true);
    EXPECT_EQ (data.removeDeleted(), 2);
    EXPECT_EQ (data.getNumRows(), 3);
    // The tree is counted as well as the row list, since a row dropped from only one of them would
    // leave the two out of step.
    EXPECT_EQ (data.getData()->getNumChildElements(), 3);
    EXPECT_EQ (data.getRow (2)->getIntAttribute ("id"), 5);

    // A variable and not a plain nullptr, because the function takes the pointer by reference in
    // order to clear it.
    SQLtoXml* none = nullptr;
    EXPECT_EQ (data.stealAllData (none), 0);
    EXPECT_TRUE (log.contains ("ERROR: ni pointerja na SQLtoXml"));

    // Handed over for good: the call sets the pointer to null, so the caller has nothing left to
    // delete or use.
    auto* other = new SQLtoXml (handMadeTree ({{"id", 1}}, 10));
    EXPECT_EQ (data.stealAllData (other), 10);
    EXPECT_EQ (other, nullptr);
    // The stolen rows take the place of the old ones. Had they been added after the three left
    // above, position 9 would hold id 7.
    EXPECT_EQ (data.getRow (9)->getIntAttribute ("id"), 10);
}

TEST (DeleteTest, savingInsertedModifiedDeletedInThatOrder)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec (
        "CREATE TABLE izdelek (id INT AUTO_INCREMENT PRIMARY KEY, naziv VARCHAR(20), active TINYINT) ENGINE=InnoDB");
    db.exec ("INSERT INTO izdelek VALUES (1, 'a', 1), (2, 'b', 1)");
    LogCapture log;

    SQLtoXml data;
    ASSERT_NE (data.sqlQuery ("SELECT * FROM izdelek ORDER BY id"), nullptr);
    data.getRow (0)->setAttribute ("naziv", "a2");
    MySQLtoXml::setModified (data.getRow (0));
    SQLtoXml::setDeleted (data.getRow (1), true);
    auto* added = data.appendRow (MySQLtoXml::createRow());
    for (auto [name, value] : {std::pair ("id", "auto"), {"naziv", "c"}, {"active", "1"}})
        added->setAttribute (name, value);
    MySQLtoXml::setInserted (added);

    // New rows go first, then changes, then deletes. Each save looks only at its own marks, so the
    // three calls do not write a row twice.
    EXPECT_EQ (data.saveInserted ("id", false), 1);
    EXPECT_EQ (data.saveModified (juce::StringArray ("id")), 1);
    EXPECT_EQ (data.saveDeleted ("id"), 1);

    const auto text = log.getText();
    EXPECT_LT (text.indexOf ("INSERT INTO izdelek"), text.indexOf ("UPDATE izdelek SET naziv"));
    EXPECT_LT (text.indexOf ("UPDATE izdelek SET naziv"), text.indexOf ("SET active=0"));
    EXPECT_EQ (db.rows ("SELECT id, naziv, active FROM izdelek ORDER BY id"),
               (Rows{{v ("1"), v ("a2"), v ("1")}, {v ("2"), v ("b"), v ("0")}, {v ("3"), v ("c"), v ("1")}}));
    // Of two rows read and one added, the deleted one has left the result, so the new row, now
    // with its id 3, stands at position 1.
    EXPECT_EQ (data.getNumRows(), 2);
    EXPECT_EQ (data.getRow (1)->getStringAttribute ("id"), "3");
}

//==============================================================================
// Saves and deletes that would store or delete something else than the user
// meant: a NULL date turning into a zero date, a key that is empty or carried
// under another label, a locked operation that never reached its unlock.
TEST (WriteBackTest, nothingIsStoredOrDeletedBesidesWhatTheRowsSay)
{
    // The table as one line of text: id, d, dt, opis and active for each row, with "-" for NULL. A
    // zero date would show as digits and so differ from it.
    const std::string original = "0:-:-:zero:1|1:-:-:one:1|2:2026-01-02:2026-01-02 03:04:05:two:1";
    struct Case
    {
        const char* name;
        const char* query;
        std::function<void (SQLtoXml&)> act;
        std::string expected;
    };
    const Case cases[] = {
        {"saving another column keeps NULL dates", "SELECT * FROM w ORDER BY id",
         [] (SQLtoXml& data)
         {
             // Only opis changes, but an update sends the other columns too, so the empty d and dt
             // travel back to the server and must arrive as NULL.
             rowWithId (data, 1)->setAttribute ("opis", "uno");
             MySQLtoXml::setModified (rowWithId (data, 1));
             EXPECT_EQ (data.saveModified (juce::StringArray ("id")), 1);
         },
         "0:-:-:zero:1|1:-:-:uno:1|2:2026-01-02:2026-01-02 03:04:05:two:1"},
        {"a new row with empty dates stores NULL", "SELECT * FROM w WHERE 0",
         [] (SQLtoXml& data)
         {
             auto* row = data.appendRow (MySQLtoXml::createRow());
             // A single blank in dt counts as empty, like the "" in d. The empty id leaves the key
             // to the server, which gives 3.
             for (auto [name, value] : {std::pair ("id", ""), {"d", ""}, {"dt", " "}, {"opis", "new"}, {"active", "1"}})
                 row->setAttribute (name, value);
             MySQLtoXml::setInserted (row);
             EXPECT_EQ (data.saveInserted ("id", true), 1);
         },
         original + "|3:-:-:new:1"},
        {"a key under another label deletes its own row", "SELECT id AS sid, opis FROM w ORDER BY sid",
         [] (SQLtoXml& data)
         {
             // Position 1 is the row with id 1, as the ids start at 0. The DELETE has to use the
             // real column id, because the label sid does not exist in the table.
             SQLtoXml::setDeleted (data.getRow (1), true);
             EXPECT_EQ (data.saveDeleted ("sid"), 1);
         },
         "0:-:-:zero:1|2:2026-01-02:2026-01-02 03:04:05:two:1"},
        {"an empty key deletes nothing", "SELECT id AS sid, opis FROM w ORDER BY sid",
         [] (SQLtoXml& data)
         {
             // MySQL takes an empty text compared with an integer as 0, so sending this key would
             // delete the row with id 0. That is why the table has such a row.
             data.getRow (1)->setAttribute ("sid", "");
             SQLtoXml::setDeleted (data.getRow (1), true);
             EXPECT_EQ (data.saveDeleted ("sid"), 0);
             EXPECT_TRUE (SQLtoXml::isDeleted (data.getRow (1))); // still pending
         },
         original},
        {"an empty key makes no row inactive", "SELECT id, active FROM w ORDER BY id",
         [] (SQLtoXml& data)
         {
             data.getRow (1)->setAttribute ("id", "");
             SQLtoXml::setDeleted (data.getRow (1), true);
             SQLtoXml::setDeleted (data.getRow (2), true);
             // Soft deletes share one statement, so a single empty key stops them all: row 2 has a
             // proper key but stays as well. In the case above the row is merely passed over and
             // the result is 0.
             EXPECT_EQ (data.saveDeleted ("id"), -1);
             EXPECT_EQ (data.getNumRows(), 3);
         },
         original},
        {"a locked operation left unfinished is rolled back", "SELECT * FROM w",
         [] (SQLtoXml&)
         {
             LogCapture log;
             {
                 // The inner block destroys the object between lock() and unlock(), with the
                 // changed row still uncommitted.
                 SQLtoXml posting;
                 posting.addWriteLock ("w");
                 ASSERT_TRUE (posting.lock());
                 ASSERT_TRUE (posting.sqlQueryNA ("UPDATE w SET opis='half' WHERE id=1"));
             }
             EXPECT_TRUE (log.contains ("ERROR: the data object was destroyed inside a locked operation"));
             const auto text = log.getText();
             // The order matters: releasing tables held by LOCK TABLES commits an open
             // transaction, so an UNLOCK TABLES sent first would make 'half' permanent.
             EXPECT_LT (text.indexOf ("ROLLBACK"), text.indexOf ("UNLOCK TABLES"));
         },
         original},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        db.exec ("CREATE TABLE w (id INT AUTO_INCREMENT PRIMARY KEY, d DATE NULL, dt DATETIME NULL, "
                 "opis VARCHAR(10), active TINYINT NOT NULL DEFAULT 1) ENGINE=InnoDB");
        // Without this mode the server would take the id 0 of the first row as a request for the
        // next number. It is set for this session only, the one that fills the table.
        db.exec ("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'");
        db.exec ("INSERT INTO w VALUES (0, NULL, NULL, 'zero', 1), (1, NULL, NULL, 'one', 1), "
                 "(2, '2026-01-02', '2026-01-02 03:04:05', 'two', 1)");

        SQLtoXml data;
        ASSERT_NE (data.sqlQuery (c.query), nullptr);
        c.act (data);
        // COALESCE is needed because CONCAT_WS skips NULL arguments: a row without dates would
        // otherwise lose two fields and look like a shorter one.
        EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(CONCAT_WS(':', id, COALESCE(d, '-'), COALESCE(dt, '-'), opis, "
                             "active) ORDER BY id SEPARATOR '|') FROM w"),
                   c.expected);
    }
}
