/*
 * Checks the window that manages one lot: which tabs it builds, what the stock and sales tabs
 * list, and how insert and print open child windows. A test writes its lots and documents first
 * and then builds an ArtikelManager from a lot read back by id, so the rows are in place when the
 * tabs are filled. Buttons are driven through buttonAction with their command numbers, 6 for
 * insert and 8 for print. Scripted dialog answers, the log and the open window count come from the
 * base fixture.
 */
#include "WarehouseFixture.h"

#include "tests/support/TestDocument.h"
#include "tests/ui/RecordingTarget.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/PrintTargetFactory.h"
#include "warehouse/ArtikelManager.h"
#include "warehouse/KosovnicaEdit.h"
#include "warehouse/ManagerTabbedComponent.h"
#include "warehouse/PregledBazeArtikel.h"
#include "warehouse/PregledBazeKosovnica.h"

/** The manager of a kit lot in a cellar, its article also stored in a shop. */
class ArticleManager : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        klet = addWarehouse ("Klet");
        trgovina = addWarehouse ("Trgovina");
        kitArticle = addArticle ("Darilni paket", 3);
        kitLot = addLot (kitArticle, klet, "4");
    }

    void TearDown() override
    {
        // The print test installs a target that records into a vector local to that test, so the
        // target has to go before another test prints.
        PrintTargetFactory::install ({});
        WarehouseTest::TearDown();
    }

    // Reads a lot back by its id alone. A fatal ASSERT cannot be used in a function that returns a
    // value, so after a failed reload the test is marked failed but still goes on with the lot.
    static Hramba loaded (int lotId)
    {
        Hramba lot;
        lot.id = lotId;
        EXPECT_TRUE (lot.reload (nullptr)) << lotId;
        return lot;
    }

    // Finds a tab by its translated title, because its position shifts with the article: sales is
    // fifth for the wine and fourth for the kit. An unknown key gives -1.
    static int tabIndex (ArtikelManager& manager, const char* key)
    {
        return manager.getTabs()->getTabNames().indexOf (TRANS (key));
    }

    /** A document with one line of the kit article. */
    void addSale (int tip, int status, const char* oznaka, const char* date)
    {
        const int document = TestDocument (db)
                                 .tip (tip)
                                 .oznaka (oznaka)
                                 .status (status)
                                 .datum (date)
                                 .datumopravila (date)
                                 .datumprejeto (date)
                                 .popust (0)
                                 .insert();
        // With link 0 the line names the article but no lot, so the sales tab has to find the
        // document through the article.
        TestDocument::Line (db, document)
            .artikel (kitArticle)
            .link (0)
            .kolicina ("1")
            .cena ("10")
            .popust (0)
            .ddv (7)
            .insert();
    }

    int klet = 0, trgovina = 0, kitArticle = 0, kitLot = 0;
};

TEST_F (ArticleManager, bottledWineGetsTheCompositionTabFourthAndOtherLotsTheSales)
{
    const int wineLot = addLot (addArticle ("Rebula 0,75", 2), klet, "12");
    struct Case
    {
        int lot;
        juce::StringArray keys;
    };
    // Whole title lists are compared, so order and number both count: five tabs for the wine lot,
    // four for the kit lot.
    const Case cases[] = {
        {wineLot,
         {"ArtikelManager_zaloga", "ArtikelManager_details", "ArtikelManager_kosovnica", "ArtikelManager_kompozicija",
          "ArtikelManager_prodaja"}},
        {kitLot,
         {"ArtikelManager_zaloga", "ArtikelManager_details", "ArtikelManager_kosovnica", "ArtikelManager_prodaja"}},
    };
    for (auto& c : cases)
    {
        ArtikelManager manager (loaded (c.lot));
        juce::StringArray expected;
        for (auto& key : c.keys)
            expected.add (TRANS (key));
        EXPECT_EQ (manager.getTabs()->getTabNames(), expected) << c.lot;
    }
}

TEST_F (ArticleManager, theStockTabListsEveryActiveLotOfTheArticle)
{
    addLot (kitArticle, trgovina, "7");
    // The closing 0 makes this lot inactive, so its 9 must not show up; the 3 below stays out
    // because it belongs to another article.
    addLot (kitArticle, trgovina, "9", "0", 0);
    addLot (addArticle ("Drugo", 3), klet, "3");
    ArtikelManager manager (loaded (kitLot));
    auto* stock = dynamic_cast<PregledBaze*> (manager.getTabs()->getTabContentComponent (0));
    pump();
    // Each column is sorted on its own: the test fixes which values appear and leaves the row
    // order open.
    auto warehouses = column (*stock, "skime");
    warehouses.sort (false);
    EXPECT_EQ (warehouses.joinIntoString ("|"), "Klet|Trgovina");
    auto counts = column (*stock, "stevilo");
    counts.sort (false);
    EXPECT_EQ (counts.joinIntoString ("|"), "4|7");
}

