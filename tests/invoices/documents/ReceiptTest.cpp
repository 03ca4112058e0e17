/*
 * Checks the receipts a register prints, from the single text line to the bytes that reach a
 * printer port. Sales come from saleV, whose figures are worked out by hand and repeated in the
 * expectations. Output is then taken in one of three ways: receiptOf writes straight to a file,
 * printAction with preview leaves a file in opened, and printAction without preview sends bytes to
 * a pseudo terminal. textLines strips the control codes so that content and the 42-column width
 * can be compared line by line. Settings, company and port are shared state, so the table-driven
 * tests set them again before each case.
 */
#include "tests/invoices/documents/QuickRegisterFixture.h"

#include "invoices/InvoiceSettingKeys.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "tests/print/PseudoTerminal.h"
#include "tests/print/ReceiptRaster.h"
#include "tests/print/ZbarReader.h"

#include "print/ComPort.h"
#include "ui/UiSettingKeys.h"
#include "ui/printdialog/PrintDialog.h"
#include "tests/support/TestCompany.h"

namespace
{
    // The explicit length is needed because the eighth byte is zero; built from the literal alone,
    // the string would stop after seven bytes. cut and qrEnd end in a zero byte and need theirs
    // for the same reason.
    const std::string printerSetup ("\x1b\x40\x1b\x21\x01\x1d\x21\x00\x1b\x33\x18\x1b\x74\x1e", 14);
    const std::string feed = "\x1b\x64\x03";
    const std::string cut ("\x1d\x56\x42\x00", 4);
    const std::string qrStart = "\x1b\x61\x01";
    const std::string qrEnd ("\x1b\x61\x00", 3);

    // The defaults are loaded under the prefix that the receipt's own dialog uses, then single
    // values are laid over them. With preview on, the receipt ends up as a file in opened; with it
    // off, it goes to the printer port.
    MostrelPrintSettings receiptOptions (int copies, bool preview = true, int lang = 0)
    {
        MostrelPrintSettings s;
        s.setDefaults ("PrintDialogQRacun:tip0");
        s.setValue ("preview", preview);
        s.setValue ("printname", "racun");
        s.setValue ("title", "racun");
        s.setValue ("ncopies", copies);
        s.setValue ("lang", lang);
        return s;
    }

    /** The text lines of a receipt, the QR symbol's bytes and the emphasis
        codes left out. */
    juce::StringArray textLines (juce::String text)
    {
        const auto start = text.indexOf (juce::String (qrStart.c_str(), qrStart.size()));
        if (start >= 0)
        {
            // The search starts three characters on because the start code begins with the same
            // two characters and would otherwise find itself.
            const auto end = text.indexOf (start + 3, "\x1b\x61"); // alignment back to the left
            text = text.substring (0, start) + text.substring (end + 6);
        }
        // The longer code has to go first. A juce::String ends at a zero character, so the second
        // pattern amounts to its two leading characters; run earlier, it would leave a stray 1 at
        // the start of each bold text.
        text = text.replace ("\x1b\x45\x01", "")
                   .replace (juce::String ("\x1b\x45", 2) + juce::String::charToString (0), "");
        text = text.replace (juce::String (cut.c_str(), cut.size()), "");
        return juce::StringArray::fromLines (text);
    }

    // Label on the left, value flush right, 42 columns together: a label of 6 characters has the
    // value padded to 36, so "83,80" gets 31 spaces before it.
    juce::String totalLine (const char* key, const juce::String& value)
    {
        const auto label = juce::translate (key);
        return label + value.paddedLeft (' ', 42 - label.length());
    }

    /** The lines between the two separators of the totals. */
    juce::StringArray totalsBlock (const juce::StringArray& lines)
    {
        const auto rule = juce::String::repeatedString ("-", 42);
        juce::StringArray rules;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i] == rule)
                rules.add (juce::String (i));
        // The lines table's own dashes come first; the VAT table's follow.
        if (rules.size() < 3)
            return {};
        const int from = rules[1].getIntValue(), to = rules[2].getIntValue();
        juce::StringArray block;
        for (int i = from + 1; i < to; ++i)
            block.add (lines[i]);
        return block;
    }
} // namespace

