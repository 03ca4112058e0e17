/*
 * Runs the database layer against a real server and pins what its callers rely on: the shape of
 * the XML tree made from a result, the life of a connection, and what is sent or refused. An
 * object connects at its first statement; sqlFetch hands the tree to the caller, while sqlQuery
 * keeps it as the object's current result, whose rows can then be edited and saved. How a failure
 * is handled depends on the route: a statement refused through sqlQueryNA closes the connection, a
 * query refused through sqlFetch keeps it, and inside a locked section either one ends the
 * section.
 */
#include "data/session/LockedSection.h"
#include "data/session/MySQLtoXml.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
    // The type codes used below are 0 for texts, dates and times, 1 for integers, 2 for decimals
    // and floating-point numbers, and 3 for BIT.
    struct ColumnFacts
    {
        const char* name;
        int type, width;
    };

    // Returns the first match, or null if no column has that name. The element still belongs to
    // the tree, which must have a COLUMNS child.
    juce::XmlElement* columnNamed (const juce::XmlElement& tree, const juce::String& name)
    {
        for (auto* c : tree.getChildByName ("COLUMNS")->getChildIterator())
            if (c->getStringAttribute ("name") == name)
                return c;
        return nullptr;
    }

    // Keeps the order in which the attributes stand, so a joined list checks order and names
    // together.
    juce::StringArray attributeNames (const juce::XmlElement& e)
    {
        juce::StringArray names;
        for (int i = 0; i < e.getNumAttributes(); ++i)
            names.add (e.getAttributeName (i));
        return names;
    }
} // namespace

//==============================================================================
TEST (ResultTreeTest, typeCodesAndWidthsFollowTheServersColumns)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec (
        "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, datum DATE, opis VARCHAR(100), kolicina SMALLINT(5) "
        "UNSIGNED, ti TINYINT, mi MEDIUMINT, bi BIGINT, de DECIMAL(10,2), fl FLOAT, du DOUBLE, bt BIT(1), "
        "dt DATETIME, tm TIME, ts TIMESTAMP NULL, yr YEAR, ch CHAR(3), tx TEXT, en ENUM('a','b'), st SET('x','y'), "
        "bl BLOB) ENGINE=InnoDB");

    MySQLtoXml data;
    // The alias x makes table and org_table differ, and the last three columns come from no table.
    // The label is split into several literals because an "a" straight after \x8d would be read as
    // another hex digit.
    auto tree = data.sqlFetch (juce::String::fromUTF8 ("SELECT x.*, 1 + 1 AS calc, NULL AS nothing, 7 AS `\xc4\x8d"
                                                       "a\xc5\xa1"
                                                       "a` FROM t AS x"));
    ASSERT_NE (tree, nullptr);
    ASSERT_EQ (tree->getTagName(), "MYSQL_DATA");
    ASSERT_EQ (tree->getChildElement (0)->getTagName(), "COLUMNS");
    ASSERT_EQ (tree->getChildElement (1)->getTagName(), "DATA");
    EXPECT_EQ (tree->getChildElement (1)->getNumChildElements(), 0); // an empty row template

    // Width: ten per character of the label, or of a declared length below 20
    // that is longer than the label (utf8 texts count three bytes a character).
    const ColumnFacts expected[] = {
        {"id", 1, 110},
        {"datum", 0, 100},
        {"opis", 0, 40},
        {"kolicina", 1, 80},
        {"ti", 1, 40},
        {"mi", 1, 90},
        {"bi", 1, 20},
        {"de", 2, 120},
        {"fl", 2, 120},
        {"du", 2, 20},
        {"bt", 3, 20},
        {"dt", 0, 190},
        {"tm", 0, 100},
        {"ts", 0, 190},
        {"yr", 0, 40},
        {"ch", 0, 90},
        {"tx", 0, 20},
        {"en", 0, 30},
        {"st", 0, 90},
        {"bl", 0, 20},
        {"calc", 1, 40},
        {"nothing", 0, 70},
        {"\xc4\x8d"
         "a\xc5\xa1"
         "a",
         1, 40},
    };

    auto* columns = tree->getChildByName ("COLUMNS");
    // Must hold before the loop, which takes each child by position without a null check.
    ASSERT_EQ (columns->getNumChildElements(), (int) std::size (expected));
    int position = 0;
    for (auto& facts : expected)
    {
        // The increment leaves position counting from one, which is how columnId counts.
        auto* c = columns->getChildElement (position++);
        const auto name = juce::String::fromUTF8 (facts.name);
        EXPECT_EQ (c->getStringAttribute ("name"), name);
        EXPECT_EQ (c->getIntAttribute ("columnId"), position) << facts.name;
        EXPECT_EQ (c->getIntAttribute ("type"), facts.type) << facts.name;
        // Examples: id has 2 characters but INT declares 11, giving 110; ch is CHAR(3) at three
        // bytes each, 9, giving 90; kolicina has 8 against a declared 5, giving 80; opis declares
        // 300 and bi 20, neither below 20, so their labels decide.
        EXPECT_EQ (c->getIntAttribute ("width"), facts.width) << facts.name;
    }

    auto* id = columnNamed (*tree, "id");
    // The order is part of the check, not just the set of names.
    EXPECT_EQ (attributeNames (*id).joinIntoString (","), "columnId,name,org_name,table,org_table,type,width");
    EXPECT_EQ (id->getStringAttribute ("org_name"), "id");
    EXPECT_EQ (id->getStringAttribute ("table"), "x");
    EXPECT_EQ (id->getStringAttribute ("org_table"), "t");

    auto* calc = columnNamed (*tree, "calc");
    // A computed column has no origin, and its three origin attributes read as empty.
    EXPECT_TRUE (calc->getStringAttribute ("org_name").isEmpty());
    EXPECT_TRUE (calc->getStringAttribute ("table").isEmpty());
    EXPECT_TRUE (calc->getStringAttribute ("org_table").isEmpty());
}

