/*
 * Adds wines to a batch through Kompozicija::dodajVino and checks what lands in the kompozicija
 * table, then what the tab from createKompozicija makes of it. The fixture's one batch, two
 * vessels and two wines are shared by the tests, which read the table back as text or count its
 * rows. The last test follows the same rows into the displayed shares.
 */
#include "BottlingFixture.h"

#include "cellar/treatments/Kompozicija.h"

/** The composition of a batch of 1000 bottles of 0.75 l, with two vessels
    and two wines. */
class Composition : public BottlingTest
{
protected:
    void SetUp() override
    {
        BottlingTest::SetUp();
        serijaId = addBatch ("K", 2022, 1000, rebula, model075);
        v1 = addVessel ("V1");
        v2 = addVessel ("V2");
        w1 = addWine (rebula, 2022);
        w2 = addWine (rebula, 2021);
    }

    std::string rows()
    {
        // The ordering makes the text comparable as a whole: w1 is added before w2 and v1 before
        // v2, and the expectations rely on that order.
        return text ("SELECT vino, posoda, volumen FROM kompozicija WHERE serija=" + std::to_string (serijaId)
                     + " ORDER BY vino, posoda");
    }

    int serijaId = 0, v1 = 0, v2 = 0, w1 = 0, w2 = 0;
};

TEST_F (Composition, addingWineKeepsOneRowPerWineAndVesselWithTheSum)
{
    ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w1, 100, v1, nullptr));
    ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w1, 50, v1, nullptr));
    EXPECT_EQ (rows(), std::to_string (w1) + ":" + std::to_string (v1) + ":150.00");

    // Another vessel gets its own row, and a volume of 0 is accepted and still makes a row.
    ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w1, 12.345, v2, nullptr));
    ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w2, 0, v2, nullptr));
    EXPECT_EQ (rows(), std::to_string (w1) + ":" + std::to_string (v1) + ":150.00 " + std::to_string (w1) + ":"
                           + std::to_string (v2) + ":12.35 " + std::to_string (w2) + ":" + std::to_string (v2)
                           + ":0.00");
}

// The volumes are the decimals they were written as, rounded halves away
// from zero, whatever binary fraction holds them.
TEST_F (Composition, aVolumeIsRoundedToTheHundredthByTheExactDecimalRule)
{
    // 1.005 is held in binary slightly below its decimal value, so plain scaling and rounding
    // could give 1.00. 0.125 is held exactly and tests the half itself.
    for (auto [volume, stored] : {std::pair{1.005, "1.01"}, {2.675, "2.68"}, {1.004, "1.00"}, {0.125, "0.13"}})
    {
        // Without this the volumes would add up in the one row of w1 and v1.
        db.exec ("DELETE FROM kompozicija");
        ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w1, volume, v1, nullptr));
        EXPECT_EQ (rows(), std::to_string (w1) + ":" + std::to_string (v1) + ":" + stored) << volume;
    }
}

TEST_F (Composition, aNegativeVolumeOrAMissingIdIsRefusedWithNothingWritten)
{
    struct Case
    {
        int batch, wine, vessel;
        double volume;
        const char* logged;
    };
    const Case cases[] = {
        {serijaId, w1, v1, -0.5, "ERROR: napaka volumen:"},
        {0, w1, v1, 1, "ERROR: napaka serija:"},
        {serijaId, -1, v1, 1, "ERROR: napaka vino:"},
        {serijaId, w1, 0, 1, "ERROR: napaka posoda:"},
    };
    // Each case spoils one argument only, so the logged message must name that one.
    for (const auto& c : cases)
    {
        EXPECT_FALSE (Kompozicija::dodajVino (c.batch, c.wine, c.volume, c.vessel, nullptr)) << c.logged;
        EXPECT_TRUE (log.contains (c.logged)) << c.logged;
    }
    EXPECT_EQ (count ("kompozicija"), 0);
}

TEST_F (Composition, theTabShowsTheSharesOfTheBatchLargestFirstWithFiveColumns)
{
    // The smaller share goes in first, so insertion order cannot pass for the sorting. Shares are
    // of the batch's 1000 * 0.75 = 750 l, not of the 450 l added: 375 gives 50 and 75 gives 10.
    ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w2, 75, v2, nullptr));
    ASSERT_TRUE (Kompozicija::dodajVino (serijaId, w1, 375, v1, nullptr));

    serija batch;
    batch.id = serijaId;
    auto tab = createKompozicija (batch);
    pump();

    ASSERT_EQ (tab->getNumRows(), 2);
    EXPECT_EQ (tab->getRow (0)->getIntAttribute ("vinoid"), w1);
    EXPECT_NEAR (tab->getRow (0)->getStringAttribute ("razmerje").getDoubleValue(), 50.0, 1e-9);
    EXPECT_NEAR (tab->getRow (1)->getStringAttribute ("razmerje").getDoubleValue(), 10.0, 1e-9);

    juce::StringArray shown;
    for (auto* column : tab->getVisibleColumns())
        shown.add (column->getStringAttribute ("name"));
    EXPECT_EQ (shown, juce::StringArray ({"sorta", "vletnik", "parcela", "vinogradnik", "razmerje"}));
}