// Fixture for a register with a complete company, one known sale and a way to get a single receipt
// as text.
class Receipt : public QuickRegisterTest
{
protected:
    void SetUp() override
    {
        QuickRegisterTest::SetUp();
        auto& settings = SettingsStore::current();
        settings.setValue (InvoiceSettingKeys::metodaObracuna, 2);
        settings.setValue (DocumentSettingKeys::nqbuttons, 1);
        // This name is expected again on the issued-by line of the receipts.
        settings.setValue (UiSettingKeys::uporabnikdolgoime, "Ana Blagajnik");
        settings.setValue (DocumentSettingKeys::qRacunKupec, 20);
        settings.setValue (DocumentSettingKeys::qRacunDostava, 20);
        setFullCompany();
    }

    // Kept apart from SetUp because the table of document kinds calls it before every case, after
    // one of them may have blanked the settlement.
    static void setFullCompany()
    {
        TestCompany()
            .tipdavka (1)
            .ime ("Vinska klet Gorica")
            .naslov ("Vinska cesta 1")
            .posta ("5000 Nova Gorica")
            .drzavaDolgo ("Slovenija")
            .email ("klet@example.si")
            .naselje ("Nova Gorica")
            .davcna ("SI12345678")
            .maticna ("1234567000")
            .install();
    }

    /** A register holding the lines of document V: 83,80 net, 10,66 VAT by method 2. */
    std::unique_ptr<Register> saleV()
    {
        auto screen = openRegister();
        screen->button (0).setArtikel (lines ({{"Rebula", "1", "4.35", 7},
                                               {"Teran", "2", "8.65", 7},
                                               {"Zelen", "5", "7.45", 3},
                                               {"Malvazija", "6", "4.15", 3}}));
        screen->buttonClicked (&screen->button (0));
        pump();
        return screen;
    }

    /** One receipt written into a preview file, as text. */
    juce::String receiptOf (Register& screen)
    {
        const auto file = folder.getChildFile ("one-" + juce::String (++receipts) + ".txt");
        auto target = myPOS::initFile (file, "racun");
        EXPECT_EQ (screen.printReportPOS (target.get()), 1);
        target->save ({});
        return fileText (file);
    }

    // Numbers the files, so that several receipts in one test don't share a name.
    int receipts = 0;
};