TEST (ResultTreeTest, rowValuesNullsDuplicateLabelsAndRowNumbers)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY, opis VARCHAR(20), d DATE, dt DATETIME, x DECIMAL(8,3))");
    db.exec ("INSERT INTO t VALUES (1, NULL, '2026-03-01', '2026-03-01 07:05:09', -2.5), (2, '', NULL, NULL, NULL), "
             "(3, '\xc5\xa1ipon', '1999-12-31', NULL, 1)");

    MySQLtoXml data;
    // The query packs the special labels together: the exact row-number marker, a second id that
    // clashes with the one in t.*, and a label that merely ends in the marker.
    auto tree = data.sqlFetch ("SELECT 0 AS _rownumber_, t.*, id * 10 AS id, 5 AS x_rownumber_ FROM t ORDER BY id");
    ASSERT_NE (tree, nullptr);
    auto* rows = tree->getChildByName ("DATA");
    ASSERT_EQ (rows->getNumChildElements(), 3);

    auto* first = rows->getChildElement (0);
    auto* second = rows->getChildElement (1);
    // One attribute per label in column order; the later "id" wins in place.
    EXPECT_EQ (attributeNames (*first).joinIntoString (","), "_rownumber_,id,opis,d,dt,x,x_rownumber_");
    // The computed id * 10 replaced the stored 1, yet stands where the first id stood.
    EXPECT_EQ (first->getStringAttribute ("id"), "10");
    EXPECT_EQ (first->getStringAttribute ("d"), "2026-03-01");
    EXPECT_EQ (first->getStringAttribute ("dt"), "2026-03-01 07:05:09");
    // The value is the server's own text, padded to the three decimals of the column, not a number
    // formatted again.
    EXPECT_EQ (first->getStringAttribute ("x"), "-2.500");
    EXPECT_EQ (rows->getChildElement (2)->getStringAttribute ("opis"), juce::String::fromUTF8 ("\xc5\xa1ipon"));

    // NULL and '' are both present and empty.
    for (auto* row : {first, second})
    {
        EXPECT_TRUE (row->hasAttribute ("opis"));
        EXPECT_TRUE (row->getStringAttribute ("opis").isEmpty());
    }
    EXPECT_TRUE (second->hasAttribute ("d"));
    EXPECT_TRUE (second->getStringAttribute ("x").isEmpty());

    // One for the marker, five from t, the second id and x_rownumber_ make 8, although a row has
    // just 7 attributes.
    EXPECT_EQ (tree->getChildByName ("COLUMNS")->getNumChildElements(), 8); // both "id" columns stay
    for (int i = 0; i < 3; ++i)
    {
        // The selected 0 is overwritten by a number counted from one, while the 5 of x_rownumber_
        // is left as it came.
        EXPECT_EQ (rows->getChildElement (i)->getStringAttribute ("_rownumber_"), juce::String (i + 1));
        EXPECT_EQ (rows->getChildElement (i)->getStringAttribute ("x_rownumber_"), "5");
    }

    // A longer label that holds the marker numbers the rows under the short name.
    auto longer = data.sqlFetch ("SELECT 9 AS my_rownumber_x, id FROM t ORDER BY id");
    auto* last = longer->getChildByName ("DATA")->getChildElement (2);
    // The column keeps its own label and its value 9, and the number is added after the selected
    // columns.
    EXPECT_EQ (attributeNames (*last).joinIntoString (","), "my_rownumber_x,id,_rownumber_");
    EXPECT_EQ (last->getStringAttribute ("_rownumber_"), "3");
    EXPECT_EQ (last->getStringAttribute ("my_rownumber_x"), "9");
}

