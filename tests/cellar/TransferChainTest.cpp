/*
 * Checks the search that follows wine from one journal row to a bottling. From the vessel a row
 * fills, the walk takes the earliest later row out of that vessel, and so on until it meets the
 * bottling row or finds no way on. Most tests build the journal as an XML tree from small Row
 * tables; the last one passes no tree, and the walk reads the database instead. findUnlinked does
 * the same for a whole history and reports the rows that reach none of the given bottlings, where
 * each dropped row changes the walks of the rows after it.
 */
#include "cellar/OpraviloPretokTools.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace
{
    // One journal row, with 0 for a vessel it does not have: in is the vessel filled, out the
    // vessel drawn from, work the vessel of cellar work. A bottling has only an out-vessel, which
    // is where a chain has to arrive.
    struct Row
    {
        int id;
        const char* datum;
        int in = 0, out = 0, work = 0;
        bool deleted = false;
    };

    // A result tree as the journals load it; zero vessels are left out, as a
    // missing attribute counts as 0.
    std::unique_ptr<juce::XmlElement> rowsOf (const std::vector<Row>& rows)
    {
        auto root = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        root->createNewChildElement ("COLUMNS");
        auto* data = root->createNewChildElement ("DATA");
        for (const auto& r : rows)
        {
            auto* item = data->createNewChildElement ("ITEM");
            item->setAttribute ("id", r.id);
            item->setAttribute ("datum", r.datum);
            if (r.in != 0)
                item->setAttribute ("pretokinposoda", r.in);
            if (r.out != 0)
                item->setAttribute ("pretokoutposoda", r.out);
            if (r.work != 0)
                item->setAttribute ("vinopraviloposoda", r.work);
            // The flag stays on an item that remains in the tree, so the code under test has to
            // skip such rows itself.
            if (r.deleted)
                SQLtoXml::setDeleted (item, true);
        }
        return root;
    }

    // Wine comes into vessel 7 on 1 March; on the 5th it goes on to vessel 9, on
    // the 10th (what is left) to vessel 8; on 1 April vessel 9 is bottled.
    const Row into7{101, "2017-03-01 10:00:00", 7, 3};
    const Row from7to9{102, "2017-03-05 10:00:00", 9, 7};
    const Row from7to8{103, "2017-03-10 10:00:00", 8, 7};
    const Row bottling{104, "2017-04-01 10:00:00", 0, 9};
} // namespace

TEST (TransferChain, theWalkFollowsTheEarliestLaterRowOutOfTheVessel)
{
    struct Case
    {
        const char* what;
        std::vector<Row> rows;
        int tested, bottlingId;
        bool linked;
    };
    // In the first row 101 fills vessel 7, 102 is the earliest row out of it and fills 9, and 104
    // draws from 9. Row 103 also leaves 7, but later, so it is not followed. Only one way is
    // tried: where 109 shares the date of 102 and stands before it, the walk goes to vessel 8 and
    // ends there, although 102 would have led to the bottling.
    const Case cases[] = {
        {"the earliest row out of vessel 7 leads to the bottling",
         {into7, from7to9, from7to8, bottling},
         101,
         104,
         true},
        {"without it the wine went to vessel 8, never bottled", {into7, from7to8, bottling}, 101, 104, false},
        {"a row dated at the current row is not later",
         {into7, {105, "2017-03-01 10:00:00", 8, 7}, from7to9, bottling},
         101,
         104,
         true},
        {"the bottling dated exactly at the bottling date is taken", {from7to9, bottling}, 102, 104, true},
        {"a row out of the vessel after the bottling is not taken",
         {into7, {106, "2017-04-02 10:00:00", 9, 7}, bottling},
         101,
         104,
         false},
        {"a row with no vessel counts as linked", {{107, "2017-03-02 10:00:00"}, bottling}, 107, 104, true},
        {"a row missing from the rows counts as linked", {bottling}, 555, 104, true},
        {"the bottling row itself", {into7, bottling}, 104, 104, true},
        {"cellar work starts from its vessel",
         {{110, "2017-03-02 10:00:00", 0, 0, 7}, from7to9, bottling},
         110,
         104,
         true},
        {"a deleted row is not there",
         {into7, {102, "2017-03-05 10:00:00", 9, 7, 0, true}, from7to8, bottling},
         101,
         104,
         false},
        {"of rows with the same date the first in row order wins",
         {into7, {109, "2017-03-05 10:00:00", 8, 7}, from7to9, bottling},
         101,
         104,
         false},
        {"... in either order", {into7, from7to9, {109, "2017-03-05 10:00:00", 8, 7}, bottling}, 101, 104, true},
        {"a bottling without an out-vessel", {into7, from7to9, {104, "2017-04-01 10:00:00", 9, 0}}, 101, 104, false},
        {"a bottling that is not in the rows", {into7, from7to9}, 101, 104, false},
    };

    for (const auto& c : cases)
    {
        const auto rows = rowsOf (c.rows);
        Opravilo::PretokTools tools (c.tested, nullptr);
        EXPECT_EQ (tools.greDoSteklenicenja (c.bottlingId, rows.get()), c.linked) << c.what;

        // The walk reads the result's rows just as well.
        Opravilo::PretokTools again (c.tested, nullptr);
        EXPECT_EQ (again.greDoSteklenicenja (c.bottlingId, rows->getChildByName ("DATA")), c.linked) << c.what;
    }
}

