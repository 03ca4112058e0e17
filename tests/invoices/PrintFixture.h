#pragma once

#include "print/PrintSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/invoices/EditorFixture.h"
#include "tests/print/GhostscriptPeer.h"

#include "data/settings/MostrelLanguage.h"
#include "invoices/PagedPrint.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "tests/support/TestCompany.h"

#include <vector>

/** The numbered blocks the invoice print reports to a recording target. */
namespace InvoiceBlocks
{
    enum InvoiceBlock
    {
        header = 1,
        buyer,
        title,
        details,
        totals,
        vat,
        reference,
        fiscalCodes,
        qrSymbol,
        notes,
        standingNote,
        issuedBy = 14
    };

    /** The delivery note prints its signatures where the invoice has its totals. */
    enum DeliveryNoteBlock
    {
        signatures = 5
    };
} // namespace InvoiceBlocks

/** A block placed by a layout, with the pass it belongs to (0 the first
    pass of the print, counting passes included). */
struct SeenBlock
{
    int pass = 0;
    PagedPrint::Placed placed;
};

/** The editor over stored documents of a company with a place, printed to
    preview files in a folder of the test; every placed block is recorded. */
class PrintTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
        folder = juce::File::createTempFile ("mostrel-invoice-print");
        folder.createDirectory();
        auto& settings = SettingsStore::current();
        settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
        settings.setValue (DataSettingKeys::resourcespath, juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
        settings.setValue (DataSettingKeys::folderNw, "");
        for (const auto& key : {InvoiceSettingKeys::racunKupecPozicija, InvoiceSettingKeys::bOpombaDomaci,
                                InvoiceSettingKeys::bOpombaTuji, InvoiceSettingKeys::bFiksnaOpomba,
                                InvoiceSettingKeys::bOpombaDomaciPodpis, InvoiceSettingKeys::bOpombaTujiPodpis,
                                PrintSettingKeys::printer})
            settings.removeValue (key);
        DesktopViewer::setOpener (
            [this] (const juce::File& file)
            {
                opened.add (file);
                return juce::Result::ok();
            });

        if (MostrelLanguage::getInstance() == nullptr)
            MostrelLanguage::install (std::make_unique<MostrelLanguage>());
        MostrelLanguage::getInstance()->setLanguage (2);

        TestCompany()
            .tipdavka (1)
            .ime ("Vinska klet Gorica")
            .dolgoime ("Vinska klet Gorica d.o.o.")
            .naslov ("Vinska cesta 1")
            .naselje ("Nova Gorica")
            .davcna ("SI12345678")
            .install();

        PagedPrint::setTraceSink (
            [this] (const PagedPrint::Placed& placed)
            {
                if (placed.checkpoint == PagedPrint::footerMark && placed.page == 0 && !seen.empty())
                    ++pass;
                seen.push_back ({pass, placed});
            });
    }

    void TearDown() override
    {
        PagedPrint::setTraceSink ({});
        DesktopViewer::setOpener ({});
        folder.deleteRecursively();
        EditorTest::TearDown();
    }

    /** Forgets what earlier prints placed. */
    void clearTrace()
    {
        seen.clear();
        pass = 0;
    }

    static MostrelPrintSettings options (int copies = 1, int deliveryNotes = 0, bool preview = true)
    {
        MostrelPrintSettings s;
        s.setDefaults ("PrintDialogRacun:tip0");
        s.setValue ("preview", preview);
        s.setValue ("printname", "racun");
        s.setValue ("ncopies", copies);
        s.setValue ("dobavnica", deliveryNotes);
        return s;
    }

    static juce::File previewFile() { return myPS::getPreviewFile ("racun"); }

    /** An invoice-like document of buyer 20 (Slovenia) dated in 2024; more and
        moreValues as addDocument takes them. */
    int document (int tip, int status, int nacinplacila, int lines, const std::string& more = {},
                  const std::string& moreValues = {})
    {
        const int id = addDocument (tip, 15, status, 2024,
                                    ", kupecracun, kupecdostava, nacinplacila, nacindostave, datum, datumopravila, "
                                    "datumvalute, metoda"
                                        + more,
                                    ", 20, 20, " + std::to_string (nacinplacila)
                                        + ", 5, '2024-03-04', '2024-03-01', '2024-04-03', 1" + moreValues);
        for (int i = 0; i < lines; ++i)
            addLine (id, "1", "10.00");
        return id;
    }

    /** The blocks of one pass. */
    std::vector<PagedPrint::Placed> passBlocks (int which) const
    {
        std::vector<PagedPrint::Placed> blocks;
        for (const auto& s : seen)
            if (s.pass == which)
                blocks.push_back (s.placed);
        return blocks;
    }

    /** The passes that drew (or only counted), in print order. */
    std::vector<int> passes (bool drawing) const
    {
        std::vector<int> found;
        for (const auto& s : seen)
            if (s.placed.drawn == drawing && (found.empty() || found.back() != s.pass))
                found.push_back (s.pass);
        return found;
    }

    /** The pages a pass laid out. */
    int pagesOf (int which) const
    {
        int pages = 0;
        for (const auto& s : seen)
            if (s.pass == which)
                pages = juce::jmax (pages, s.placed.page + 1);
        return pages;
    }

    static const PagedPrint::Placed* blockOf (const std::vector<PagedPrint::Placed>& blocks, int checkpoint)
    {
        for (const auto& b : blocks)
            if (b.checkpoint == checkpoint)
                return &b;
        return nullptr;
    }

    /** Whether any pixel of the area (in points, 72 dpi rendering) is dark. */
    static bool inkIn (const juce::Image& page, juce::Rectangle<int> area)
    {
        const auto r = area.getIntersection (page.getBounds());
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                    return true;
        return false;
    }

    /** The rows of a VAT breakdown block as its trace reports them: each row's
        three cells (rate, base, VAT) joined by a space. */
    static juce::StringArray breakdownRows (const PagedPrint::Placed& breakdown)
    {
        juce::StringArray rows;
        for (int i = 0; i + 2 < breakdown.texts.size(); i += 3)
            rows.add (breakdown.texts[i] + " " + breakdown.texts[i + 1] + " " + breakdown.texts[i + 2]);
        return rows;
    }

    /** Expects the breakdown to report those rows, and every one of its cells
        to carry ink inside its frame on the rendered page of the last print. */
    void expectBreakdownDrawn (const PagedPrint::Placed& breakdown, const juce::StringArray& rows)
    {
        EXPECT_EQ (breakdownRows (breakdown), rows) << breakdownRows (breakdown).joinIntoString ("|");
        ASSERT_EQ (breakdown.textAreas.size(), breakdown.texts.size());

        constexpr int dpi = 144, scale = dpi / 72;
        const auto rendering = GhostscriptPeer::render (previewFile(), dpi);
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        ASSERT_LT (breakdown.page, rendering.pages.size());
        const auto& page = rendering.pages[breakdown.page];
        for (int i = 0; i < breakdown.textAreas.size(); ++i)
        {
            // A point in from every side: the frame's lines are thinner.
            EXPECT_TRUE (inkIn (page, breakdown.textAreas[i].reduced (1) * scale))
                << "cell " << i << " \"" << breakdown.texts[i] << "\" at " << breakdown.textAreas[i].toString();
        }
    }

    juce::File folder;
    juce::Array<juce::File> opened;
    std::vector<SeenBlock> seen;
    int pass = 0;
};
