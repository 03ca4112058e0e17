/*
 * Prints stored documents through the editor's printAction() and checks what reaches the preview
 * file, the print queue, the dialog and the database. Most tests follow one path: create a
 * document, open it, choose the options, clear the trace, print, and then read the blocks of the
 * drawing passes. Each invoice copy and each delivery note is a drawing pass of its own, with the
 * notes after the invoice. Paper jobs go to a private CUPS server if one runs, otherwise to a
 * submitter function set by the test. That submitter and the current printer language are shared
 * state.
 */
#include "PrintFixture.h"

#include "print/PrintSettingKeys.h"

#include "tests/print/PrivateCupsServer.h"
#include "tests/support/LogCapture.h"

#include "print/CupsPrinters.h"
#include "ui/printdialog/PrintDialog.h"

using namespace InvoiceBlocks;

namespace
{
    const juce::StringArray priceColumns{"postavka_Cena", "postavka_R", "postavka_DDV", "postavka_Vrednost"};
} // namespace

class InvoicePrintAction : public PrintTest
{
protected:
    void TearDown() override
    {
        // A submitter set by a test captures its local variables by reference, so it must not
        // outlast the test, even one cut short by an ASSERT.
        CupsPrinters::setSubmitter ({});
        PrintTest::TearDown();
    }

    // Reads the count from the database, so it can be checked apart from the copy the editor holds
    // in memory.
    int storedCopies (int id)
    {
        return std::stoi (db.value ("SELECT kopija FROM racun WHERE id=" + std::to_string (id)));
    }

    /** The copy line of each drawn invoice copy. */
    juce::StringArray copyLines()
    {
        juce::StringArray lines;
        for (int p : passes (true))
        {
            const auto blocks = passBlocks (p);
            // A pass without a details block adds no entry, so the result can be shorter than the
            // list of passes.
            if (const auto* d = blockOf (blocks, details))
                lines.add (d->texts[0]);
        }
        return lines;
    }
};

