/*
 * Drives the forms that add and edit a stored lot, then reads the article, lot, journal and
 * movement tables back to see what a save really wrote. A test opens a form on a warehouse or on a
 * lot read from the database, sets its juce::Value fields, pumps so that the field listeners run,
 * queues answers for the questions the save will ask, and saves. Row counts taken before the save
 * show what it added or left alone. The last test refuses postings part-way to check that their
 * tables return to the earlier state.
 */
#include "WarehouseFixture.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "cellar/treatments/serija.h"
#include "warehouse/Hramba.h"
#include "tests/support/PostingRollback.h"

#include "data/settings/SettingsStore.h"
#include "tests/support/ScriptedDialogs.h"
#include "warehouse/Skladisce.h"
#include "warehouse/SkladisceAddArtikel.h"
#include "warehouse/SkladisceAddArtikelPrejeti.h"
#include "warehouse/SkladisceEditArtikel.h"
#include "warehouse/WarehouseSettingKeys.h"

// The helpers query the tables directly, so an expectation is met by stored rows and not by what a
// form believes it has saved.
class StoredLotForms : public WarehouseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before anything here touches the database. The remembered choices
        // are removed so that a form opens with its defaults; otherwise the type or unit left by
        // one test could become the starting value of the next.
        WarehouseTest::SetUp();
        // The forms remember their choices in the program-wide settings.
        for (const auto& key : {WarehouseSettingKeys::hrambaTipizdelka, WarehouseSettingKeys::hrambaEnotaizdelka,
                                WarehouseSettingKeys::hrambaDdvizdelka})
            SettingsStore::current().removeValue (key);
        klet = addWarehouse ("Klet");
        trgovina = addWarehouse ("Trgovina");
    }

    skladisce warehouse (int id)
    {
        skladisce w;
        w.id = id;
        w.ime = db.value ("SELECT ime FROM skladisce WHERE id=" + std::to_string (id));
        return w;
    }

    // Reads the lot by its id with no connection handed in. A failed read is reported but the lot
    // is still returned, so the test goes on. The count read here is the one an edit form later
    // holds against the database.
    static Hramba loaded (int lotId)
    {
        Hramba lot;
        lot.id = lotId;
        EXPECT_TRUE (lot.reload (nullptr));
        return lot;
    }

    /** A new form into the cellar warehouse, filled as a user would. */
    template <typename Form = SkladisceAddArtikel> std::unique_ptr<Form> newForm (const juce::String& name)
    {
        // The plain form takes two flags and the received-goods form takes no arguments. A
        // discarded if constexpr branch is not instantiated, so a further form type has to be
        // default-constructible or get a branch of its own.
        std::unique_ptr<Form> form;
        if constexpr (std::is_same_v<Form, SkladisceAddArtikel>)
            form = std::make_unique<Form> (false, false);
        else
            form = std::make_unique<Form>();
        form->setSkladisce (warehouse (klet));
        form->ime = name;
        form->cena = juce::String ("4,50");
        // juce::Value tells its listeners through a message, so the form reacts to the name and
        // price only once the queue has run.
        pump();
        return form;
    }

    std::string count (int artikel, int skladisce)
    {
        // SUM over no rows is NULL and becomes -1, which tells an article without a lot in the
        // warehouse from one whose lots hold 0. Lots of 3 and 4 read as "7". Inactive lots are
        // counted too.
        return db.value ("SELECT COALESCE(SUM(stevilo),-1) FROM hramba WHERE artikel=" + std::to_string (artikel)
                         + " AND skladisce=" + std::to_string (skladisce));
    }
    // Inactive rows count as well, so deactivating an article does not change the figure but
    // copying one does.
    int rows (const char* table) { return std::stoi (db.value (std::string ("SELECT COUNT(*) FROM ") + table)); }
    std::string lastOperation() { return db.value ("SELECT opravilo FROM glavna ORDER BY id DESC LIMIT 1"); }
    std::string movements (const std::string& where = "")
    {
        // Lists the movements of the newest journal row as lot:direction:quantity, each followed
        // by a blank. Direction 1 brings stock into a lot and 2 takes it out, so "12:2:5 13:1:5 "
        // moves five pieces from lot 12 to lot 13.
        std::string text;
        for (auto& r : db.rows ("SELECT hramba,smer,kolicina FROM prenos WHERE glavna=(SELECT MAX(id) FROM glavna)"
                                " ORDER BY id"))
            text += *r[0] + ":" + *r[1] + ":" + *r[2] + " ";
        return text;
    }

    int klet = 0, trgovina = 0;
};

