/*
 * Checks the wine journal from the list of wine ids to the printed pages. Each test writes journal
 * rows straight into the database, builds the journal with createDnevnikVino and reads back its
 * rows, title or page count. Printing goes to a preview file in a temporary folder, which
 * Ghostscript renders, while the program log shows which block was printed on which page. The
 * print hooks and the company source are global, so tear-down resets them.
 */
#include "PlanScreens.h"

#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "cellar/plan/DnevnikVino.h"
#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "tests/support/TestCellar.h"
#include "ui/printdialog/PrintTargetFactory.h"

namespace
{
    class WineJournal : public PlanScreenTest
    {
    protected:
        void SetUp() override
        {
            PlanScreenTest::SetUp();
            data.db.exec ("INSERT INTO parcela (id, ime) VALUES (5, 'Vinograd Zgornji')");
            // Plot 5, Rebula and 2020 come back in the expected title, where the plot's name
            // appears as its first five letters, "Vinog".
            wine = std::to_string (TestCellar::Wine (data.db).parcela (5).sorta (data.rebula).letnik (2020).insert());
            vessel = data.addVessel ("B1");

            folder = juce::File::createTempFile ("mostrel-wine-journal");
            folder.createDirectory();
            SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            // The opener only reports success, so a finished preview starts no viewer on the
            // desktop.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
            myPS::registerAsPageTarget();
        }

        void TearDown() override
        {
            // This source is global and outlives the test that set it, so a company left here
            // would show up in the next one.
            myPrint::companySource = nullptr;
            PrintTargetFactory::install ({});
            DesktopViewer::setOpener ({});
            folder.deleteRecursively();
            PlanScreenTest::TearDown();
        }

        /** A journal row of operation 26 at the date; returns its id. */
        std::string journalRow (const std::string& date)
        {
            data.db.exec ("INSERT INTO glavna (opravilo, datum, dt, stranka, host) VALUES (26, '" + date + "', '" + date
                          + "', 1, 1)");
            // LAST_INSERT_ID belongs to the connection, so it must be read over the same one,
            // straight after the insert.
            return data.db.value ("SELECT LAST_INSERT_ID()");
        }

        static MostrelPrintSettings previewSettings()
        {
            MostrelPrintSettings s;
            s.setDefaults ("printdnevnikvino");
            s.setValue ("preview", true);
            s.setValue ("printname", "dnevnikvino");
            s.setValue ("title", "dnevnikvino");
            return s;
        }

        static int count (DnevnikVino& journal, MostrelPrintSettings& settings)
        {
            // The report runs against a target in memory, so the pages can be counted without a
            // file. The result must agree with the number of pages Ghostscript renders later.
            auto probe = myPS::initMemory (0, "count");
            probe->setPrintSettings (settings);
            return journal.printReport (probe->getPageArea (true), probe.get(), settings, nullptr, -1);
        }

        /** Whether the band of the page (fractions of its height) holds ink. */
        static bool inked (const juce::Image& page, float from, float to)
        {
            // The band is half open: on a page 1000 pixels high, 0.95 to 1.0 covers the rows 950
            // to 999. One pixel darker than half brightness is enough.
            for (int y = (int) ((float) page.getHeight() * from); y < (int) ((float) page.getHeight() * to); ++y)
                for (int x = 0; x < page.getWidth(); ++x)
                    if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                        return true;
            return false;
        }

        std::string wine;
        int vessel = 0;
        juce::File folder;
    };

    TEST_F (WineJournal, aListWithoutAnIdGivesNoJournal)
    {
        // Brackets, blanks and a lone comma hold no number, so they give null instead of an empty
        // journal.
        for (auto* list : {"()", "( )", "", " ( ) ", "(,)"})
            EXPECT_EQ (createDnevnikVino (list), nullptr) << list;

        for (auto* list : {"(3,5)", "(3, 5)", " ( 3 ,5 ) "})
        {
            auto journal = createDnevnikVino (list);
            ASSERT_NE (journal, nullptr) << list;
            EXPECT_EQ (journal->getVina(), (std::vector<int>{3, 5})) << list;
        }
    }

    TEST_F (WineJournal, aJournalRowIsListedOnceOldestFirst)
    {
        const auto harvest = journalRow ("2020-09-01 10:00:00");
        data.db.exec ("INSERT INTO trgatev (glavna, vino, volumen) VALUES (" + harvest + ", " + wine + ", 100)");
        // Two vessel flows of 60 and 40 hang on the one harvest row. A plain join would list that
        // row twice.
        for (auto* volumen : {"60", "40"})
            data.db.exec ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) VALUES (" + harvest + ", "
                          + std::to_string (vessel) + ", " + wine + ", 1, " + volumen + ")");
        const auto entry = journalRow ("2021-01-01 10:00:00");
        data.db.exec ("INSERT INTO starovino (glavna, vino, volumen, active) VALUES (" + entry + ", " + wine
                      + ", 10, 1)");
        // This row is the oldest but belongs to another wine. If the wine filter failed, it would
        // come first and the count would be 3.
        const auto other = journalRow ("2019-01-01 10:00:00");
        data.db.exec ("INSERT INTO starovino (glavna, vino, volumen, active) VALUES (" + other + ", "
                      + std::to_string (data.addWine (data.merlot, 2019)) + ", 10, 1)");

