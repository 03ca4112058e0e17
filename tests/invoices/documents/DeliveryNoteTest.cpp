#include "tests/warehouse/WarehouseFixture.h"

#include "app/MostrelApplication.h"
#include "invoices/PregledBazePostavkaPrenos.h"
#include "invoices/documents/Prenosnica.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"

/** The company's warehouses A and B, warehouse K of consignment partner X,
    and a lot in each. */
class DeliveryNote : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        company = addPartner ("Klet d.o.o.", 1);
        CompanyRecord record;
        record.id = company;
        MostrelApplication::setPodjetje (record);
        x = addPartner ("Vinoteka X", 16);
        a = addWarehouse ("A");
        b = addWarehouse ("B");
        k = addWarehouse ("K", x);
        const int article = addArticle ("Rebula", 1);
        lotA = addLot (article, a);
        lotB = addLot (article, b);
        lotK = addLot (article, k);
    }

    void TearDown() override
    {
        MostrelApplication::setPodjetje ({});
        WarehouseTest::TearDown();
    }

    static Hramba lot (int id)
    {
        Hramba fresh;
        fresh.id = id;
        EXPECT_TRUE (fresh.reload (nullptr));
        return fresh;
    }

    /** Takes a lot as the plan picker does: checked, then a line. */
    static bool add (Prenosnica& note, int lotId)
    {
        const auto picked = lot (lotId);
        return note.takeLot (picked, picked.skladisce);
    }

    static void chooseReceiving (Prenosnica& note, int warehouse)
    {
        note.skladisceValue = warehouse;
        pump();
    }

    int company = 0, x = 0, a = 0, b = 0, k = 0, lotA = 0, lotB = 0, lotK = 0;
};

TEST_F (DeliveryNote, theLotsANoteTakesFollowItsWarehouseAndOwnerRules)
{
    struct Case
    {
        const char* what;
        bool partners;
        std::vector<int> lots;   // taken in order
        int receivingAfterFirst; // 0 for none
        std::vector<bool> accepted;
    };
    const Case cases[] = {
        {"warehouse: a second warehouse", false, {lotA, lotB}, 0, {true, false}},
        {"warehouse: the same warehouse twice", false, {lotA, lotA}, 0, {true, true}},
        {"warehouse: the receiver's consignment warehouse", false, {lotA, lotK}, k, {true, false}},
        {"partners: two warehouses of the company", true, {lotA, lotB}, 0, {true, true}},
        {"partners: another owner", true, {lotA, lotK}, 0, {true, false}},
    };
    for (const auto& c : cases)
    {
        Prenosnica note (0, 6, c.partners);
        for (size_t i = 0; i < c.lots.size(); ++i)
        {
            EXPECT_EQ (add (note, c.lots[i]), c.accepted[i]) << c.what << " lot " << i;
            if (i == 0)
            {
                EXPECT_EQ (note.getIzdajatelj().id, company) << c.what;
                EXPECT_EQ (note.getRacun().kupecracun, company) << c.what;
                if (c.receivingAfterFirst > 0)
                    chooseReceiving (note, c.receivingAfterFirst);
            }
        }
        EXPECT_EQ (note.getGrid()->getNumPostavk(), (int) std::count (c.accepted.begin(), c.accepted.end(), true))
            << c.what;
    }

    Prenosnica note (0, 6, false);
    ::skladisce none;
    none.id = 0;
    EXPECT_FALSE (note.preveriSkladisce (none));
    EXPECT_TRUE (log.contains ("ERROR: napacen id:0"));
}

TEST_F (DeliveryNote, theFirstLotStartsAfreshAndMakesTheOwnerOfItsWarehouseTheIssuer)
{
    Prenosnica note (0, 6, false);
    chooseReceiving (note, b);
    ASSERT_EQ (note.getSkladiscePrejemnika().id, b);
    ASSERT_TRUE (add (note, lotK));
    EXPECT_EQ (note.getSkladiscePrejemnika().id, 0) << "a receiving warehouse chosen before is forgotten";
    EXPECT_EQ ((int) note.skladisceValue.getValue(), 0);
    EXPECT_EQ (note.getIzdajatelj().id, x) << "K holds X's goods";
    EXPECT_EQ (note.getRacun().nacinplacila, 5);
    EXPECT_EQ (note.getRacun().nacindostave, 5);
}

TEST_F (DeliveryNote, theReceivingWarehouseIsRefusedWhereItWouldNotMoveTheGoods)
{
    struct Case
    {
        const char* what;
        bool partners;
        int first, then;      // receiving warehouses chosen in turn, after a line of A
        juce::String refusal; // for the second choice, empty when taken
        int receiver;         // partner after the second choice
    };
    const Case cases[] = {
        {"the issuing warehouse", false, 0, a, juce::translate ("prenosnica_skladisce_problem3"), 0},
        {"the issuing warehouse, partners", true, 0, a, juce::translate ("prenosnica_skladisce_problem3"), 0},
        {"the company's own other warehouse, partners", true, 0, b, juce::translate ("prenosnica_skladisce_problem2"),
         0},
        {"a consignment warehouse", true, 0, k, {}, -1},
        {"not selected after one", false, k, 0, {}, -2},
    };
    for (const auto& c : cases)
    {
        Prenosnica note (0, 6, c.partners);
        ASSERT_TRUE (add (note, lotA));
        if (c.first > 0)
            chooseReceiving (note, c.first);
        const auto before = dialogs.getShown().size();
        chooseReceiving (note, c.then);

        if (c.refusal.isNotEmpty())
        {
            ASSERT_EQ (dialogs.getShown().size(), before + 1) << c.what;
            EXPECT_EQ (dialogs.getShown().back().text, c.refusal) << c.what;
            EXPECT_EQ ((int) note.skladisceValue.getValue(), c.first) << c.what;
            EXPECT_EQ (note.getSkladiscePrejemnika().id, c.first) << c.what;
            EXPECT_EQ (note.getGrid()->getSkladisceprejemnika(), c.first) << c.what;
            continue;
        }
        EXPECT_EQ (dialogs.getShown().size(), before) << c.what;
        EXPECT_EQ (note.getSkladiscePrejemnika().id, c.then) << c.what;
        EXPECT_EQ (note.getGrid()->getSkladisceprejemnika(), c.then) << c.what;
        EXPECT_EQ (note.getPrejemnik().id, c.receiver == -1 ? x : company) << c.what;
        EXPECT_EQ (note.getRacun().kupecdostava, c.receiver == -1 ? x : company) << c.what;

        // The same choice again changes nothing.
        chooseReceiving (note, c.then);
        EXPECT_EQ (dialogs.getShown().size(), before) << c.what;
    }
}

TEST_F (DeliveryNote, thePartnerRowsOnlyShowThePartnersTheWarehousesGive)
{
    Prenosnica note (0, 6, true);
    ASSERT_TRUE (add (note, lotA));
    stranka other;
    other.id = x;
    note.setStrankaIDN (other, 1);
    note.setStrankaIDN (other, 2);
    EXPECT_EQ (note.getIzdajatelj().id, company);
    EXPECT_EQ (note.getRacun().kupecracun, company);
    EXPECT_EQ (note.getRacun().kupecdostava, 0);
}
