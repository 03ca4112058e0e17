/*
 * Prints reminders over issued invoices and compares two records of each result: the blocks
 * PagedPrint reports while laying out, and the page images Ghostscript renders from the preview
 * file. The fixture's trace sink stamps reported blocks with the number of the pass, and printed()
 * uses that to set the page count of the first pass against the pages drawn in the second. A test
 * normally calls open(), fills in the reminder's values, and hands it to printed(), which gets its
 * settings through the print dialog. One test instead calls printReport directly, with a page area
 * that it lowers step by step. The recorded blocks and the pass counter are shared state and have
 * to be cleared before a print is judged.
 */
#include "BrowserFixture.h"

#include "data/settings/DataSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "data/settings/MostrelLanguage.h"
#include "invoices/PagedPrint.h"
#include "invoices/documents/Opomin.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/UiSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/PrintTargetFactory.h"

#include <vector>

namespace
{
    // Checkpoint numbers under which the reminder's blocks show up in the trace. Blocks are found
    // only by comparing these with Placed::checkpoint, so a number that no longer matches makes
    // its block look left out.
    enum Block
    {
        header = 802,
        addressees = 814,
        title = 882,
        dates = 909,
        reminderText = 929,
        amounts = 1014,
        notes = 1032,
        issuedBy = 1055
    };

    // Returns the first block with the checkpoint, or null if none was traced; the tests use null
    // to tell that a block was left out. The pointer leads into the given vector, so it holds only
    // while that vector lives and is not changed.
    const PagedPrint::Placed* blockOf (const std::vector<PagedPrint::Placed>& blocks, int checkpoint)
    {
        for (const auto& b : blocks)
            if (b.checkpoint == checkpoint)
                return &b;
        return nullptr;
    }

    // The last table mark in the list decides, so the blocks have to be in page order. Without a
    // table mark the result is -1, which is below every page number, as pages count from 0.
    int lastTablePage (const std::vector<PagedPrint::Placed>& blocks)
    {
        int page = -1;
        for (const auto& b : blocks)
            if (b.checkpoint == PagedPrint::tableMark)
                page = b.page;
        return page;
    }

    // Scans the area pixel by pixel and stops at the first one darker than half brightness. Layout
    // coordinates are used as pixel coordinates without scaling, so the rendering needs one pixel
    // for each layout unit. The part outside the page is cut off first; an area wholly outside has
    // no pixels and gives false.
    bool inkIn (const juce::Image& page, juce::Rectangle<int> area)
    {
        const auto r = area.getIntersection (page.getBounds());
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                    return true;
        return false;
    }