// The count must move only when the queue accepts the job, so the test goes through a preview, a
// refused number of copies and two refusing queues before a print that succeeds.
TEST_F (InvoicePrintAction, theCopyCountFollowsOnlyWhatThePrinterTook)
{
    const int id = document (0, 30, 5, 2);
    auto editor = open (id, Racun::storedDocumentMode);

    // A preview leaves the count alone.
    auto preview = options (2);
    clearTrace();
    ASSERT_TRUE (editor->printAction (preview)) << editor->getErrorMessage();
    // In a preview neither copy is marked as a repeat, although two are drawn.
    EXPECT_EQ (copyLines(), juce::StringArray ({"", ""}));
    EXPECT_EQ (storedCopies (id), 0);
    EXPECT_EQ (editor->getRacun().kopija, 0);

    // A copy count outside the dialog's range prints nothing.
    auto tooMany = options (5000, 0, false);
    EXPECT_FALSE (editor->printAction (tooMany));
    EXPECT_EQ (editor->getErrorMessage(), TRANS ("PrintCopiesOutOfRange"));
    EXPECT_EQ (storedCopies (id), 0);

    // A queue that will not print: nothing is counted, the print fails, saying
    // why in the user's language, and no job is left waiting in it. Without a
    // scheduler of its own the test has the hand-over refuse, as the real one
    // does for such a queue.
    PrivateCupsServer cups (true);
    // The reasons are translation keys: the submitter returns them translated, and the dialog is
    // searched for the same translation.
    const struct
    {
        const char* queue;
        const char* reason;
    } refusing[] = {
        {PrivateCupsServer::stoppedQueueName, "the queue is stopped"},
        {PrivateCupsServer::rejectingQueueName, "the queue does not accept jobs"},
    };
    auto paper = options (2, 0, false);
    for (const auto& r : refusing)
    {
        if (!cups.isRunning())
            CupsPrinters::setSubmitter ([&] (const juce::String&, const juce::File&, const juce::String&)
                                        { return juce::Result::fail (TRANS (r.reason)); });
        SettingsStore::current().setValue (PrintSettingKeys::printer, r.queue);
        EXPECT_FALSE (editor->printAction (paper)) << r.queue;
        // The editor's own error is the general one; the reason for the refusal appears in the
        // dialog.
        EXPECT_EQ (editor->getErrorMessage(), TRANS ("Print_Error_01"));
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS (r.reason))) << r.queue;
        if (cups.isRunning())
        {
            // Only a running server can show the printer's name in the refusal and prove that no
            // job stays queued.
            EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("printer %s refused the job: ").replace ("%s", r.queue)));
            EXPECT_EQ (PrivateCupsServer::jobCount (r.queue), 0) << r.queue;
        }
        EXPECT_EQ (storedCopies (id), 0) << r.queue;
        EXPECT_EQ (editor->getRacun().kopija, 0) << r.queue;
    }

    // Two copies taken by the queue: the second shows the first, the count is 2.
    juce::File handedOver;
    // The refusing submitter refers to a loop variable that is gone by now, so it is replaced
    // before the next print, by none or by one that accepts.
    if (cups.isRunning())
        CupsPrinters::setSubmitter ({});
    else
        CupsPrinters::setSubmitter (
            [&] (const juce::String&, const juce::File& file, const juce::String&)
            {
                // The handed-over file is copied into the test's folder, so it can be rendered
                // after the print has returned.
                handedOver = folder.getChildFile ("job.pdf");
                file.copyFileTo (handedOver);
                return juce::Result::ok();
            });
    SettingsStore::current().setValue (PrintSettingKeys::printer, PrivateCupsServer::queueName);
    clearTrace();
    ASSERT_TRUE (editor->printAction (paper)) << editor->getErrorMessage();
    // The first copy has an empty copy line and the second ends in 1, as one copy came before it.
    EXPECT_EQ (copyLines(), juce::StringArray (juce::String(), TRANS ("Print_Racun_kopija") + "1"));
    EXPECT_EQ (storedCopies (id), 2);
    EXPECT_EQ (editor->getRacun().kopija, 2);
    const auto job = cups.isRunning() ? cups.waitForJobOutput() : handedOver;
    ASSERT_TRUE (job.existsAsFile());
    // Both copies travel in a single job, so an invoice of one page must give a file of two.
    EXPECT_EQ (GhostscriptPeer::render (job).pages.size(), 2 * pagesOf (passes (true)[0]));
}

TEST_F (InvoicePrintAction, deliveryNotesFollowTheCopiesOfAnInvoiceOnly)
{
    struct Case
    {
        int tip;
        int notes;
    };
    // Both types ask for two delivery notes, but only type 0 gets them: three passes against one
    // for type 2.
    for (const auto& c : {Case{0, 2}, Case{2, 0}})
    {
        SCOPED_TRACE (c.tip);
        const int id = document (c.tip, 30, 5, 2);
        auto editor = open (id, Racun::storedDocumentMode);
        auto settings = options (1, 2);
        clearTrace();
        ASSERT_TRUE (editor->printAction (settings)) << editor->getErrorMessage();

        const auto drawing = passes (true);
        ASSERT_EQ ((int) drawing.size(), 1 + c.notes);
        const int invoicePages = pagesOf (drawing[0]);
        int total = invoicePages;
        // Pass 0 is the invoice, so the delivery notes start at 1.
        for (int n = 1; n <= c.notes; ++n)
        {
            const int notePages = pagesOf (drawing[(size_t) n]);
            total += notePages;
            const auto blocks = passBlocks (drawing[(size_t) n]);
            ASSERT_NE (blockOf (blocks, title), nullptr);
            EXPECT_EQ (blockOf (blocks, title)->texts[0], Racun::getDobavnicaNaslov (editor->getRacun()));
            for (const auto& b : blocks)
                if (b.checkpoint == PagedPrint::footerMark)
                {
                    // Each note numbers its pages from 1 and against its own total, not that of
                    // the whole file.
                    EXPECT_EQ (b.texts[0], Racun::getFooterText (b.page + 1, notePages, false));
                }
        }
        const auto rendering = GhostscriptPeer::render (previewFile());
        // The sum matches only if no note shares a page with what precedes it.
        EXPECT_EQ (rendering.pages.size(), total) << "every delivery note starts a page";
    }
}