TEST_F (ArticleManager, theSalesTabListsIssuedDocumentsButQuotationsNewestFirst)
{
    // P-1 drops out as a quotation (type 1) and R-2 because status 20 is not yet issued. R-3 is
    // inserted last but dated between R-1 and PR-1, so the expected order can come from the date
    // and not from the ids.
    addSale (0, 30, "R-1", "2024-01-10 00:00:00");
    addSale (1, 30, "P-1", "2024-02-10 00:00:00");
    addSale (0, 20, "R-2", "2024-03-10 00:00:00");
    addSale (10, 40, "PR-1", "2024-04-10 00:00:00");
    addSale (0, 40, "R-3", "2024-02-01 00:00:00");
    ArtikelManager manager (loaded (kitLot));
    auto* sales = dynamic_cast<PregledBaze*> (
        manager.getTabs()->getTabContentComponent (tabIndex (manager, "ArtikelManager_prodaja")));
    pump();
    EXPECT_EQ (column (*sales, "oznaka").joinIntoString ("|"), "PR-1|R-3|R-1");
}

TEST_F (ArticleManager, insertOpensTheKitFormOnlyWhereAComponentCanBeAdded)
{
    const int plainLot = addLot (addArticle ("Kozarec", 1), klet, "20");
    const int soldKit = addLot (addArticle ("Prodan paket", 3), klet, "2");
    const int sale = TestDocument (db).tip (0).status (30).insert();
    // The article id of the sold kit was not kept, so the line takes it from the lot's row. The
    // link to the lot is what later blocks a new component.
    TestDocument::Line (db, sale)
        .sql ("artikel", "(SELECT artikel FROM hramba WHERE id=" + std::to_string (soldKit) + ")")
        .link (soldKit)
        .kolicina ("1")
        .cena ("9")
        .popust (0)
        .ddv (7)
        .insert();
    struct Case
    {
        int lot;
        const char* tab;
        const char* text;
    };
    // One refusal per row: the stock tab has no insert action, a type 1 article cannot hold
    // components, and a kit lot already on a document line is closed to changes.
    const Case cases[] = {
        {kitLot, "ArtikelManager_zaloga", "gumb nima akcije"},
        {plainLot, "ArtikelManager_kosovnica", "kosovnica_add_not_drugo"},
        {soldKit, "ArtikelManager_kosovnica", "kosovnica_add_postavke_problem"},
    };
    for (auto& c : cases)
    {
        ArtikelManager manager (loaded (c.lot));
        manager.getTabs()->setCurrentTabIndex (tabIndex (manager, c.tab));
        dialogs.thenAnswer (1);
        // A refused insert still returns true, since the button was handled; the refusal shows in
        // the message box and in the missing window.
        EXPECT_TRUE (manager.buttonAction (6));
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS (c.text))) << c.text;
        EXPECT_FALSE (manager.getCloseWindow());
        EXPECT_EQ (openWindows(), 0) << c.text;
    }

    ArtikelManager manager (loaded (kitLot));
    manager.getTabs()->setCurrentTabIndex (tabIndex (manager, "ArtikelManager_kosovnica"));
    EXPECT_TRUE (manager.buttonAction (6));
    ASSERT_EQ (manager.childWindows.size(), 1) << "the form is the manager's child";
    EXPECT_NE (dynamic_cast<KosovnicaEdit*> (manager.childWindows[0]->getWindowAction()), nullptr);
}

TEST_F (ArticleManager, closingTheManagerClosesTheKitFormFirst)
{
    auto* window =
        MostrelWindow::launchNormal ("manager", std::make_unique<ArtikelManager> (loaded (kitLot)), nullptr, nullptr);
    // The window owns the manager, so both pointers are good only until the close below has been
    // settled.
    auto* manager = dynamic_cast<ArtikelManager*> (window->getWindowAction());
    manager->getTabs()->setCurrentTabIndex (tabIndex (*manager, "ArtikelManager_kosovnica"));
    ASSERT_TRUE (manager->buttonAction (6));
    settle();
    EXPECT_EQ (openWindows(), 2);

    window->closeButtonPressed();
    settle();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (ArticleManager, printOpensOneDialogAndPrintsTheCurrentTabAsAReport)
{
    std::vector<juce::String> calls;
    RecordingTarget::install (calls);
    addLot (kitArticle, trgovina, "7");
    ArtikelManager manager (loaded (kitLot));
    pump();
    EXPECT_TRUE (manager.buttonAction (8));
    auto* dialogWindow = manager.childWindow.get();
    ASSERT_NE (dialogWindow, nullptr);
    // A second press while the dialog is open must keep the same window and leave a log line
    // instead of opening another.
    EXPECT_TRUE (manager.buttonAction (8));
    EXPECT_EQ (manager.childWindow.get(), dialogWindow);
    EXPECT_TRUE (log.contains ("print okno je se odprto"));

    auto& settings = manager.getPrintDialog()->getSettings();
    EXPECT_EQ (settings.getValue (juce::Identifier ("title")).toString(), "report");
    EXPECT_EQ (settings.getValue (juce::Identifier ("printname")).toString(), "report");
    EXPECT_EQ ((int) settings.getValue (juce::Identifier ("headerstyle")).getValue(), 2);

    // Printing is called directly with the dialog's settings, without pressing its button; the
    // recorded calls then show that output reached the target.
    EXPECT_TRUE (manager.printAction (settings));
    ASSERT_FALSE (calls.empty());
    EXPECT_TRUE (calls.front().startsWith ("start"));
}
