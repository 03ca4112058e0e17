/*
 * Issues a draft invoice through its editor, then prints the stored document and checks what
 * reached the database, the stock and the page. The first step waits for the row's final status
 * and keeps the id in invoiceAId; the second opens a new editor on that id. While it prints, a
 * trace sink collects the drawn blocks, whose texts are compared with the amounts and the fiscal
 * codes. Ghostscript then renders the preview, and ZBar reads the QR symbol back from that image.
 */
#include "tests/flow/WineryYear.h"
#include "data/settings/DataSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"
#include "tests/print/ZbarReader.h"

#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "invoices/Racun.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/printdialog/MostrelPrintSettings.h"

void WineryYear::invoiceA()
{
    const auto id = draftInvoice (gostilnaId, 3, 60, "8");

    auto editor = std::make_unique<Racun> (id, 14);
    pump();
    // Both answers are queued before okAction, because the questions come up while it runs.
    dialogs.thenAnswer (2).thenAnswer (1); // not paid; issue it
    ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage();
    // Gives the message loop at most 300 rounds to bring the status to 40. Running out is no
    // failure here; the status compared further down reports it.
    for (int i = 0; i < 300 && db->value ("SELECT status FROM racun WHERE id=" + std::to_string (id)) != "40"; ++i)
        pump (100);

    const auto key = std::to_string (id);
    const auto document = issued (id);
    EXPECT_EQ (document.date, sqlDate (0)) << "issuing keeps the draft's date";
    EXPECT_EQ (document.number, 1);
    EXPECT_EQ (text ("SELECT leto, zaporedna, oznaka, sklic, status FROM racun WHERE id=" + key),
               std::to_string (document.year) + ":1:VK-K1-1:" + document.reference() + ":40");
    // 60 bottles at 8 make 480.00 net; 22 % of that is 105.60, together 585.60.
    EXPECT_EQ (text ("SELECT i.skupniznesek, s.vattaxableamounth, s.vattaxamounth FROM fuinvoice AS i "
                     "JOIN fuseller AS s ON s.id=i.seller WHERE i.racunid="
                     + key),
               "585.60:480.00:105.60");
    EXPECT_EQ (db->value ("SELECT LENGTH(EOR) FROM fuinvoice WHERE racunid=" + key), "36");
    EXPECT_EQ (db->value ("SELECT stevilo FROM hramba WHERE id=" + lotId), "540");
    invoiceAId = id;
    printInvoiceA();
}

/** The issued invoice printed to a preview file: its totals, its fiscal
    codes and a QR symbol that reads as its fiscal row's data. */
void WineryYear::printInvoiceA()
{
    ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
    const year::TempFolder temp ("mostrel-year-print");
    auto& settings = SettingsStore::current();
    settings.setValue (PrintSettingKeys::tempfolder, temp.folder.getFullPathName());
    settings.setValue (DataSettingKeys::resourcespath, juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
    DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
    if (MostrelLanguage::getInstance() == nullptr)
        MostrelLanguage::install (std::make_unique<MostrelLanguage>());
    MostrelLanguage::getInstance()->setLanguage (2);
    std::vector<PagedPrint::Placed> placed;
    PagedPrint::setTraceSink (
        [&placed] (const PagedPrint::Placed& p)
        {
            if (p.drawn)
                placed.push_back (p);
        });

    MostrelPrintSettings options;
    options.setDefaults ("PrintDialogRacun:tip0");
    options.setValue ("preview", true);
    options.setValue ("printname", "racun");
    options.setValue ("ncopies", 1);
    options.setValue ("dobavnica", 0);
    auto editor = std::make_unique<Racun> (invoiceAId, Racun::storedDocumentMode);
    pump();
    const bool printed = editor->printAction (options);
    // The sink holds a reference to the local vector, so it must be gone before this function can
    // return. That is why the print's result is only kept at first and asserted after both hooks
    // are reset.
    PagedPrint::setTraceSink ({});
    DesktopViewer::setOpener ({});
    ASSERT_TRUE (printed) << editor->getErrorMessage();

    // The blocks as the layout numbers them.
    constexpr int totals = 5, fiscalCodes = 8, qrSymbol = 9;
    // Gives the first drawn block with that number, or null when none was drawn. The pointer stays
    // valid because nothing is added to the vector once the sink is removed.
    auto blockOf = [&placed] (int checkpoint) -> const PagedPrint::Placed*
    {
        for (const auto& b : placed)
            if (b.checkpoint == checkpoint)
                return &b;
        return nullptr;
    };
    const auto key = std::to_string (invoiceAId);
    const auto fiscalRow = db->rows ("SELECT ZOI, EOR, QR FROM fuinvoice WHERE racunid=" + key + " ORDER BY id DESC");
    ASSERT_FALSE (fiscalRow.empty());
    const auto zoi = juce::String (fiscalRow[0][0].value_or ("")), eor = juce::String (fiscalRow[0][1].value_or (""));
    const auto qr = fiscalRow[0][2].value_or ("");
    EXPECT_EQ (qr.size(), 60u);

    const auto* sum = blockOf (totals);
    ASSERT_NE (sum, nullptr);
    for (auto* amount : {"480,00", "105,60", "585,60"})
        EXPECT_TRUE (sum->texts.contains (amount)) << amount << " in " << sum->texts.joinIntoString ("|");
    const auto* codes = blockOf (fiscalCodes);
    ASSERT_NE (codes, nullptr);
    EXPECT_EQ (codes->texts, juce::StringArray (TRANS ("Print_Racun_ZOI") + zoi, TRANS ("Print_Racun_EOR") + eor));

    const auto* symbol = blockOf (qrSymbol);
    ASSERT_NE (symbol, nullptr);
    constexpr int dpi = 288, scale = dpi / 72;
    const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("racun"), dpi);
    ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
    ASSERT_GT (rendering.pages.size(), symbol->page);
    // The area is in points and the image in pixels: 288 / 72 gives 4 pixels a point, so the
    // margin of 8 points becomes 32 pixels on each side, cut off at the page's edge.
    const auto box = (symbol->area.expanded (8) * scale).getIntersection (rendering.pages[symbol->page].getBounds());
    EXPECT_EQ (ZbarReader::read (rendering.pages[symbol->page].getClippedImage (box)), qr);
}