TEST (TransferChain, theRowsOfAHistoryAreDroppedAsEachRowsOwnWalkInTurnWouldDropThem)
{
    // Wine into vessel 6 on the 1st (its row 201 passed on from vessel 7,
    // which row 200 filled the day before); on the 5th vessel 6 goes to 8,
    // never bottled, on the 6th to 9, bottled on the 10th. Row 201 leads to
    // the bottling only once row 202 is dropped: a walk that passed 201 on its
    // way through 202 says otherwise.
    const Row w{200, "2017-03-01 10:00:00", 7, 3};
    const Row y{201, "2017-03-02 10:00:00", 6, 7};
    const Row x{202, "2017-03-05 10:00:00", 8, 6};
    const Row z{203, "2017-03-06 10:00:00", 9, 6};
    const Row b{204, "2017-03-10 10:00:00", 0, 9};
    const Row b8{205, "2017-03-12 10:00:00", 0, 8};

    struct Case
    {
        const char* what;
        std::vector<Row> rows;
        std::vector<int> bottlings, dropped;
    };
    // The order of the rows decides the outcome. In the list w, x, y, z, b row 200 walks over 201
    // and 202 into vessel 8 and is dropped, then 202 is dropped, so 201 now finds 203 and stays.
    // In the reversed list 201 is tested while 202 still stands and is dropped, and 200 later
    // finds no row out of vessel 7. A bottling without an out-vessel does not even count as linked
    // to itself, so 104 is dropped too.
    const Case cases[] = {
        {"newest first, as the history lists them", {from7to8, from7to9, bottling, into7}, {104}, {103}},
        {"oldest first, a dropped row opens another way", {w, x, y, z, b}, {204}, {200, 202}},
        {"newest first 202 is still there when 201 is tested", {b, z, y, x, w}, {204}, {201, 202, 200}},
        {"a row kept by the second bottling", {w, x, y, z, b, b8}, {204, 205}, {}},
        {"a bottling without an out-vessel leads nowhere",
         {into7, from7to9, {104, "2017-04-01 10:00:00", 9, 0}},
         {104},
         {101, 102, 104}},
        {"the second row of a journal row stands in for its dropped first",
         {{300, "2017-03-01 10:00:00", 8, 3}, {300, "2017-03-01 10:00:00", 9, 3}, bottling},
         {104},
         {300}},
        {"... and leads nowhere where its vessel does",
         {{300, "2017-03-01 10:00:00", 8, 3}, {300, "2017-03-01 10:00:00", 6, 3}, bottling},
         {104},
         {300, 300}},
        {"rows flagged before are no steps",
         {into7, {102, "2017-03-05 10:00:00", 9, 7, 0, true}, bottling},
         {104},
         {101}},
    };

    for (const auto& c : cases)
    {
        // Gathers the item pointers before any row is flagged. They belong to the tree, which has
        // to outlive the list.
        const auto rowsOfTree = [] (juce::XmlElement& tree)
        {
            std::vector<juce::XmlElement*> rows;
            for (auto* row : tree.getChildByName ("DATA")->getChildIterator())
                rows.push_back (row);
            return rows;
        };

        // Each row's own walk, to each bottling in turn, over the rows left.
        const auto reference = rowsOf (c.rows);
        std::vector<int> expected;
        for (auto* row : rowsOfTree (*reference))
        {
            // Rows flagged from the start are neither tested nor reported again.
            if (SQLtoXml::isDeleted (row))
                continue;
            const int id = row->getIntAttribute ("id");
            // A row is kept as soon as one bottling is reached; the remaining bottlings are then
            // not walked.
            bool linked = false;
            for (int bottlingId : c.bottlings)
                linked = linked || Opravilo::PretokTools (id, nullptr).greDoSteklenicenja (bottlingId, reference.get());
            if (!linked)
            {
                expected.push_back (id);
                // Flagged at once, inside the loop, so that the walks of the rows after it no
                // longer pass through this row. Flagging after the loop would lose the cases where
                // a drop opens or closes a way. With two rows of id 300 it also makes the second
                // one answer to the id.
                SQLtoXml::setDeleted (row, true);
            }
        }
        // Pins the row by row walk to the hand-written ids first, so that the comparison of
        // findUnlinked with it below cannot agree on a wrong result.
        EXPECT_EQ (expected, c.dropped) << c.what;

        // A fresh tree is needed, as the reference tree now carries the flags of its dropped rows.
        const auto tree = rowsOf (c.rows);
        std::vector<int> dropped;
        Opravilo::PretokTools::findUnlinked (rowsOfTree (*tree), tree.get(), c.bottlings,
                                             [&dropped] (juce::XmlElement* row)
                                             {
                                                 // The callback does the flagging, and the order of
                                                 // its calls is compared as well as the ids.
                                                 dropped.push_back (row->getIntAttribute ("id"));
                                                 SQLtoXml::setDeleted (row, true);
                                             });
        EXPECT_EQ (dropped, expected) << c.what;
    }
}