    /** Reminded invoices of buyer 20 in the browser: R-1 of 122,00 with 40,00
        paid and R-2 of 94,47. */
    class ReminderPrint : public BrowserTest
    {
    protected:
        void SetUp() override
        {
            BrowserTest::SetUp();
            // A fatal failure here ends SetUp and GoogleTest skips the test body, so without
            // Ghostscript the tests fail with this message.
            ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
            // createTempFile only picks an unused name in the temporary directory; the folder
            // itself exists after createDirectory.
            folder = juce::File::createTempFile ("mostrel-reminder-print");
            folder.createDirectory();
            auto& settings = SettingsStore::current();
            settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            // getFullPathName gives no slash at the end of a folder's path, so it is added here.
            settings.setValue (DataSettingKeys::resourcespath,
                               juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
            settings.setValue (UiSettingKeys::uporabnikdolgoime, "Ana Novak");
            // Starts each test with the position not set, whatever an earlier one stored.
            settings.removeValue (InvoiceSettingKeys::racunKupecPozicija);
            // Reports success without starting a viewer, so a preview opens nothing on the
            // desktop.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
            myPS::registerAsPageTarget();
            // Installed only when there is none yet, while the language is set each time, so one
            // chosen by an earlier test does not carry over.
            if (MostrelLanguage::getInstance() == nullptr)
                MostrelLanguage::install (std::make_unique<MostrelLanguage>());
            MostrelLanguage::getInstance()->setLanguage (2);

            const int older = addDocument (0, 40, ", kupecracun, kupecdostava, datum, oznaka, placanavrednost",
                                           ", 20, 20, '2024-01-10 10:00:00', 'R-1', 40");
            // 100 plus 22 % VAT makes 122,00, of which the document has 40,00 paid.
            addLine (older, "1", "100", 7);
            const int newer = addDocument (0, 40, ", kupecracun, kupecdostava, datum, oznaka",
                                           ", 20, 20, '2024-03-05 10:00:00', 'R-2'");
            // 86.27 plus 9,5 % VAT is 94.46565, rounded to 94,47. Both invoices together make
            // 216,47, and 176,47 is left to pay.
            addLine (newer, "1", "86.27", 3);

            // The sink keeps a pointer to this fixture, so TearDown has to take it out before the
            // fixture is gone.
            PagedPrint::setTraceSink (
                [this] (const PagedPrint::Placed& placed)
                {
                    // The footer of page 0 marks the start of a pass, which holds as long as it is
                    // the first block a pass reports. The very first one finds the list empty and
                    // stays in pass 0; the next one raises the counter to 1.
                    if (placed.checkpoint == PagedPrint::footerMark && placed.page == 0 && !seen.empty())
                        ++pass;
                    seen.push_back ({pass, placed});
                });
        }

        // The sink, the print target and the opener are not members of the fixture and would
        // outlive it, so empty ones replace them first. The browser goes before the base fixture
        // is torn down.
        void TearDown() override
        {
            PagedPrint::setTraceSink ({});
            PrintTargetFactory::install ({});
            DesktopViewer::setOpener ({});
            browser.reset();
            folder.deleteRecursively();
            BrowserTest::TearDown();
        }

        /** Adds invoices of buyer 20 without lines. */
        void addInvoices (int count)
        {
            // The labels start at R-100 and keep three digits for up to a hundred invoices, so the
            // pattern R-1__ finds them all and leaves R-1 and R-2 alone.
            for (int i = 0; i < count; ++i)
                addDocument (0, 40, ", kupecracun, kupecdostava, datum, oznaka",
                             ", 20, 20, '2024-04-01 10:00:00', 'R-" + std::to_string (100 + i) + "'");
        }

        /** A reminder over every listed invoice of 2024, dated 10 March with
            payment due on 25 March. */
        std::unique_ptr<Opomin> open()
        {
            // Replaces the browser of an earlier call. The reminder is given a pointer to the
            // browser, so a reminder opened before has to be destroyed before this runs again; the
            // tests do so by keeping it local to the loop body.
            browser = std::make_unique<PregledBazeRacun> (true);
            // The filter takes effect with reload(), so it is set first.
            browser->filter.tip = 3;
            browser->filter.leto = 2024;
            browser->reload();
            settle();
            auto reminder = std::make_unique<Opomin> (browser.get());
            settle();
            // juce::Time counts months from 0, so 2 is March.
            reminder->getDateCalendar()->setDateTime (juce::Time (2024, 2, 10, 12, 0));
            reminder->getDueCalendar()->setDateTime (juce::Time (2024, 2, 25, 12, 0));
            return reminder;
        }

        /** The options the reminder's print dialog hands over. */
        static MostrelPrintSettings options (Opomin& reminder)
        {
            // printAction without arguments opens the dialog instead of printing. The checks here
            // are EXPECT with a test for null, since ASSERT cannot be used in a function that
            // returns a value.
            EXPECT_TRUE (reminder.printAction());
            auto* dialog = reminder.getPrintDialog();
            EXPECT_NE (dialog, nullptr);
            MostrelPrintSettings settings;
            if (dialog != nullptr)
                settings = dialog->getSettings();
            // These two replace whatever the dialog proposes, so the print goes to the preview
            // file and in one copy.
            settings.setValue ("preview", true);
            settings.setValue ("ncopies", 1);
            // The settings are copied by now. The dialog is closed and its messages handled before
            // printing, so that it is not open during the print.
            if (auto* window = reminder.childWindow.get())
                window->closeMW();
            pump();
            return settings;
        }

        /** Prints one copy to the preview file named by the dialog and has
            Ghostscript render it: both passes lay out the pages the file
            holds, every footer numbers its page of that total, and there is
            ink under every text laid out. Returns the drawing pass's blocks. */
        std::vector<PagedPrint::Placed> printed (Opomin& reminder, const std::function<void()>& beforePrint = {})
        {
            auto settings = options (reminder);
            // Runs after the dialog has closed and its messages were handled, right before
            // printing. A value changed here reaches the print before the window can react to it.
            if (beforePrint)
                beforePrint();
            // Both are reset together: the sink takes an empty list as the start of pass 0.
            seen.clear();
            pass = 0;
            EXPECT_TRUE (reminder.printAction (settings)) << reminder.getErrorMessage();

            std::vector<PagedPrint::Placed> drawn;
            int counted = 0, drawnPages = 0;
            for (const auto& s : seen)
            {
                // Pages count from 0, so the highest page plus one is the number of pages: blocks
                // on pages 0 to 2 give 3.
                if (s.pass == 0)
                    counted = juce::jmax (counted, s.placed.page + 1);
                if (s.pass == 1)
                {
                    drawn.push_back (s.placed);
                    drawnPages = juce::jmax (drawnPages, s.placed.page + 1);
                }
            }
            // Without this, a print that traced nothing would pass the next comparison with 0 and
            // 0.
            EXPECT_GT (counted, 0);
            EXPECT_EQ (drawnPages, counted);

            // Kept in the fixture so that a test can look at the file's name and folder
            // afterwards.
            file = myPS::getPreviewFile (settings.getStringValue ("printname"));
            const auto rendering = GhostscriptPeer::render (file);
            EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
            EXPECT_EQ (rendering.pages.size(), counted);
            for (const auto& b : drawn)
            {
                if (b.checkpoint == PagedPrint::footerMark)
                {
                    // Pages are traced from 0 but numbered from 1, so the footer of page 0 out of
                    // 3 has to read as page 1 of 3. The total is the one found by the first pass.
                    EXPECT_EQ (b.texts[0], myPrint::getFooterText (b.page + 1, counted, true));
                }
                // A missing page has already failed the size check above; skipping it keeps the
                // index below in range.
                if (b.page >= rendering.pages.size())
                    continue;
                // Texts and areas belong together by index. Blank texts are passed over because
                // they leave no ink.
                for (int i = 0; i < b.texts.size() && i < b.textAreas.size(); ++i)
                    if (b.texts[i].trim().isNotEmpty())
                    {
                        EXPECT_TRUE (inkIn (rendering.pages[b.page], b.textAreas[i]))
                            << "no ink under \"" << b.texts[i] << "\"";
                    }
            }
            return drawn;
        }

        // juce::Value tells its listeners asynchronously, so the window's reaction to the new text
        // comes only while settle() runs.
        static void type (juce::Value& value, const char* text)
        {
            value = juce::String::fromUTF8 (text);
            settle();
        }

        // Opens a device just to ask for the page area, in the same units as the traced areas.
        static int pageWidth() { return myPS::initMemory (0, "w")->getPageArea (false).getWidth(); }

        // A traced block with the pass it came from: 0 lays out to count the pages, 1 draws them.
        struct Seen
        {
            int pass;
            PagedPrint::Placed placed;
        };
        juce::File folder, file;
        std::vector<Seen> seen;
        int pass = 0;
        std::unique_ptr<PregledBazeRacun> browser;
    };

