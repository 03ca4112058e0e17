/*
 * Checks how a lot is selected, read, compared and handed on, against rows inserted straight into
 * the database. Lots are read by id through reload(), compared field by field with compare(), and
 * reloadCompareSet() joins the two: it reads the lot again and passes a changed one to the
 * requesting listener. SetUp builds one chain of partner, warehouse, model, batch, article and
 * lot, and the tests read that chain back or add lots beside it. The order of the compared fields
 * and of the locked tables is part of what is expected.
 */
#include "WarehouseFixture.h"

#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "warehouse/Hramba.h"

#include <set>

namespace
{
    // Collecting into a set makes the comparison independent of row order. A query that fails
    // gives the same empty set as one that finds nothing.
    std::set<int> lotIds (const juce::String& sql)
    {
        SQLtoXml data;
        std::set<int> ids;
        if (data.sqlQueryDirect (sql) != nullptr)
            for (auto* row : data.getRows())
                ids.insert (row->getIntAttribute ("hrambaid"));
        return ids;
    }

    /** A screen that takes lots, counting the picks its override sees. */
    class LotOwner : public juce::Component, public Hramba::Listener
    {
    public:
        using Hramba::Listener::setIDN;
        // Passes the lot on to the interface's own slot before counting. The using declaration
        // above keeps the other setIDN overloads visible, which this override would otherwise
        // hide.
        void setIDN (const Hramba& lot, int which) override
        {
            Hramba::Listener::setIDN (lot, which);
            ++picks;
        }
        int picks = 0;
    };

    Hramba lotWith (int id)
    {
        Hramba lot;
        lot.id = id;
        return lot;
    }
} // namespace

/** A batch article in a consignment warehouse, and a lot of it. */
class StoredLots : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        partner = addPartner ("Vinoteka", 16);
        skladisce = addWarehouse ("Klet", partner);
        db.exec ("INSERT INTO model(oznaka,volumen,enota,active) VALUES('Bordo',0.75,7,1)");
        // The batch names its model by the literal id 2, so Bordo has to be the row that receives
        // that id. Another model inserted before it would break the model expectations below.
        db.exec ("INSERT INTO serija(oznaka,letnik,stevilo,sorta,model,kvaliteta,datum,active) "
                 "VALUES('12',2016,300,2,2,3,NOW(),1)");
        batch = std::stoi (db.value ("SELECT MAX(id) FROM serija"));
        artikel = addArticle ("Belo 2016", 2, batch);
        lot = addLot (artikel, skladisce);
    }

    // The result of the read is not checked, so a lot that cannot be read comes back with its id
    // and default fields.
    Hramba read (int id)
    {
        Hramba fresh = lotWith (id);
        fresh.reload (nullptr);
        return fresh;
    }

    int partner = 0, skladisce = 0, batch = 0, artikel = 0, lot = 0;
};

TEST_F (StoredLots, theQueryTakesTheWarehouseAndEitherOneLotOrTheActiveOnes)
{
    const int other = addWarehouse ("Trgovina");
    addLot (artikel, skladisce, "1", "0", 0, 50);
    addLot (artikel, skladisce, "1", "0", 1, 51);
    addLot (artikel, other, "1", "0", 1, 52);
    addLot (artikel, skladisce, "1", "0", 0, 53);

    struct Case
    {
        int warehouse, lotId;
        juce::String ending;
        std::set<int> found;
    };
    // A value of -1 leaves that limit out. A lot asked for by id is found even when inactive, as
    // lot 50 is, while a query without an id takes active lots alone, so 53 never appears. Both
    // limits apply together: lot 50 lies in the first warehouse and is not found through the other
    // one.
    const Case cases[] = {
        {-1, 50, " WHERE a.tip< 4 AND h.id = 50", {50}},
        {skladisce, -1, " WHERE a.tip< 4 AND h.skladisce = " + juce::String (skladisce) + " AND h.active>0", {lot, 51}},
        {-1, -1, " WHERE a.tip< 4 AND h.active>0", {lot, 51, 52}},
        {other, 50, " AND h.skladisce = " + juce::String (other) + " AND h.id = 50", {}},
    };
    for (auto& c : cases)
    {
        const auto sql = Hramba::getSelect (c.warehouse, c.lotId);
        EXPECT_TRUE (sql.endsWith (c.ending)) << sql;
        EXPECT_EQ (lotIds (sql), c.found) << sql;
    }
}

