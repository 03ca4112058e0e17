/*
 * Checks the booking of single wine movements against a real database. A transfer changes the
 * stock in zaloga and records a row in pretok under its posting, with direction 1 into the vessel
 * and 2 out of it; the reversals read those recorded rows to put the stock back. Each table case
 * empties both tables, arranges its stock, runs the action through locked and compares what is
 * stored afterwards. A refused action has to leave the stock and the movement rows as they were.
 */
#include "CellarFixture.h"

#include "cellar/WineTransfer.h"
#include "data/session/SQLtoXml.h"

#include <functional>
#include <optional>

namespace
{
    class WineTest : public CellarTest
    {
    protected:
        /** The posting's movement rows of the vessel: "smer:volumen" each. */
        std::string moved (int glavna, int posoda)
        {
            // Ordered by id, so the rows come out in the order they were booked; no rows give an
            // empty string.
            return text ("SELECT smer, volumen FROM pretok WHERE glavna=" + std::to_string (glavna)
                         + " AND posoda=" + std::to_string (posoda) + " ORDER BY id");
        }

        // These initialisers insert rows and run in the order of declaration, after the base class
        // and its database are ready. The expected texts list W1 before W2 while the queries sort
        // by wine id, so wine has to be created before wine2.
        const int vessel = addVessel ("B1");
        const int other = addVessel ("B2");
        const int wine = addWine();
        const int wine2 = addWine();
        const int posting = addJournal ("2025-03-01 10:00:00");
        // Dated four days after the other posting; the refusal after a later inflow depends on
        // this order of dates.
        const int laterPosting = addJournal ("2025-03-05 10:00:00");
    };

