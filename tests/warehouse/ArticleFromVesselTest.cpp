/*
 * Exercises OdprtoEditArtikel, the form that turns wine in a vessel into an article, down to the
 * rows it stores. A test creates a vessel and its wine, opens the form on it, sets name, price,
 * VAT or quantity, may add wines through the grid, and then saves. The save can touch the article,
 * its child articles, the vessel's price and rate, and new wines, and the tests check these tables
 * directly. Between setting a value and reading its effect they call pump(), so that pending
 * messages are handled first.
 */
#include "WarehouseFixture.h"

#include "cellar/plan/PlanSettingKeys.h"
#include "tests/support/PostingRollback.h"

#include "cellar/plan/Posoda.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/plan/VnosZalogXml.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/OdprtoEditArtikel.h"
#include "warehouse/PregledBazeOEA.h"
#include "warehouse/WineShares.h"
#include "tests/support/TestCellar.h"

/** The form a document line draws bulk wine through, over a cellar with a
    variety and vessels whose price and VAT rate are set. */
class ArticleFromVessel : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        // The two settings outlive a single form, so they are removed to give each test the same
        // start, with price and VAT rate taken from the vessel.
        for (const auto& key :
             {PlanSettingKeys::odprtoAddArtikelDdvizdelka, PlanSettingKeys::odprtoAddArtikelCenaizdelka})
            SettingsStore::current().removeValue (key);
        TestCellar (db, "Klet A").id (1).insert();
        // The id is kept because both the stored wines and the wines added through the grid are of
        // this variety.
        rebula = TestCellar::Variety (db, "Rebula").okrajsano ("Reb").barva (0).tip (1).active().insert();
    }

    // The defaults of 3.5 and 7 reappear in the expected articles below; a test that must tell
    // vessel values from typed ones passes its own.
    int addVessel (double volumen, double cena = 3.5, int ddv = 7)
    {
        return TestCellar::newVessel (db, "S1", 1, volumen).cena (cena).ddv (ddv).insert();
    }

    // Creates the wine record first and then its stock in the vessel, which needs the new id.
    // Returns the wine's id, which a child article later carries in link.
    int addWine (int vessel, double volumen, int letnik = 2023)
    {
        const int wine = TestCellar::Wine (db).parcela (0).sorta (rebula).letnik (letnik).insert();
        TestCellar::stock (db, vessel, wine, juce::String (volumen).toStdString());
        return wine;
    }

    // EXPECT is used because GoogleTest's ASSERT macros cannot return from a function with a
    // result; after a failed load the record still holds its id.
    static posoda vesselOf (int id)
    {
        posoda record;
        record.id = id;
        EXPECT_TRUE (PosodaStore::reloadPosoda (record, nullptr));
        return record;
    }

    /** The quantity slider steps by whole litres above 5 L; a typed quantity
        keeps its hundredths. */
    std::unique_ptr<OdprtoEditArtikel> formOn (int vessel, bool addsWine = false, bool typed = false)
    {
        auto form = std::make_unique<OdprtoEditArtikel> (addsWine, typed);
        form->setPosodaIDN (vesselOf (vessel), 1);
        pump();
        return form;
    }

    /** Adds a wine of the line through the grid's entry window, as the user does. */
    void addLineWine (OdprtoEditArtikel& form, double litres, int letnik = 2024)
    {
        auto* grid = form.getGrid();
        // An ASSERT here leaves only this helper, not the test that called it, so the later checks
        // of that test still run.
        ASSERT_TRUE (grid->insertAction());
        auto* window = grid->childWindow.get();
        ASSERT_NE (window, nullptr);
        auto* entry = dynamic_cast<VnosZalogXml*> (window->getWindowAction());
        sorta variety;
        variety.id = rebula;
        variety.sorta = "Rebula";
        entry->setSortaIDN (variety, 1);
        entry->letnik = letnik;
        entry->kolicina = litres;
        // Lets the entry window take in the values before the button is pressed, and the second
        // pump lets the form take in the new wine.
        pump();
        click (window, 1);
        pump();
    }

    // The row count as text; tests compare it before and after a save to see whether an article
    // was inserted.
    std::string articles() { return db.value ("SELECT COUNT(*) FROM artikel"); }

    int rebula = 0;
};