TEST_F (InvoicePrintAction, theDeliveryNoteShowsNoPricesAndKeepsItsOwnSpacing)
{
    const int id = document (0, 30, 5, 3);
    auto editor = open (id, Racun::storedDocumentMode);
    auto& header = editor->grid().getTable().getHeader();

    // Prints one invoice and one delivery note with the given border and spacing, and returns the
    // blocks of both in that order.
    auto printWith = [&] (double border, double space)
    {
        auto settings = options (1, 1);
        settings.setValue ("border", border);
        settings.setValue ("space", space);
        clearTrace();
        EXPECT_TRUE (editor->printAction (settings)) << editor->getErrorMessage();
        const auto drawing = passes (true);
        EXPECT_EQ (drawing.size(), 2u);
        return std::make_pair (passBlocks (drawing[0]), passBlocks (drawing[1]));
    };

    const auto [invoice, note] = printWith (2.0, 2.0);
    auto tableColumns = [] (const std::vector<PagedPrint::Placed>& blocks)
    { return blockOf (blocks, PagedPrint::tableMark)->texts; };
    // Comparing the table's texts with the translated headings shows that the price columns are on
    // the invoice and missing from the note.
    for (const auto& column : priceColumns)
    {
        EXPECT_TRUE (tableColumns (invoice).contains (TRANS (column))) << column;
        EXPECT_FALSE (tableColumns (note).contains (TRANS (column))) << column;
    }
    // The note must not leave its mark on the screen: after printing, the editor's grid shows
    // these columns as before.
    for (int id : {12, 13, 14, 15})
        EXPECT_TRUE (header.isColumnVisible (id)) << "the grid shows column " << id << " again";

    // Both settings change, from 2 and 2 to 6 and 4. The invoice's title and details must move,
    // while every block of the note keeps its area.
    const auto [wider, sameNote] = printWith (6.0, 4.0);
    EXPECT_NE (blockOf (wider, title)->area, blockOf (invoice, title)->area);
    EXPECT_NE (blockOf (wider, details)->area, blockOf (invoice, details)->area);
    ASSERT_EQ (sameNote.size(), note.size());
    for (size_t i = 0; i < note.size(); ++i)
        EXPECT_EQ (sameNote[i].area, note[i].area) << "delivery-note block " << note[i].checkpoint;
}

TEST_F (InvoicePrintAction, theSignaturesMoveAloneToANewPage)
{
    const int id = document (0, 30, 5, 20);
    auto editor = open (id, Racun::storedDocumentMode);
    std::vector<PagedPrint::Placed> note;
    // The exact number of lines that pushes the signatures over depends on the layout, so one line
    // is added per round until they land on a page after the table.
    for (int lines = 20; lines < 160; ++lines)
    {
        addLine (id, "1", "10.00");
        // The line is added behind the editor's back, so the document is read again before it is
        // printed.
        editor->reloadRacun (id);
        auto settings = options (1, 1);
        clearTrace();
        ASSERT_TRUE (editor->printAction (settings));
        // The delivery note is drawn last, so its pass is the final one.
        note = passBlocks (passes (true).back());
        const auto* sign = blockOf (note, signatures);
        ASSERT_NE (sign, nullptr);
        int lastTablePage = -1;
        for (const auto& b : note)
            if (b.checkpoint == PagedPrint::tableMark)
                lastTablePage = b.page;
        if (sign->page > lastTablePage)
            break;
    }
    const auto* sign = blockOf (note, signatures);
    int onItsPage = 0;
    for (const auto& b : note)
        if (b.page == sign->page)
            ++onItsPage;
    // A table part carried along with the signatures would raise this count above two.
    EXPECT_EQ (onItsPage, 2) << "the footer and the signatures";
    EXPECT_GT (sign->page, 0);
}