TEST_F (StoredLotForms, inputsAreReadAsTheUserMeansThem)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* shown;
        const char* price;
        const char* shownPrice;
        juce::String refusal;
    };
    // Extra digits are cut and not rounded: "2,7" pieces become 2 and a price of "3,456" becomes
    // 3,45. Negative entries fall to zero, which the save then refuses, just as it refuses a typed
    // 0 or a name made of blanks.
    const Case cases[] = {
        {"  Rizling  ", "2,7", "2", "3,456", "3,45", {}},
        {"   ", "2", "2", "1", "1,00", juce::translate ("Vnesite ime artikla!")},
        {"Kozarec", "-3", "0", "1", "1,00", juce::translate ("Kolicina artikla ni podana!")},
        {"Kozarec", "0", "0", "1", "1,00", juce::translate ("Kolicina artikla ni podana!")},
        {"Kozarec", "1", "1", "-2", "0,00", juce::translate ("Cena artikla ni podana!")},
    };
    for (auto& c : cases)
    {
        auto form = newForm (c.name);
        form->kolicina = juce::String (c.typed);
        form->cena = juce::String (c.price);
        pump();
        // Compared before save() is called, because the correction has to appear in the field
        // while the user is still typing and not as a surprise in the stored row.
        EXPECT_EQ (form->kolicina.toString(), c.shown) << c.typed;
        EXPECT_EQ (form->cena.toString(), c.shownPrice) << c.price;
        const int articles = rows ("artikel");
        const auto saved = form->save();
        EXPECT_EQ (saved.wasOk(), c.refusal.isEmpty()) << c.name << "/" << c.typed;
        EXPECT_EQ (saved.getErrorMessage(), c.refusal) << c.name << "/" << c.typed;
        if (c.refusal.isNotEmpty())
        {
            EXPECT_EQ (rows ("artikel"), articles);
        }
    }
    const auto id = db.value ("SELECT id FROM artikel WHERE ime='Rizling'");
    ASSERT_FALSE (id.empty()) << "the blanks around the name are dropped";
    EXPECT_EQ (db.value ("SELECT CONCAT(cena,'|',active,'|',parent,'|',link) FROM artikel WHERE id=" + id),
               "3.45|1|1|1");
    EXPECT_EQ (count (std::stoi (id), klet), "2");
    // The same operation code as the edit that raises a count, in
    // anEditWritesTheArticleVersionAndMovesTheStock.
    EXPECT_EQ (lastOperation(), "27");
}

TEST_F (StoredLotForms, aBatchArticleNeedsItsBatchAndTheBatchNamesAnUnnamedArticle)
{
    auto form = newForm ("");
    form->tip = 2;
    form->ime = juce::String ("Cvicek");
    pump();
    // Type 2 is the batch article. The name is already filled in, so the missing batch is what
    // stops this save.
    EXPECT_EQ (form->save().getErrorMessage(), juce::translate ("Serija artikla ni podana!"));

    serija batch;
    batch.id = 5;
    batch.letnik = 2024;
    batch.sorta.sorta = "Sipon";
    form->setSerijaIDN (batch, 1);
    EXPECT_EQ (form->ime.toString(), "Cvicek") << "a typed name stays";
    EXPECT_EQ (form->lot.artikel.link, 5);

    // Choosing a batch fills the name only while it is empty. With the name cleared, the same
    // batch now gives its variety and year, "Sipon 2024".
    form->ime = juce::String();
    form->setSerijaIDN (batch, 1);
    EXPECT_EQ (form->ime.toString(), "Sipon 2024");
}