TEST_F (ArticleFromVessel, aVesselWithoutArticleTakesItsVarietyAsNameAndOkInsertsOne)
{
    struct Case
    {
        int letnik;
        const char* name;
    };
    // A plausible vintage is appended to the variety's name, while 99 is left out: "Rebula 2023"
    // against "Rebula".
    for (auto c : {Case{2023, "Rebula 2023"}, Case{99, "Rebula"}})
    {
        const int vessel = addVessel (1000);
        addWine (vessel, 200, c.letnik);
        auto form = formOn (vessel, false, true);
        EXPECT_EQ (form->imeValue.toString(), c.name);

        // The quantity is typed with a decimal comma. The form is opened in typed mode, so the
        // hundredths survive.
        form->kolicinaValue = "12,75";
        pump();
        const auto saved = form->save();
        ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
        const auto id = std::to_string (form->getHramba().artikel.id);
        // Joins the columns into one text to check them together: link is the vessel's id, then
        // parent 1, tip 4, enota 7, the vessel's price 3.5 and rate 7, and active 1.
        EXPECT_EQ (
            db.value ("SELECT CONCAT(ime,':',link,':',parent,':',tip,':',enota,':',cena,':',ddv,':',active) FROM "
                      "artikel WHERE id="
                      + id),
            std::string (c.name) + ":" + std::to_string (vessel) + ":1:4:7:3.5:7:1");
        // stevilo holds only the whole litres of 12.75, while getKolicina returns the exact
        // quantity.
        EXPECT_EQ (form->getHramba().stevilo, 12);
        EXPECT_DOUBLE_EQ (form->getKolicina(), 12.75);
        EXPECT_EQ (form->getPosoda().id, vessel);
    }
}

TEST_F (ArticleFromVessel, theSameLineAgainWritesOnlyTheVesselAndANewNameANewVersion)
{
    const int vessel = addVessel (1000);
    addWine (vessel, 200);
    auto first = formOn (vessel);
    first->kolicinaValue = 10;
    pump();
    ASSERT_TRUE (first->save().wasOk());
    const int firstId = first->getHramba().artikel.id;

    // Changes the vessel behind the article's back. The values typed below then match the stored
    // article again but differ from the vessel, so only the vessel needs writing.
    db.exec ("UPDATE posoda SET cena=1.0, ddv=3 WHERE id=" + std::to_string (vessel));
    auto again = formOn (vessel);
    again->cenaValue = "3,50";
    again->ddvValue = 7;
    again->kolicinaValue = 5;
    pump();
    const auto before = articles();
    // The first save logged its own INSERT; without clearing, the checks on the log would find
    // that one.
    log.clear();
    ASSERT_TRUE (again->save().wasOk());
    EXPECT_EQ (again->getHramba().artikel.id, firstId);
    EXPECT_EQ (articles(), before);
    // Neither statement may appear: the existing article is reused by its id and its row is left
    // alone.
    EXPECT_FALSE (log.contains ("UPDATE artikel"));
    EXPECT_FALSE (log.contains ("INSERT INTO artikel"));
    EXPECT_EQ (db.value ("SELECT CONCAT(cena,':',ddv) FROM posoda WHERE id=" + std::to_string (vessel)), "3.5:7");

    // Only the name differs now, and that is enough for a new article. The earlier one stays
    // active, since documents may go on using it.
    auto renamed = formOn (vessel);
    renamed->imeValue = "Rebula reserve";
    renamed->kolicinaValue = 5;
    pump();
    ASSERT_TRUE (renamed->save().wasOk());
    EXPECT_NE (renamed->getHramba().artikel.id, firstId);
    EXPECT_EQ (db.value ("SELECT active FROM artikel WHERE id=" + std::to_string (firstId)), "1");
}

TEST_F (ArticleFromVessel, commandsBeforeAVesselAndAQuantityRoundingToNothingAreRefused)
{
    OdprtoEditArtikel form (false, false);
    for (int command : {1, 3, 4, 5, 6, 8, 10})
    {
        // Emptied on each pass, so the message checked below comes from this command and not from
        // the one before.
        form.setErrorMessage ({});
        EXPECT_FALSE (form.buttonAction (command)) << command;
        EXPECT_EQ (form.getErrorMessage(), "Posoda ni izbrana") << command;
    }

    const int vessel = addVessel (1000);
    addWine (vessel, 200);
    auto picked = formOn (vessel, false, true);
    // Below half a hundredth, 0.004 L becomes 0.00 and counts as no quantity. Typed mode matters
    // here, as the slider would not keep such a fraction.
    picked->kolicinaValue = "0,004";
    pump();
    const auto before = articles();
    EXPECT_EQ (picked->save().getErrorMessage(), TRANS ("Kolicina artikla ni podana!"));
    EXPECT_EQ (articles(), before);
}

TEST_F (ArticleFromVessel, anEmptyVesselDisablesTheSlider)
{
    // The vessels differ only in their stock, so the slider's state depends on the wine and not on
    // the capacity.
    const int empty = addVessel (1000), full = addVessel (1000);
    addWine (full, 300);
    EXPECT_FALSE (formOn (empty)->getKolicinaSlider()->getSlider().isEnabled());
    EXPECT_TRUE (formOn (full)->getKolicinaSlider()->getSlider().isEnabled());
}

