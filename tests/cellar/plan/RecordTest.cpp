/*
 * Checks how a vessel record is read from the database, put into words, compared and read again.
 * Vessels, wines and typings are made through PlanData, and expected ids and colours come from it
 * rather than from fixed numbers. PosodaStore reads a vessel together with its stock and typing,
 * posoda::compare tells two records apart in memory, and reloadCompare returns a fresh record when
 * the stored vessel differs from the one held. The last test repeats these reads on the connection
 * that holds a posting's locks.
 */
#include "PlanFixture.h"

#include "data/session/LockedSection.h"
#include "cellar/Glavna.h"
#include "cellar/WineTransfer.h"
#include "tests/support/LogCapture.h"
#include "cellar/plan/PosodaStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
    class VesselRecord : public ::testing::Test
    {
    protected:
        PlanData data;
    };

    TEST_F (VesselRecord, aVesselShowsOneOfItsWinesOrItsTyping)
    {
        const int rebula21 = data.addWine (data.rebula, 2021), merlot19 = data.addWine (data.merlot, 2019);

        struct Case
        {
            const char* name;
            std::function<int()> arrange; // makes the vessel, returns its id
            // A set, because an untyped vessel of two wines may show either variety; the colours
            // are a set for the same reason.
            std::set<juce::String> sorta;
            int letnik;
            std::set<int> barva;
            double zaloga;
            bool typed;
            juce::String text; // how getText starts
        };
        const auto both = std::set<int>{(int) PlanData::rebulaColour, (int) PlanData::merlotColour};
        const Case cases[] = {
            {"untyped, two varieties",
             [&]
             {
                 const int v = data.addVessel ("B1");
                 // 300 L and 200 L add up to the expected 500 L. The vintage expected is 2019, the
                 // lower one, although the larger part is from 2021.
                 data.setStock (v, rebula21, "300");
                 data.setStock (v, merlot19, "200");
                 return v;
             },
             {"Rebula", "Merlot"},
             2019,
             both,
             500,
             false,
             "?"},
            {"empty untyped", [&] { return data.addVessel ("B2"); }, {""}, 0, {0}, 0, false, TRANS ("prazna posoda")},
            {"0.005 L is empty",
             [&]
             {
                 // The 0.005 L still counts as stock, and variety, vintage and colour are read
                 // from the wine, while the text already calls the vessel empty.
                 const int v = data.addVessel ("B3");
                 data.setStock (v, rebula21, "0.005");
                 return v;
             },
             {"Rebula"},
             2021,
             {(int) PlanData::rebulaColour},
             0.005,
             false,
             TRANS ("prazna posoda")},
            {"typed",
             [&]
             {
                 // The typing, Merlot 2020, is shown in place of the Rebula 2021 that lies in the
                 // vessel. The stock stays that of the wine, 250.5 L, written with a decimal comma
                 // in the text, and (T) marks the variety as typed.
                 const int v = data.addVessel ("B4");
                 data.setStock (v, rebula21, "250.5");
                 data.setTyping (v, data.addTyping (data.merlot, 2020, 3));
                 return v;
             },
             {"Merlot"},
             2020,
             {(int) PlanData::merlotColour},
             250.5,
             true,
             "Merlot(T) 2020 " + TRANS ("Zaloga v posodi") + "250,5 L  volumen: 1000 L"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Each vessel is made when its case runs, so the lookup of B4 after the loop depends
            // on the typed case having gone through.
            const auto vessel = data.read (c.arrange());
            EXPECT_TRUE (c.sorta.count (vessel.sorta)) << vessel.sorta;
            EXPECT_EQ (vessel.letnik, c.letnik);
            EXPECT_TRUE (c.barva.count (vessel.barva)) << vessel.barva;
            EXPECT_DOUBLE_EQ (vessel.zaloga, c.zaloga);
            EXPECT_EQ (vessel.isTyped(), c.typed);
            EXPECT_TRUE (vessel.active);
            EXPECT_EQ (vessel.klet.id, 1);

            const auto text = posoda::getText (vessel);
            // The question mark stands for a text that depends on the variety shown, so the
            // expectation is built from the record just read, with 2019 and 500 L fixed.
            if (c.text == "?")
            {
                EXPECT_EQ (text, vessel.sorta + " 2019 " + TRANS ("Zaloga v posodi") + "500 L  volumen: 1000 L");
            }
            else
            {
                EXPECT_EQ (text, c.text);
            }
        }

        // A typed vessel's typing carries the variety and quality it declares.
        const auto typed = data.read (std::stoi (data.db.value ("SELECT id FROM posoda WHERE oznaka='B4'")));
        EXPECT_EQ (typed.tipizacija.sorta.id, data.merlot);
        EXPECT_EQ (typed.tipizacija.sorta.sorta, "Merlot");
        EXPECT_EQ (typed.tipizacija.sorta.barva, (int) PlanData::merlotColour);
        // The typing was stored with quality 3; the read adds the label of that quality.
        EXPECT_EQ (typed.tipizacija.kvalitetaoznaka, "Vrhunsko");
    }

    TEST_F (VesselRecord, compareFindsTheFirstDifferenceWithinItsTolerances)
    {
        // The cases change copies of this record in memory, so the database stays as it is
        // throughout the test.
        const auto a = data.read (data.addVessel ("B1", 1000, 1, 150, 40, 3));

        struct Case
        {
            const char* name;
            std::function<void (posoda&)> change;
            bool equal;
            const char* logged; // the field of the first difference
        };
        // Positions count as equal at 0.0005 apart and as different at 0.002, whereas a capacity
        // differs at 0.0005 already. Labels are compared with their case, and when label and
        // capacity both differ the label is the one logged.
        const Case cases[] = {
            {"the same", [] (posoda&) {}, true, nullptr},
            {"positions 0.0005 apart", [] (posoda& b) { b.pozx += 0.0005, b.pozy -= 0.0005; }, true, nullptr},
            {"capacity 0.0005 apart", [] (posoda& b) { b.volumen += 0.0005; }, false, "volumen does not match a:"},
            {"position 0.002 apart", [] (posoda& b) { b.pozy += 0.002; }, false, "pozy does not match a:"},
            {"label case", [] (posoda& b) { b.oznaka = "b1"; }, false, "oznaka does not match a:"},
            {"label first, then capacity", [] (posoda& b) { b.oznaka = "B2", b.volumen = 2000; }, false,
             "oznaka does not match a:"},
            {"stacking", [] (posoda& b) { b.pozz = 4; }, false, "pozz does not match a:"},
            {"price", [] (posoda& b) { b.cena += 0.01; }, false, "cena does not match a:"},
            {"deleted", [] (posoda& b) { b.active = false; }, false, "active does not match a:"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto b = a;
            c.change (b);
            // A new capture for each case, made just before the comparison, so that the count of
            // mismatches below belongs to this pair.
            LogCapture log;
            EXPECT_EQ (posoda::compare (a, b), c.equal);
            if (c.logged == nullptr)
            {
                EXPECT_FALSE (log.contains ("does not match")) << log.getText();
            }
            else
            {
                EXPECT_TRUE (log.contains ("id posode:" + juce::String (a.id) + " " + c.logged)) << log.getText();
                EXPECT_EQ (log.count ("does not match"), 1) << "compare stops at the first difference";
            }
        }
    }

    TEST_F (VesselRecord, reloadCompareReportsAChangeWithTheFreshVessel)
    {
        const int vessel = data.addVessel ("B1");
        // Read before any case runs, so it keeps the capacity the vessel was made with when the
        // last case writes 800 to the table.
        const auto copy = data.read (vessel);
        posoda neverSaved;
        neverSaved.id = 0;
        posoda gone;
        gone.id = vessel + 100;

        struct Case
        {
            const char* name;
            posoda record;
            std::function<void()> meanwhile; // another workstation's change
            bool changed;
            int freshId; // the id of the fresh record, when changed
            double freshVolumen;
        };
        // The order matters: the capacity change is written to the table and not undone, so the
        // unchanged case has to come before it.
        const Case cases[] = {
            {"unchanged", copy, [] {}, false, 0, 0},
            {"never saved", neverSaved, [] {}, false, 0, 0},
            {"no such vessel: the aggregate row is all NULL", gone, [] {}, true, 0, 0},
            {"capacity changed elsewhere", copy,
             [&] { data.db.exec ("UPDATE posoda SET volumen=800 WHERE id=" + std::to_string (vessel)); }, true, vessel,
             800},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            c.meanwhile();
            // A fresh connection that the test does not open itself, so isConnected() afterwards
            // tells whether reloadCompare used it.
            SQLtoXml connection;
            const auto fresh = PosodaStore::reloadCompare (c.record, &connection);
            // A returned record means a difference, not that the vessel exists: for the missing id
            // a record comes back too, with id 0 and capacity 0.
            EXPECT_EQ (fresh.has_value(), c.changed);
            if (fresh.has_value())
            {
                EXPECT_EQ (fresh->id, c.freshId);
                EXPECT_DOUBLE_EQ (fresh->volumen, c.freshVolumen);
            }
            if (c.record.id <= 0)
            {
                EXPECT_FALSE (connection.isConnected()) << "no query for a vessel never saved";
            }
        }

        // The all-NULL row reads as an empty record with id 0.
        auto missing = gone;
        // The reload succeeds although no vessel has this id, and it overwrites the record passed
        // in, id included. A caller that needs to know whether the vessel exists has to look at
        // the id afterwards.
        ASSERT_TRUE (PosodaStore::reloadPosoda (missing, nullptr));
        EXPECT_EQ (missing.id, 0);
        EXPECT_EQ (missing.oznaka, "");
        EXPECT_EQ (missing.klet.id, 0);
        EXPECT_EQ (missing.zaloga, 0.0);
        EXPECT_FALSE (missing.active);
    }

    TEST_F (VesselRecord, theVesselQueryRunsUnderTheLockOfAWinePosting)
    {
        const int vessel = data.addVessel ("B1");
        data.setStock (vessel, data.addWine (data.rebula, 2022), "120");
        data.setTyping (vessel, data.addTyping (data.merlot, 2022, 2));

        // Holds the vessel query to the tables that a wine posting locks: both reads go through
        // the posting's own connection while the section is open, and have to succeed there.
        SQLtoXml posting;
        TableLocks tables;
        WineTransfer::addLockTables (tables);
        LockedSection section (posting, tables);
        // Without the lock the reads below would pass for the wrong reason, so the test stops here
        // if it was not obtained.
        ASSERT_TRUE (section.isLocked());
        posoda record;
        // The id is all that reloadPosoda needs; it fills in the remaining fields.
        record.id = vessel;
        EXPECT_TRUE (PosodaStore::reloadPosoda (record, &posting));
        EXPECT_EQ (record.oznaka, "B1");
        EXPECT_DOUBLE_EQ (record.zaloga, 120.0);
        // The stock is Rebula and the typing Merlot, so this name shows that the typing was read
        // under the lock as well as the 120 L of stock.
        EXPECT_EQ (record.sorta, "Merlot");
        EXPECT_FALSE (PosodaStore::reloadCompare (record, &posting).has_value());
        EXPECT_TRUE (section.commit()) << "the query broke the posting's section";
    }
} // namespace
