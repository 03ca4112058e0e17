/*
 * Prints the bank window's statement list to a preview file, renders that file with Ghostscript
 * and compares the rendered pages with the count of a separate measuring pass. Each test fills the
 * list, derives one settings object from the report and uses it for both passes, since a different
 * border or header would change the page breaks. The print target, the viewer and the company data
 * are global hooks, set before each test and taken back after it.
 */
#include "tests/bank/BankWindowFixture.h"
#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/printdialog/PrintTargetFactory.h"

namespace
{
    class BankWindowPrintTest : public BankWindowTest
    {
    protected:
        void SetUp() override
        {
            BankWindowTest::SetUp();
            // A fatal failure here skips the test body, but TearDown still runs.
            ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
            // createTempFile only picks an unused name; the directory itself is made by the next
            // call.
            previews = juce::File::createTempFile ("mostrel-bank-print");
            previews.createDirectory();
            SettingsStore::current().setValue (PrintSettingKeys::tempfolder, previews.getFullPathName());
            // Replaces the desktop's viewer by a stub that reports success, so that a preview
            // opens no program during the run.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
            myPS::registerAsPageTarget();
            myPrint::companySource = []
            {
                myPrint::Company c;
                c.ime = "Vinarstvo Mostrel";
                c.dolgoime = "Mostrel d.o.o.";
                c.naslov = "Vinska cesta 1";
                c.posta = "1000 Ljubljana";
                c.davcna = "SI 12345678";
                c.naselje = "Ljubljana";
                return c;
            };
        }

        void TearDown() override
        {
            // These hooks are static and would outlive the fixture, so they are emptied before the
            // preview folder and the base fixture go.
            myPrint::companySource = nullptr;
            PrintTargetFactory::install ({});
            DesktopViewer::setOpener ({});
            previews.deleteRecursively();
            SettingsStore::current().removeValue (PrintSettingKeys::tempfolder);
            BankWindowTest::TearDown();
        }

        // Starts from the report's own print settings and overrides what the checks depend on: a
        // preview, under the name that printAndRender looks for. The result is a copy, so a test
        // can change it, as the border test does, without touching the report.
        static MostrelPrintSettings previewSettings (BankaManager& window)
        {
            MostrelPrintSettings s;
            s.update (window.getReport()->printSettings);
            s.setValue ("preview", true);
            s.setValue ("printname", "report");
            s.setValue ("headerstyle", 2);
            s.setValue ("ncopies", 1);
            return s;
        }

        /** The counting pass alone, on a measuring target. */
        static int count (BankaManager& window, MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "count");
            probe->setPrintSettings (settings);
            return window.printReport (probe->getPageArea (true), probe.get(), settings, nullptr, -1);
        }

        GhostscriptPeer::Rendering printAndRender (BankaManager& window, MostrelPrintSettings& settings)
        {
            // EXPECT is used because ASSERT cannot stand in a function that returns a value; after
            // a failure the rendering is still tried.
            EXPECT_TRUE (window.printAction (settings));
            const auto file = myPS::getPreviewFile ("report");
            EXPECT_TRUE (file.existsAsFile());
            return GhostscriptPeer::render (file);
        }

        /** A window listing `statements` statements of March 2024. */
        void prepareMarch (BankaManager& window, int statements)
        {
            // Days run from 01 to 28 and start over: i = 8 gives "09", i = 9 gives "10", i = 28
            // gives "01" again. Each date is therefore valid in March, and the labels stay
            // distinct however many statements are asked for.
            for (int i = 0; i < statements; ++i)
                addStatement ("IZP-" + std::to_string (i), "2024-03-" + std::string (i % 28 < 9 ? "0" : "")
                                                               + std::to_string (i % 28 + 1) + " 10:00:00");
            setPeriod (window, "2024-03-01", "2024-03-31");
            press (window, 0);
            ASSERT_EQ (window.getReport()->getNumRows(), statements);
        }

        juce::File previews;
    };

    TEST_F (BankWindowPrintTest, countsAndDrawsTheSamePagesWithAFooterOnEach)
    {
        struct Case
        {
            const char* name;
            int statements;
            int minPages, maxPages;
        } const cases[] = {
            {"one statement", 1, 1, 1},
            {"no statement", 0, 1, 1},
            {"a list over several pages", 150, 3, 8},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The cases share one database; without this the case with no statement would still
            // list the one added before it.
            db.exec ("DELETE FROM bizpisek");
            BankaManager window;
            prepareMarch (window, c.statements);
            auto settings = previewSettings (window);
            // Counted before printing, with the same settings object, so the expected page number
            // does not come from the printed file.
            const int pages = count (window, settings);
            EXPECT_GE (pages, c.minPages);
            EXPECT_LE (pages, c.maxPages);

            const auto rendering = printAndRender (window, settings);
            EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
            EXPECT_EQ ((int) rendering.pages.size(), pages);
            if (pages > 1)
            {
                // The log covers the counting pass and the print together, yet holds one message
                // for each page after the first: 4 pages give 3. A message from the counting pass
                // as well would double that.
                EXPECT_EQ (log.count ("starting a new page"), pages - 1);
            }
            // The next case must count its own page messages only.
            log.clear();

            // Something is drawn in the footer strip of every page.
            const auto area = juce::Rectangle<int> (0, 0, rendering.pages.getFirst().getWidth(),
                                                    rendering.pages.getFirst().getHeight());
            for (auto& page : rendering.pages)
            {
                // One dark pixel in the lowest tenth is enough. For a page 1000 pixels high the
                // rows 900 to 999 are searched, and both loops stop at the first hit.
                bool inked = false;
                for (int y = (int) (area.getHeight() * 0.90); y < area.getHeight() && !inked; ++y)
                    for (int x = 0; x < area.getWidth() && !inked; ++x)
                        inked = page.getPixelAt (x, y).getBrightness() < 0.4f;
                EXPECT_TRUE (inked);
            }
        }
    }

    // With a border this large some element cannot fit even on an empty page. Moving it to a new
    // page again and again would never end, so the test wants a logged message, a bounded number
    // of pages for three statements, and a file that still renders.
    TEST_F (BankWindowPrintTest, elementsTallerThanAPageStillEndTheDocument)
    {
        BankaManager window;
        prepareMarch (window, 3);
        auto settings = previewSettings (window);
        // The page header and the preparer line stand ten borders below what is above them.
        settings.setValue ("border", 100.0);
        const int pages = count (window, settings);
        EXPECT_GE (pages, 1);
        EXPECT_LE (pages, 6);
        EXPECT_TRUE (log.contains ("does not fit an empty page"));

        const auto rendering = printAndRender (window, settings);
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        // The forced placement must fall out alike in both passes, or the count would no longer
        // match the file.
        EXPECT_EQ ((int) rendering.pages.size(), pages);
    }

    // Emptying the factory undoes the registration made in SetUp. The print must then return false
    // and leave its reason in the window's error message.
    TEST_F (BankWindowPrintTest, aPrintWithoutTargetFails)
    {
        BankaManager window;
        auto settings = previewSettings (window);
        PrintTargetFactory::install ({});
        EXPECT_FALSE (window.printAction (settings));
        EXPECT_EQ (window.getErrorMessage(), juce::translate ("Printer not OK!"));
    }
} // namespace