TEST (TransferChain, theWalkTellsItsWayInTheLog)
{
    const auto rows = rowsOf ({into7, from7to9, from7to8, bottling});
    LogCapture log;

    Opravilo::PretokTools tools (101, nullptr);
    EXPECT_TRUE (tools.greDoSteklenicenja (104, rows.get()));
    EXPECT_TRUE (
        log.contains ("-----------:Gledam ce je pretok:101 povezan s steklenicenjem:104 v posoda_steklenicenja:9"));
    EXPECT_TRUE (log.contains ("posoda noter:7posoda ven:3posoda nege vina:0"));
    EXPECT_TRUE (log.contains ("nasel nov pretok--->102"));
    EXPECT_TRUE (log.contains ("prisli smo do steklenicenja"));
    EXPECT_TRUE (log.contains ("-------------------------------:POVEZAN"));

    // The first walk logged the "Gledam ce je pretok" line too; without clearing, the last check
    // of this test would find it. Here the bottling has no out-vessel, so the walk must stop with
    // an error before that line is written.
    log.clear();
    const auto noVessel = rowsOf ({into7, {104, "2017-04-01 10:00:00", 9, 0}});
    EXPECT_FALSE (tools.greDoSteklenicenja (104, noVessel.get()));
    EXPECT_TRUE (log.contains ("ERROR: ne mores klicati te funkcije z posodo steklenicenja 0"));
    EXPECT_FALSE (log.contains ("Gledam ce je pretok"));
}

TEST (TransferChain, oneStepOfTheWalkAnswersForTheChainFromThere)
{
    const auto rows = rowsOf ({into7, from7to9, from7to8, bottling});
    Opravilo::PretokTools tools (101, nullptr);
    // The arguments are the row to go on from, the bottling's vessel, its id and its date. Row 102
    // fills vessel 9, which 104 empties; row 103 fills vessel 8, which nothing leaves.
    EXPECT_TRUE (tools.greDoSteklenicenjaRecursive (102, 9, 104, "2017-04-01 10:00:00", rows.get()));
    EXPECT_FALSE (tools.greDoSteklenicenjaRecursive (103, 9, 104, "2017-04-01 10:00:00", rows.get()));
    // The bottling date bounds the walk, not the bottling row's own date.
    EXPECT_FALSE (tools.greDoSteklenicenjaRecursive (101, 9, 104, "2017-03-31 10:00:00", rows.get()));
}

TEST (TransferChain, withoutRowsTheWalkReadsTheJournalInOneStatement)
{
    TestDatabase db;
    TestCellar (db, "Klet").id (1).insert();
    for (int vessel : {3, 7, 8, 9})
        TestCellar::Vessel (db, "P" + std::to_string (vessel))
            .id (vessel)
            .klet (1)
            .volumen (100)
            .tipizacija (1)
            .insert();
    TestCellar::Wine (db).id (2).sorta (1).letnik (2017).insert();
    for (const auto& r : {into7, from7to9, from7to8, bottling})
        db.exec ("INSERT INTO glavna (id,opravilo,datum,dt) VALUES (" + std::to_string (r.id) + ",6,'" + r.datum + "','"
                 + r.datum + "')");
    // The same four journal rows as movements: smer 2 takes wine out of a vessel and smer 1 puts
    // it in. The bottling 104 has only an outflow, from vessel 9.
    db.exec ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) VALUES (101,3,2,2,10),(101,7,2,1,10),"
             "(102,7,2,2,5),(102,9,2,1,5),(103,7,2,2,5),(103,8,2,1,5),(104,9,2,2,5)");

    SQLtoXml connection;
    // The counter is kept per session, so it has to be read through the same connection that the
    // tools use. A failed query gives -1, and two failures in a row give a difference of -1 below,
    // not the expected 1.
    auto questions = [&connection]
    {
        const auto status = connection.sqlFetch ("SHOW SESSION STATUS LIKE 'Questions'");
        return status != nullptr ? status->getChildByName ("DATA")->getChildElement (0)->getIntAttribute ("Value") : -1;
    };

    const int before = questions();
    Opravilo::PretokTools tools (101, &connection);
    EXPECT_TRUE (tools.greDoSteklenicenja (104, nullptr));
    // One of the two status queries falls between the readings and is subtracted, which leaves the
    // statements of the walk itself.
    EXPECT_EQ (questions() - before - 1, 1);

    db.exec ("DELETE FROM pretok WHERE glavna=102");
    // With the movements of 102 gone, the earliest row out of vessel 7 is 103, which leads to
    // vessel 8 and no further.
    EXPECT_FALSE (tools.greDoSteklenicenja (104, nullptr));
    EXPECT_TRUE (Opravilo::PretokTools (104, &connection).greDoSteklenicenja (104, nullptr));
    // Row 103 took the wine out of vessel 7 itself.
    EXPECT_TRUE (Opravilo::PretokTools (101, &connection).greDoSteklenicenja (103, nullptr));
}