TEST_F (StoredLots, aLotIsReadWithItsArticleBatchModelWarehouseAndPartner)
{
    const auto stored = read (lot);
    EXPECT_EQ (stored.id, lot);
    EXPECT_TRUE (stored.active);
    EXPECT_EQ (stored.kosovnica, 0);
    EXPECT_EQ (stored.stevilo, 10);
    EXPECT_EQ (stored.pozz, 3);
    EXPECT_EQ (stored.artikel.ime, "Belo 2016");
    EXPECT_EQ (stored.artikel.tip.id, 2);
    EXPECT_EQ (stored.artikel.link, batch);
    EXPECT_EQ (stored.artikel.ddv.id, 7);
    EXPECT_DOUBLE_EQ (stored.artikel.ddv.stopnja, 22.0);
    EXPECT_DOUBLE_EQ (stored.artikel.cena, 12.5);
    EXPECT_EQ (stored.artikel.enota.oznaka, "kos");
    EXPECT_EQ (stored.serija.id, batch);
    EXPECT_EQ (stored.serija.oznaka, "12");
    EXPECT_EQ (stored.serija.stevilo, 300.0);
    EXPECT_EQ (stored.serija.kvaliteta, 3);
    EXPECT_EQ (stored.serija.model.oznaka, "Bordo");
    // The volume of 0.75 is multiplied by the unit's SI factor and by 1000. For 0.75 to come out
    // again, the factor of unit 7 has to be 0.001.
    EXPECT_DOUBLE_EQ (stored.serija.model.volumen * stored.serija.model.enota.SI * 1000, 0.75);
    EXPECT_EQ (stored.serija.sorta.sorta, "Belo") << "a batch article names its variety";
    EXPECT_EQ (stored.serija.sorta.barva, 16777011);
    EXPECT_EQ (stored.skladisce.ime, "Klet");
    EXPECT_EQ (stored.skladisce.konsig.id, partner);
    EXPECT_EQ (stored.skladisce.konsig.ime, "Vinoteka");

    const int other = addLot (addArticle ("Kozarec", 3, batch), skladisce);
    const auto glass = read (other);
    EXPECT_EQ (glass.serija.sorta.sorta, "") << "only a batch article names a variety";
    EXPECT_EQ (glass.serija.sorta.barva, 0);
    EXPECT_EQ (glass.serija.id, batch) << "the batch is joined for every type";
}

TEST_F (StoredLots, missingKitAndCountReadAsTheirDefaultsAndAVesselWineLotIsNeverRead)
{
    // A NULL kosovnica reads as 99, which keeps it apart from a stored 0, whereas a NULL count and
    // a stored count of 0 both read as 0.
    const auto bare = read (addLot (artikel, skladisce, "NULL", "NULL"));
    EXPECT_EQ (bare.kosovnica, 99);
    EXPECT_EQ (bare.stevilo, 0);

    // Type 4 falls outside the query's a.tip< 4, so even a read by id finds no row. That must not
    // pass for a change: the lot keeps its 7 pieces and reloadCompareSet answers false.
    const int wine = addLot (addArticle ("Odprto belo", 4, 1), skladisce);
    EXPECT_EQ (lotIds (Hramba::getSelect (-1, -1)).count (wine), 0u);
    auto held = lotWith (wine);
    held.stevilo = 7;
    EXPECT_FALSE (held.reload (nullptr));
    EXPECT_EQ (held.stevilo, 7) << "a lot not read stays as it was";
    EXPECT_FALSE (Hramba::reloadCompareSet (held, nullptr, nullptr));
}