// Equal values of a column share one text in the tree; whichever way a value
// is found again (the row before, the column's table, neither), every cell
// holds exactly what the server sent.
TEST (ResultTreeTest, sharedValuesReadAsTheServerSentThem)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE v (id INT PRIMARY KEY, cycle VARCHAR(40), longish TEXT, unique_text VARCHAR(20), "
             "raw BLOB) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    // Values that differ only after their first 20 bytes, long ones, bytes that
    // are no text, and a column whose values are all different.
    db.exec ("INSERT INTO v SELECT seq, CONCAT('same first twenty bytes ', seq % 3000), "
             "IF(seq % 7 = 0, REPEAT(CHAR(65 + seq % 5), 1500), CONCAT('\xC5\xA1', seq % 11)), "
             "CONCAT('u', seq), IF(seq % 2, 0xFF00FE, NULL) FROM seq_1_to_20000");

    MySQLtoXml data;
    auto tree = data.sqlFetch ("SELECT id, cycle, longish, unique_text, raw FROM v ORDER BY id");
    ASSERT_NE (tree, nullptr);
    // Read separately through db, so the tree is compared with the server's answer and not with
    // itself. raw is left out because its expected value is fixed.
    const auto expected = db.rows ("SELECT id, cycle, longish, unique_text FROM v ORDER BY id");
    auto* rows = tree->getChildByName ("DATA");
    ASSERT_EQ (rows->getNumChildElements(), (int) expected.size());

    // Mismatches are counted and checked once, as a faulty build could otherwise report up to
    // 100000 cells.
    int i = 0, wrong = 0;
    for (auto* row : rows->getChildIterator())
    {
        // After the increment i equals the row's id, which the check of raw below depends on.
        const auto& e = expected[(size_t) i++];
        // These four columns hold no NULL, so each expected field can be dereferenced.
        for (auto [label, index] : {std::pair ("id", 0), {"cycle", 1}, {"longish", 2}, {"unique_text", 3}})
            if (row->getStringAttribute (label) != juce::String::fromUTF8 (e[(size_t) index]->c_str()))
                ++wrong;
        // Odd ids hold the bytes FF 00 FE, and each of the three arrives as the replacement
        // character U+FFFD. Even ids hold NULL, which reads as an empty text.
        if (row->getStringAttribute ("raw")
            != (i % 2 ? juce::String::fromUTF8 ("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") : juce::String()))
            ++wrong;
    }
    EXPECT_EQ (wrong, 0);
}

TEST (ResultTreeTest, currentResultRowIndexAndCount)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY)");
    db.exec ("INSERT INTO t VALUES (1), (2), (3), (4), (5)");
    LogCapture log;

    MySQLtoXml data;
    ASSERT_NE (data.sqlQuery ("SELECT id FROM t ORDER BY id"), nullptr);
    EXPECT_TRUE (data.isOk());
    ASSERT_EQ (data.getNumRows(), 5);
    EXPECT_EQ (data.getRow (4)->getStringAttribute ("id"), "5");
    // An index past the end gives null, so callers can probe for a row.
    EXPECT_EQ (data.getRow (5), nullptr);
    EXPECT_TRUE (log.contains ("query returned 5 rows"));

    // Every way of adding or removing rows keeps index, count and tree in step.
    auto row = MySQLtoXml::createRow();
    // The ids run 1,9,2,3,4,5 after the insert and 1,9,2,3,4,5,10 after the append. Removing the
    // first row and then the even ids 2, 4 and 10 leaves 9,3,5.
    row->setAttribute ("id", "9");
    data.insertRow (1, std::move (row));
    data.appendRow (MySQLtoXml::createRow())->setAttribute ("id", "10");
    EXPECT_TRUE (data.removeRow (data.getRow (0)));
    EXPECT_EQ (data.removeRows ([] (const juce::XmlElement& r) { return r.getIntAttribute ("id") % 2 == 0; }), 3);
    juce::StringArray ids;
    for (auto* r : data.getData()->getChildIterator())
        ids.add (r->getStringAttribute ("id"));
    EXPECT_EQ (ids.joinIntoString (","), "9,3,5");
    EXPECT_EQ (data.getNumRows(), 3);
    // Checked after the removals because an index built before them would still point at rows that
    // are gone.
    EXPECT_EQ (data.getRow (2)->getStringAttribute ("id"), "5");
    EXPECT_EQ (data.indexOfRow (data.getRow (1)), 1);

    // A deep copy; null keeps the current result.
    MySQLtoXml copy;
    EXPECT_EQ (copy.copyData (data.getRoot()), 3);
    EXPECT_NE (copy.getRoot(), data.getRoot());
    // Zero is the number of rows copied, not the number held: the three rows from before remain.
    EXPECT_EQ (copy.copyData (nullptr), 0);
    EXPECT_EQ (copy.getNumRows(), 3);

    // No rows: full columns, empty DATA, ok.
    log.clear();
    // An empty result is a success. Callers tell it from a failure by isOk() or by the tree, not
    // by the row count, which is 0 in both cases.
    ASSERT_NE (data.sqlQuery ("SELECT * FROM t WHERE 0"), nullptr);
    EXPECT_TRUE (data.isOk());
    EXPECT_EQ (data.getNumRows(), 0);
    EXPECT_EQ (data.getColumns()->getNumChildElements(), 1);
    EXPECT_TRUE (log.contains ("no data loaded"));

    // A failed query leaves no current result.
    EXPECT_EQ (data.sqlQuery ("SELECT nope FROM t"), nullptr);
    EXPECT_FALSE (data.isOk());
    // The five rows loaded earlier must not remain readable after a failure, or a caller could
    // take them for the answer.
    EXPECT_EQ (data.getRoot(), nullptr);
    EXPECT_EQ (data.getData(), nullptr);
    EXPECT_EQ (data.getColumns(), nullptr);
    EXPECT_EQ (data.getNumRows(), 0);

    // An empty text: nothing logged, nothing connected.
    MySQLtoXml idle;
    log.clear();
    EXPECT_EQ (idle.sqlFetch ({}), nullptr);
    EXPECT_EQ (idle.sqlQuery ({}), nullptr);
    EXPECT_FALSE (idle.isConnected());
    EXPECT_FALSE (log.contains ("NEW CONNECTION"));
}

