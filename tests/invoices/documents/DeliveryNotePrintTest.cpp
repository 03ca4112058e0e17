/*
 * Prints delivery notes to a preview file and checks where their parts land. A trace sink records
 * the blocks PagedPrint places, together with the pass they belong to: 0 counts the pages, 1 draws
 * them. The helper printed() compares both passes, has Ghostscript render the file and returns the
 * drawn blocks, which the tests then look up by checkpoint to judge texts, pages and areas. The
 * recorded blocks and the pass number are shared state that has to be cleared before a print, and
 * the sink must be removed before the fixture goes.
 */
#include "DeliveryNoteFixture.h"

#include "data/settings/DataSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "data/settings/MostrelLanguage.h"
#include "invoices/PagedPrint.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/UiSettingKeys.h"

#include <vector>

namespace
{
    // Checkpoints the report gives its blocks. They are compared with Placed::checkpoint, so a
    // number changed in the report has to be changed here too.
    enum Block
    {
        partners = 703,
        title = 779,
        date = 811,
        notes = 855,
        signatures = 864
    };

    /** The note with the texts of its partner rows in reach. */
    class Printed : public Prenosnica
    {
    public:
        using Prenosnica::besedilo;
        using Prenosnica::kupecValue;
        using Prenosnica::prejemnikValue;
        using Prenosnica::Prenosnica;
    };

    // Gives the first block with the checkpoint, or null when there is none. The pointer leads
    // into the caller's vector, so that vector has to outlive it.
    const PagedPrint::Placed* blockOf (const std::vector<PagedPrint::Placed>& blocks, int checkpoint)
    {
        for (const auto& b : blocks)
            if (b.checkpoint == checkpoint)
                return &b;
        return nullptr;
    }

    // The page of the table block placed last, counted from 0. Without a table it is -1, which
    // makes page 0 already count as after the table.
    int lastTablePage (const std::vector<PagedPrint::Placed>& blocks)
    {
        int page = -1;
        for (const auto& b : blocks)
            if (b.checkpoint == PagedPrint::tableMark)
                page = b.page;
        return page;
    }

    // The bottom edge of the table block placed last, not the lowest of them: on a table of
    // several pages it belongs to the last page. Without a table it is 0.
    int tableBottom (const std::vector<PagedPrint::Placed>& blocks)
    {
        int bottom = 0;
        for (const auto& b : blocks)
            if (b.checkpoint == PagedPrint::tableMark)
                bottom = b.area.getBottom();
        return bottom;
    }

    // True when the area holds a pixel darker than half brightness. Layout areas are used as pixel
    // coordinates without scaling, so the rendering must have the size of the print device's page.
    bool inkIn (const juce::Image& page, juce::Rectangle<int> area)
    {
        // Clipping keeps the pixel reads inside the image; an area wholly off the page comes out
        // empty and so counts as having no ink.
        const auto r = area.getIntersection (page.getBounds());
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                    return true;
        return false;
    }
} // namespace

/** Notes from warehouse A printed to preview files in a folder of the test;
    every placed block is recorded with the pass it belongs to. */