    TEST_F (WineTest, movementsRoundToHundredthsAndNeverTakeMoreThanTheVesselHolds)
    {
        struct Case
        {
            const char* name;
            const char* before; // the vessel's volume of the wine, null: no row
            int smer;
            double quantity;
            bool allowZero;
            int glavna; // 0: no posting
            bool result;
            const char* after;
            const char* movedRows;
            const char* logged;
        };
        // Volumes are compared in whole hundredths. The number 1.005 is stored slightly below its
        // written value and so becomes 1.00, and 0.004 becomes 0, which is refused or booked as a
        // zero row depending on allowZero. A stored 5.009 counts as 5.01, so taking 5.00 leaves
        // 0.01. Taking all of 7.25 removes the stock row instead of leaving one with 0, which is
        // why the result is "none".
        const Case cases[] = {
            {"rounds up", nullptr, 1, 12.345, true, 1, true, "12.35", "1:12.35", "WARNING: input quantity:"},
            {"just under a half", nullptr, 1, 1.005, true, 1, true, "1", "1:1", "rounded to:1.000000e+00"},
            {"zero refused", nullptr, 1, 0.004, false, 1, false, "none", "", nullptr},
            {"zero allowed", nullptr, 1, 0.004, true, 1, true, "0", "1:0", nullptr},
            {"adds to the row", "10.00", 1, 2.50, true, 1, true, "12.5", "1:2.5", nullptr},
            {"a stored 5.009 is 5.01: 0.01 stays", "5.009", 2, 5.00, true, 1, true, "0.01", "2:5", nullptr},
            {"0.01 of 0.02 stays", "0.02", 2, 0.01, true, 1, true, "0.01", "2:0.01", nullptr},
            {"0.05 of 0.06 leaves 0.01", "0.06", 2, 0.05, true, 1, true, "0.01", "2:0.05", nullptr},
            {"10.00 of 10.01 leaves 0.01", "10.01", 2, 10.00, true, 1, true, "0.01", "2:10", nullptr},
            {"all of it", "7.25", 2, 7.25, true, 1, true, "none", "2:7.25", nullptr},
            {"more than held", "5.00", 2, 5.01, true, 1, false, "5", "", "ERROR: v posodi"},
            {"wine not held", nullptr, 2, 1.00, true, 1, false, "none", "", "ERROR: vina"},
            {"negative", "5.00", 1, -1.0, true, 1, false, "5", "", "ERROR:quantity is negative"},
            {"direction 0", "5.00", 0, 1.0, true, 1, false, "5", "", "ERROR:wrong direction :0"},
            {"direction 3", "5.00", 3, 1.0, true, 1, false, "5", "", "ERROR:wrong direction :3"},
            {"no posting", "5.00", 1, 1.0, true, 0, false, "5", "", "ERROR:glavna id:0"},
        };

        SQLtoXml data;
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Both tables are emptied because the cases share one vessel and one posting, and rows
            // of an earlier case would add to the next.
            db.exec ("DELETE FROM pretok");
            db.exec ("DELETE FROM zaloga");
            if (c.before != nullptr)
                setStock (vessel, wine, c.before);

            LogCapture log;
            // The case's glavna serves only as a switch: 0 stands for a missing posting, and any
            // other value for the fixture's real posting id.
            WineTransfer movement (c.glavna == 0 ? 0 : posting, &data);
            movement.setAllowZero (c.allowZero);
            EXPECT_EQ (locked (data,
                               [&]
                               {
                                   // Drops what was logged while the case was set up and before
                                   // this body runs. The checks below look for INSERT and zaloga,
                                   // which must come from the transfer alone.
                                   log.clear();
                                   return movement.transfer (c.smer, vessel, c.quantity, wine, 0);
                               }),
                       c.result);
            EXPECT_EQ (stock (vessel, wine), c.after);
            EXPECT_EQ (moved (posting, vessel), c.movedRows);
            if (c.logged != nullptr)
            {
                EXPECT_TRUE (log.contains (c.logged)) << log.getText();
            }
            if (!c.result)
            {
                // A refusal has to come before the first insert, not after a half-finished
                // booking.
                EXPECT_FALSE (log.contains ("INSERT")) << log.getText();
            }
            if (!c.allowZero)
            {
                EXPECT_FALSE (log.contains ("zaloga")) << "a refused zero movement sends no statement";
            }
        }
    }

    TEST_F (WineTest, reversalsUndoExactlyWhatThePostingRecordedOrChangeNothing)
    {
        SQLtoXml data;
        // Each call uses a new WineTransfer, so a later reversal cannot lean on state kept in the
        // object and has to work from the stored rows.
        auto out = [&] (int g, int p, double q, int v) { return WineTransfer (g, &data).transfer (2, p, q, v, 0); };
        auto in = [&] (int g, int p, double q, int v) { return WineTransfer (g, &data).transfer (1, p, q, v, 0); };

        struct Case
        {
            const char* name;
            std::function<void()> arrange;
            std::function<bool()> act;
            bool result;
            const char* after; // the vessel's wines W1, W2 and the posting's rows there; null: nothing changed
        };
        // In the first case 10 of 10 goes out and removes the row of W1, and 1 of 3 leaves W2 with
        // 2; the reversal brings back 10 and 3 and deletes the posting's movements, hence nothing
        // after the bar. In the fourth case W2 could be taken back in full, but only 6 of the 10
        // of W1 are left, so the reversal must not touch W2 either. The try variants answer the
        // question without changing anything, even when the answer is yes.
        const Case cases[] = {
            {"outflow reversal puts back a row the outflow deleted",
             [&]
             {
                 setStock (vessel, wine, "10");
                 setStock (vessel, wine2, "3");
                 out (posting, vessel, 10, wine);
                 out (posting, vessel, 1, wine2);
             },
             [&] { return WineTransfer (posting, &data).reverseOutTransfer (vessel); }, true, "W1:10 W2:3 | "},
            {"a vessel the posting did not touch",
             [&]
             {
                 setStock (vessel, wine, "10");
                 out (laterPosting, vessel, 2, wine);
             },
             [&]
             {
                 return WineTransfer (posting, &data).reverseOutTransfer (vessel)
                        && WineTransfer (posting, &data).reverseInTransfer (vessel);
             },
             true, nullptr},
            {"inflow reversal takes every wine back out",
             [&]
             {
                 in (posting, vessel, 4, wine);
                 in (posting, vessel, 2.5, wine);
                 setStock (vessel, wine2, "1");
                 in (posting, vessel, 1, wine2);
             },
             [&] { return WineTransfer (posting, &data).reverseInTransfer (vessel); }, true, "W2:1 | "},
            {"inflow reversal after the wine partly moved on",
             [&]
             {
                 in (posting, vessel, 6, wine2);
                 in (posting, vessel, 10, wine);
                 out (laterPosting, vessel, 4, wine);
             },
             [&] { return WineTransfer (posting, &data).reverseInTransfer (vessel); }, false, nullptr},
            {"outflow reversal allowed before a later inflow",
             [&]
             {
                 setStock (vessel, wine, "10");
                 out (posting, vessel, 3, wine);
             },
             [&] { return WineTransfer (posting, &data).tryReverseOutTransfer (vessel); }, true, nullptr},
            {"outflow reversal refused after a later-dated inflow",
             [&]
             {
                 setStock (vessel, wine, "10");
                 out (posting, vessel, 3, wine);
                 in (laterPosting, vessel, 1, wine2);
             },
             [&] { return WineTransfer (posting, &data).tryReverseOutTransfer (vessel); }, false, nullptr},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            db.exec ("DELETE FROM pretok");
            db.exec ("DELETE FROM zaloga");
            // The closures refer to this test's locals, and each arrange has to run before the
            // snapshot below so that its bookings count as the starting state.
            c.arrange();
            const auto state = [&]
            {
                return text ("SELECT vino, volumen FROM zaloga WHERE posoda=" + std::to_string (vessel)
                             + " ORDER BY vino")
                       + " | " + moved (posting, vessel);
            };
            const auto before = stockTables();

            EXPECT_EQ (locked (data, c.act), c.result);
            // Without an expected text the whole stock tables must be unchanged. Otherwise W1 and
            // W2 are replaced by the ids the database gave the two wines.
            if (c.after == nullptr)
                EXPECT_EQ (stockTables(), before);
            else
                EXPECT_EQ (state(), juce::String (c.after)
                                        .replace ("W1", juce::String (wine))
                                        .replace ("W2", juce::String (wine2))
                                        .toStdString());
        }
    }

    TEST_F (WineTest, deactivatesTheArticlesStandingForTheVesselsWine)
    {
        // Only article a matches on both counts, type 4 and a link to this vessel. Article b links
        // to the other vessel and c has another type, so both must stay active.
        db.exec ("INSERT INTO artikel (ime, tip, link, active) VALUES ('a', 4, " + std::to_string (vessel)
                 + ", 1), ('b', 4, " + std::to_string (other) + ", 1), ('c', 3, " + std::to_string (vessel) + ", 1)");
        EXPECT_TRUE (WineTransfer (posting, nullptr).deactivateLinkedArticles (vessel));
        // The condition id>1 keeps article 1, which this test did not insert, out of the
        // comparison.
        EXPECT_EQ (text ("SELECT ime, active FROM artikel WHERE id>1 ORDER BY id"), "a:0 b:1 c:1");
    }
} // namespace
