/*
 * Sells six bottles at the cash register and checks the receipt in the database, in the stock and
 * as bytes on a pseudo-terminal that takes the printer's place. The printer port and the
 * register's settings are prepared before the main window opens the register; a quick button then
 * supplies the item, okAction issues the receipt and the print dialog sends it. The captured bytes
 * are used twice: stripped of control codes to check the text lines, and untouched to draw the
 * image from which the QR symbol is read. The stock expected here builds on what invoiceA left.
 */
#include "tests/flow/WineryYear.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "tests/print/PseudoTerminal.h"
#include "tests/print/ReceiptRaster.h"
#include "tests/print/ZbarReader.h"
#include "tests/support/ClockBracket.h"

#include "app/MainContentComponent.h"
#include "data/settings/SettingsStore.h"
#include "invoices/documents/QRacun.h"
#include "print/ComPort.h"
#include "ui/printdialog/PrintDialog.h"

using namespace year;

namespace
{
    // The bottles and the total belong together: 6 at 10 make 60,00 net, 22 % VAT adds 13,20, and
    // the receipt must show 73,20. Change one and the other has to follow.
    constexpr int receiptBottles = 6;
    constexpr const char* receiptTotal = "73,20";
    constexpr int receiptWidth = 42;
    constexpr int cashRegisterScreen = 13;

    // Removes each occurrence in place. The search goes on from the same position, since the bytes
    // behind a removed code have moved up to it. The code must not be empty: an empty one would be
    // found again without end.
    void erase (std::string& bytes, const std::string& code)
    {
        for (auto at = bytes.find (code); at != std::string::npos; at = bytes.find (code, at))
            bytes.erase (at, code.size());
    }

    /** The receipt's text lines as the printer got them, without the printer's
        set-up, the QR symbol's bit images and the emphasis, feed and cut codes. */
    juce::StringArray receiptLines (std::string bytes)
    {
        // The length is given because the code contains zero bytes, at which a plain C string
        // would end.
        const std::string setup ("\x1b\x40\x1b\x21\x01\x1d\x21\x00\x1b\x33\x18\x1b\x74\x1e", 14);
        if (bytes.rfind (setup, 0) == 0)
            bytes.erase (0, setup.size());
        // The symbol goes out as one span, from the centring code to the return to the left edge,
        // before the single codes are erased. Its image data may hold any byte, even a line break,
        // and would otherwise end up among the text lines. Without both marks nothing is cut.
        const std::string centred = "\x1b\x61\x01", leftAligned ("\x1b\x61\x00", 3);
        if (const auto start = bytes.find (centred); start != std::string::npos)
            if (const auto end = bytes.find (leftAligned, start); end != std::string::npos)
                bytes.erase (start, end + leftAligned.size() - start);
        for (const auto& code : {std::string ("\x1b\x45\x01"), std::string ("\x1b\x45\x00", 3),
                                 std::string ("\x1d\x56\x42\x00", 4), std::string ("\x1b\x64\x03")})
            erase (bytes, code);
        return juce::StringArray::fromLines (juce::String (bytes));
    }
} // namespace