TEST_F (Receipt, anIssuedCashSaleCarriesTheCompanyTheLinesTheTotalsTheVatAndTheFiscalCodes)
{
    // The QR symbol is decoded by an external program; without it the test stops here rather than
    // failing later with a misleading mismatch.
    ASSERT_TRUE (ZbarReader::isAvailable()) << ZbarReader::program << " is missing (package zbar-tools)";
    auto screen = saleV();
    {
        ScriptedDialogs dialogs;
        dialogs.thenAnswer (2).thenAnswer (1);
        ASSERT_TRUE (screen->okAction()) << screen->getErrorMessage();
    }
    pump();
    // Issuing opens the receipt's print dialog.
    ASSERT_NE (screen->getPrintDialog(), nullptr);
    EXPECT_EQ (screen->getPrintDialog()->getSettings().getPrefix(), "PrintDialogQRacun:tip0");
    // An open print dialog holds the screen, so it is closed and the messages are pumped before
    // the test goes on.
    if (auto* window = screen->childWindow.get())
        window->closeMW();
    pump();
    ASSERT_GE (screen->record().status, 30);
    const auto id = std::to_string (screen->getId());
    // The codes are read from the stored fiscal row, so the receipt is compared with what was
    // recorded at issue.
    const auto zoiCode = db.value ("SELECT ZOI FROM fuinvoice WHERE racunid=" + id);
    const auto eorCode = db.value ("SELECT EOR FROM fuinvoice WHERE racunid=" + id);
    const auto qrData = db.value ("SELECT QR FROM fuinvoice WHERE racunid=" + id);
    // With an empty code the later check would look for the bare EOR label and could pass without
    // any code printed.
    ASSERT_FALSE (eorCode.empty());
    ASSERT_EQ (qrData.size(), 60u);

    // Dereferencing the unique_ptr turns a temporary into an lvalue that lives until the call has
    // returned.
    ASSERT_TRUE (screen->printAction (*std::make_unique<MostrelPrintSettings> (receiptOptions (1))))
        << screen->getErrorMessage();
    ASSERT_EQ (opened.size(), 1);
    // Both forms are needed: the QR symbol is cut out of the raw bytes, while textLines drops it.
    const auto bytes = fileBytes (opened[0]);
    const auto lines = textLines (fileText (opened[0]));

    const juce::String expectedHead[] = {"Vinska klet Gorica",
                                         "Vinska cesta 1",
                                         "5000 Nova Gorica",
                                         "Slovenija",
                                         juce::translate ("stranka_email") + ": klet@example.si",
                                         juce::translate ("Stranka_Vat") + ": SI12345678",
                                         juce::translate ("stranka_maticna") + ": 1234567000",
                                         "",
                                         juce::translate ("Kupec") + ":"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (lines[i], expectedHead[i]) << i;
    const auto label = Racun::getOznaka (screen->record(), false) + screen->record().oznaka;
    // Looks at the unstripped text, since textLines would have removed the very codes that make
    // the label bold.
    EXPECT_TRUE (fileText (opened[0]).contains ("\x1b\x45\x01" + label + "\n\x1b\x45")) << "the label in bold";
    // Joined with spaces, so the place and date are also found if they wrap onto a second line.
    EXPECT_TRUE (lines.joinIntoString (" ").contains (
        juce::translate ("Print_Racun_Kraj") + "Nova Gorica, "
        + DateTime (screen->record().datum).time.formatted (juce::translate ("%Y-%m-%d"))));
    EXPECT_TRUE (lines.contains (juce::translate ("Nacin placila") + ": " + juce::translate ("NP_Gotovina")));
    EXPECT_FALSE (lines.joinIntoString ("\n").contains (juce::translate ("Due date")));

    // Each line on two receipt lines of 42: code, name, unit, rate; quantity, price, discount, value.
    for (auto [name, value] : {std::pair{"Rebula", "4,35"}, std::pair{"Teran", "17,30"}, std::pair{"Zelen", "37,25"},
                               std::pair{"Malvazija", "24,90"}})
    {
        SCOPED_TRACE (name);
        int found = -1;
        // Six columns for the code, 27 for the name and a space take 34 of the 42, leaving 8 for
        // unit and rate.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith ("x     " + juce::String (name).paddedRight (' ', 27) + " "))
                found = i;
        ASSERT_GE (found, 0);
        EXPECT_EQ (lines[found].length(), 42);
        EXPECT_EQ (lines[found + 1].length(), 42);
        EXPECT_TRUE (lines[found + 1].endsWith (" " + juce::String (value)));
    }

    const juce::StringArray totals = totalsBlock (lines);
    juce::StringArray expectedTotals;
    expectedTotals.add (totalLine ("Total", "83,80"));
    expectedTotals.add (totalLine ("Vat", "10,66"));
    expectedTotals.add (totalLine ("Print_Racun_topay", "94,46"));
    EXPECT_EQ (totals.joinIntoString ("\n"), expectedTotals.joinIntoString ("\n"));

    const auto joined = lines.joinIntoString ("\n");
    // One row for each rate: 21,65 is Rebula plus Teran, 62,15 is Zelen plus Malvazija. The space
    // before each amount keeps it from matching the tail of a longer number such as 121,65.
    bool high = false, low = false;
    for (const auto& line : lines)
    {
        high = high || (line.startsWith ("22") && line.contains (" 21,65") && line.endsWith (" 4,76"));
        low = low || (line.startsWith ("9") && line.contains (" 62,15") && line.endsWith (" 5,90"));
    }
    EXPECT_TRUE (high) << joined;
    EXPECT_TRUE (low) << joined;

    EXPECT_TRUE (lines.contains (juce::translate ("Print_Racun_ZOI") + juce::String (zoiCode)));
    EXPECT_TRUE (lines.contains (juce::translate ("Print_Racun_EOR") + juce::String (eorCode)));
    // The end code is searched from the start code onwards, so an earlier alignment change can't
    // be taken for it.
    const auto start = bytes.find (qrStart), end = bytes.find (qrEnd, start);
    ASSERT_NE (start, std::string::npos);
    // The printed bytes are drawn as an image and read back, which proves that the symbol scans to
    // the stored data and not merely that something was sent.
    EXPECT_EQ (ZbarReader::read (ReceiptRaster::print (bytes.substr (start, end - start)).image), qrData);

    // Drops the closing ": " of the label, leaving the bare type name that the issued-by line
    // begins with.
    const auto typeName = Racun::getOznaka (screen->record(), false).upToLastOccurrenceOf (": ", false, false);
    EXPECT_TRUE (lines.contains (typeName + juce::translate ("Print_Racun_issued_by") + " Ana Blagajnik"));
    for (const auto& line : lines)
        EXPECT_LE (line.length(), 42) << line;

    // Resent and not confirmed yet: the newest fiscal row's codes, the EOR label without one.
    db.exec ("INSERT INTO fuinvoice (taxnumber, numbstruct, bpremid, edid, racunid, fuID, skupniznesek, placilo, invt, "
             "seller, OperatorTaxNumber, ZOI, QR, opombe, mesid) SELECT taxnumber, numbstruct, bpremid, edid, racunid, "
             "fuID, skupniznesek, placilo, invt, seller, OperatorTaxNumber, 'resentzoi', QR, opombe, mesid FROM "
             "fuinvoice WHERE racunid="
             + id);
    const auto resent = textLines (receiptOf (*screen));
    EXPECT_TRUE (resent.contains (juce::translate ("Print_Racun_ZOI") + "resentzoi"));
    // contains compares whole lines, so this fails if the older row's EOR is printed after the
    // label.
    EXPECT_TRUE (resent.contains (juce::translate ("Print_Racun_EOR")));
}

// Each case changes a fresh sale in arrange, has it printed once and looks at the lines in check.
// A new kind of document needs just another entry.
TEST_F (Receipt, eachKindOfDocumentPrintsItsOwnBlocks)
{
    const juce::String place = juce::translate ("Print_Racun_Kraj");
    const struct
    {
        const char* what;
        std::function<void (Register&)> arrange;
        std::function<void (const juce::StringArray&, Register&)> check;
    } cases[] = {
        {"an unsaved new document", [] (Register&) {},
         [&] (const juce::StringArray& lines, Register&)
         {
             EXPECT_EQ (totalsBlock (lines).size(), 3);
             // 21,65 is a sum over two lines and no line's own value, so it can show up just
             // through the VAT table.
             EXPECT_FALSE (lines.joinIntoString ("\n").contains ("21,65")) << "no VAT table before a save";
             EXPECT_FALSE (lines.joinIntoString ("\n").contains (juce::translate ("Print_Racun_ZOI")));
         }},
        {"a transfer invoice",
         [] (Register& r)
         {
             r.nacinplacilaValue = 5;
             pump();
             // Set after the pump, so that work triggered by the new payment method can't
             // overwrite it.
             r.record().sklic = "SI00202415";
         },
         [&] (const juce::StringArray& lines, Register&)
         {
             EXPECT_TRUE (lines.joinIntoString ("\n").contains (juce::translate ("Due date") + ": "));
             // The reference is printed with a space after its first four characters.
             EXPECT_TRUE (lines.contains (juce::translate ("Print_Racun_sklic") + "SI00 202415"));
             EXPECT_FALSE (lines.joinIntoString ("\n").contains (juce::translate ("Print_Racun_EOR")));
         }},
        {"a quotation",
         [] (Register& r)
         {
             r.record().tip = 1;
             r.record().status = 30;
             r.besedilo = "";
             // The note is set on purpose, to show that a quotation leaves it out. The setting
             // outlives the case, which is why the loop removes it each time.
             SettingsStore::current().setValue (InvoiceSettingKeys::bFiksnaOpomba, "Fixed note");
         },
         [&] (const juce::StringArray& lines, Register& r)
         {
             const auto joined = lines.joinIntoString ("\n");
             EXPECT_FALSE (joined.contains (juce::translate ("Receive date")));
             EXPECT_FALSE (joined.contains (juce::translate ("Due date")));
             EXPECT_FALSE (joined.contains (juce::translate ("Print_Racun_kopija").trim()));
             EXPECT_FALSE (joined.contains ("Fixed note"));
             int places = 0;
             for (const auto& l : lines)
                 places += l.startsWith (place) ? 1 : 0;
             EXPECT_EQ (places, 1);
             const auto typeName = Racun::getOznaka (r.record(), false).upToLastOccurrenceOf (": ", false, false);
             EXPECT_TRUE (lines.contains (typeName + juce::translate ("Print_Racun_issued_by") + " Ana Blagajnik"));
         }},
        {"an issued invoice never printed",
         [] (Register& r)
         {
             r.record().status = 30;
             r.record().kopija = 0;
         },
         [&] (const juce::StringArray& lines, Register& r)
         {
             const int label = lines.indexOf (Racun::getOznaka (r.record(), false) + r.record().oznaka);
             // A failed ASSERT returns from this lambda alone; the loop still runs its width check
             // and the remaining cases.
             ASSERT_GE (label, 0);
             EXPECT_EQ (lines[label + 1], "") << "the copy line is empty";
             // Writing a receipt through receiptOf must not count as a printed copy.
             EXPECT_EQ (r.record().kopija, 0);
         }},
        {"a copy",
         [] (Register& r)
         {
             r.record().status = 30;
             r.record().kopija = 2;
         },
         [&] (const juce::StringArray& lines, Register&)
         { EXPECT_TRUE (lines.contains (juce::translate ("Print_Racun_kopija") + "2")); }},
        {"a document discount",
         [] (Register& r)
         {
             r.popustValue = "10,00";
             pump();
         },
         [&] (const juce::StringArray& lines, Register&)
         {
             const auto block = totalsBlock (lines);
             // One line more than the usual three: the discount and the discounted total stand
             // where the plain total was.
             ASSERT_EQ (block.size(), 4);
             EXPECT_TRUE (block[0].startsWith (juce::translate ("Discount")));
             EXPECT_TRUE (block[1].startsWith (juce::translate ("Total WD")));
         }},
        {"a name longer than its column keeps the line at 42",
         [] (Register& r) { r.grid().getRow (0)->setAttribute ("Naziv", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"); },
         [&] (const juce::StringArray& lines, Register&)
         {
             bool cut = false;
             for (const auto& l : lines)
                 cut = cut || (l.startsWith ("x     ABCDEFGHIJKLMNOPQRSTUVWXYZa ") && l.length() == 42);
             EXPECT_TRUE (cut) << lines.joinIntoString ("\n");
         }},
        {"a company without a settlement",
         [] (Register&)
         {
             auto company = CompanyRecord::getPodjetje();
             company.facts.naselje = {};
             CompanyRecord::setPodjetje (company);
         },
         [&] (const juce::StringArray& lines, Register&) {
             EXPECT_TRUE (
                 lines.joinIntoString (" ").contains (place + juce::translate ("Print_Racun_Kraj_manjka") + ", "));
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes what an earlier case left in the settings and the company. Changes to the record
        // need no undoing, because every case opens its own register.
        SettingsStore::current().removeValue (InvoiceSettingKeys::bFiksnaOpomba);
        setFullCompany();
        auto screen = saleV();
        c.arrange (*screen);
        const auto lines = textLines (receiptOf (*screen));
        c.check (lines, *screen);
        for (const auto& line : lines)
            EXPECT_LE (line.length(), 42) << line;
    }
}

TEST_F (Receipt, printingSendsAllCopiesOnceAndReportsWhatWasNotPrinted)
{
    PseudoTerminal pty;
    ASSERT_TRUE (pty.isOpen());
    ASSERT_GE (pty.installAsPrinterPort(), 0);
    // Shortened so that the stalled printer further down gives up quickly. The port object is
    // shared, so the default is put back at the end.
    ComPort::getShared().setWriteTimeout (200);
    auto* language = MostrelLanguage::getInstance();
    auto screen = saleV();

    // One receipt as the preview holds it.
    ASSERT_TRUE (screen->printAction (*std::make_unique<MostrelPrintSettings> (receiptOptions (1))));
    ASSERT_EQ (opened.size(), 1);
    // Serves as the reference for the printer cases: what goes to the port must repeat these bytes
    // exactly.
    const auto single = fileBytes (opened[0]);
    ASSERT_EQ (single.substr (single.size() - cut.size()), cut) << "each receipt ends with a cut";

    const struct
    {
        const char* what;
        int copies, lang;
        bool preview;
        std::function<void()> arrange;
        bool result;
        const char* error;
        std::string expected; // on the printer
    } cases[] = {
        {"three copies", 3, 0, false, [] {}, true, "", printerSetup + single + single + single + feed},
        {"no copies", 0, 3, false, [] {}, false, "Print_Error_01", ""},
        {"no port", 1, 3, false, [] { SettingsStore::current().setValue (PrintSettingKeys::receiptPort, 999); }, false,
         "Printer not OK!", ""},
        {"no preview file", 1, 3, true,
         [this]
         {
             // The path leads through an ordinary file, so no folder can be created there and the
             // preview can't be written.
             SettingsStore::current().setValue (PrintSettingKeys::tempfolder,
                                                folder.getChildFile ("file").getFullPathName() + "/x");
         },
         false, "Printer not OK!", ""},
    };
    ASSERT_TRUE (folder.getChildFile ("file").replaceWithText ("a file, not a folder"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Port and folder are restored before arrange, because the cases that break them leave
        // them broken.
        pty.installAsPrinterPort();
        SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
        c.arrange();
        ScriptedDialogs dialogs;
        screen->setErrorMessage ({});
        auto options = receiptOptions (c.copies, c.preview, c.lang);
        EXPECT_EQ (screen->printAction (options), c.result);
        EXPECT_EQ (screen->getErrorMessage(), c.result ? juce::String() : juce::translate (c.error));
        // On failure nothing at all may have reached the printer, not even the setup codes.
        EXPECT_EQ (pty.readAll(), c.expected);
        // The failing cases ask for language 3, so this also shows that the program's language
        // comes back when printing fails.
        EXPECT_EQ (language->getCurrent(), 2);
    }

    // The last case left the folder unusable, and the English preview below needs it.
    SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());

    // A printer that stops taking bytes: the receipt was not printed.
    pty.installAsPrinterPort();
    // Far more than a terminal buffers. A short receipt could fit into the buffer and look printed
    // although nobody reads it.
    screen->besedilo = juce::String::repeatedString ("x", 300000);
    pty.stopOutput (true);
    {
        ScriptedDialogs dialogs;
        auto options = receiptOptions (1, false, 3);
        EXPECT_FALSE (screen->printAction (options));
        EXPECT_EQ (screen->getErrorMessage(), juce::translate ("Printer not OK!"));
        EXPECT_EQ (language->getCurrent(), 2);
    }
    pty.stopOutput (false);
    // Drains what the stalled print left behind, so the bytes don't linger in the terminal.
    pty.readAll (50);
    screen->besedilo = "";

    // Language 3 prints the English texts and gives the program's back.
    opened.clear();
    auto english = receiptOptions (1, true, 3);
    ASSERT_TRUE (screen->printAction (english));
    ASSERT_EQ (opened.size(), 1);
    EXPECT_TRUE (textLines (fileText (opened[0])).contains ("Buyer:"));
    EXPECT_EQ (language->getCurrent(), 2);
    ComPort::getShared().setWriteTimeout (ComPort::defaultWriteTimeoutMs);
    SettingsStore::current().removeValue (PrintSettingKeys::posprinterdevice);
}

TEST_F (Receipt, theDialogIsTheReceiptsOwnAndHoldsTheScreenWhileOpen)
{
    auto screen = saleV();
    // Without options the call opens the dialog instead of printing.
    EXPECT_TRUE (screen->printAction());
    auto* dialog = screen->getPrintDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getSettings().getPrefix(), "PrintDialogQRacun:tip0");
    EXPECT_EQ (dialog->getShownOptions().joinIntoString (" "), "papersize ncopies lang");
    // File and title are named after the first two characters of the type label plus the
    // document's number.
    const auto name = Racun::getOznaka (screen->record(), false).substring (0, 2) + screen->record().oznaka;
    EXPECT_EQ (dialog->getSettings().getStringValue ("title"), name);
    EXPECT_EQ (dialog->getSettings().getStringValue ("printname"), name);

    // The same button filled the grid with its four lines in saleV; a press that got through would
    // change the count.
    screen->buttonClicked (&screen->button (0));
    EXPECT_EQ (screen->grid().getNumRows(), 4) << "no lines while the dialog is open";

    if (auto* window = screen->childWindow.get())
        window->closeMW();
    pump();
}
