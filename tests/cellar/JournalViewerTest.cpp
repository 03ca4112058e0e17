/*
 * Drives the journal tab as a user would: it fills the journal table, shows a LogsBox on the
 * desktop, lets its background loader build a page and reads back the lines, their kinds and the
 * clickable areas. Most tests go through addRows, show and load in that order, since text() needs
 * a box and load waits for the page. Page turns are made by handing mouse releases to the text
 * component. The remaining tests reload or destroy the tab while the loader runs, take the server
 * away, or open the whole main window.
 */
#include "MarkedTranslations.h"

#include "app/MainContentComponent.h"
#include "data/settings/DataSettingKeys.h"
#include "ui/windows/MainScreens.h"
#include "app/MostrelTabbedComponent.h"
#include "cellar/CellarScreens.h"
#include "cellar/LogsBoxLogsText.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPartner.h"
#include "tests/ui/UiFixture.h"

namespace
{
    using M = MarkedTranslations;

    /** The journal tab on the desktop over a new database, with the page
        loader running for real. */
    class JournalViewer : public UiTest
    {
    protected:
        // The box has to go before the base class tears down, because its loader may still be
        // running and uses the message loop and the database. Leaving it to the member destructors
        // would be too late, as they run after TearDown.
        void TearDown() override
        {
            box.reset();
            UiTest::TearDown();
        }

        // Calling this again destroys the previous box on assignment, which also invalidates the
        // reference returned earlier. Nothing is loaded here; the tests start the loader with
        // reload.
        LogsBox& show()
        {
            box = std::make_unique<LogsBox>();
            box->addToDesktop (0);
            box->setVisible (true);
            return *box;
        }

        // Needs a box from show(); after box.reset() there is nothing to point to.
        LogsBox::LogsText& text() { return *box->getLogsText(); }

        /** The page's lines, one a line of text. */
        juce::String lines() { return text().getLines().joinIntoString ("\n"); }

        /** Lets the loader finish its page; false when it is still at it. */
        static bool waitForPage (LogsBox::LogsText& t, int timeoutMs = 30000)
        {
            // The wait has to pump messages and not just sleep: the loader takes the message
            // thread's lock while it builds, and would never finish if this thread stayed busy.
            const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
            while (t.isLoading() && juce::Time::getMillisecondCounter() < until)
                pump (20);
            // One more round delivers messages that the loader left behind at its end; the state
            // is then read afresh, so a load that ran out of time gives false.
            pump (20);
            return !t.isLoading();
        }

        // The reload returns before the page is built, so the lines may be read only after the
        // wait succeeds.
        bool load()
        {
            text().reload();
            return waitForPage (text());
        }

        // Gives the first area of the kind, or an empty rectangle when the page has none. The
        // centre of an empty rectangle is the origin, so a test that clicks there should know that
        // the line exists.
        juce::Rectangle<int> areaOf (int kind)
        {
            for (auto& a : text().getPageLineAreas())
                if (a.kind == kind)
                    return a.area;
            return {};
        }

        // Calls mouseUp directly without a press before it, as a page line acts on the release.
        void release (juce::Point<int> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            text().mouseUp (mouseEventAt (text(), at, mods));
        }

        int countKind (int kind)
        {
            int n = 0;
            for (int k : text().getKinds())
                n += k == kind ? 1 : 0;
            return n;
        }

        /** Journal rows 101 to 100 + n, notes "n1" ... , posted by user 2; row k
            on day k / 2 + 1 of May 2017, so rows 2 and 3, 4 and 5 ... share a day. */
        void addRows (int n)
        {
            // The partner gets id 2, which the rows below carry in stranka, and its name is what
            // the journal shows in brackets as the user.
            TestPartner (db, "Janez").id (2).drzava (185).insert();
            for (int k = 1; k <= n; ++k)
            {
                // Integer division puts row 1 on day 01, rows 2 and 3 on day 02 and row 20 on day
                // 11. May has 31 days, so n can be at most 61; row 62 would fall on day 32.
                const auto day = juce::String (k / 2 + 1).paddedLeft ('0', 2);
                // Even rows are set at 10:00 and odd rows at 11:00, so within a shared day the odd
                // row is the newer one and is listed first.
                const auto hour = juce::String (10 + k % 2);
                db.exec ("INSERT INTO glavna (id,opravilo,datum,dt,opomba,stranka) VALUES (" + std::to_string (100 + k)
                         + ",37,'2017-05-" + day.toStdString() + " " + hour.toStdString() + ":00:00',NOW(),'n"
                         + std::to_string (k) + "',2)");
            }
        }