void WineryYear::receiptR()
{
    ASSERT_TRUE (ZbarReader::isAvailable()) << ZbarReader::program << " is missing (package zbar-tools)";
    PseudoTerminal printer;
    ASSERT_TRUE (printer.isOpen());
    ASSERT_GE (printer.installAsPrinterPort(), 0);
    ComPort::getShared().setWriteTimeout (2000);

    // The register sells to the walk-in buyer it remembers.
    auto& settings = SettingsStore::current();
    settings.setValue (DocumentSettingKeys::qRacunKupec, buyerId);
    settings.setValue (DocumentSettingKeys::qRacunDostava, buyerId);
    settings.setValue (DocumentSettingKeys::nqbuttons, 1);

    // The register dates the receipt it prepares when its window opens.
    ClockBracket issuing;
    MainContentComponent mainWindow;
    const int index = MainContentComponent::buttonIndexOf (cashRegisterScreen);
    ASSERT_GE (index, 0);
    mainWindow.buttonClicked (mainWindow.getButton (index));
    pump();
    juce::Component::SafePointer<MostrelWindow> registerWindow (
        dynamic_cast<MostrelWindow*> (mainWindow.getOpenWindow (index)));
    ASSERT_NE (registerWindow.getComponent(), nullptr);
    auto* cashRegister = dynamic_cast<QRacun*> (registerWindow->getWindowAction());
    ASSERT_NE (cashRegister, nullptr);

    // The quick button holds the bottled lot, as dragged from the warehouse.
    const auto article = db->value ("SELECT artikel FROM hramba WHERE id=" + lotId);
    const auto vat22 = vatRate22();
    juce::XmlElement data ("DATA");
    auto* row = data.createNewChildElement ("ITEM");
    row->setAttribute ("artikel", juce::String (article));
    row->setAttribute ("link", juce::String (lotId));
    row->setAttribute ("skladisce", juce::String (db->value ("SELECT skladisce FROM hramba WHERE id=" + lotId)));
    row->setAttribute ("atip", 2);
    row->setAttribute ("Ident", "SB-1");
    row->setAttribute ("Naziv", "Sauvignon");
    row->setAttribute ("Kolicina", receiptBottles);
    row->setAttribute ("Cena", "10");
    row->setAttribute ("R", "0");
    row->setAttribute ("DDV", "22");
    row->setAttribute ("ddvid", juce::String (vat22));
    auto quickButtons = rowsOf<QRacun::QButton> (*cashRegister);
    ASSERT_FALSE (quickButtons.isEmpty());
    ASSERT_TRUE (quickButtons[0]->setArtikel (data.toString (juce::XmlElement::TextFormat().withoutHeader())));
    cashRegister->buttonClicked (quickButtons[0]);
    pump();

    dialogs.thenAnswer (1); // paid in cash at the counter
    ASSERT_TRUE (cashRegister->okAction()) << cashRegister->getErrorMessage();
    // The bracket spans the opening of the window and the issuing, so the stored date is compared
    // with that span instead of one fixed day.
    issuing.close();
    pump();
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    receiptRId = cashRegister->getId();
    ASSERT_GT (receiptRId, 0);
    const auto key = std::to_string (receiptRId);
    EXPECT_TRUE (issuing.contains (juce::String (db->value ("SELECT datum FROM racun WHERE id=" + key))));
    const auto document = issued (receiptRId);
    EXPECT_EQ (text ("SELECT leto, zaporedna, oznaka, status, kupecracun, nacinplacila FROM racun WHERE id=" + key),
               std::to_string (document.year) + ":" + std::to_string (document.number) + ":" + document.label()
                   + ":60:" + std::to_string (buyerId) + ":2");
    EXPECT_EQ (text ("SELECT i.skupniznesek, s.vattaxableamounth, s.vattaxamounth FROM fuinvoice AS i "
                     "JOIN fuseller AS s ON s.id=i.seller WHERE i.racunid="
                     + key),
               "73.20:60.00:13.20");
    // Invoice A left 540 bottles in the lot; the 6 sold here bring it to 534.
    EXPECT_EQ (db->value ("SELECT stevilo FROM hramba WHERE id=" + lotId), "534");
    const auto fiscalRow = db->rows ("SELECT EOR, QR FROM fuinvoice WHERE racunid=" + key + " ORDER BY id DESC");
    ASSERT_FALSE (fiscalRow.empty());
    const auto eor = juce::String (fiscalRow[0][0].value_or ("")), qr = juce::String (fiscalRow[0][1].value_or (""));
    EXPECT_EQ (eor.length(), 36);
    EXPECT_EQ (qr.length(), 60);

    // Issuing offers the receipt's print; printing it sends it to the receipt printer.
    auto* dialog = cashRegister->getPrintDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getSettings().setValue ("ncopies", 1);
    ASSERT_TRUE (dialog->printAction()) << cashRegister->getErrorMessage();
    pump();
    const auto bytes = printer.readAll (500);

    const auto lines = receiptLines (bytes);
    ASSERT_FALSE (lines.isEmpty());
    bool totalAtTheEdge = false;
    for (const auto& line : lines)
    {
        EXPECT_LE (line.length(), receiptWidth) << line;
        // The total counts only on a line that fills all 42 columns, so the 5 characters of the
        // amount must end exactly at the right edge.
        totalAtTheEdge = totalAtTheEdge || (line.length() == receiptWidth && line.endsWith (receiptTotal));
    }
    EXPECT_TRUE (totalAtTheEdge) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.joinIntoString ("\n").contains (eor));
    // The raster needs the raw bytes, as receiptLines has dropped the symbol.
    EXPECT_EQ (ZbarReader::read (ReceiptRaster::print (bytes).image), qr.toStdString());

    registerWindow->closeMW();
    pump();
}