TEST_F (ArticleFromVessel, addedWinesHoldTheQuantityUpAndANewWineIsCutToTheFreeSpace)
{
    const int vessel = addVessel (1000);
    addWine (vessel, 600);
    auto form = formOn (vessel, true);
    addLineWine (*form, 50);
    EXPECT_NEAR (form->getKolicina(), 50.0, 0.001);
    // The line cannot hold less than the wine added to it, so 20 is raised back to 50.
    form->kolicinaValue = 20;
    pump();
    EXPECT_NEAR (form->getKolicina(), 50.0, 0.001);

    // The entry opens while the line holds 50 L; the line then grows to 150 L,
    // so of the 400 L free only 250 L are left for the new wine.
    auto* grid = form->getGrid();
    ASSERT_TRUE (grid->insertAction());
    auto* window = grid->childWindow.get();
    auto* entry = dynamic_cast<VnosZalogXml*> (window->getWindowAction());
    sorta variety;
    variety.id = rebula;
    entry->setSortaIDN (variety, 1);
    entry->letnik = 2020;
    entry->kolicina = 300;
    form->kolicinaValue = 150;
    pump();
    click (window, 1);
    pump();
    // The entry asked for 300 L. Free space is 1000 - 600 = 400 L and the line already takes 150,
    // so 250 is stored, and the line ends at 150 + 250 = 400 L.
    EXPECT_DOUBLE_EQ (WineShares::readNumber (*grid->currentRow, "volumen_orig"), 250.0);
    EXPECT_NEAR (form->getKolicina(), 400.0, 0.001);
}

TEST_F (ArticleFromVessel, winesTheVesselHeldCannotBeChangedAndAFullVesselTakesNoWine)
{
    const int vessel = addVessel (1000);
    addWine (vessel, 600);
    auto form = formOn (vessel, true);
    auto* grid = form->getGrid();
    // Row 0 is the wine that the vessel already held. Selecting it makes sure the commands are
    // refused for that reason and not for want of a selection.
    grid->getTable().selectRow (0);
    for (int command : {3, 5})
    {
        // The answer is queued first, because the command shows its message box while it runs.
        dialogs.thenAnswer (1);
        // The command counts as handled although nothing is changed; the refusal shows in the
        // dialog and in the missing entry window.
        EXPECT_TRUE (form->buttonAction (command));
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("samo dodane se spreminja"))) << command;
        EXPECT_EQ (grid->childWindow.get(), nullptr);
    }

    // With 600 L in the vessel, a line of 400 L uses up the remaining space, so command 6 has
    // nothing left to offer.
    form->kolicinaValue = 400;
    pump();
    EXPECT_TRUE (form->buttonAction (6));
    EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("ni vec prostora v cisterni")));
    EXPECT_EQ (grid->childWindow.get(), nullptr);
}

TEST_F (ArticleFromVessel, savingTheLineWritesOneChildArticlePerWineWithItsLitres)
{
    const int vessel = addVessel (1000);
    const int a = addWine (vessel, 600, 2022);
    auto form = formOn (vessel, true);
    form->kolicinaValue = 100;
    pump();
    addLineWine (*form, 50, 2024);
    EXPECT_NEAR (form->getKolicina(), 150.0, 0.001);
    pump();
    const auto wines = db.value ("SELECT COUNT(*) FROM vino");
    const auto saved = form->save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();

    const auto line = std::to_string (form->getHramba().artikel.id);
    // The cena of a child article holds litres, not money. The 100 L drawn are split 600 : 50,
    // giving 92.31 and 7.69, and the added 50 L go wholly to the new wine: 7.69 + 50 = 57.69.
    // Together they make the line's 150 L.
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(CONCAT(ime,':',cena) ORDER BY id) FROM artikel WHERE parent=" + line),
               "Rebula 2022:92.31,Rebula 2024:57.69");
    // The first child article is linked to the wine that was already in the vessel.
    EXPECT_EQ (db.value ("SELECT link FROM artikel WHERE parent=" + line + " ORDER BY id LIMIT 1"), std::to_string (a));
    // Only the added wine gets a new record; the existing one is reused.
    EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM vino")), std::stoi (wines) + 1);
}