TEST_F (InvoicePrintAction, theChosenLanguagePrintsAndTheProgramKeepsItsOwn)
{
    const int id = document (0, 10, 5, 1);
    auto editor = open (id, Racun::storedDocumentMode);
    auto* language = MostrelLanguage::getInstance();
    // Taken before the English print, to be compared with the translation the program gives
    // afterwards.
    const auto slovenian = TRANS ("Kupec");

    auto english = options();
    english.setValue ("lang", 3);
    clearTrace();
    ASSERT_TRUE (editor->printAction (english));
    const auto blocks = passBlocks (passes (true)[0]);
    EXPECT_EQ (blockOf (blocks, 2)->texts[0], "Buyer:") << "the English label";
    // Language 3 applied to the print alone; the program is back at 2.
    EXPECT_EQ (language->getCurrent(), 2);
    EXPECT_EQ (TRANS ("Kupec"), slovenian);

    // The options still ask for language 3, so this shows that the program's language survives a
    // print that fails as well.
    english.setValue ("papersize", 7);
    EXPECT_FALSE (editor->printAction (english));
    EXPECT_EQ (editor->getErrorMessage(), TRANS ("Printer not OK!"));
    EXPECT_EQ (language->getCurrent(), 2);
}

TEST_F (InvoicePrintAction, theDialogOffersTheOptionsOfTheDocumentType)
{
    struct Case
    {
        int tip;
        juce::StringArray shown;
    };
    // Type 0 offers every option, type 1 lacks the delivery notes, and type 10 also lacks the font
    // size of the notes.
    const Case cases[] = {
        {0, {"papersize", "ncopies", "dobavnica", "lang", "fontsizenotes"}},
        {1, {"papersize", "ncopies", "lang", "fontsizenotes"}},
        {10, {"papersize", "ncopies", "lang"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tip);
        const int id = document (c.tip, 10, 5, 1);
        auto editor = open (id, Racun::storedDocumentMode);
        // Called without settings, printAction() opens the dialog instead of printing.
        EXPECT_TRUE (editor->printAction());
        auto* dialog = editor->getPrintDialog();
        ASSERT_NE (dialog, nullptr);
        // The prefix contains the document type, so each type has its own set of stored options.
        EXPECT_EQ (dialog->getSettings().getPrefix(), "PrintDialogRacun:tip" + juce::String (c.tip));
        EXPECT_EQ (dialog->getShownOptions(), c.shown);
        const auto head = editor->getRacun();
        // The title and the file name are the first two characters of the type's label followed by
        // the document's own mark.
        const auto name = Racun::getOznaka (head, false).substring (0, 2) + head.oznaka;
        EXPECT_EQ (dialog->getSettings().getStringValue ("title"), name);
        EXPECT_EQ (dialog->getSettings().getStringValue ("printname"), name);
        // The window is closed and the pending messages are handled before the next document opens
        // its editor.
        if (auto* window = editor->childWindow.get())
            window->closeMW();
        pump();
    }
}

TEST_F (InvoicePrintAction, aPrintReadsTheBreakdownAndTheFiscalCodesOnceForAllItsPagesAndCopies)
{
    // With 120 lines the invoice runs over several pages, so a query repeated per page would show
    // in the counts.
    const int id = document (0, 40, 2, 120);
    db.exec ("INSERT INTO fuinvoice (racunid, ZOI, EOR, QR) VALUES (" + std::to_string (id) + ", 'z1', 'e1', '1')");
    auto editor = open (id, Racun::storedDocumentMode);

    // Capturing starts after the document is open, which keeps the queries of loading it out of
    // the counts.
    LogCapture log;
    auto settings = options (2);
    clearTrace();
    ASSERT_TRUE (editor->printAction (settings)) << editor->getErrorMessage();
    ASSERT_GE (passes (true).size(), 2u) << "two copies";
    ASSERT_GT (passBlocks (passes (true)[0]).back().page, 0) << "over more than one page";
    for (int p : passes (true))
        EXPECT_NE (blockOf (passBlocks (p), fiscalCodes), nullptr);

    EXPECT_EQ (log.count ("AS x GROUP BY x.ddv"), 1) << "the breakdown";
    EXPECT_EQ (log.count ("SELECT f.ZOI,f.EOR,f.QR"), 1) << "the fiscal codes";
    // Counting by table name also catches a differently worded query that reads the fiscal journal
    // a second time.
    EXPECT_EQ (log.count ("FROM fuinvoice"), 1);
}
