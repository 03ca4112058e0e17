/*
 * Sends corrections of a wine's stock through UrediZalogPosting::shrani and checks the wine, the
 * stock, the journal row in glavna and its detail rows. A correction carries the state read at
 * open (odprta, vinoOdprto) beside the state wanted (posoda, vino). The posting books the
 * difference between the two, and refuses when the stored vessel or quantity no longer matches
 * what was opened. A test therefore builds the correction first, then alters its wanted half, or
 * writes to the database in between to play another workstation.
 */
#include "LockWatching.h"
#include "PlanFixture.h"

#include "cellar/plan/UrediZalogPosting.h"

#include <gtest/gtest.h>

namespace
{
    class StockCorrection : public ::testing::Test
    {
    protected:
        /** A correction of the wine in the vessel, as the form reads it at open. */
        UrediZalogPosting::Popravek correction (int vessel, int wine, double quantity)
        {
            UrediZalogPosting::Popravek p;
            p.odprta = data.read (vessel);
            // Starts equal to the opened vessel; a test that moves the wine replaces this one and
            // leaves odprta alone.
            p.posoda = p.odprta;
            p.vinoOdprto.id = wine;
            // Passed in rather than read from zaloga, so that a test can claim a quantity the
            // table does not hold, such as 520 against a stored 500.
            p.vinoOdprto.volumen = quantity;
            // The wine has to exist before this is called, since std::stoi throws on a text
            // without a number.
            p.vinoOdprto.sorta.id =
                std::stoi (data.db.value ("SELECT sorta FROM vino WHERE id=" + std::to_string (wine)));
            p.vinoOdprto.letnik =
                std::stoi (data.db.value ("SELECT letnik FROM vino WHERE id=" + std::to_string (wine)));
            p.vinoOdprto.parcela.id = 1;
            // Copied last, so that the wanted wine starts with each value set above and an
            // unaltered correction asks for no change.
            p.vino = p.vinoOdprto;
            return p;
        }

        std::string stock (int vessel)
        {
            // Gives the rows as wine:quantity, joined by spaces, and an empty text for a vessel
            // without a row. The order by wine keeps the text the same from run to run.
            return data.text ("SELECT vino, volumen FROM zaloga WHERE posoda=" + std::to_string (vessel)
                              + " ORDER BY vino");
        }

        PlanData data;
    };

