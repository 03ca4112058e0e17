/*
 * Drives the batch browser, the picker button that opens it and the new-batch form through their
 * windows, and compares the listed row ids with the batches seeded in the fixture. A picker opens
 * the browser in its childWindow, the browser opens a form or a history as a child window of its
 * own, and a picked batch travels back to the picker and to the listening screen. Windows are
 * worked by command numbers, and results are read from the widgets, the database or the log, often
 * after a pump() that lets pending messages run. Other tests call the browser's static comparisons
 * directly or start from the main window and the settings row.
 */
#include "BottlingFixture.h"

#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "cellar/treatments/CreateSerijaAction.h"
#include "cellar/treatments/DnevnikSerija.h"
#include "cellar/treatments/ModelChoicePropertyComponent.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "cellar/treatments/SerijaListener.h"
#include "cellar/treatments/Steklenice.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "data/session/SQLtoXml.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"

namespace
{
    /** A screen that takes the picked batch. */
    class BatchScreen : public juce::Component, public SerijaListener
    {
    public:
        BatchScreen() { setSize (600, 400); }
    };

    // Leaves out rows flagged as deleted in the XML and sorts by id, so an expectation does not
    // depend on the browser's own row order. Expected lists must therefore be written in ascending
    // id order, which is the order the batches were inserted in.
    std::vector<int> idsOf (PregledBaze& browser)
    {
        std::vector<int> ids;
        for (auto* row : browser.getRows())
            if (!SQLtoXml::isDeleted (row))
                ids.push_back (row->getIntAttribute ("id"));
        std::sort (ids.begin(), ids.end());
        return ids;
    }

    /** The batch browser and picker over the batches Rebula 2010, 2015 and 2020
        and a deleted one of 2018. */
    class BatchBrowser : public BottlingTest
    {
    protected:
        void SetUp() override
        {
            BottlingTest::SetUp();
            b2010 = addBatch ("A", 2010, 10, rebula, model075, 2);
            b2015 = addBatch ("B", 2015, 20, rebula, model075, 2);
            b2020 = addBatch ("C", 2020, 30, rebula, model075, 2);
            // The trailing 0 stores it as inactive. Its vintage 2018 lies inside the ranges asked
            // for with 2015, 0 and -1, so it would turn up in those lists if the browser did not
            // leave inactive batches out.
            addBatch ("D", 2018, 5, rebula, model075, 2, 0);
        }

        // The browser belongs to the picker's window, so the pointer is good only while that
        // window is open. Callers check it for null before using it.
        PregledBazeSerija* browserOf (SerijaButtonPropertyComponent& picker)
        {
            return screenOf<PregledBazeSerija> (picker.childWindow.get());
        }

        /** Fills a new-batch form as a user would and saves it. */
        void saveNewBatch (MWindow* window, const juce::String& label, int letnik)
        {
            // An ASSERT in here leaves this helper alone and the calling test goes on, so the
            // tests check the outcome again themselves.
            auto* form = screenOf<CreateSerijaAction> (window);
            ASSERT_NE (form, nullptr);
            typeInto (rowCaptioned<juce::TextPropertyComponent> (*form, "Serija"), label);
            typeInto (rowCaptioned<juce::TextPropertyComponent> (*form, "Letnik"), juce::String (letnik));
            // The variety is handed to its row as a filled value, id and name together, instead of
            // being picked in a further window.
            sorta variety;
            variety.id = rebula;
            variety.sorta = "Rebula";
            rowsOf<SortaButtonPropertyComponent> (*form).getFirst()->setIDN (variety);
            ASSERT_TRUE (choose (rowCaptioned<ModelChoicePropertyComponent> (*form, "Steklenica"), "0,75"));
            ASSERT_TRUE (choose (rowCaptioned<KvalitetaChoicePropertyComponent> (*form, "Kvaliteta"), "Kakovostno"));
            pump();
            // Command 4 saves. After a successful save the browser has no child window left, which
            // lets a test open the next form straight away.
            click (window, 4);
            pump();
        }