TEST_F (StoredLotForms, receivedGoodsMakeAnInactiveArticleOnlyAndTheFormRemembersItsChoices)
{
    const int journal = rows ("glavna"), moved = rows ("prenos");
    auto form = newForm<SkladisceAddArtikelPrejeti> ("Zamaski");
    form->tip = 3;
    form->ddv = 0;
    form->cena = juce::String ("0");
    const auto saved = form->save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    // The form was given no unit, and SetUp removed the remembered one, so 32 is the unit it
    // starts with. The price of 0 is accepted here, while the plain form refuses a price that
    // falls to zero.
    EXPECT_EQ (db.value ("SELECT CONCAT(active,'|',tip,'|',enota) FROM artikel WHERE ime='Zamaski'"), "0|3|32");
    EXPECT_EQ (form->lot.artikel.enota.oznaka, "kos");
    EXPECT_EQ (rows ("glavna"), journal);
    EXPECT_EQ (rows ("prenos"), moved);
    EXPECT_EQ (form->getHramba().artikel.ime, "Zamaski");
    // An id of 0 means that no lot was stored: the form hands over the article, and the journal
    // and movement counts above stay as they were.
    EXPECT_EQ (form->getHramba().id, 0);

    form->enota = 33;
    // Closing is what writes the choices. Unit 33 was picked after the save, so finding it in the
    // settings shows that they are taken at closing time and not from the saved article.
    form->prepareToClose();
    auto& settings = SettingsStore::current();
    EXPECT_EQ (settings.getIntValue (WarehouseSettingKeys::hrambaTipizdelka), 3);
    EXPECT_EQ (settings.getIntValue (WarehouseSettingKeys::hrambaEnotaizdelka), 33);
    EXPECT_EQ (settings.getIntValue (WarehouseSettingKeys::hrambaDdvizdelka), 0);
    // The plain form picks up what the received-goods form remembered, because both use the same
    // keys.
    SkladisceAddArtikel next (false, false);
    EXPECT_EQ ((int) next.tip.getValue(), 3);
    EXPECT_EQ ((int) next.enota.getValue(), 33);
}

TEST_F (StoredLotForms, aNewFormMeetingAnExistingArticle)
{
    struct Case
    {
        int active;
        int answer; // -1: no question
        bool received;
        bool saved;
        const char* stored; // active|cena after the save
    };
    // An active article of that name is refused without a question. For an inactive one the plain
    // form asks: answer 1 reactivates it with the new price of 4.5, answer 2 leaves it untouched.
    // The received-goods form takes the inactive article over without asking, updates its price
    // and keeps it inactive.
    const Case cases[] = {
        {1, -1, false, false, "1|12.5"},
        {0, 2, false, false, "0|12.5"},
        {0, 1, false, true, "1|4.5"},
        {0, -1, true, true, "0|4.5"},
    };
    int n = 0;
    for (auto& c : cases)
    {
        const auto name = "Ujemanje " + std::to_string (n++);
        const int article = addArticle (name, 1, 1, 32, c.active);
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        const int articles = rows ("artikel");
        std::unique_ptr<SkladisceAddArtikel> form =
            c.received ? std::unique_ptr<SkladisceAddArtikel> (newForm<SkladisceAddArtikelPrejeti> (name))
                       : newForm (name);
        const auto saved = form->save();
        EXPECT_EQ (saved.wasOk(), c.saved) << name << ": " << saved.getErrorMessage();
        EXPECT_EQ (rows ("artikel"), articles) << name << ": no new row";
        EXPECT_EQ (db.value ("SELECT CONCAT(active,'|',cena) FROM artikel WHERE id=" + std::to_string (article)),
                   c.stored)
            << name;
        if (c.saved)
        {
            EXPECT_EQ (form->getHramba().artikel.id, article);
        }
        if (c.saved && !c.received)
        {
            // No count was typed, so this is the single piece a new form starts with.
            EXPECT_EQ (count (article, klet), "1");
        }
    }
}