class DeliveryNotePrint : public DeliveryNote
{
protected:
    void SetUp() override
    {
        DeliveryNote::SetUp();
        // A fatal failure in the set-up makes GoogleTest skip the test body, so a machine without
        // Ghostscript reports this one reason.
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
        folder = juce::File::createTempFile ("mostrel-delivery-note-print");
        // createTempFile only picks an unused name, so the folder still has to be made.
        folder.createDirectory();
        auto& settings = SettingsStore::current();
        settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
        // getFullPathName gives no trailing separator, so the slash is added by hand.
        settings.setValue (DataSettingKeys::resourcespath, juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
        settings.setValue (UiSettingKeys::uporabnikdolgoime, "Ana Novak");
        settings.removeValue (InvoiceSettingKeys::racunKupecPozicija);
        // Reports success without starting a viewer, so a preview opens nothing on the desktop.
        DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
        // The language object is a singleton that may be left from an earlier test, so it is
        // installed only once, but the language is set for each test.
        if (MostrelLanguage::getInstance() == nullptr)
            MostrelLanguage::install (std::make_unique<MostrelLanguage>());
        MostrelLanguage::getInstance()->setLanguage (2);

        PagedPrint::setTraceSink (
            [this] (const PagedPrint::Placed& placed)
            {
                // A footer on page 0 marks the start of a pass. The first one finds nothing
                // recorded and stays in pass 0; the next one opens pass 1. Footers of later pages
                // do not count, so a note of three pages still gives two passes.
                if (placed.checkpoint == PagedPrint::footerMark && placed.page == 0 && !seen.empty())
                    ++pass;
                seen.push_back ({pass, placed});
            });
    }

    void TearDown() override
    {
        // The sink holds a pointer to this fixture; left in place, a later print would write into
        // a destroyed object.
        PagedPrint::setTraceSink ({});
        DesktopViewer::setOpener ({});
        folder.deleteRecursively();
        DeliveryNote::TearDown();
    }

    /** An issued note of lots A and A2 into that warehouse, dated 4 March
        2024, reopened as the browser opens it. */
    std::unique_ptr<Printed> issued (bool betweenPartners, int into)
    {
        int id = 0;
        {
            // The block ends this note's life before the stored one is opened, so only its id is
            // carried over.
            Prenosnica note (0, 6, betweenPartners);
            EXPECT_TRUE (add (note, lotA));
            EXPECT_TRUE (add (note, lotA2));
            chooseReceiving (note, into);
            EXPECT_TRUE (note.okAction()) << note.getErrorMessage();
            id = note.getId();
        }
        // The issue stamps its own date, so the row is changed before it is read again; the
        // printed date is then the same on whatever day the test runs.
        db.exec ("UPDATE racun SET datum='2024-03-04 10:00:00' WHERE id=" + std::to_string (id));
        auto note = std::make_unique<Printed> (id, Racun::storedDocumentMode, betweenPartners);
        pump();
        return note;
    }

    /** A new note of that many lines of lot A, into warehouse B. */
    std::unique_ptr<Printed> unsaved (int lines)
    {
        auto note = std::make_unique<Printed> (0, 6, false);
        for (int i = 0; i < lines; ++i)
            EXPECT_TRUE (add (*note, lotA));
        chooseReceiving (*note, b);
        return note;
    }

    /** Prints one copy to the preview file and has Ghostscript render it: the
        counting and the drawing pass lay out as many pages as the file holds,
        every footer numbers its page of that total, and there is ink under
        every text laid out. Returns the drawing pass's blocks. */
    std::vector<PagedPrint::Placed> printed (Prenosnica& note)
    {
        // The sink tells the passes apart by an empty record and a pass of 0, so both are reset
        // before printing.
        seen.clear();
        pass = 0;
        MostrelPrintSettings settings;
        settings.setDefaults ("PrintDialogRacun:tip6");
        // These values come after the defaults so that they take precedence over them.
        settings.setValue ("preview", true);
        settings.setValue ("printname", "prenosnica");
        settings.setValue ("ncopies", 1);
        EXPECT_TRUE (note.printAction (settings)) << note.getErrorMessage();

        std::vector<PagedPrint::Placed> drawn;
        int counted = 0, drawnPages = 0;
        for (const auto& s : seen)
        {
            if (s.pass == 0)
            {
                EXPECT_FALSE (s.placed.drawn);
                // Pages count from 0, so the highest page plus one is the total: blocks on pages
                // 0, 1 and 2 give 3.
                counted = juce::jmax (counted, s.placed.page + 1);
            }
            if (s.pass == 1)
            {
                drawn.push_back (s.placed);
                drawnPages = juce::jmax (drawnPages, s.placed.page + 1);
            }
        }
        EXPECT_GT (counted, 0);
        EXPECT_EQ (drawnPages, counted);

        // The file is found by the printname set above; the two names have to stay the same.
        const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("prenosnica"));
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        EXPECT_EQ (rendering.pages.size(), counted);
        for (const auto& b : drawn)
        {
            if (b.checkpoint == PagedPrint::footerMark)
            {
                // The block's page counts from 0 and the footer from 1: on the first of two pages
                // the text is that for 1 of 2.
                EXPECT_EQ (b.texts[0], Racun::getFooterText (b.page + 1, counted, true));
            }
            // A page missing from the rendering was already reported by the size check; skipping
            // it avoids reading past the end.
            if (b.page >= rendering.pages.size())
                continue;
            // Texts and areas are paired by index as far as both lists reach. Blank texts are left
            // out because they put no ink on the page.
            for (int i = 0; i < b.texts.size() && i < b.textAreas.size(); ++i)
                if (b.texts[i].trim().isNotEmpty())
                {
                    EXPECT_TRUE (inkIn (rendering.pages[b.page], b.textAreas[i]))
                        << "no ink under \"" << b.texts[i] << "\"";
                }
            // The whole block is looked at as well, which also covers a signature block that
            // reports no text areas.
            if (b.checkpoint == signatures)
            {
                EXPECT_TRUE (inkIn (rendering.pages[b.page], b.area)) << "no ink under the signatures";
            }
        }
        return drawn;
    }

