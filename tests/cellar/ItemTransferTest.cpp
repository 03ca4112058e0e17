#include "CellarFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "cellar/ItemTransfer.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

namespace
{
    class ItemTest : public CellarTest
    {
    protected:
        std::string lot (int id)
        {
            return text ("SELECT skladisce, artikel, kosovnica, stevilo, pozx, pozy, active FROM hramba WHERE id="
                         + std::to_string (id));
        }

        /** The posting's movement rows: "lot:smer:kolicina" each. */
        std::string moved (int glavna)
        {
            return text ("SELECT hramba, smer, kolicina FROM prenos WHERE glavna=" + std::to_string (glavna)
                         + " ORDER BY id");
        }

        const int posting = addJournal ("2025-03-01 10:00:00");
        const int article = addArticle (3, 1);
    };

    TEST_F (ItemTest, countsMoveWholeAndLotsAreCreatedWhereTheyAreMissing)
    {
        SQLtoXml data;
        const int newArticle = addArticle (2, 0);
        const int full = addLot (1, article, 3);
        const auto id = [] (int i) { return std::to_string (i); };
        const auto move = [&] (int glavna, int smer, int target, double count, int artikel) {
            return locked (data,
                           [&] { return ItemTransfer (glavna, &data).transfer (smer, target, count, artikel, 0); });
        };

        // Into a warehouse where the article has no lot: the lot is made with the
        // count at the first free place (the warehouse is empty), the article activated.
        ASSERT_TRUE (move (posting, 1, 3, 5, newArticle));
        const int created = std::stoi (db.value ("SELECT MAX(id) FROM hramba"));
        EXPECT_EQ (lot (created), "3:" + id (newArticle) + ":0:5:0:0:1");
        EXPECT_EQ (db.value ("SELECT active FROM artikel WHERE id=" + id (newArticle)), "1");
        EXPECT_EQ (moved (posting), id (created) + ":1:5");

        // 2.7 into a lot of 3 adds up to 5.7 and stores 5; the movement records 2.
        db.exec ("DELETE FROM prenos");
        ASSERT_TRUE (move (posting, 1, 1, 2.7, article));
        EXPECT_EQ (lot (full), "1:" + id (article) + ":0:5:0:0:1");
        EXPECT_EQ (moved (posting), id (full) + ":1:2");

        // Everything out: the lot stays, active, at 0; by its id this time.
        db.exec ("DELETE FROM prenos");
        db.exec ("UPDATE hramba SET stevilo=3, active=0 WHERE id=" + id (full));
        ASSERT_TRUE (move (posting, 2, full, 3, 0));
        EXPECT_EQ (lot (full), "1:" + id (article) + ":0:0:0:0:1");
        EXPECT_EQ (moved (posting), id (full) + ":2:3");

        // Refused with nothing written: more than the lot holds, a warehouse without
        // a lot of the article, a lot that does not exist, a negative count.
        db.exec ("DELETE FROM prenos");
        db.exec ("UPDATE hramba SET stevilo=3 WHERE id=" + id (full));
        const auto before = stockTables();
        LogCapture log;
        EXPECT_FALSE (move (posting, 2, full, 4, 0));
        EXPECT_FALSE (move (posting, 2, 2, 1, article));
        EXPECT_TRUE (
            log.contains ("ERROR: artikla " + juce::String (article) + " ni v skladiscu 2 in ga zelimo dat ven"));
        EXPECT_FALSE (move (posting, 1, 999, 1, 0));
        EXPECT_FALSE (move (posting, 1, full, -1, 0));
        EXPECT_FALSE (move (0, 1, full, 1, 0));
        EXPECT_EQ (stockTables(), before);
    }