TEST_F (StoredLotForms, anEditWritesTheArticleVersionAndMovesTheStock)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* count;
        bool otherWarehouse;
        int answer; // -1: no question
        const char* operation;
        int articlesAdded;
        const char *oldLot, *newLot; // the counts after the save
    };
    // Answer 1 to a rename keeps the article's id and leaves an inactive copy under the old name;
    // answer 2 makes a new article and moves the stock to a new lot. Both add one article row. A
    // change of warehouse also empties the old lot, but without a new article. The "renamed, No"
    // case has to stay last, because the movement check after the loop reads the newest journal
    // row.
    const Case cases[] = {
        {"price only", nullptr, "5", false, -1, "29", 0, "5", "5"},
        {"raised", nullptr, "8", false, -1, "27", 0, "8", "8"},
        {"lowered to nothing", nullptr, "0", false, -1, "23", 0, "0", "0"},
        {"other warehouse", nullptr, "5", true, -1, "29", 0, "0", "5"},
        {"renamed, Yes", "Novo ime", "5", false, 1, "20", 1, "5", "5"},
        {"renamed, No", "Novo ime", "5", false, 2, "29", 1, "0", "5"},
    };
    int n = 0;
    for (auto& c : cases)
    {
        const auto name = "Urejanje " + std::to_string (n++);
        const int article = addArticle (name, 1);
        const int lotId = addLot (article, klet, "5");
        const int articles = rows ("artikel");
        const int journal = rows ("glavna");

        SkladisceEditArtikel form (loaded (lotId));
        form.cena = juce::String ("7,25");
        form.kolicina = juce::String (c.count);
        // The counter has already moved on, so the two renames become "Novo ime 5" and "Novo ime
        // 6". With one shared name the second would meet the article renamed by the first.
        if (c.name != nullptr)
            form.ime = juce::String (c.name) + " " + std::to_string (n);
        if (c.otherWarehouse)
            form.skladisceId = trgovina;
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        pump();
        const auto stored = form.save();
        ASSERT_TRUE (stored.wasOk()) << c.what << ": " << stored.getErrorMessage();

        EXPECT_EQ (lastOperation(), c.operation) << c.what;
        EXPECT_EQ (rows ("glavna"), journal + 1) << c.what;
        EXPECT_EQ (rows ("artikel"), articles + c.articlesAdded) << c.what;
        EXPECT_EQ (db.value ("SELECT stevilo FROM hramba WHERE id=" + std::to_string (lotId)), c.oldLot) << c.what;
        const int saved = form.getHramba().artikel.id;
        EXPECT_EQ (count (saved, c.otherWarehouse ? trgovina : klet), c.newLot) << c.what;
        EXPECT_EQ (db.value ("SELECT cena FROM artikel WHERE id=" + std::to_string (saved)), "7.25") << c.what;
        if (c.answer == 1)
        {
            EXPECT_EQ (saved, article) << "the article keeps its id";
            // The article has taken the new name, so the old name with active=0 finds the copy.
            // The repacking leads from that copy to the article, with 5 pieces before and after.
            const auto copy = db.value ("SELECT id FROM artikel WHERE ime='" + name + "' AND active=0");
            ASSERT_FALSE (copy.empty()) << "an inactive copy with the old name";
            EXPECT_EQ (
                db.value (
                    "SELECT CONCAT(artprej,'|',artpo,'|',stprej,'|',stpo) FROM prepakiranje ORDER BY id DESC LIMIT 1"),
                copy + "|" + std::to_string (article) + "|5|5");
        }
        if (c.answer == 2)
        {
            EXPECT_NE (saved, article) << "a new article";
        }
    }
    // The last case added its own lot and the save then made the next one, so the old lot is the
    // highest id minus one. With ids 11 and 12 the text is "11:2:5 12:1:5 ".
    EXPECT_EQ (movements(), std::to_string (std::stoi (db.value ("SELECT MAX(id) FROM hramba")) - 1) + ":2:5 "
                                + db.value ("SELECT MAX(id) FROM hramba") + ":1:5 ")
        << "the renamed lot's stock moves to the new article";
}