    // The tests halve this width to tell the left side of the page from the right.
    static int pageWidth() { return myPS::initMemory (0, "w")->getPageArea (false).getWidth(); }

    juce::File folder;
    struct Seen
    {
        int pass;
        PagedPrint::Placed placed;
    };
    std::vector<Seen> seen;
    // Index of the pass being recorded, advanced by the sink.
    int pass = 0;
};

TEST_F (DeliveryNotePrint, theHeadShowsIssuerAndReceiverOnTheirSidesWithTheStoredLabelAndDate)
{
    struct Case
    {
        const char* what;
        bool betweenPartners;
        int position; // 0: not set
        bool receiverLeft;
        const char* logged;
    };
    // Without the setting and with 1 the receiver stands left, with 10 right. The unknown 3 falls
    // back to the left and is logged as an error.
    const Case cases[] = {
        {"warehouse transfer, no setting", false, 0, true, nullptr},
        {"warehouse transfer, swapped", false, 10, false, nullptr},
        {"partner transfer, receiver left", true, 1, true, nullptr},
        {"partner transfer, unknown position", true, 3, true, "ERROR: racun_kupec_pozicija je 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& settings = SettingsStore::current();
        if (c.position == 0)
            settings.removeValue (InvoiceSettingKeys::racunKupecPozicija);
        else
            settings.setValue (InvoiceSettingKeys::racunKupecPozicija, c.position);
        // Each case issues from the same lots, so their stock is put back to 10 first and no case
        // depends on what the one before took.
        db.exec ("UPDATE hramba SET stevilo=10");

        auto note = issued (c.betweenPartners, c.betweenPartners ? k : b);
        // Cleared after the issue, so that only messages of the print are judged below.
        log.clear();
        const auto blocks = printed (*note);

        const auto* head = blockOf (blocks, partners);
        ASSERT_NE (head, nullptr);
        // The texts come in pairs of label and content: 0 and 1 for the issuer, 2 and 3 for the
        // receiver.
        ASSERT_EQ (head->texts.size(), 4);
        EXPECT_EQ (head->texts[0], TRANS ("Izdajatelj") + ":");
        EXPECT_EQ (head->texts[2], TRANS ("Prejemnik") + ":");
        const auto issuer = note->kupecValue.toString(), receiver = note->prejemnikValue.toString();
        ASSERT_TRUE (issuer.startsWith ("Klet d.o.o."));
        ASSERT_TRUE (receiver.startsWith (c.betweenPartners ? "Vinoteka X" : "Klet d.o.o."));
        if (c.betweenPartners)
        {
            EXPECT_EQ (head->texts[1], issuer);
            EXPECT_EQ (head->texts[3], receiver);
        }
        else
        {
            // Between warehouses both sides can be the same company, so a line with the warehouse
            // stands above the partner and tells them apart.
            EXPECT_EQ (head->texts[1], TRANS ("Skladisce") + ": A\n" + issuer);
            EXPECT_EQ (head->texts[3], TRANS ("Skladisce") + ": B\n" + receiver);
        }
        const int half = pageWidth() / 2;
        EXPECT_EQ (head->textAreas[2].getCentreX() < half, c.receiverLeft);
        // The issuer has to be on the side the receiver is not, hence the reversed comparison:
        // with the receiver left, the issuer's label must not be in the left half.
        EXPECT_NE (head->textAreas[0].getCentreX() < half, c.receiverLeft);
        for (const auto& r : head->textAreas)
            EXPECT_TRUE (head->area.contains (r)) << "inside the partner band";
        // The error is expected for the unknown position and must be absent for the others.
        EXPECT_EQ (c.logged != nullptr, log.contains ("racun_kupec_pozicija je"));
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (c.logged));
        }

        // The expected label is read from the database, so the heading is checked against what the
        // issue stored.
        const auto label = db.value ("SELECT oznaka FROM racun WHERE id=" + std::to_string (note->getId()));
        ASSERT_FALSE (label.empty());
        const auto* heading = blockOf (blocks, title);
        ASSERT_NE (heading, nullptr);
        EXPECT_EQ (heading->texts, juce::StringArray (TRANS ("Prenosnica") + ": " + juce::String (label)));
        EXPECT_GE (heading->area.getY() - head->area.getBottom(), 30);
        const auto* dated = blockOf (blocks, date);
        ASSERT_NE (dated, nullptr);
        // The stored 2024-03-04 is printed day first, without its time.
        EXPECT_EQ (dated->texts, juce::StringArray (TRANS ("Prenosnica date") + ": 04.03.2024"));
        EXPECT_GT (dated->area.getY(), heading->area.getBottom());
        EXPECT_LT (dated->area.getRight(), half) << "the left third";
    }
}