        int b2010 = 0, b2015 = 0, b2020 = 0;
        // Pickers keep the address of this screen. As a fixture member it outlives them, because
        // they are local to the test bodies.
        BatchScreen screen;
    };

    // The minimum is inclusive: 2015 lists b2015 and b2020, and 2020 still lists b2020. Zero and
    // negative values switch the limit off.
    TEST_F (BatchBrowser, thePickerListsTheLiveBatchesFromItsMinimumVintageOnAndAllForZeroOrLess)
    {
        struct Case
        {
            int letnik;
            std::vector<int> listed;
        };
        const Case cases[] = {
            {2015, {b2015, b2020}}, {2020, {b2020}}, {0, {b2010, b2015, b2020}}, {-1, {b2010, b2015, b2020}}};

        for (const auto& c : cases)
        {
            SerijaButtonPropertyComponent picker ("Izberi serijo", "Serija", &screen, false, false);
            // The vintage is set before launchSelect so that the browser already has it when it
            // opens. A new picker for each case keeps the previous window and limit out of the
            // next one.
            picker.setSerijaLetnik (c.letnik);
            picker.launchSelect();
            auto* browser = browserOf (picker);
            ASSERT_NE (browser, nullptr) << c.letnik;
            EXPECT_EQ (idsOf (*browser), c.listed) << c.letnik;
        }
    }

    // The limit follows the saved batch in both directions. Starting from 2015, saving a 2010
    // batch lowers it to 2010 and brings b2010 into view; saving a 2020 batch then raises it to
    // 2020 and drops everything older, the batch saved a moment before included.
    TEST_F (BatchBrowser, aBatchSavedFromTheBrowserMovesItsMinimumVintageToTheBatchVintage)
    {
        SerijaButtonPropertyComponent picker ("Izberi serijo", "Serija", &screen, false, false);
        picker.setSerijaLetnik (2015);
        picker.launchSelect();
        auto* browser = browserOf (picker);
        ASSERT_NE (browser, nullptr);

        browser->insertAction();
        saveNewBatch (browser->getChildWindow(), "Stara", 2010);
        EXPECT_EQ (browser->getMinimumLetnik(), 2010);
        EXPECT_EQ (browser->getChildWindow(), nullptr);
        // The form does not hand the new id to the test, so it is looked up by the label. Being
        // the latest insert, it stands last in the sorted list.
        const int older = std::stoi (db.value ("SELECT id FROM serija WHERE oznaka='Stara'"));
        EXPECT_EQ (idsOf (*browser), (std::vector<int>{b2010, b2015, b2020, older}));

        browser->insertAction();
        saveNewBatch (browser->getChildWindow(), "Nova", 2020);
        EXPECT_EQ (browser->getMinimumLetnik(), 2020);
        const int newer = std::stoi (db.value ("SELECT id FROM serija WHERE oznaka='Nova'"));
        EXPECT_EQ (idsOf (*browser), (std::vector<int>{b2020, newer}));
    }

    TEST_F (BatchBrowser, aSecondNewBatchWhileTheFirstFormIsOpenOnlyLogs)
    {
        SerijaButtonPropertyComponent picker ("Izberi serijo", "Serija", &screen, false, false);
        picker.launchSelect();
        auto* browser = browserOf (picker);
        ASSERT_NE (browser, nullptr);

        click (picker.childWindow.get(), 6);
        auto* first = browser->getChildWindow();
        ASSERT_NE (first, nullptr);
        // The second click must leave the same child window in place. A log count of exactly 1
        // also shows that the first click, which opened the form, logged nothing.
        click (picker.childWindow.get(), 6);
        EXPECT_EQ (browser->getChildWindow(), first);
        EXPECT_EQ (log.count ("edit/insert window is still active"), 1);
    }