TEST_F (StoredLotForms, aRenameMovesEarlierRepackingsToTheCopyAndCancelWritesNothing)
{
    const int article = addArticle ("Star", 1);
    const int lotId = addLot (article, klet, "5");
    // An earlier repacking that ended in this article. After the rename it has to point at the
    // copy, since the article's id now stands for the new name.
    db.exec ("INSERT INTO prepakiranje(glavna,artprej,artpo,sklprej,sklpo,stprej,stpo) VALUES(1,1,"
             + std::to_string (article) + ",1,1,5,5)");
    const int earlier = std::stoi (db.value ("SELECT MAX(id) FROM prepakiranje"));
    const int articles = rows ("artikel"), journal = rows ("glavna");

    SkladisceEditArtikel form (loaded (lotId));
    form.ime = juce::String ("Nov");
    pump();
    // Answer 0 cancels the question. The same form is saved again below, so a cancelled save must
    // leave it usable.
    dialogs.thenAnswer (0);
    EXPECT_EQ (form.save().getErrorMessage(),
               juce::translate ("Sledenje sprememb zahteva da ustvarimo nov artikel preklicano"));
    EXPECT_EQ (rows ("artikel"), articles);
    EXPECT_EQ (rows ("glavna"), journal);

    dialogs.thenAnswer (1);
    const auto saved = form.save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    const auto copy = db.value ("SELECT id FROM artikel WHERE ime='Star'");
    EXPECT_EQ (db.value ("SELECT artpo FROM prepakiranje WHERE id=" + std::to_string (earlier)), copy);
}

TEST_F (StoredLotForms, aLotChangedElsewhereIsRefusedAndTheNextSaveUsesTheFreshCount)
{
    const int article = addArticle ("Deljeno", 1);
    const int lotId = addLot (article, klet, "5");
    SkladisceEditArtikel form (loaded (lotId));
    form.kolicina = juce::String ("8");
    pump();

    // Changed behind the form's back: the form still holds the 5 it was opened with, the database
    // now says 6, and the user has typed 8.
    db.exec ("UPDATE hramba SET stevilo=6 WHERE id=" + std::to_string (lotId));
    const int journal = rows ("glavna");
    EXPECT_EQ (form.save().getErrorMessage(), juce::translate ("Hramba se je med urejanjem spremenila. Preverite."));
    EXPECT_EQ (rows ("glavna"), journal);
    EXPECT_EQ (db.value ("SELECT cena FROM artikel WHERE id=" + std::to_string (article)), "12.5");

    const auto saved = form.save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    // The refused save took over the stored lot as its new starting point, so this one books 8 - 6
    // = 2 pieces. Reckoned from the 5 first read it would book 3 and the movements would no longer
    // add up to the count.
    EXPECT_EQ (movements(), std::to_string (lotId) + ":1:2 ") << "8 against the fresh 6";
    EXPECT_EQ (db.value ("SELECT stevilo FROM hramba WHERE id=" + std::to_string (lotId)), "8");
}

TEST_F (StoredLotForms, theEditGuardRefusesInsteadOfReportingSuccess)
{
    const int article = addArticle ("Varovalka", 1);
    const int lotId = addLot (article, klet, "5");
    SkladisceEditArtikel form (loaded (lotId));
    // Puts a different article into the lot behind the form's fields, a state that typing into the
    // form is not meant to reach. The guard must fail the OK, keep the window open and write no
    // journal row.
    form.lot.artikel.id = addArticle ("Drugi", 1);
    const int journal = rows ("glavna");
    EXPECT_FALSE (form.okAction());
    EXPECT_FALSE (form.getErrorMessage().isEmpty());
    EXPECT_FALSE (form.getCloseWindow());
    EXPECT_EQ (rows ("glavna"), journal);
    EXPECT_TRUE (log.contains ("ERROR: nikoli ne sme priti do tega"));
}