    TEST_F (ReminderPrint, theHeadIsPrintedOnceAndTheAmountsFollowTheEndOfTheTable)
    {
        struct Case
        {
            const char* what;
            int moreInvoices;
            bool severalPages;
        };
        // R-1 and R-2 are always there, so 1 more makes three rows and 68 more make seventy,
        // enough to run over the first page.
        for (const auto& c : {Case{"three invoices", 1, false}, Case{"seventy invoices", 68, true}})
        {
            SCOPED_TRACE (c.what);
            // Takes out the invoices added by the case before. Each underscore stands for exactly
            // one character, so R-1 itself stays.
            db.exec ("DELETE FROM racun WHERE oznaka LIKE 'R-1__'");
            addInvoices (c.moreInvoices);
            auto reminder = open();
            ASSERT_EQ (reminder->getInvoiceTable()->getNumRows(), 2 + c.moreInvoices);
            reminder->besedilo = "Prosimo za placilo.";
            reminder->opombe = "Hvala.";
            const auto blocks = printed (*reminder);

            // Counting over all pages catches a head that is repeated on later pages as well as
            // one that is missing.
            for (int head : {header, addressees, title, dates, reminderText})
            {
                int placed = 0;
                for (const auto& b : blocks)
                    if (b.checkpoint == head)
                    {
                        ++placed;
                        EXPECT_EQ (b.page, 0) << "block " << head;
                    }
                EXPECT_EQ (placed, 1) << "block " << head;
            }
            const int tableEnd = lastTablePage (blocks);
            EXPECT_EQ (tableEnd > 0, c.severalPages);
            const auto* sum = blockOf (blocks, amounts);
            ASSERT_NE (sum, nullptr);
            EXPECT_EQ (sum->page, tableEnd);
            // Compared with each table mark on the last page, so the amounts lie below the lowest
            // of them.
            for (const auto& b : blocks)
                if (b.checkpoint == PagedPrint::tableMark && b.page == tableEnd)
                {
                    EXPECT_GE (sum->area.getY(), b.area.getBottom());
                }
            const auto *noted = blockOf (blocks, notes), *by = blockOf (blocks, issuedBy);
            ASSERT_NE (noted, nullptr);
            ASSERT_NE (by, nullptr);
            // Each follows the one before on its page, or opens the next page.
            for (auto [before, after] : {std::pair (sum, noted), std::pair (noted, by)})
            {
                // At least 20 units stay free between two blocks on the same page.
                if (after->page == before->page)
                    EXPECT_GE (after->area.getY() - before->area.getBottom(), 20);
                else
                    EXPECT_EQ (after->page, before->page + 1);
            }
            EXPECT_EQ (by->texts, juce::StringArray (TRANS ("Opomin_issued_by"), "Ana Novak"));
            EXPECT_GT (by->textAreas[0].getX(), pageWidth() / 2) << "on the right";
        }
    }