    TEST_F (BatchBrowser, oneClickInTheSelectModeHandsTheBatchOverAndClosesTheBrowser)
    {
        SerijaButtonPropertyComponent picker ("Izberi serijo", "Serija", &screen, false, false);
        EXPECT_EQ (picker.getButtonText(), "Izberi serijo");
        picker.launchSelect();
        auto* browser = browserOf (picker);
        ASSERT_NE (browser, nullptr);

        clickRow (*browser, rowWithId (*browser, b2015));
        // The handover closes the browser's window, so the browser pointer must not be used from
        // here on.
        pump();
        EXPECT_EQ (screen.getSerija().id, b2015);
        EXPECT_EQ (picker.getSerija().id, b2015);
        EXPECT_EQ (picker.getButtonText(), "Rebula, 0.75l, 2015-B");
        EXPECT_EQ (picker.childWindow.get(), nullptr);
    }

    TEST_F (BatchBrowser, aDeletedBatchVanishesAndCreatingItAgainBringsItBack)
    {
        SerijaButtonPropertyComponent picker ("Serija", "Edit", &screen, true, true);
        picker.launchEdit();
        auto* browser = browserOf (picker);
        ASSERT_NE (browser, nullptr);

        clickRow (*browser, rowWithId (*browser, b2015));
        // The answer is queued before the call because deleteAction asks its question while it
        // runs.
        dialogs.thenAnswer (1);
        ASSERT_TRUE (browser->deleteAction());
        EXPECT_EQ (db.value ("SELECT active FROM serija WHERE id=" + std::to_string (b2015)), "0");
        browser->reloadData();
        EXPECT_EQ (idsOf (*browser), (std::vector<int>{b2010, b2020}));

        browser->insertAction();
        // Label, vintage, variety, bottle and quality match the deleted batch, so the save sets
        // the old row's active back to 1. The list then shows b2015 under its old id instead of a
        // fourth batch with a new one.
        saveNewBatch (browser->getChildWindow(), "B", 2015);
        EXPECT_EQ (db.value ("SELECT active FROM serija WHERE id=" + std::to_string (b2015)), "1");
        EXPECT_EQ (idsOf (*browser), (std::vector<int>{b2010, b2015, b2020}));
    }

    // reloadCompareSet returns true when the stored batch differs from the copy it is given, and
    // then passes the stored state on to the listener. With no difference it returns false and the
    // listener keeps its unset batch with id -1.
    TEST_F (BatchBrowser, aBatchChangedOrDeletedOnAnotherWorkstationCountsAsChanged)
    {
        const auto copy = batch (b2015);
        SQLtoXml data;
        EXPECT_FALSE (PregledBazeSerija::reloadCompareSet (copy, &data, &screen));
        EXPECT_EQ (screen.getSerija().id, -1);

        db.exec ("UPDATE serija SET stevilo=21 WHERE id=" + std::to_string (b2015));
        EXPECT_TRUE (PregledBazeSerija::reloadCompareSet (copy, &data, &screen));
        EXPECT_EQ (screen.getSerija().id, b2015);
        EXPECT_EQ (screen.getSerija().stevilo, 21);
        EXPECT_TRUE (log.contains ("stevilo does not match"));

        // Writing into a batch that nobody sees any more must be stopped as well.
        db.exec ("UPDATE serija SET active=0 WHERE id=" + std::to_string (b2015));
        // Compares against the batch the listener has just received, count 21 included, so the
        // active flag is the one thing that can still differ.
        EXPECT_TRUE (PregledBazeSerija::reloadCompareSet (screen.getSerija(), &data, &screen));

        // A batch without an id has nothing stored to differ from and counts as unchanged.
        serija none;
        EXPECT_FALSE (PregledBazeSerija::reloadCompareSet (none, &data, &screen));
    }