        // The expected line of a row of operation 37, whose text is its note and a full stop. It
        // does not fit rows of other operations.
        static juce::String rowLine (const juce::String& note, const juce::String& user = "Janez")
        {
            return M::mark ("logbullet") + " Prenos podatkov (" + user + ") - " + note + ".";
        }

        // The database and the translations are declared before the box so that they exist when it
        // is made and outlive it.
        TestDatabase db;
        M translations;
        std::unique_ptr<LogsBox> box;
    };

    TEST_F (JournalViewer, theFirstPageHasFifteenRowsUnderTheirDaysAndEndsWithNextPage)
    {
        addRows (20);
        show();
        ASSERT_TRUE (load());

        // The row the new schema starts with carries the day the server made it on.
        const juce::String created (db.value ("SELECT DATE_FORMAT(datum, '%Y-%m-%d') FROM glavna WHERE id=1"));
        // The journal runs from the newest row down. The schema's own row is dated on the day of
        // the run and so comes before the rows of May 2017; n20 follows alone on day 11.
        juce::StringArray expected{"  " + created, rowLine ("Nova baza podatkov", "neznan"), "  2017-05-11",
                                   rowLine ("n20")};
        // Six pairs, n19 and n18 down to n9 and n8, each under one heading. With the schema's row,
        // n20 and n7 that makes 1 + 1 + 12 + 1 = 15 rows.
        for (int k = 19; k >= 9; k -= 2)
        {
            expected.add ("  2017-05-" + juce::String (k / 2 + 1).paddedLeft ('0', 2));
            expected.add (rowLine ("n" + juce::String (k)));
            expected.add (rowLine ("n" + juce::String (k - 1)));
        }
        // The page is full after n7, although n6 belongs to the same day; 7 / 2 + 1 gives day 04.
        expected.add ("  2017-05-04");
        expected.add (rowLine ("n7"));
        expected.add (M::mark ("Next Page"));
        EXPECT_EQ (lines(), expected.joinIntoString ("\n"));

        EXPECT_EQ (countKind (LogsBox::journalRow), 15);
        EXPECT_EQ (text().getKinds().getFirst(), (int) LogsBox::heading);
        EXPECT_EQ (text().getKinds().getLast(), (int) LogsBox::nextPage);
        ASSERT_EQ (text().getPageLineAreas().size(), 1u);
        // Lines are counted from 0, so the link on the last line has the index size - 1.
        EXPECT_EQ (text().getPageLineAreas()[0].line, expected.size() - 1);
        EXPECT_FALSE (areaOf (LogsBox::nextPage).isEmpty());
        // The link must lie inside the component, or it could not be clicked.
        EXPECT_TRUE (text().getLocalBounds().contains (areaOf (LogsBox::nextPage)));
        EXPECT_TRUE (log.contains ("got number of rows:15"));
    }

    TEST_F (JournalViewer, nextPageAndPrevPageMoveByAPage)
    {
        addRows (20);
        show();
        ASSERT_TRUE (load());

        release (areaOf (LogsBox::nextPage).getCentre());
        // The offset moves as soon as the button is released, before the loader has built the new
        // page. Of 21 rows, 6 are left for it, too few for another "Next Page".
        EXPECT_EQ (text().getRowOffset(), 15);
        ASSERT_TRUE (waitForPage (text()));
        EXPECT_TRUE (log.contains ("TBUTTON 0 was clicked"));

        // Rows 7 and 6 share a day across the page break: the page still starts with the day.
        const juce::StringArray expected{M::mark ("Prev Page"), "  2017-05-04", rowLine ("n6"), "  2017-05-03",
                                         rowLine ("n5"),        rowLine ("n4"), "  2017-05-02", rowLine ("n3"),
                                         rowLine ("n2"),        "  2017-05-01", rowLine ("n1")};
        EXPECT_EQ (lines(), expected.joinIntoString ("\n"));
        ASSERT_EQ (text().getPageLineAreas().size(), 1u);
        EXPECT_EQ (text().getPageLineAreas()[0].kind, (int) LogsBox::prevPage);
        EXPECT_EQ (text().getPageLineAreas()[0].line, 0);

        release (areaOf (LogsBox::prevPage).getCentre());
        EXPECT_EQ (text().getRowOffset(), 0);
        ASSERT_TRUE (waitForPage (text()));
        EXPECT_EQ (text().getKinds().getFirst(), (int) LogsBox::heading);
        EXPECT_EQ (countKind (LogsBox::prevPage), 0);
    }