    TEST_F (ReminderPrint, amountsThatDoNotFitUnderTheTableOpenTheNextPageWithWhatFollows)
    {
        // The page is made lower until the amounts no longer fit under the table.
        auto reminder = open();
        // The device serves only for measuring and layout here; no preview file is looked at in
        // this test.
        auto device = myPS::initMemory (0, "count");
        MostrelPrintSettings settings;
        settings.setDefaults ("PrintDialogOpomin");
        const auto full = device->getPageArea (true);
        std::vector<PagedPrint::Placed> blocks;
        juce::Rectangle<int> area;
        bool moved = false;
        // Going down one unit at a time stops at the first height where the amounts move, the
        // tightest case. The limit of 200 ends the loop if they never do.
        for (int height = full.getHeight(); height > 200 && !moved; --height)
        {
            area = full.withHeight (height);
            // Each round is judged by its own blocks only, so those of the previous height are
            // dropped.
            seen.clear();
            reminder->printReport (area, device.get(), settings, nullptr, -1);
            blocks.clear();
            for (const auto& s : seen)
                blocks.push_back (s.placed);
            const auto* sum = blockOf (blocks, amounts);
            ASSERT_NE (sum, nullptr);
            moved = sum->page > lastTablePage (blocks);
        }
        ASSERT_TRUE (moved) << "the amounts always fitted";
        const auto* sum = blockOf (blocks, amounts);
        // The area was left at the height that moved the amounts, so its top edge is the one they
        // are measured from.
        EXPECT_LT (sum->area.getY() - area.getY(), 10) << "at the top of the next page";
        EXPECT_EQ (blockOf (blocks, title)->page, 0);
        EXPECT_EQ (blockOf (blocks, issuedBy)->page, sum->page);
    }

    TEST_F (ReminderPrint, theAddresseesTakeTheirSidesByTheSetting)
    {
        struct Case
        {
            int position; // 0: not set
            bool customerRight;
            bool logged;
        };
        // Without a setting and with 1 the customer is on the right, with 10 on the left. The
        // value 3 is laid out as if nothing were set, and an error is logged.
        for (const auto& c : {Case{0, true, false}, Case{1, true, false}, Case{3, true, true}, Case{10, false, false}})
        {
            SCOPED_TRACE (c.position);
            auto& settings = SettingsStore::current();
            if (c.position == 0)
                settings.removeValue (InvoiceSettingKeys::racunKupecPozicija);
            else
                settings.setValue (InvoiceSettingKeys::racunKupecPozicija, c.position);
            auto reminder = open();
            // Cleared after the reminder has opened, so a message found below comes from the
            // dialog or the print.
            log.clear();
            const auto blocks = printed (*reminder);
            const auto* head = blockOf (blocks, addressees);
            ASSERT_NE (head, nullptr);
            ASSERT_EQ (head->texts.size(), 4);
            EXPECT_EQ (head->texts[0], TRANS ("Kupec") + ":");
            EXPECT_EQ (head->texts[1], reminder->kupecText.toString());
            EXPECT_TRUE (head->texts[1].startsWith ("Vinoteka Koper"));
            EXPECT_EQ (head->texts[2], TRANS ("Prejemnik") + ":");
            const int half = pageWidth() / 2;
            // The customer's caption is text 0 and the recipient's is text 2. Comparing with a
            // bool checks both directions: where the customer is not on the right, its centre must
            // not lie beyond the middle.
            EXPECT_EQ (head->textAreas[0].getCentreX() > half, c.customerRight);
            EXPECT_EQ (head->textAreas[2].getCentreX() < half, c.customerRight);
            EXPECT_EQ (log.contains ("ERROR: racun_kupec_pozicija je 3"), c.logged);
        }
    }