//==============================================================================
TEST (ConnectionTest, refusedStatementClosesTheConnectionRefusedQueryKeepsIt)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY)");
    LogCapture log;

    MySQLtoXml data;
    // Constructing the object opens nothing; the first statement does.
    EXPECT_FALSE (data.isConnected());
    ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO t VALUES (1)"));
    EXPECT_TRUE (data.isConnected());
    EXPECT_EQ (log.count ("************************* NEW CONNECTION TO DB"), 1);
    EXPECT_TRUE (log.contains ("SET sql_mode='PIPES_AS_CONCAT,STRICT_ALL_TABLES'"));
    // Depends on PIPES_AS_CONCAT in the session's mode. Under the server's default mode || is a
    // logical OR and the answer would be a number.
    EXPECT_EQ (data.sqlQueryOneString ("SELECT 'a' || 'b'"), "ab");

    // The key 1 exists already. Closing after the refusal means that whatever the session held,
    // such as locks or an open transaction, ends with it.
    EXPECT_FALSE (data.sqlQueryNA ("INSERT INTO t VALUES (1)"));
    EXPECT_TRUE (data.getLastError().startsWith ("SQL error 1:"));
    EXPECT_TRUE (data.getLastError().contains ("Duplicate"));
    EXPECT_TRUE (log.contains ("SQL error 1:(1062) SQL error 1:Duplicate"));
    EXPECT_FALSE (data.isConnected());

    // The caller does not reconnect; the next statement does so, which the second log entry shows.
    EXPECT_TRUE (data.sqlQueryNA ("INSERT INTO t VALUES (2)"));
    EXPECT_EQ (log.count ("************************* NEW CONNECTION TO DB"), 2);

    // sqlFetch keeps its connection after a refusal; the error text stays after a success.
    const auto id = data.getConnectionId();
    EXPECT_EQ (data.sqlFetch ("SELECT nope FROM t"), nullptr);
    EXPECT_TRUE (data.isConnected());
    // The same id proves that the connection was kept, not closed and quietly reopened.
    EXPECT_EQ (data.getConnectionId(), id);
    EXPECT_NE (data.sqlFetch ("SELECT id FROM t"), nullptr);
    // Success does not clear the text, so getLastError() tells nothing about whether the latest
    // call worked.
    EXPECT_TRUE (data.getLastError().contains ("nope"));

    // A statement that returns no rows is no query: its "SQL error 2:" closes.
    EXPECT_EQ (data.sqlFetch ("DO 1"), nullptr);
    EXPECT_TRUE (data.getLastError().startsWith ("SQL error 2:"));
    EXPECT_FALSE (data.isConnected());

    // A row-returning statement sent without reading its rows does not block the next one.
    EXPECT_TRUE (data.sqlQueryNA ("SELECT id FROM t"));
    // Rows 1 and 2; the duplicate in between was refused.
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT COUNT(*) FROM t"), 2);
}