    TEST_F (StockCorrection, theQuantityDifferenceIsBookedByItsOperation)
    {
        struct Case
        {
            const char* name;
            double before, after;
            bool moved;
            int operation; ///< 0: no journal row
            const char* stockBefore;
            const char* stockAfter;
            const char* detail; ///< the detail row of the journal row
        };
        // Lowering 500 to 350 books operation 31 with 150 written off, raising 350 to 500 books 26
        // with 150 taken in, and moving the whole 300 books 6. In "150:1" the second number is the
        // active flag of the intake row.
        const Case cases[] = {
            {"nothing changed", 350.75, 350.75, false, 0, "350.75", "350.75", ""},
            {"less", 500, 350, false, 31, "500", "350", "razknjizenjevino 150"},
            {"more", 350, 500, false, 26, "350", "500", "starovino 150:1"},
            {"another vessel", 300, 300, true, 6, "", "300", ""},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The index of the case makes the labels differ, as the vessels of all cases stay in
            // one database.
            const int vessel = data.addVessel ("B" + std::to_string (&c - cases));
            const int other = data.addVessel ("C" + std::to_string (&c - cases));
            const int wine = data.addWine (data.rebula, 2020);
            data.setStock (vessel, wine, juce::String (c.before).toStdString());
            // Counted after the wine and its stock were arranged, so the comparison below sees
            // what the correction alone adds.
            const int journal = data.count ("glavna"), movements = data.count ("pretok");

            auto p = correction (vessel, wine, c.before);
            if (c.moved)
                p.posoda = data.read (other);
            p.vino.volumen = c.after;
            // A new vintage in each case, so that even the one with an unchanged quantity has
            // something to write.
            p.vino.letnik = 2021;

            ASSERT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(), "");
            EXPECT_EQ (data.text ("SELECT letnik, active FROM vino WHERE id=" + std::to_string (wine)), "2021:1")
                << "the wine is rewritten in every case";

            // Without an operation there is no journal row to look up, so the case ends once the
            // counts and the stock are seen to be unchanged.
            if (c.operation == 0)
            {
                EXPECT_EQ (data.count ("glavna"), journal);
                EXPECT_EQ (data.count ("pretok"), movements);
                EXPECT_EQ (stock (vessel), std::to_string (wine) + ":" + c.stockAfter);
                continue;
            }

            // One row more than before, which is why MAX(id) below can be taken as the row this
            // correction wrote.
            ASSERT_EQ (data.count ("glavna"), journal + 1);
            const auto row = data.db.value ("SELECT MAX(id) FROM glavna");
            EXPECT_EQ (data.db.value ("SELECT opravilo FROM glavna WHERE id=" + row), std::to_string (c.operation));
            if (c.moved)
            {
                EXPECT_EQ (stock (vessel), "") << "the whole old quantity left the vessel at open";
                EXPECT_EQ (stock (other), std::to_string (wine) + ":" + c.stockAfter);
                // The move gives two movement rows under one journal row: direction 1 for the
                // vessel that receives the 300 and direction 2 for the one that gives it up.
                EXPECT_EQ (
                    data.text ("SELECT posoda, smer, volumen FROM pretok WHERE glavna=" + row + " ORDER BY smer"),
                    std::to_string (other) + ":1:300 " + std::to_string (vessel) + ":2:300");
            }
            else
            {
                EXPECT_EQ (stock (vessel), std::to_string (wine) + ":" + c.stockAfter);
                // The first word of detail names the table to query and the rest is what it should
                // hold. "razknjizenjevino 150" reads the quantity alone, "starovino 150:1" the
                // quantity and the active flag.
                const std::string table =
                    juce::String (c.detail).upToFirstOccurrenceOf (" ", false, false).toStdString();
                const std::string columns = table == "starovino" ? "volumen, active" : "volumen";
                EXPECT_EQ (table + " " + data.text ("SELECT " + columns + " FROM " + table + " WHERE glavna=" + row),
                           c.detail);
            }
        }
    }

    TEST_F (StockCorrection, aVesselOfTwoVarietiesIsCorrectedOnlyWhenTyped)
    {
        const int vessel = data.addVessel ("B1");
        const int rebula = data.addWine (data.rebula, 2020);
        data.setStock (vessel, rebula, "100");
        data.setStock (vessel, data.addWine (data.merlot, 2021), "50");

        auto p = correction (vessel, rebula, 100);
        p.vino.volumen = 90;
        // With 100 L of Rebula and 50 L of Merlot and no typing, lowering the Rebula to 90 is
        // refused, and the stock has to stay at 100.
        EXPECT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(), TRANS ("Tipizacija ni izbrana"));
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (rebula)), "100");

        // The same correction can be sent again, because the refusal wrote nothing and the opened
        // state still matches the tables. This time it brings a typing.
        p.tipizacija.odprta = true;
        p.tipizacija.sorta.id = data.rebula;
        p.tipizacija.letnik = "2020";
        ASSERT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(), "");
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (rebula)), "90");
        // The typing is stored on the vessel by the same posting that lowers the quantity.
        EXPECT_EQ (data.read (vessel).tipizacija.sorta.id, data.rebula);
    }

    TEST_F (StockCorrection, aVesselChangedAtAnotherWorkstationIsRefused)
    {
        struct Case
        {
            const char* name;
            bool moved;
            bool changeOpened; ///< the vessel the wine lies in changes, else the chosen one
        };
        const Case cases[] = {
            {"the vessel corrected", false, true},
            {"the vessel moved into", true, false},
            {"the vessel moved out of", true, true},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const int vessel = data.addVessel ("D" + std::to_string (&c - cases));
            const int other = data.addVessel ("E" + std::to_string (&c - cases));
            const int wine = data.addWine (data.rebula, 2020);
            data.setStock (vessel, wine, "200");

            // Takes the place of the open form: at each vessel handed to it, tablesFree notes
            // whether the tables were free of the posting's lock.
            LockWatching<VesselEditor> form;
            auto p = correction (vessel, wine, 200);
            if (c.moved)
                p.posoda = data.read (other);
            // In the two moving cases this quantity would be refused as well, as a move must keep
            // the 200. The message expected below is that of the changed vessel, so that check has
            // to come before the one on the quantity.
            p.vino.volumen = 150;

            // The other workstation adds wine to one of them after the form was filled.
            const int changed = c.changeOpened ? vessel : other;
            data.setStock (changed, data.addWine (data.rebula, 2019), "5");
            const int journal = data.count ("glavna");

            form.watched = &data.db;
            EXPECT_EQ (UrediZalogPosting::shrani (p, &form).getErrorMessage(),
                       TRANS ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
            // When the vessel moved out of has changed, the chosen one is still as it was read, so
            // nothing is handed over and the list stays empty. The other two cases hand over once.
            EXPECT_EQ (form.tablesFree, c.moved && c.changeOpened ? std::vector<bool>{} : std::vector<bool>{true})
                << "the chosen vessel is handed to the form once, after the posting's lock";
            EXPECT_EQ (data.count ("glavna"), journal);
            EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (wine)), "200");
            if (!c.moved)
            {
                // The 200 L opened plus the 5 L that the other workstation added.
                EXPECT_DOUBLE_EQ (form.getPosoda (1).zaloga, 205) << "the fresh vessel is handed to the form";
            }
        }
    }

    TEST_F (StockCorrection, aWineWhoseQuantityChangedSinceTheFormReadItIsRefused)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (vessel, wine, "500");
        // The vessel itself is read fresh and matches its row, so the refusal rests on the wine's
        // quantity alone: 520 claimed, 500 stored.
        auto p = correction (vessel, wine, 520); // as an older list showed it
        p.vino.volumen = 400;

        EXPECT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(),
                   TRANS ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (vessel)), "500");
        EXPECT_EQ (data.count ("razknjizenjevino"), 0);
    }

    // A move with another quantity left litres behind or made them from
    // nothing without a journal line, and no capacity was checked: such
    // corrections are refused, and the vessels keep what they held.
    TEST_F (StockCorrection, aQuantityTheVesselCannotTakeOrThatChangesOnAMoveIsRefused)
    {
        struct Case
        {
            const char* name;
            double before, after;
            double capacity; ///< of the vessel the wine goes to
            bool moved;
            const char* refusal;
        };
        // A move has to carry the whole 300, neither 280 nor 320, and the receiving vessel must
        // have room for it. The last case sets the limit to a hundredth of a litre: 1000.01 is too
        // much for 1000.
        const Case cases[] = {
            {"moved with less", 300, 280, 1000, true, "Premik vina s spremenjeno kolicino"},
            {"moved with more", 300, 320, 1000, true, "Premik vina s spremenjeno kolicino"},
            {"moved into a smaller vessel", 300, 300, 100, true, "Volumen pretoka je vecji od placa"},
            {"raised past the capacity", 900, 1500, 1000, false, "Volumen pretoka je vecji od placa"},
            {"raised by a hundredth past it", 900, 1000.01, 1000, false, "Volumen pretoka je vecji od placa"},
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto n = std::to_string (&c - cases);
            // The capacity of the case belongs to the vessel that will hold the wine. On a move
            // the source gets 1000, so that its own size plays no part in the refusal.
            const int vessel = data.addVessel ("R" + n, c.moved ? 1000 : c.capacity);
            const int other = data.addVessel ("S" + n, c.capacity);
            const int wine = data.addWine (data.rebula, 2020);
            data.setStock (vessel, wine, juce::String (c.before).toStdString());
            const int journal = data.count ("glavna");

            auto p = correction (vessel, wine, c.before);
            if (c.moved)
                p.posoda = data.read (other);
            p.vino.volumen = c.after;
            EXPECT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(), juce::translate (c.refusal));
            EXPECT_EQ (stock (vessel), std::to_string (wine) + ":" + juce::String (c.before).toStdString());
            EXPECT_EQ (stock (other), "");
            EXPECT_EQ (data.count ("glavna"), journal);
        }

        // Filled to the last hundredth, a vessel takes the correction.
        const int full = data.addVessel ("F", 1000);
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (full, wine, "900");
        auto p = correction (full, wine, 900);
        // Exactly the capacity of 1000 is accepted, so the refusal starts above the limit and not
        // at it.
        p.vino.volumen = 1000;
        EXPECT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(), "");
        EXPECT_EQ (stock (full), std::to_string (wine) + ":1000");
    }

    TEST_F (StockCorrection, aRefusedMovementLeavesTheWineAndItsStock)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (vessel, wine, "500");
        const int journal = data.count ("glavna");
        // Set after the arranging, so that the refusal of movement rows meets the correction and
        // not the making of the stock.
        data.refuse ("pretok", "INSERT");

        auto p = correction (vessel, wine, 500);
        // Less wine and another vintage at once, so that the wine row, the stock, the journal and
        // the write-off would each show a part that was left behind when the movement is refused.
        p.vino.volumen = 350;
        p.vino.letnik = 2022;
        EXPECT_EQ (UrediZalogPosting::shrani (p, nullptr).getErrorMessage(), TRANS ("Urejanja ni uspelo shraniti"));
        EXPECT_EQ (data.text ("SELECT letnik FROM vino WHERE id=" + std::to_string (wine)), "2020");
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (vessel)), "500");
        EXPECT_EQ (data.count ("glavna"), journal);
        EXPECT_EQ (data.count ("razknjizenjevino"), 0);
    }
} // namespace