    TEST_F (JournalViewer, onlyALeftReleaseOnAPageLineTurnsThePage)
    {
        addRows (20);
        show();
        ASSERT_TRUE (load());
        const auto next = areaOf (LogsBox::nextPage);
        log.clear();

        release (next.getCentre(), juce::ModifierKeys::rightButtonModifier);
        // A rectangle's right and bottom edges are exclusive: getRight() and getBottom() are the
        // first coordinates outside it, while the top left corner tested further down is inside.
        release ({next.getRight(), next.getCentreY()});
        release ({next.getCentreX(), next.getBottom()});
        release ({next.getX() - 1, next.getCentreY()});
        EXPECT_EQ (text().getRowOffset(), 0);
        EXPECT_FALSE (text().isLoading());
        EXPECT_FALSE (log.contains ("TBUTTON"));

        release (next.getTopLeft());
        EXPECT_EQ (text().getRowOffset(), 15);
        EXPECT_TRUE (waitForPage (text()));
    }

    TEST_F (JournalViewer, aRowWhoseOperationIsNotInTheCatalogueShowsTheUserAndDescription)
    {
        addRows (1);
        // Operation 13 has no catalogue row, so the foreign key checks are switched off to let the
        // journal row in.
        db.exec ("SET FOREIGN_KEY_CHECKS=0");
        db.exec ("INSERT INTO glavna (id,opravilo,datum,dt,opomba,stranka) VALUES (60,13,'2099-01-01 10:00:00',NOW(),"
                 "'x',2)");
        show();
        ASSERT_TRUE (load());

        ASSERT_GE (text().getLines().size(), 2);
        EXPECT_EQ (text().getLines()[0], "  2099-01-01");
        // The missing operation name leaves two spaces in a row after the bullet. The note 'x'
        // does not appear, as the description for this operation is just the full stop.
        EXPECT_EQ (text().getLines()[1], M::mark ("logbullet") + "  (Janez) - .");
        EXPECT_EQ (countKind (LogsBox::nextPage), 0);
    }

    //==============================================================================
    TEST_F (JournalViewer, aReloadWhileTheLoaderBuildsReplacesThePageAndEndsTheOldLoaderAtOnce)
    {
        addRows (20);
        show();
        text().reload();
        const auto until = juce::Time::getMillisecondCounter() + 20000;
        // Four lines mean that the page is partly built, and the check after the loop makes sure
        // the loader is still at work, so the reload below really interrupts it.
        while (text().getLines().size() < 4 && juce::Time::getMillisecondCounter() < until)
            pump (10);
        ASSERT_TRUE (text().isLoading());

        // The date in 2099 puts this row at the top, which tells the new page from the old one.
        db.exec ("INSERT INTO glavna (id,opravilo,datum,dt,opomba,stranka) VALUES (70,37,'2099-01-01 10:00:00',NOW(),"
                 "'nova',2)");
        const auto started = juce::Time::getMillisecondCounterHiRes();
        text().reload();
        const auto took = juce::Time::getMillisecondCounterHiRes() - started;
        EXPECT_LT (took, 800.0) << "one pause (100 ms) and one row";

        ASSERT_TRUE (waitForPage (text()));
        ASSERT_GE (text().getLines().size(), 2);
        EXPECT_EQ (text().getLines()[0], "  2099-01-01");
        EXPECT_EQ (text().getLines()[1], rowLine ("nova"));
        // Exactly 15 rows show that the new page replaced the lines of the old one and was not
        // added to them.
        EXPECT_EQ (countKind (LogsBox::journalRow), 15);
    }