// Tries one value too large or of the wrong kind for each column type and then checks that the row
// still reads as first stored.
TEST (ConnectionTest, aValueTheColumnCannotHoldIsRefusedNeverCut)
{
    TestDatabase db (TestDatabase::Contents::empty);
    // MyISAM is the harder case: with no rollback to fall back on, the strict mode has to stop the
    // value before anything is written.
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY, label VARCHAR(5), amount DECIMAL(4,2), n TINYINT) ENGINE=MyISAM");

    MySQLtoXml data;
    ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO t VALUES (1, 'vino', 1.5, 1)"));
    // MyISAM too: a refused row of a table without transactions leaves nothing behind.
    for (const auto* statement :
         {"INSERT INTO t VALUES (2, 'vinoteka', 1, 1)", "UPDATE t SET label='vinoteka' WHERE id=1",
          "UPDATE t SET amount=1000 WHERE id=1", "UPDATE t SET n=300 WHERE id=1", "UPDATE t SET n='x' WHERE id=1"})
    {
        SCOPED_TRACE (statement);
        // Each refusal also closes the connection, so the following statement runs on a new one,
        // where the strict mode has to be set again.
        EXPECT_FALSE (data.sqlQueryNA (statement));
    }
    // 1.50 is the 1.5 from the insert, shown with the two decimals of the column.
    EXPECT_EQ (data.sqlQueryOneString ("SELECT label || '|' || amount || '|' || n FROM t"), "vino|1.50|1");
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT COUNT(*) FROM t"), 1);
}

TEST (ConnectionTest, killedConnectionIsReplacedAtTheNextStatement)
{
    TestDatabase db (TestDatabase::Contents::empty);
    LogCapture log;
    MySQLtoXml data;
    const int first = data.sqlQueryOneInt ("SELECT CONNECTION_ID()");
    ASSERT_GT (first, 0);

    // Sent over another connection, so data gets no notice that its own has gone.
    db.exec ("KILL " + std::to_string (first));
    // The object pings the server before it sends. The dead connection is found and replaced
    // first, and the caller sees an ordinary answer.
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT 41 + 1"), 42);
    EXPECT_TRUE (log.contains ("ERROR:Ping to server doesnt work"));
    EXPECT_TRUE (log.contains ("++++++++++++++++++++++++++ DISCONNECTED FROM DB"));
    EXPECT_NE (data.sqlQueryOneInt ("SELECT CONNECTION_ID()"), first);
}

TEST (ConnectionTest, failedConnectReportsAndNeverLogsThePassword)
{
    TestDatabase db (TestDatabase::Contents::empty);
    LogCapture log;
    auto& settings = SettingsStore::current();
    // Kept so that it can be put back: the settings are shared, and later connections read the
    // same password.
    const auto rightPassword = settings.getValue (DataSettingKeys::dbpassword);

    // A distinctive text, so that finding it in the log can only mean that the password was
    // written there.
    settings.setValue (DataSettingKeys::dbpassword, "Wrong-Secret-4711");
    {
        // A new object is needed, because one that was already connected would not use the changed
        // password.
        MySQLtoXml data;
        EXPECT_FALSE (data.sqlQueryNA ("DO 1"));
        EXPECT_EQ (data.getLastError(), "Database connection failed. Check database settings or internet connection.");
        EXPECT_EQ (data.sqlFetch ("SELECT 1"), nullptr);
        // -1 stands for no connection; a connection that has inserted nothing answers 0.
        EXPECT_EQ (data.lastInsertedID(), -1);
        EXPECT_FALSE (data.isConnected());
    }
    EXPECT_TRUE (log.contains ("Access denied"));

    // The checks above are EXPECTs, which do not leave the test, so a failure among them cannot
    // skip this restore.
    settings.setValue (DataSettingKeys::dbpassword, rightPassword);
    {
        MySQLtoXml data;
        EXPECT_TRUE (data.sqlQueryNA ("DO 1"));
    }
    // Looked for at the end, when the log covers a refused and a successful connect.
    EXPECT_FALSE (log.contains ("Wrong-Secret-4711"));
    EXPECT_FALSE (log.contains (rightPassword));
}

TEST (ConnectionTest, singleValues)
{
    TestDatabase db (TestDatabase::Contents::empty);
    LogCapture log;
    MySQLtoXml data;

    struct Case
    {
        const char* sql;
        const char* text;
        // The text alone is ambiguous: no row and a NULL both read as empty, and only isOk() tells
        // them apart. No row counts as a failure, a NULL does not.
        bool ok;
    };
    const Case cases[] = {
        {"SELECT 'first', 'second'", "first", true},
        {"SELECT 1 FROM DUAL WHERE 0", "", false},
        {"SELECT NULL", "", true},
        {"SELECT '12abc'", "12abc", true},
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (data.sqlQueryOneString (c.sql), c.text) << c.sql;
        EXPECT_EQ (data.isOk(), c.ok) << c.sql;
    }
    EXPECT_TRUE (log.contains ("Warning more than one field. Returning first"));

    // Conversion reads the leading number and ignores the rest; leading blanks are skipped, as the
    // next line shows.
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT '12abc'"), 12);
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT ' -7'"), -7);
    // A missing row gives 0, which could also be a real value, so isOk() has to be asked
    // afterwards.
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT 5 FROM DUAL WHERE 0"), 0);
    EXPECT_FALSE (data.isOk());
    EXPECT_DOUBLE_EQ (data.sqlQueryOneDouble ("SELECT 2.25"), 2.25);

    log.clear();
    // The value is returned as usual; what is left out is the statement's text in the log.
    EXPECT_EQ (data.sqlQueryOneStringSilent ("SELECT 'quiet'"), "quiet");
    EXPECT_FALSE (log.contains ("SELECT 'quiet'"));

    EXPECT_EQ (data.sqlQueryOneString ("SELECT nope"), "");
    EXPECT_FALSE (data.isOk());
    EXPECT_FALSE (data.isConnected()); // refused through sqlQueryNA
}

