/*
 * Runs the vessel writes of PosodaStore against a database and checks the stored row and the
 * record read back. The first test carries one vessel through insert, details, price, position and
 * deletion, so the order of its cases matters: an expected row holds the newly written columns
 * plus whatever the earlier writes left. The second test passes keys the server refuses and
 * expects the failure in the return value.
 */
#include "PlanFixture.h"

#include "cellar/plan/PosodaStore.h"
#include "data/session/SQLtoXml.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** Every write of the store, a row at a time, against the row as the server
        holds it and the record the vessel query reads back. */
    class VesselStore : public ::testing::Test
    {
    protected:
        /** "oznaka:volumen:klet:tip:cena:ddv:pozx:pozy:pozz:tipizacija:active", NULL as "-". */
        std::string row (int id)
        {
            // The expected strings below follow this column order, so a column added or moved here
            // changes them too.
            return data.text ("SELECT oznaka, volumen, klet, tip, cena, IFNULL(ddv,'-'), pozx, pozy, pozz,"
                              " tipizacija, active FROM posoda WHERE id="
                              + std::to_string (id));
        }

        PlanData data;
        SQLtoXml session;
    };

    TEST_F (VesselStore, eachWriteStoresItsColumnsAsTheVesselQueryReadsThem)
    {
        posoda vessel;
        // The quote, the backslash and the double quotes must come back unchanged, which fails if
        // the name enters an SQL literal unescaped.
        vessel.oznaka = "B'1 \\ \"x\"";
        vessel.volumen = 1234.567;
        vessel.klet.id = 2;
        vessel.tip = 5;
        vessel.cena = 10.004;
        vessel.ddv.id = 0;
        // Where a new vessel stands, its typing and whether it is active are the store's.
        vessel.pozx = 50;
        vessel.pozy = 60;
        vessel.pozz = 3;
        vessel.tipizacija.id = 7;
        vessel.active = false;
        vessel.id = PosodaStore::insertPosoda (session, vessel);
        ASSERT_GT (vessel.id, 0);
        EXPECT_EQ (row (vessel.id), "B'1 \\ \"x\":1234.57:2:5:10:-:0:0:0:1:1");

        struct Case
        {
            const char* name;
            std::function<bool()> write;
            std::string row;
        };
        // The lambdas hold vessel by reference and run only in the loop below, so a field set by
        // one case is still set in the next.
        const Case cases[] = {
            {"the form's details",
             [&]
             {
                 vessel.oznaka = "Sod 2";
                 vessel.volumen = 0.005;
                 vessel.klet.id = 1;
                 vessel.tip = 8;
                 // As a double, 2.675 lies just under its decimal value, and rounding the binary
                 // number to two places would give 2.67. The row must hold 2.68.
                 vessel.cena = 2.675;
                 vessel.ddv.id = 3;
                 return PosodaStore::writeDetails (session, vessel);
             },
             "Sod 2:0.01:1:8:2.68:3:0:0:0:1:1"},
            {"a price and no VAT rate", [&] { return PosodaStore::writePriceAndVat (session, vessel.id, 7.5, -1); },
             "Sod 2:0.01:1:8:7.5:-:0:0:0:1:1"},
            {"a price and a rate", [&] { return PosodaStore::writePriceAndVat (session, vessel.id, 0, 4); },
             "Sod 2:0.01:1:8:0:4:0:0:0:1:1"},
            {"a place on the plan",
             [&]
             {
                 // Six significant digits are kept, so 12.3456789 becomes 12.3457. The record
                 // still has price 2.675 and rate 3, because writePriceAndVat took its values as
                 // arguments; 0 and 4 in the expected row show that this write leaves both columns
                 // alone.
                 vessel.pozx = 12.3456789;
                 vessel.pozy = 1e-7;
                 vessel.pozz = 4;
                 return PosodaStore::writePosition (session, vessel);
             },
             "Sod 2:0.01:1:8:0:4:12.3457:0.0000001:4:1:1"},
            {"a deletion", [&] { return PosodaStore::deactivate (session, vessel.id); },
             "Sod 2:0.01:1:8:0:4:12.3457:0.0000001:4:1:0"},
        };
        for (const auto& c : cases)
        {
            EXPECT_TRUE (c.write()) << c.name;
            EXPECT_EQ (row (vessel.id), c.row) << c.name;
        }

        // The query reads every column the writes wrote, to the record's own fields.
        posoda read;
        // Only the id is given, so the values checked below come from the query.
        read.id = vessel.id;
        ASSERT_TRUE (PosodaStore::reloadPosoda (read, &session));
        EXPECT_EQ (read.oznaka, "Sod 2");
        EXPECT_EQ (read.klet.id, 1);
        EXPECT_DOUBLE_EQ (read.volumen, 0.01);
        EXPECT_EQ (read.tip, 8);
        EXPECT_DOUBLE_EQ (read.cena, 0.0);
        EXPECT_EQ (read.ddv.id, 4);
        EXPECT_DOUBLE_EQ (read.pozx, 12.3457);
        EXPECT_DOUBLE_EQ (read.pozy, 1e-7);
        EXPECT_EQ (read.pozz, 4);
        EXPECT_EQ (read.tipizacija.id, 1);
        EXPECT_FALSE (read.active);
    }

    TEST_F (VesselStore, aWriteTheServerRefusesIsReported)
    {
        const int id = data.addVessel ("B1");
        posoda vessel = data.read (id);
        vessel.klet.id = 999; // no such cellar
        EXPECT_FALSE (PosodaStore::writeDetails (session, vessel));
        vessel.klet.id = 1;
        vessel.ddv.id = 999; // no such rate
        EXPECT_FALSE (PosodaStore::writeDetails (session, vessel));
        EXPECT_EQ (row (id).substr (0, 3), "B1:");
        // The rate is still 999 here, and a refused insert answers 0 in place of a new id.
        EXPECT_EQ (PosodaStore::insertPosoda (session, vessel), 0);
    }
} // namespace