// Beside one large wine, wines of a few decilitres took 0.01 % each and the last
// part went negative: it was left out, the added wine with it, and the stored
// parts no longer made up the line.
TEST_F (ArticleFromVessel, theChildArticlesOfALineAddUpToItAndEveryWineHasOne)
{
    const int vessel = addVessel (20000);
    addWine (vessel, 5901.96, 2019);
    for (int letnik : {2020, 2021, 2022})
        addWine (vessel, 0.3, letnik);
    auto form = formOn (vessel, true, true);
    // Draws everything the vessel holds, 5901.96 + 3 * 0.3 = 5902.86 L, so even the tiny wines
    // take part.
    form->kolicinaValue = 5902.86;
    pump();
    addLineWine (*form, 0.42, 2024);
    // Counted in whole hundredths, so the comparison with the sum from the database is exact.
    const auto total = std::llround (form->getKolicina() * 100.0);
    const auto saved = form->save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();

    const auto line = std::to_string (form->getHramba().artikel.id);
    // One for the large wine, three for the small ones and one for the added wine, each with a
    // quantity above zero.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM artikel WHERE cena > 0 AND parent=" + line), "5");
    EXPECT_EQ (db.value ("SELECT ROUND(100*SUM(cena)) FROM artikel WHERE parent=" + line), std::to_string (total));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM artikel WHERE ime='Rebula 2024' AND cena >= 0.42 AND parent=" + line),
               "1");
}

TEST_F (ArticleFromVessel, aLineWithoutAddedWineWritesNoChildArticle)
{
    const int vessel = addVessel (1000);
    addWine (vessel, 600);
    // The form is opened for adding wine, so it is the lack of an added wine, not the mode, that
    // keeps child articles from being written.
    auto form = formOn (vessel, true);
    form->kolicinaValue = 100;
    pump();
    ASSERT_TRUE (form->save().wasOk());
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM artikel WHERE parent=" + std::to_string (form->getHramba().artikel.id)),
               "0");
    EXPECT_TRUE (log.contains ("ni novih dodanih vin"));
}

TEST_F (ArticleFromVessel, aRefusedNewWineLeavesNoArticleAndTheVesselAsItWas)
{
    // Price 2.0 and rate 3 differ from the 4,00 and 7 typed later, so a vessel updated by the
    // failed save would be noticed.
    const int vessel = addVessel (1000, 2.0, 3);
    addWine (vessel, 600);
    auto form = formOn (vessel, true);
    form->kolicinaValue = 100;
    pump();
    addLineWine (*form, 50, 2019);
    form->cenaValue = "4,00";
    form->ddvValue = 7;
    pump();
    // Makes the database refuse each new wine during the save. It must come after addWine, which
    // inserts into the same table.
    db.exec ("CREATE TRIGGER refuse_vino BEFORE INSERT ON vino FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
             "MESSAGE_TEXT = 'refused by the test'");
    const auto before = articles();

    const auto refused = form->save();
    EXPECT_TRUE (refused.failed());
    EXPECT_EQ (articles(), before);
    // The vessel's own values must be back or untouched: the article, the vessel and the wine are
    // written together or not at all.
    EXPECT_EQ (db.value ("SELECT CONCAT(cena,':',ddv) FROM posoda WHERE id=" + std::to_string (vessel)), "2:3");
    EXPECT_TRUE (refused.getErrorMessage().startsWith (TRANS ("Napaka pri kreiranju artikla z imenom ")));
}

TEST_F (ArticleFromVessel, closingTheFormClosesTheWineEntryThatEditsItsGrid)
{
    const int vessel = addVessel (1000);
    addWine (vessel, 600);
    // The window takes ownership of the form. The pointer fetched below is only borrowed and must
    // not be used once the window has closed.
    auto* window =
        MostrelWindow::launchNormal ("line", std::make_unique<OdprtoEditArtikel> (true, false), nullptr, nullptr);
    auto* form = dynamic_cast<OdprtoEditArtikel*> (window->getWindowAction());
    form->setPosodaIDN (vesselOf (vessel), 1);
    pump();
    addLineWine (*form, 50);
    // Row 0 is the vessel's wine and row 1 the added one, which command 3 agrees to edit; that
    // leaves its entry window open beside the form.
    form->getGrid()->getTable().selectRow (1);
    ASSERT_TRUE (form->buttonAction (3));
    settle();
    EXPECT_EQ (openWindows(), 2);

    // Closing the form has to take the entry window with it, because that window edits a row of
    // the form's grid.
    window->closeButtonPressed();
    settle();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (ArticleFromVessel, anArticleIsStoredWholeOrNotAtAll)
{
    // Declared outside the callbacks because the first one fills it, the second saves it and the
    // check after them still reads it.
    std::unique_ptr<OdprtoEditArtikel> form;
    PostingRollback::check (db, {"article of a vessel's wine", PostingRollback::written ({"artikel", "posoda", "vino"}),
                                 [&]
                                 {
                                     // The vessel, its stock and the form are set up in this
                                     // callback, apart from the save, so that the save alone is
                                     // what gets checked for leftovers.
                                     const int vessel = addVessel (1000);
                                     addWine (vessel, 200);
                                     form = formOn (vessel, false, true);
                                     form->kolicinaValue = "12,75";
                                     pump();
                                 },
                                 [&] { return form->save(); }});
    // After the rollback checks the form holds the result of a completed save, the whole litres of
    // 12.75.
    EXPECT_EQ (form->getHramba().stevilo, 12);
}
