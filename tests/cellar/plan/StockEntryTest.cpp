/*
 * Books intakes of wine through VnosZalogPosting::vknjizi and checks the wine, stock, intake and
 * journal tables afterwards. Each entry takes its vessel record from the database at the moment it
 * is built, so stock written after that counts as another workstation's change and leads to a
 * refusal. A booked entry brings its own vessel record up to date, and one refused for want of a
 * typing can be completed and sent again.
 */
#include "LockWatching.h"
#include "PlanFixture.h"

#include "cellar/plan/VnosZalogPosting.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    class StockEntry : public ::testing::Test
    {
    protected:
        VnosZalogPosting::Vnos entry (int vessel, int variety, int vintage, double quantity)
        {
            // What is not set here keeps its default, among it the plot and the typing; the tests
            // fill those in where they matter.
            VnosZalogPosting::Vnos vnos;
            vnos.posoda = data.read (vessel);
            vnos.sorta = variety;
            vnos.letnik = vintage;
            vnos.kolicina = quantity;
            return vnos;
        }

        PlanData data;
    };

    TEST_F (StockEntry, anExistingWineGrowsItsStockRowAndANewOneGetsItsRow)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2022);
        data.setStock (vessel, wine, "100");
        const int wines = data.count ("vino");

        auto same = entry (vessel, data.rebula, 2022, 50.25);
        same.parcela = 0; // the plot the fixture's wines lie on

        ASSERT_EQ (VnosZalogPosting::vknjizi (same, nullptr).getErrorMessage(), "");
        // Plot, variety and vintage match the stored wine, so it is reused. Its stock row grows
        // from 100 to 150.25, while starovino records the 50.25 taken in.
        EXPECT_EQ (data.count ("vino"), wines);
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (vessel)), "150.25");
        EXPECT_EQ (data.text ("SELECT vino, volumen, active FROM starovino"), std::to_string (wine) + ":50.25:1");
        // The posting refreshes the vessel inside the entry passed to it, so the caller sees the
        // new stock without another read.
        EXPECT_DOUBLE_EQ (same.posoda.zaloga, 150.25);

        // A vintage one year older makes it another wine: it gets its own row in vino and a second
        // stock row in the same vessel.
        auto older = entry (vessel, data.rebula, 2021, 10);
        older.parcela = 0;
        ASSERT_EQ (VnosZalogPosting::vknjizi (older, nullptr).getErrorMessage(), "");
        EXPECT_EQ (data.count ("vino"), wines + 1);
        EXPECT_EQ (data.count ("zaloga"), 2);
    }

    TEST_F (StockEntry, aRefusedIntakeRowLeavesNothingOfTheEntry)
    {
        const int vessel = data.addVessel ("B1");
        const std::string tables[] = {"glavna", "vino", "pretok", "tipizacija", "prenosposode", "zaloga", "starovino"};
        std::map<std::string, int> before;
        for (const auto& t : tables)
            before[t] = data.count (t);

        // Set after the counts were taken. Merlot 2023 is new to the cellar, so a complete entry
        // would add a wine and a stock row too, and an incomplete undoing would show in the
        // counts.
        data.refuse ("starovino", "INSERT");
        auto vnos = entry (vessel, data.merlot, 2023, 200);
        EXPECT_EQ (VnosZalogPosting::vknjizi (vnos, nullptr).getErrorMessage(),
                   TRANS ("belezenje vnoszalog ni uspela"));

        for (const auto& t : tables)
            EXPECT_EQ (data.count (t), before[t]) << t;
    }

    TEST_F (StockEntry, aVesselChangedMeanwhileIsRefusedAndHandedToTheFormAfterTheLock)
    {
        const int vessel = data.addVessel ("B1");
        auto vnos = entry (vessel, data.rebula, 2020, 100);
        // The entry already holds the vessel as empty when these 5 L arrive.
        data.setStock (vessel, data.addWine (data.merlot, 2019), "5");

        LockWatching<VesselEditor> form;
        form.watched = &data.db;
        EXPECT_EQ (VnosZalogPosting::vknjizi (vnos, &form).getErrorMessage(),
                   TRANS ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
        EXPECT_EQ (data.count ("starovino"), 0);
        EXPECT_EQ (form.tablesFree, std::vector<bool>{true}) << "handed over inside the posting's lock";
        EXPECT_DOUBLE_EQ (form.getPosoda (1).zaloga, 5.0);
    }

    TEST_F (StockEntry, anotherVarietyIntoAnUntypedVesselWaitsForATyping)
    {
        const int vessel = data.addVessel ("B1");
        data.setStock (vessel, data.addWine (data.rebula, 2022), "100");
        const int journal = data.count ("glavna");

        auto vnos = entry (vessel, data.merlot, 2023, 20);
        EXPECT_EQ (VnosZalogPosting::vknjizi (vnos, nullptr).getErrorMessage(), TRANS ("Tipizacija ni izbrana"));
        EXPECT_EQ (data.count ("glavna"), journal);

        // The refusal left the vessel as the entry read it, so the same entry goes through once it
        // carries a typing.
        vnos.tipizacija.odprta = true;
        vnos.tipizacija.sorta.id = data.merlot;
        vnos.tipizacija.letnik = "2023";
        ASSERT_EQ (VnosZalogPosting::vknjizi (vnos, nullptr).getErrorMessage(), "");
        EXPECT_EQ (data.read (vessel).tipizacija.sorta.id, data.merlot);
    }
} // namespace