TEST_F (DeliveryNotePrint, aLongPartnerTextIsSetSmallerButNotBelowTenPointsInAtMostFiveLines)
{
    const juce::String longLine = "Vinogradnistvo Brda, posestvo Sabotin";
    struct Case
    {
        const char* what;
        juce::String issuer;
        bool reduced;
        int lines;
    };
    // The line counts include the warehouse line on top: two issuer lines make 3, while eight
    // would make 9 and are cut to 5.
    const Case cases[] = {
        {"two short lines", "Klet d.o.o.\nVinska cesta 1", false, 3},
        {"eight short lines", "1\n2\n3\n4\n5\n6\n7\n8", false, 5},
        {"eight lines, one long", longLine + "\n2\n3\n4\n5\n6\n7\n8", true, 5},
        {"eight lines, one too long for ten points", longLine + " " + longLine + "\n2\n3\n4\n5\n6\n7\n8", true, 5},
    };
    // Set by the case of eight short lines and compared in the cases after it, so the order of the
    // cases matters.
    int plainHeight = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto note = unsaved (1);
        // The partner text is replaced on the open note, so no partner with such an address has to
        // be stored.
        note->kupecValue = c.issuer;
        log.clear();
        const auto blocks = printed (*note);
        const auto* head = blockOf (blocks, partners);
        ASSERT_NE (head, nullptr);
        const auto shown = juce::StringArray::fromLines (head->texts[1]);
        EXPECT_EQ (shown.size(), c.lines) << head->texts[1];
        EXPECT_EQ (shown[0], TRANS ("Skladisce") + ": A");
        EXPECT_EQ (log.contains ("Reducing font size to"), c.reduced);
        for (const auto& line : log.getLines())
            if (line.contains ("Reducing font size to"))
            {
                // The size is the number after the last "to " of the log line.
                EXPECT_GE (line.fromLastOccurrenceOf ("to ", false, false).getFloatValue(), 10.0f) << line;
            }

        // The issuer stands right, in the band, never wrapped past its five lines.
        const auto issuerText = head->textAreas[1];
        EXPECT_TRUE (head->area.contains (issuerText));
        EXPECT_GE (issuerText.getX(), pageWidth() / 2);
        if (c.lines == 5 && !c.reduced)
            plainHeight = issuerText.getHeight();
        if (c.reduced && plainHeight > 0)
        {
            EXPECT_LT (issuerText.getHeight(), plainHeight) << "a smaller font";
        }
        // The long line has 37 characters, so the limit is 74. Only the last case, with 89, is
        // above it; the third has 51.
        if (c.issuer.length() > 2 * longLine.length())
        {
            EXPECT_TRUE (shown[1].endsWith ("...")) << "the line is cut rather than wrapped";
        }
    }
}

TEST_F (DeliveryNotePrint, notesAndSignaturesFollowTheTable)
{
    struct Case
    {
        const char* what;
        juce::String notesText;
    };
    for (const auto& c : {Case{"no notes", ""}, Case{"notes", "Blago prevzeto brez pripomb."}})
    {
        SCOPED_TRACE (c.what);
        auto note = unsaved (2);
        note->besedilo = c.notesText;
        // The changed text is given time to reach the note before it is printed.
        pump();
        const auto blocks = printed (*note);
        const auto* sign = blockOf (blocks, signatures);
        ASSERT_NE (sign, nullptr);
        EXPECT_EQ (sign->texts,
                   juce::StringArray (TRANS ("Print_Prenosnica_issued_by"), TRANS ("Print_Prenosnica_received_by")));
        // Two lines leave table and signatures on the same page, which makes the heights compared
        // below belong to one page.
        EXPECT_EQ (sign->page, 0);
        const int tableEnd = tableBottom (blocks);
        ASSERT_GT (tableEnd, 0);
        const auto* noted = blockOf (blocks, notes);
        if (c.notesText.isEmpty())
        {
            // Empty notes place no block at all, not an empty one that would take up room.
            EXPECT_EQ (noted, nullptr);
            EXPECT_EQ (sign->area.getY(), tableEnd) << "the signatures follow the table directly";
        }
        else
        {
            ASSERT_NE (noted, nullptr);
            EXPECT_EQ (noted->texts, juce::StringArray (c.notesText));
            EXPECT_GE (noted->area.getY() - tableEnd, 40);
            EXPECT_GE (sign->area.getY(), noted->area.getBottom());
        }
    }
}