TEST_F (StoredLotForms, aRefusedRepackingLeavesNothingAndARetryMakesOneCopy)
{
    const int article = addArticle ("Sprozilec", 1);
    const int lotId = addLot (article, klet, "5");
    // The trigger makes the database refuse the repacking row, which a rename answered with 1
    // needs. Whatever the save wrote before that row has to be taken back with it.
    db.exec ("CREATE TRIGGER no_repacking BEFORE INSERT ON prepakiranje FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
             "MESSAGE_TEXT='refused'");
    const int articles = rows ("artikel"), journal = rows ("glavna"), moved = rows ("prenos");

    SkladisceEditArtikel form (loaded (lotId));
    form.ime = juce::String ("Preimenovan");
    pump();
    dialogs.thenAnswer (1);
    const auto refused = form.save();
    EXPECT_TRUE (refused.getErrorMessage().endsWith (" Koda 065")) << refused.getErrorMessage();
    EXPECT_EQ (db.value ("SELECT CONCAT(ime,'|',active) FROM artikel WHERE id=" + std::to_string (article)),
               "Sprozilec|1");
    EXPECT_EQ (rows ("artikel"), articles) << "no inactive copy";
    EXPECT_EQ (rows ("glavna"), journal);
    EXPECT_EQ (rows ("prenos"), moved);

    db.exec ("DROP TRIGGER no_repacking");
    dialogs.thenAnswer (1);
    // Saved from the same form, so anything it had kept from the refused attempt would show up as
    // a second copy or a wrong name.
    const auto saved = form.save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    EXPECT_EQ (rows ("artikel"), articles + 1) << "exactly one copy";
    EXPECT_EQ (db.value ("SELECT ime FROM artikel WHERE id=" + std::to_string (article)), "Preimenovan");
}

// Each posting of the stored lots (the forms, the plan's moved lots and the
// deletion of a lot), refused at its first, middle and last row and stopped
// before its commit, leaves its tables as they were.
TEST_F (StoredLotForms, eachPostingIsStoredWholeOrNotAtAll)
{
    // The first case derives the tables it watches from this lock list, so a table the new-article
    // form writes has to be in it. The other two cases name their tables themselves.
    TableLocks locks{"artikel", "hramba", "glavna", "prepakiranje"};
    serija::addLockTables (locks);
    Hramba::addLockTables (locks);
    ItemTransfer::addLockTables (locks);
    Glavna::addLockTables (locks);

    // Declared outside the cases because one lambda of a case prepares the form or plan and
    // another posts it. Preparing again replaces the object, so an attempt starts without
    // leftovers from the one before.
    std::unique_ptr<SkladisceAddArtikel> form;
    std::unique_ptr<Skladisce> plan;
    auto planOf = [&] (int id)
    {
        skladisce record;
        record.id = id;
        plan = std::make_unique<Skladisce> (record, nullptr, 10.0f);
        plan->editable = true;
        plan->createItems();
    };

    const PostingRollback::Case cases[] = {
        {"new article with its lot", PostingRollback::written (locks), [&] { form = newForm ("Novi artikel"); },
         [&] { return form->save(); }},
        {"moved lots of a plan",
         {"hramba"},
         [&]
         {
             // Two lots, so that the posting updates more than one row and can be refused after
             // the first has been written. They are placed at x 300 and 420, and takePosition
             // turns those places into the positions to store.
             const int article = addArticle ("Razporejen", 1);
             addLot (article, trgovina, "3");
             addLot (article, trgovina, "4");
             planOf (trgovina);
             int x = 300;
             for (auto* item : plan->getItems())
             {
                 item->setTopLeftPosition (x, 150);
                 item->takePosition (plan->getZoom());
                 x += 120;
             }
         },
         [&] { return plan->updateNewPositionsToDB(); }},
        {"the last lot of an article deleted",
         {"hramba", "artikel"},
         [&]
         {
             // A warehouse of its own makes the empty lot the plan's first item. It is the
             // article's sole lot, so deleting it has to deactivate the article as well, and the
             // two tables must change together.
             const int empty = addWarehouse ("Prazno");
             addLot (addArticle ("Zadnji", 1), empty, "0");
             planOf (empty);
         },
         [&] { return plan->getItems().getFirst()->setActive (plan.get()); }},
    };

    for (auto& c : cases)
        PostingRollback::check (db, c);
    // The form is still the one last built for the first case. A total of 1 shows that after the
    // refusals its posting went through once.
    EXPECT_EQ (count (form->getHramba().artikel.id, klet), "1");
}