TEST (ConnectionTest, firstRowReadsAsTheTreesFirstRowAndFailsAsAFetch)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(10) NULL)");
    db.exec ("INSERT INTO t VALUES (1, 'a'), (2, NULL), (3, '\xc5\xa1')");
    LogCapture log;
    SQLtoXml data;

    struct Case
    {
        const char* sql;
        bool succeeds;
        juce::StringArray fields;
        // The count covers the whole result, so the first case logs 3 rows although the call hands
        // back one.
        const char* logged;
    };
    const Case cases[] = {
        {"SELECT id, name FROM t ORDER BY id", true, {"1", "a"}, "query returned 3 rows"},
        {"SELECT name, id FROM t WHERE id = 2", true, {"", "2"}, "query returned 1 rows"},
        {"SELECT name FROM t WHERE id = 3", true, {juce::String::fromUTF8 ("\xc5\xa1")}, "query returned 1 rows"},
        {"SELECT id FROM t WHERE id > 9", true, {}, "query returned 0 rows"},
        {"SELECT nope FROM t", false, {}, "SQL error 1:"},
    };
    for (auto& c : cases)
    {
        log.clear();
        // The leftover entry proves that the list is emptied even when there is no row or the
        // query is refused.
        juce::StringArray fields{"left over"};
        // A query without rows succeeds with an empty list, so the return value speaks of the
        // query and not of a row found.
        EXPECT_EQ (data.sqlFetchFirstRow (c.sql, fields), c.succeeds) << c.sql;
        EXPECT_EQ (fields, c.fields) << c.sql;
        EXPECT_TRUE (log.contains ("<MySQLtoXml::sqlFetch> " + juce::String (c.sql))) << c.sql;
        EXPECT_TRUE (log.contains (c.logged)) << c.sql << "\n" << log.getText();
        EXPECT_TRUE (data.isConnected()) << "a refused query keeps the connection, as a fetched tree does";
    }

    // A statement without rows is no query; inside a locked section any refusal
    // ends the section, so that its commit stores nothing.
    juce::StringArray fields;
    EXPECT_FALSE (data.sqlFetchFirstRow ("DO 1", fields));
    EXPECT_FALSE (data.isConnected());

    // The section is driven by hand here: name the tables, lock, send the statements, then unlock,
    // whose result says whether the work was stored.
    data.addWriteLock ("t");
    ASSERT_TRUE (data.lock());
    ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO t VALUES (4, 'd')"));
    // The same query left the connection alone outside the section; within one it must cost the
    // whole section.
    EXPECT_FALSE (data.sqlFetchFirstRow ("SELECT nope FROM t", fields));
    EXPECT_FALSE (data.isLockedSectionIntact());
    // False reports that the insert of row 4 was not kept. The count of 3 below confirms it, and
    // shows that the object is usable again.
    EXPECT_FALSE (data.unlock());
    EXPECT_TRUE (data.sqlFetchFirstRow ("SELECT COUNT(*) FROM t", fields));
    EXPECT_EQ (fields, juce::StringArray ("3"));
}

// The last insert id and table locks belong to a connection, so the test uses two objects side by
// side.
TEST (ConnectionTest, objectsKeepTheirOwnInsertIdsAndLocks)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v INT) ENGINE=InnoDB");
    // Starting at 500 keeps the ids of u apart from those of t, so an id taken from the wrong
    // connection would show.
    db.exec ("CREATE TABLE u (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB AUTO_INCREMENT=500");

    SQLtoXml a, b;
    ASSERT_TRUE (a.sqlQueryNA ("INSERT INTO t (v) VALUES (1)"));
    ASSERT_TRUE (a.sqlQueryNA ("INSERT INTO t (v) VALUES (2)"));
    EXPECT_EQ (a.lastInsertedID(), 2);
    EXPECT_EQ (b.lastInsertedID(), 0); // a fresh connection of its own
    ASSERT_TRUE (b.sqlQueryNA ("INSERT INTO u VALUES ()"));
    EXPECT_EQ (b.lastInsertedID(), 500);
    // The insert made by b came later, yet a still answers with its own.
    EXPECT_EQ (a.lastInsertedID(), 2);

    // a's lock binds a only: b still uses u, which a may not touch.
    a.addWriteLock ("t");
    ASSERT_TRUE (a.lock());
    // If both objects shared a connection, this insert would be refused, since u is not among the
    // locked tables.
    EXPECT_TRUE (b.sqlQueryNA ("INSERT INTO u VALUES ()"));
    EXPECT_EQ (b.lastInsertedID(), 501);
    EXPECT_TRUE (a.unlock());
}