TEST_F (StoredLots, twoLotsCompareByTheirFieldsInOrderAndOnlyTheFirstDifferenceIsLogged)
{
    const auto base = read (lot);
    struct Case
    {
        const char* what;
        std::function<void (Hramba&)> change;
        const char* logged; ///< null: equal
    };
    // Prices are compared with a tolerance that lies between 0.0000005 and 0.00001, so
    // floating-point noise is no change. The expected price text stops at "b:" and leaves the
    // printed digits open. In the last case name and count both differ, and the name is logged
    // because it is compared first.
    const Case cases[] = {
        {"prices 0.0000005 apart", [] (Hramba& h) { h.artikel.cena += 0.0000005; }, nullptr},
        {"prices 0.00001 apart", [] (Hramba& h) { h.artikel.cena += 0.00001; },
         "artikel.cena does not match a:12.5 b:"},
        {"only pozz", [] (Hramba& h) { h.pozz = 9; }, "pozz does not match a:3 b:9"},
        {"name and count",
         [] (Hramba& h)
         {
             h.artikel.ime = "Drugo";
             h.stevilo = 11;
         },
         "artikel.ime does not match a:Belo 2016 b:Drugo"},
    };
    for (auto& c : cases)
    {
        auto other = base;
        c.change (other);
        log.clear();
        EXPECT_EQ (Hramba::compare (base, other), c.logged == nullptr) << c.what;
        EXPECT_EQ (log.count ("<Hramba::compare>"), c.logged == nullptr ? 0 : 1) << c.what;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains ("<Hramba::compare> id posode:" + juce::String (lot) + " " + c.logged))
                << c.what << "\n"
                << log.getText();
        }
    }
}

TEST_F (StoredLots, aChangeOnAnotherWorkstationIsFoundAndHandedToTheRequester)
{
    LotOwner owner;
    SQLtoXml data;
    // Has to be the first use of data, since any query would connect it. A lot with id 0 has no
    // row to compare with, so the call returns before it needs a connection.
    EXPECT_FALSE (Hramba::reloadCompareSet (Hramba(), &data, &owner));
    EXPECT_FALSE (data.isConnected()) << "a lot never stored touches no database";

    const auto held = read (lot);
    EXPECT_FALSE (Hramba::reloadCompareSet (held, &data, &owner)) << "unchanged";
    EXPECT_EQ (owner.getHramba().id, 0);

    db.exec ("UPDATE hramba SET stevilo=4 WHERE id=" + std::to_string (lot));
    log.clear();
    EXPECT_TRUE (Hramba::reloadCompareSet (held, &data, &owner));
    EXPECT_EQ (owner.getHramba().id, lot);
    EXPECT_EQ (owner.getHramba().stevilo, 4) << "slot 1 holds the lot as now stored";
    EXPECT_EQ (owner.picks, 0) << "the copy goes to the interface's own slot, past the override";
    EXPECT_TRUE (log.contains ("stevilo does not match a:10 b:4"));
    EXPECT_TRUE (log.contains ("<Hramba::reloadCompareSet> gremo ven"));

    // A requester that goes on with the lot it was handed is not told of the same change twice.
    EXPECT_FALSE (Hramba::reloadCompareSet (owner.getHramba(), &data, &owner)) << "the fresh lot is the new base";
}

TEST_F (StoredLots, theQueryRunsUnderALockOfExactlyItsTables)
{
    TableLocks tables;
    Hramba::addLockTables (tables);
    // MySQL demands a lock for each alias a query uses, which is why enota is listed as both e and
    // me. StringArray compares in order, so a table added to the query changes this list and has
    // to be placed to match.
    EXPECT_EQ (tables.getWriteLocks(),
               juce::StringArray ({"hramba AS h", "artikel AS a", "skladisce AS s", "enota AS e", "stranka AS st",
                                   "tip", "serija", "sorta", "model AS m", "enota AS me", "ddv"}));
    EXPECT_TRUE (tables.getReadLocks().isEmpty());

    SQLtoXml data;
    LockedSection section (data, tables);
    ASSERT_TRUE (section.isLocked());
    auto held = lotWith (lot);
    // The read goes through the connection that holds the locks. A table missing from the list
    // would make it fail here, and another connection would have to wait for the write locks.
    EXPECT_TRUE (held.reload (&data)) << data.getLastError();
    EXPECT_EQ (held.artikel.ime, "Belo 2016");
    EXPECT_FALSE (Hramba::reloadCompareSet (held, &data, nullptr));
    EXPECT_TRUE (section.commit());
}

TEST_F (StoredLots, theLotSlotsRefuseNumbersOutsideThem)
{
    // Slots 0 and 2 lie on either side of the single valid slot 1. A refused number is logged and
    // leaves the held lot at id 0.
    for (int slot : {0, 1, 2})
    {
        LotOwner owner;
        log.clear();
        owner.setIDN (read (lot), slot);
        const bool stored = slot == 1;
        EXPECT_EQ (owner.getHramba().id, stored ? lot : 0) << "slot " << slot;
        EXPECT_EQ (log.contains ("<Hramba::Listener::setIDN> ERROR hramba is wrong"), !stored) << "slot " << slot;
    }
}