    TEST_F (ItemTest, newLotsGoToTheNextFreePlaceOfThePlan)
    {
        struct Case
        {
            const char* name;
            int lots;       // active lots already in warehouse 2, away from the grid's cells
            bool takenCell; // one of them lies in the cell the grid gives
            bool deliveryPlace;
            const char* place;
        };
        const Case cases[] = {
            {"empty warehouse", 0, false, false, "0:0"}, {"one lot", 1, false, false, "110:0"},
            {"four lots", 4, false, false, "110:80"},    {"nine lots", 9, false, false, "110:160"},
            {"taken cell", 4, true, false, "1210:0"},    {"delivery place", 4, false, true, "0:0"},
        };

        auto& settings = SettingsStore::current();
        SQLtoXml data;
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            db.exec ("DELETE FROM hramba WHERE skladisce=2");
            for (int i = 0; i < c.lots; ++i)
                addLot (2, article, 1, 0, 100 * i, 5000); // below every cell the grid gives
            addLot (2, article, 1, 0, 110, 80, 0);        // an inactive lot does not count
            if (c.takenCell)
                db.exec ("UPDATE hramba SET pozx=110, pozy=80 WHERE skladisce=2 AND active=1 ORDER BY id LIMIT 1");
            db.exec (
                "UPDATE hramba SET pozx=1100 WHERE skladisce=2 AND active=1 AND pozy=5000 ORDER BY id DESC LIMIT 1");
            settings.setValue (CellarSettingKeys::dostavniplac, c.deliveryPlace);

            const int made = addArticle (2, 1);
            int id = 0;
            locked (data, [&] { return (id = ItemTransfer (posting, &data).findOrCreateHramba (2, made, 0)) > 0; });
            ASSERT_GT (id, 0);
            EXPECT_EQ (text ("SELECT pozx, pozy FROM hramba WHERE id=" + std::to_string (id)), c.place);
            EXPECT_EQ (text ("SELECT stevilo, active FROM hramba WHERE id=" + std::to_string (id)), "0:0");
        }
        settings.removeValue (CellarSettingKeys::dostavniplac);

        // A lot that exists, active or not, is returned unchanged.
        const int existing = addLot (1, article, 4, 7, 330, 80, 0);
        const auto before = stockTables();
        EXPECT_EQ (ItemTransfer (posting, &data).findOrCreateHramba (1, article, 7), existing);
        EXPECT_EQ (ItemTransfer (posting, &data).findHramba (1, article, 7), existing);
        EXPECT_EQ (ItemTransfer (posting, &data).findHramba (1, article, 8), -1);
        EXPECT_EQ (stockTables(), before);
    }

    TEST_F (ItemTest, reversalsMoveExactlyWhatThePostingRecorded)
    {
        SQLtoXml data;
        const int from = addLot (1, article, 10);
        const int to = addLot (3, article, 0);

        auto post = [&]
        {
            db.exec ("DELETE FROM prenos");
            db.exec ("UPDATE hramba SET stevilo=10, active=1 WHERE id=" + std::to_string (from));
            db.exec ("UPDATE hramba SET stevilo=0, active=1 WHERE id=" + std::to_string (to));
            ItemTransfer movement (posting, &data);
            ASSERT_TRUE (movement.transfer (2, from, 4, 0, 0));
            ASSERT_TRUE (movement.transfer (1, to, 4, 0, 0));
        };

        // Asked for another count than the posting moved: refused, nothing changed.
        post();
        const auto moved4 = stockTables();
        LogCapture log;
        EXPECT_FALSE (locked (data, [&] { return ItemTransfer (posting, &data).reverseOutTransfer (from, 6); }));
        EXPECT_FALSE (locked (data, [&] { return ItemTransfer (posting, &data).reverseInTransfer (to, 6); }));
        EXPECT_FALSE (locked (data, [&] { return ItemTransfer (posting, &data).reverseInTransfer (to, 3); }));
        EXPECT_TRUE (log.contains ("total:4 zahteva:6"));
        EXPECT_EQ (stockTables(), moved4);

        // The receiving lot sold on meanwhile: it cannot give the 4 back.
        db.exec ("UPDATE hramba SET stevilo=3 WHERE id=" + std::to_string (to));
        const auto soldOn = stockTables();
        EXPECT_FALSE (locked (data, [&] { return ItemTransfer (posting, &data).reverseInTransfer (to, 4); }));
        EXPECT_EQ (stockTables(), soldOn);

        // Exactly the posted count: both lots back, the rows gone; the issuing lot is
        // active again even when it had been emptied and switched off.
        post();
        db.exec ("UPDATE hramba SET stevilo=0, active=0 WHERE id=" + std::to_string (from));
        EXPECT_TRUE (locked (data,
                             [&]
                             {
                                 ItemTransfer reversal (posting, &data);
                                 return reversal.reverseOutTransfer (from, 4) && reversal.reverseInTransfer (to, 4);
                             }));
        EXPECT_EQ (text ("SELECT stevilo, active FROM hramba WHERE id IN (" + std::to_string (from) + ","
                         + std::to_string (to) + ") ORDER BY id"),
                   "4:1 0:1");
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM prenos"), "0");
    }
} // namespace