TEST (EscapeTest, everyCharacterSurvivesTheServerBetweenEitherQuote)
{
    EXPECT_EQ (MySQLtoXml::escapeString ("O'Brien"), "O\\'Brien");
    EXPECT_EQ (MySQLtoXml::escapeString ("\\"), "\\\\");
    EXPECT_EQ (MySQLtoXml::escapeString ("a\nb"), "a\\nb");
    // Both characters are escaped separately: a backslash and a quote come out as four characters.
    // Escaping the quote alone would leave \\', where the quote ends the text.
    EXPECT_EQ (MySQLtoXml::escapeString ("\\'"), "\\\\\\'");
    // Both kinds of quote are escaped, so one escaped text fits between single or double quotes.
    EXPECT_EQ (escapeSQL ("\"\t\r\b\x1a"), "\\\"\\t\\r\\b\\Z");
    EXPECT_EQ (MySQLtoXml::getSqlDateFormat ("datum", "%d.%m.%Y"), "DATE_FORMAT(datum,'%d.%m.%Y')");
    EXPECT_EQ (getSqlGroupConcat ("naziv", ", "), "GROUP_CONCAT(naziv SEPARATOR ', ')");

    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE e (id INT PRIMARY KEY, v TEXT) DEFAULT CHARSET=utf8");

    juce::String all;
    // Starts at 1 because a zero character would end the string.
    for (juce::juce_wchar c = 1; c <= 255; ++c)
        all += juce::String::charToString (c);
    all +=
        juce::String::fromUTF8 ("\xc4\x8d\xc5\xa1\xc5\xbe \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac \xe2\x88\x91 \xd0\x96");

    MySQLtoXml data;
    ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO e VALUES (1, '" + MySQLtoXml::escapeString (all) + "')"));
    ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO e VALUES (2, \"" + escapeSQL (all) + "\")"));
    for (int id : {1, 2})
    {
        const auto back = data.sqlQueryOneString ("SELECT v FROM e WHERE id=" + juce::String (id));
        EXPECT_EQ (back, all) << id;
        // Also read through db: an encoding mistake made the same way in writing and in reading
        // would cancel out in the check above.
        EXPECT_EQ (db.value ("SELECT v FROM e WHERE id=" + std::to_string (id)), all.toStdString()) << id;
    }
}

// Sends each awkward text by four routes, a single statement, a batch, a saved row and a locked
// section, and expects them all to agree on whether it can be stored.
TEST (EscapeTest, aTextTheDatabaseCannotHoldIsRefusedByEveryWriteAndAnyOtherStoredAsItStands)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE e (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(100)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
    LogCapture log;

    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        db.exec ("DELETE FROM e");
        const auto literal = "'" + MySQLtoXml::escapeString (t.text) + "'";

        SQLtoXml data;
        const bool sent = data.sqlQueryNA ("INSERT INTO e (v) VALUES (" + literal + ")");
        // Copied at once, because the calls that follow can replace the last error.
        const auto sentError = data.getLastError();
        const int batched = data.sqlBatch ({"DO 1", "INSERT INTO e (v) VALUES (" + literal + ")"});

        // Selects no rows but loads the columns, so the appended row is the one thing for
        // saveInserted to store.
        data.sqlQuery ("SELECT * FROM e WHERE 0");
        auto* row = data.appendRow (MySQLtoXml::createRow());
        row->setAttribute ("v", t.text);
        MySQLtoXml::setInserted (row);
        const int written = data.saveInserted ("id", true);

        bool sectionStored = false;
        {
            LockedSection section (data, {"e"});
            // The row 'before' is valid by itself; it shows whether a refusal later in the section
            // takes earlier work along.
            sectionStored = data.sqlQueryNA ("INSERT INTO e (v) VALUES ('before')")
                            && data.sqlQueryNA ("INSERT INTO e (v) VALUES (" + literal + ")") && section.commit();
        }

        const auto stored = db.rows ("SELECT v FROM e WHERE v<>'before'");
        if (t.storable)
        {
            EXPECT_TRUE (sent);
            EXPECT_EQ (batched, 2);
            EXPECT_EQ (written, 1);
            EXPECT_TRUE (sectionStored);
            // One row for each of the four routes; 'before' is filtered out by the query.
            ASSERT_EQ (stored.size(), 4u);
            for (const auto& r : stored)
                EXPECT_EQ (juce::String::fromUTF8 (r[0]->c_str()), t.text);
            continue;
        }

        EXPECT_FALSE (sent);
        // The message has to name the character and its code point, so that the user can find it
        // in a long text.
        EXPECT_TRUE (sentError.contains (awkwardCharacter()) && sentError.contains (awkwardCodePoint)) << sentError;
        // Zero although DO 1 stands first and is harmless: the texts are checked before the batch
        // starts.
        EXPECT_EQ (batched, 0);
        EXPECT_EQ (written, -1);
        EXPECT_TRUE (MySQLtoXml::isInserted (row));
        // The refusal ends a locked section as the server's would: what came before it goes too.
        EXPECT_FALSE (sectionStored);
        // Counts without the filter, so a 'before' row that survived the refusal would be noticed.
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM e"), "0");
    }
}