TEST_F (DeliveryNotePrint, signaturesThatDoNotFitOpenAPageOfTheirOwnCountedInTheFooter)
{
    // Lines are added until the signatures no longer fit under the table.
    auto note = unsaved (20);
    // A device in memory is enough to lay out the report, so the trial rounds need neither a file
    // nor Ghostscript.
    auto device = myPS::initMemory (0, "count");
    MostrelPrintSettings settings;
    settings.setDefaults ("PrintDialogRacun:tip6");
    bool alone = false;
    // Starts from 20 lines and adds one per round. The limit of 200 ends the loop should the
    // signatures never move to a new page.
    for (int lines = 20; lines < 200 && !alone; ++lines)
    {
        ASSERT_TRUE (add (*note, lotA));
        seen.clear();
        note->printReport (device->getPageArea (true), device.get(), settings, nullptr, -1);
        std::vector<PagedPrint::Placed> blocks;
        // The pass is ignored here, because one direct call of printReport is looked at by itself.
        for (const auto& s : seen)
            blocks.push_back (s.placed);
        const auto* sign = blockOf (blocks, signatures);
        ASSERT_NE (sign, nullptr);
        // True once the signatures lie on a later page than the last piece of the table.
        alone = sign->page > lastTablePage (blocks);
    }
    ASSERT_TRUE (alone) << "the signatures always fitted";

    // The note that was found is now printed in full, so the footer totals and the ink are checked
    // for the extra page too.
    const auto blocks = printed (*note);
    const auto* sign = blockOf (blocks, signatures);
    ASSERT_NE (sign, nullptr);
    EXPECT_GT (sign->page, lastTablePage (blocks));
    int onItsPage = 0;
    for (const auto& b : blocks)
    {
        onItsPage += b.page == sign->page ? 1 : 0;
        if (b.page > 0)
        {
            // Pages after the first may hold table, signatures and footer; partners, title and
            // date must not be repeated there.
            EXPECT_TRUE (b.checkpoint == PagedPrint::footerMark || b.checkpoint == PagedPrint::tableMark
                         || b.checkpoint == signatures)
                << "block " << b.checkpoint << " on page " << b.page;
        }
    }
    EXPECT_EQ (onItsPage, 2) << "the footer and the signatures";
    EXPECT_EQ (blockOf (blocks, title)->page, 0);
    EXPECT_EQ (blockOf (blocks, partners)->page, 0);
}

TEST_F (DeliveryNotePrint, aNoteWithoutLinesOrReceiverAsksForThemOnOnePage)
{
    struct Case
    {
        const char* what;
        bool withLine;
        juce::String issuer;
    };
    // A note without lines has no issuing warehouse yet, so the issuer's place asks for an
    // article. With a line of lot A the issuer is known and only the receiver is asked for.
    const Case cases[] = {
        {"no line yet", false, juce::translate ("prenosnica_izberi_artikel")},
        {"a line, no receiving warehouse", true, "Klet d.o.o."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Printed note (0, 6, false);
        if (c.withLine)
        {
            ASSERT_TRUE (add (note, lotA));
        }
        const auto blocks = printed (note);
        const auto* head = blockOf (blocks, partners);
        ASSERT_NE (head, nullptr);
        ASSERT_EQ (head->texts.size(), 4);
        // Only the start is compared, because the partner's further lines follow: "A" and "Klet
        // d.o.o." with a line, an empty warehouse name and the request without one.
        EXPECT_TRUE (head->texts[1].startsWith (TRANS ("Skladisce") + ": " + (c.withLine ? "A" : "") + "\n" + c.issuer))
            << head->texts[1];
        EXPECT_EQ (head->texts[3], TRANS ("Skladisce") + ": \n" + juce::translate ("prenosnica_izberi_skladisce"));
        const auto* sign = blockOf (blocks, signatures);
        ASSERT_NE (sign, nullptr);
        EXPECT_EQ (sign->page, 0);
    }
}