    TEST_F (JournalViewer, destroyingTheTabWhileItsLoaderRunsReturnsPromptly)
    {
        addRows (20);
        struct Case
        {
            int afterMs;
            bool messageThreadBusy; // the loader then waits for the message thread's lock
        };
        // The delays let the destruction fall at different moments of the loading, from its very
        // start to well into the page.
        for (auto c : {Case{0, false}, Case{150, false}, Case{450, false}, Case{350, true}, Case{700, true}})
        {
            show();
            text().reload();
            // Sleeping keeps the message thread from handling messages, so the loader is left
            // waiting for its lock; pumping lets it go on. If the destructor then waited for the
            // loader without releasing it from that wait, the two would block each other.
            if (c.messageThreadBusy)
                juce::Thread::sleep (c.afterMs);
            else
                pump (c.afterMs);

            const auto started = juce::Time::getMillisecondCounterHiRes();
            box.reset();
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 800.0) << c.afterMs;
        }
    }

    TEST_F (JournalViewer, aJournalWithoutRowsSaysSo)
    {
        // The rows that refer to journal row 1 go first, then the row itself, which is the only
        // one in a new database.
        db.exec ("DELETE FROM kosovnica WHERE glavna=1");
        db.exec ("DELETE FROM tipizacija WHERE glavna=1");
        db.exec ("DELETE FROM glavna WHERE id=1");
        show();
        ASSERT_TRUE (load());

        EXPECT_EQ (lines(), M::mark ("no journal rows"));
        EXPECT_TRUE (text().getPageLineAreas().empty());
    }

    TEST_F (JournalViewer, thePageAfterAFullLastPageSaysThereAreNoMoreRowsAndLeadsBack)
    {
        // With the schema's row these make exactly 15. A full page offers "Next Page" even when
        // nothing follows, so the next page has to cope with having no rows.
        addRows (14);
        show();
        ASSERT_TRUE (load());
        ASSERT_EQ (text().getKinds().getLast(), (int) LogsBox::nextPage);

        release (areaOf (LogsBox::nextPage).getCentre());
        ASSERT_TRUE (waitForPage (text()));
        const juce::StringArray expected{M::mark ("Prev Page"), M::mark ("no journal rows")};
        EXPECT_EQ (lines(), expected.joinIntoString ("\n"));

        release (areaOf (LogsBox::prevPage).getCentre());
        ASSERT_TRUE (waitForPage (text()));
        EXPECT_EQ (text().getRowOffset(), 0);
        EXPECT_EQ (countKind (LogsBox::journalRow), 15);
    }

    TEST_F (JournalViewer, aStoppedServerShowsTheConnectionFailureAlone)
    {
        addRows (20);
        show();
        ASSERT_TRUE (load());
        // Going to the second page first puts a "Prev Page" line on the screen, which the failure
        // message must then replace as well.
        release (areaOf (LogsBox::nextPage).getCentre());
        ASSERT_TRUE (waitForPage (text()));

        const ClosedPort closed;
        // The next reload takes its port from the settings, and nothing listens on this one.
        SettingsStore::current().setValue (DataSettingKeys::dbport, closed.getPort());

        ASSERT_TRUE (load());
        EXPECT_EQ (lines(), M::mark ("Connection to database failed. Please check username and password."));
        EXPECT_EQ (text().getKinds(), juce::Array<int> (LogsBox::error));
        EXPECT_TRUE (text().getPageLineAreas().empty());

        // Points the settings back at the running test database, so that whatever runs after this
        // test does not inherit the closed port.
        db.pointSettingsHere();
    }

    TEST_F (JournalViewer, theMainWindowEnablesTheJournalTabOnceItIsRegistered)
    {
        // The registered screens are shared by the whole process, so the test starts from an empty
        // registry and empties it again after the window is gone.
        MainScreens::clear();
        registerCellarScreens();
        {
            MainContentComponent content;
            auto* tabs = content.getTabbedArea();
            EXPECT_TRUE (tabs->getTabbedButtonBar().getTabButton (0)->isEnabled());
            EXPECT_EQ (tabs->getCurrentTabIndex(), 0);
            auto* journal = dynamic_cast<LogsBox*> (tabs->getJournalBox());
            ASSERT_NE (journal, nullptr);

            content.closeIntroScreen();
            // The test has not called reload itself: the page has to come from the window's own
            // loading.
            ASSERT_TRUE (waitForPage (*journal->getLogsText()));
            EXPECT_TRUE (journal->getLogsText()->getLines().contains (rowLine ("Nova baza podatkov", "neznan")));

            // The window goes while a reload still runs.
            content.reloadLogs();
        }
        MainScreens::clear();
    }
} // namespace