TEST (BatchTest, aTextHoldsOneStatementAsTheServerSplitsIt)
{
    struct Case
    {
        const char* sql;
        bool one;
    };
    // Semicolons and blanks at the end add no statement. A doubled quote or an escaped one leaves
    // a text open, but in 'x\\' the backslash is itself escaped, so the quote closes the text and
    // the DROP after it is a second statement.
    for (auto c : {Case{"", true},
                   {"DELETE FROM t WHERE id=1;", true},
                   {"COMMIT ; ;\n", true},
                   {"SELECT ';', \"a;b\", `c;d`, 'it''s; \\' ;'", true},
                   {"SELECT 1; SELECT 2", false},
                   {"SELECT 1;-- a comment after the end", false},
                   {"INSERT INTO t VALUES ('x\\\\'); DROP TABLE t; -- ')", false},
                   // A quote inside a comment opens no text: the semicolon after it is the server's.
                   {"SELECT 1 -- it's\n; DROP TABLE t", false},
                   {"SELECT 1 # it's\n; DROP TABLE t", false},
                   {"SELECT 1 /* it's */; DROP TABLE t", false},
                   // Without a blank after the dashes they are two minus signs, and the quote opens a text.
                   {"SELECT 5--'\n;'", true},
                   {"SELECT 5--'\n' ; DROP TABLE t", false},
                   // What stands in an executable comment is code to the server.
                   {"SELECT 1 /*! ,'*/' ; DROP TABLE t", false},
                   {"SELECT 1 /* a; b */", false}})
    {
        SCOPED_TRACE (c.sql);
        EXPECT_EQ (MySQLtoXml::holdsOneStatement (c.sql), c.one);
    }
}

TEST (BatchTest, aBatchRunsInOrderAndStopsAtTheFirstRefusal)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    LogCapture log;
    MySQLtoXml data;

    std::vector<int> reported;
    // Called with the zero-based index of a statement once it has succeeded.
    const auto note = [&reported] (int statement) { reported.push_back (statement); };
    EXPECT_EQ (data.sqlBatch ({"INSERT INTO t VALUES (1)", "SELECT id FROM t;", "INSERT INTO t VALUES (2)"}, note), 3);
    EXPECT_EQ (reported, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ (log.count ("<MySQLtoXml::sqlBatch> "), 1);
    // Rows left unread would block the connection for whatever is sent next.
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT COUNT(*) FROM t"), 2); // the rows of the SELECT were read away

    // The callback appends, so the entries of the first batch have to go.
    reported.clear();
    EXPECT_EQ (
        data.sqlBatch ({"INSERT INTO t VALUES (3)", "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (4)"}, note), 1);
    // Statement 0 succeeded, statement 1 met the existing key 1 and statement 2 was not tried, so
    // the call returns 1.
    EXPECT_EQ (reported, std::vector<int>{0});
    EXPECT_TRUE (data.getLastError().contains ("Duplicate"));
    EXPECT_FALSE (data.isConnected());
    // Row 3 stays: a batch is no transaction, and what ran before the refusal is kept unless a
    // locked section surrounds it.
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(id ORDER BY id) FROM t"), "1,2,3");

    // A text of two statements goes out neither alone nor in a batch.
    EXPECT_FALSE (data.sqlQueryNA ("INSERT INTO t VALUES (5); INSERT INTO t VALUES (6)"));
    EXPECT_EQ (data.sqlFetch ("SELECT 1; INSERT INTO t VALUES (7)"), nullptr);
    // The second text spoils the batch before the first is sent, so row 8 is not stored either.
    EXPECT_EQ (data.sqlBatch ({"INSERT INTO t VALUES (8)", "INSERT INTO t VALUES (9); DO 1"}), 0);
    // One entry for each of the three refused calls.
    EXPECT_EQ (log.count ("ERROR: the text holds more than one statement, nothing is sent"), 3);
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(id ORDER BY id) FROM t"), "1,2,3");
}