        auto journal = createDnevnikVino ("(" + juce::String (wine) + ")");
        ASSERT_NE (journal, nullptr);
        pump();
        ASSERT_EQ (journal->getNumRows(), 2);
        EXPECT_EQ (journal->getRow (0)->getStringAttribute ("id"), juce::String (harvest));
        EXPECT_EQ (journal->getRow (1)->getStringAttribute ("id"), juce::String (entry));
        EXPECT_NE (journal->getRow (0)->getStringAttribute ("opomba"), "-") << "the description is composed";
    }

    TEST_F (WineJournal, theTitleNamesTheVesselOrTheWines)
    {
        auto journal = createDnevnikVino ("(" + juce::String (wine) + ")");
        ASSERT_NE (journal, nullptr);
        EXPECT_EQ (journal->getNaslov(), "Dnevnik vinskih opravil za vina Rebula 2020 (Vinog)");

        // Once a vessel is set, the title names the vessel and its cellar in place of the wines.
        journal->setPosodaIDN (data.read (vessel), 1);
        EXPECT_EQ (journal->getNaslov(), "Dnevnik vinskih opravil vina v posodi B1 v kleti Klet A");

        struct Case
        {
            const char* place;
            juce::String printed;
        };
        const Case cases[] = {{"", juce::translate ("Print_Racun_Kraj_manjka")}, {"Maribor", "Maribor"}};
        for (auto& c : cases)
        {
            // The place is captured as a copy of its own, because the source stays installed after
            // this round of the loop.
            myPrint::companySource = [place = juce::String (c.place)]
            {
                myPrint::Company company;
                company.naselje = place;
                return company;
            };
            EXPECT_EQ (DnevnikVino::getKraj(), c.printed);
        }
    }

    TEST_F (WineJournal, aLongJournalIsPrintedOverPagesWithItsFooterOnEach)
    {
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
        // The recursive query counts i from 1 to 150 and dates each row i hours after the start of
        // 2021, so the last falls on 7 January at 06:00. No two rows share a time.
        data.db.exec (
            "INSERT INTO glavna (opravilo, datum, dt, stranka, host) WITH RECURSIVE n AS (SELECT 1 AS i UNION "
            "ALL SELECT i + 1 FROM n WHERE i < 150) SELECT 26, '2021-01-01' + INTERVAL i HOUR, NOW(), 1, 1 "
            "FROM n");
        // The database is new for the test, so operation 26 selects just the 150 rows above, and
        // each of them becomes a line of this wine's journal.
        data.db.exec ("INSERT INTO starovino (glavna, vino, volumen, active) SELECT id, " + wine
                      + ", 1, 1 FROM glavna "
                        "WHERE opravilo=26");
        myPrint::companySource = []
        {
            myPrint::Company company;
            company.ime = "Vinarstvo Mostrel";
            company.dolgoime = "Mostrel d.o.o.";
            return company;
        };

        auto journal = createDnevnikVino ("(" + juce::String (wine) + ")");
        ASSERT_NE (journal, nullptr);
        pump();
        auto settings = previewSettings();
        const int pages = count (*journal, settings);
        // Three pages guarantee at least one between the first and the last, where a footer could
        // go missing unnoticed.
        ASSERT_GE (pages, 3);

        // Counting the pages above logged its blocks too. They have to go, or the passes counted
        // below would include that run.
        log.clear();
        ASSERT_TRUE (journal->printAction (settings)) << journal->getErrorMessage();
        const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("dnevnikvino"));
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        ASSERT_EQ (rendering.pages.size(), pages);
        // The footer is looked for in the lowest twentieth of the page.
        for (int p = 0; p < pages; ++p)
            EXPECT_TRUE (inked (rendering.pages[p], 0.95f, 1.0f)) << "footer of page " << p + 1;

        // Header and title belong to the first page; the closing block follows the
        // table once. Each pass of the print loop (count, draw) logs its blocks.
        const int passes = log.count ("title this_checkpoint:1 PRINTING");
        EXPECT_EQ (passes, 2);
        // The header's lines for page 0 and its lines for any page both equal the passes, so no
        // other page printed it. The title is held to page 0 in the same way.
        EXPECT_EQ (log.count ("page:0 checkpoint:0 - header this_checkpoint:0 PRINTING"), passes);
        EXPECT_EQ (log.count ("header this_checkpoint:0 PRINTING"), passes);
        EXPECT_EQ (log.count ("page:0 checkpoint:2 - title this_checkpoint:1 PRINTING"), passes);
        EXPECT_EQ (log.count ("closing this_checkpoint:3 PRINTING"), passes);

        // Fewer rows until the table ends where the closing block no longer fits.
        bool moved = false;
        const auto& rows = journal->getRows();
        // Rows are marked deleted from the end, one more each round, and row 0 stays. The search
        // stops at the first length where the closing block is skipped for lack of room.
        for (int left = (int) rows.size() - 1; left > 0 && !moved; --left)
        {
            SQLtoXml::setDeleted (rows[(size_t) left], true);
            log.clear();
            const int n = count (*journal, settings);
            if (log.contains ("closing this_checkpoint:3 SKIPPING"))
            {
                moved = true;
                // Pages are logged from 0, so with n = 3 the block has to appear on page 2.
                EXPECT_TRUE (log.contains ("page:" + juce::String (n - 1)
                                           + " checkpoint:3 - closing this_checkpoint:3 "
                                             "PRINTING"));
                EXPECT_FALSE (log.contains ("page:" + juce::String (n - 1) + " checkpoint:2 - table"))
                    << "the last page holds the closing block alone";
            }
        }
        EXPECT_TRUE (moved) << "no row count left the closing block without room";
    }
} // namespace