    TEST_F (BatchBrowser, batchesThatDifferOnlyInTheLabelsOfModelAndQualityCompareEqual)
    {
        const auto a = batch (b2015);
        auto b = a;
        b.model.oznaka = "Magnum";
        EXPECT_TRUE (PregledBazeSerija::compare (a, b));

        struct Case
        {
            const char* field;
            // Changes one field of a copy. The field name beside it must match the name that
            // compare writes to the log.
            std::function<void (serija&)> change;
        };
        const Case cases[] = {
            {"letnik", [] (serija& s) { s.letnik += 1; }},
            {"oznaka", [] (serija& s) { s.oznaka = "X"; }},
            {"model.volumen", [] (serija& s) { s.model.volumen = 1.5; }},
            {"model.enota.SI", [] (serija& s) { s.model.enota.SI = 0.0001; }},
            {"kvaliteta", [] (serija& s) { s.kvaliteta += 1; }},
            {"sorta.sorta", [] (serija& s) { s.sorta.sorta = "Zelen"; }},
        };
        for (const auto& c : cases)
        {
            // A new copy for each case keeps the earlier changes out, so the mismatch can come
            // from the named field alone.
            auto changed = a;
            c.change (changed);
            EXPECT_FALSE (PregledBazeSerija::compare (a, changed)) << c.field;
            EXPECT_TRUE (log.contains (juce::String (c.field) + " does not match")) << c.field;
        }
    }

    TEST_F (BatchBrowser, theMainWindowOpensTheBottlingAndTheSettingsRowEditsBatchesWithTheirHistory)
    {
        // The registry is static and shared between tests. It is emptied before registering, so
        // that what is found comes from this registration, and emptied again at the end.
        MainScreens::clear();
        registerTreatmentsScreens();
        const int index = MainContentComponent::buttonIndexOf (4);
        ASSERT_GE (index, 0);

        {
            // The content lives inside this block alone, so the main window's part is over before
            // the settings row is tried. The pump after closeMW lets the close finish while the
            // content still exists.
            MainContentComponent content;
            ASSERT_TRUE (content.getButton (index)->isEnabled());
            content.buttonClicked (content.getButton (index));
            auto* window = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
            ASSERT_NE (window, nullptr);
            EXPECT_EQ (window->getTitle(), juce::translate ("Steklenice"));
            EXPECT_NE (screenOf<Steklenice> (window), nullptr);
            EXPECT_TRUE (window->hasButton (0) && window->hasButton (1));
            window->closeMW();
            pump();
        }

        auto maker = MainScreens::getSettingsRow ("Serija");
        ASSERT_TRUE (maker != nullptr);
        // The maker returns a new row that the caller must own; the cast below only looks at it.
        std::unique_ptr<juce::PropertyComponent> row (maker (&screen));
        auto* picker = dynamic_cast<SerijaButtonPropertyComponent*> (row.get());
        ASSERT_NE (picker, nullptr);
        picker->buttonClicked();
        auto* browserWindow = picker->childWindow.get();
        ASSERT_NE (browserWindow, nullptr);
        for (int command : {0, 3, 16, 6})
            EXPECT_TRUE (browserWindow->hasButton (command)) << command;

        auto* browser = browserOf (*picker);
        ASSERT_NE (browser, nullptr);
        // The history is opened for the chosen row, so a row has to be clicked before command 16.
        clickRow (*browser, rowWithId (*browser, b2015));
        click (browserWindow, 16);
        auto* historyWindow = browser->getChildWindow();
        ASSERT_NE (historyWindow, nullptr);
        EXPECT_NE (screenOf<DnevnikSerija> (historyWindow), nullptr);
        EXPECT_TRUE (historyWindow->hasButton (0) && historyWindow->hasButton (8));
        // The browser keeps one child window at a time, so asking again while the history is open
        // adds a log line.
        click (browserWindow, 16);
        EXPECT_TRUE (log.contains ("one window is still active"));
        MainScreens::clear();
    }
} // namespace