    TEST_F (ReminderPrint, theTextsAreTheWindowsAndEmptyOnesLeaveTheirBlocksOut)
    {
        struct Case
        {
            const char* what;
            const char* label;
            const char* text;
            const char* notesText;
            bool interestShown;
        };
        // The first label has characters that a file name must not take over. The second case
        // leaves the texts empty and clears the interest just before printing.
        const Case cases[] = {
            {"everything typed", "3/2024 <Koper>", "Prosimo za placilo.", "Hvala.", true},
            {"nothing typed, the interest row emptied", "", "", "", false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto reminder = open();
            reminder->oznaka = c.label;
            reminder->besedilo = c.text;
            reminder->opombe = c.notesText;
            type (reminder->obresti, "12,50");
            type (reminder->stroski, "5,00");
            // An emptied row shows nothing until the window writes its amounts again.
            const auto blocks = printed (*reminder,
                                         [&]
                                         {
                                             // Done after the dialog was handled, since the window
                                             // would otherwise write 0,00 into the row. The amount
                                             // to pay is not worked out again either and still
                                             // contains the 12,50.
                                             if (!c.interestShown)
                                                 reminder->obresti = juce::String();
                                         });

            // An empty label adds nothing, not even the space after the title.
            const auto expectedTitle =
                juce::String (c.label).isEmpty() ? TRANS ("Opomin title") : TRANS ("Opomin title") + " " + c.label;
            ASSERT_NE (blockOf (blocks, title), nullptr);
            EXPECT_EQ (blockOf (blocks, title)->texts, juce::StringArray (expectedTitle));
            // The slash in the label must not turn into a folder of its own, so the file has to
            // lie directly in the temporary folder.
            EXPECT_EQ (file.getParentDirectory(), folder);
            EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
            EXPECT_FALSE (file.getFileName().containsAnyOf ("/<>")) << file.getFileName();

            ASSERT_NE (blockOf (blocks, dates), nullptr);
            EXPECT_EQ (blockOf (blocks, dates)->texts,
                       juce::StringArray (TRANS ("printOpomin date") + ": 10.03.2024",
                                          TRANS ("printOpomin valuta") + ": 25.03.2024"));

            const bool withText = juce::String (c.text).isNotEmpty();
            EXPECT_EQ (blockOf (blocks, reminderText) != nullptr, withText);
            if (withText)
            {
                EXPECT_EQ (blockOf (blocks, reminderText)->texts, juce::StringArray (c.text));
            }
            EXPECT_EQ (blockOf (blocks, notes) != nullptr, juce::String (c.notesText).isNotEmpty());

            const auto* sum = blockOf (blocks, amounts);
            ASSERT_NE (sum, nullptr);
            // Captions and values alternate. The last value is 216,47 - 40,00 + 12,50 + 5,00 =
            // 193,97, and it is the same in both cases because the emptied interest row only
            // disappears from the paper.
            juce::StringArray expected{TRANS ("izdaniracuni_Skupaj"), "216,47", TRANS ("izdaniracuni_Placano"),
                                       "40,00"};
            if (c.interestShown)
                expected.addArray ({TRANS ("obresti"), "12,50"});
            expected.addArray ({TRANS ("stroski opomina"), "5,00", TRANS ("Print_Racun_topay"), "193,97"});
            EXPECT_EQ (sum->texts, expected) << sum->texts.joinIntoString ("|");
            // The last text is the amount to pay and the one before it its caption; index 1 is the
            // first value, the total.
            const int last = sum->textAreas.size() - 1;
            EXPECT_GT (sum->textAreas[last].getHeight(), sum->textAreas[1].getHeight()) << "the amount due is larger";
            EXPECT_GT (sum->textAreas[last].getRight(), sum->textAreas[last - 1].getRight()) << "values right";
            EXPECT_GT (sum->area.getX(), (int) (0.6 * pageWidth()) - 20) << "in the right part";
        }
    }
} // namespace
