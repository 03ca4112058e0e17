// The printed invoice: the company header, the buyer and recipient, title and
// details on the first page, the line table over as many pages as it needs,
// then the totals beside the VAT breakdown, the payment reference, the fiscal
// codes with their QR symbol, the notes and the issuing user.

#include "DocumentPrintValues.h"
#include "NacinDostave.h"
#include "NacinPlacila.h"
#include "PagedPrint.h"
#include "PregledBazePostavka.h"
#include "Racun.h"

#include "invoices/InvoiceSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/values/DateTime.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/Decimal.h"
#include "data/values/PaymentReference.h"
#include "data/settings/SettingsStore.h"
#include "print/FiscalQr.h"
#include "ui/UiSettingKeys.h"

#include <optional>

// The pattern itself goes through the translation, so the print language decides the order of the
// date's parts. Where the pattern has no translation, a stored "2024-03-05 10:15:00" prints as
// 2024-03-05, its time dropped.
juce::String Racun::formatPrintDate (const juce::String& stored)
{
    return DateTime (stored).time.formatted (TRANS ("%Y-%m-%d"));
}

juce::String Racun::getPrintPlace()
{
    // Without a place in the company record the translated placeholder is printed, so the place
    // line and the signature line always have some text before the date.
    const auto& place = CompanyRecord::getPodjetje().facts.naselje;
    return place.isNotEmpty() ? place : TRANS ("Print_Racun_Kraj_manjka");
}

juce::String Racun::getFooterText (int pageNumber, int pageTotal, bool withCompanyData)
{
    return myPrint::getFooterText (pageNumber, pageTotal, withCompanyData);
}

bool Racun::printBuyerBlock (PagedPrint& layout, int checkpoint, int border)
{
    return layout.addressees (checkpoint, 2 * border, {TRANS ("Kupec"), kupecValue.toString()},
                              {TRANS ("Prejemnik"), prejemnikValue.toString()}, false);
}

// Sets three columns side by side as one block, so they are placed together or not at all. Each
// callback adds its own lines from the x and width it is given.
bool Racun::printDetailColumns (PagedPrint& layout, int checkpoint, int border, const DetailColumn& first,
                                const DetailColumn& middle, const DetailColumn& last)
{
    layout.beginBlock();
    layout.font.setHeight (10.0f);
    layout.font.setBold (false);
    const auto d = layout.free;
    const int third = d.getWidth() / 3;
    const int top = d.getY() + 2 * border;
    int x = d.getX();
    for (auto* column : {&first, &middle, &last})
    {
        // Back to the common top before each column; otherwise a column would start below the last
        // line of the one before it. With a width of 600 and a border of 5 the columns are 200
        // wide and start at 0, 215 and 430.
        layout.cursor = top;
        (*column) (x, third);
        x += third + 3 * border;
    }
    const int h = layout.blockHeight();
    // The text began two borders below the free area's top, so both sizes add to the measured
    // height: with h 60 and border 5 they are 70 and 80.
    return layout.placeBlock (checkpoint, h + 2 * border, h + 4 * border);
}

// Adds its lines at the layout's current cursor, so it must run inside a column that is already
// open. An empty order number or a missing delivery field leaves its line out.
void Racun::addOrderAndDelivery (PagedPrint& layout, int x, int width)
{
    const auto topLeft = juce::Justification::topLeft;
    if (narocilnicaValue.toString().isNotEmpty())
        layout.addLine (TRANS ("Order nr.") + ": " + narocilnicaValue.toString(), x, width, topLeft);
    if (nacindostaveField != nullptr)
        layout.addLine (TRANS ("Nacin dostave") + ": "
                            + juce::translate (nacindostaveField->getText (head.nacindostave)),
                        x, width, topLeft);
}

namespace
{
    namespace invoiceMarks
    {
        // One number for each band, in the order the bands are reached, counting from
        // companyHeader at 1 to issuedBy at 14. They must stay distinct, and a new band needs one
        // of its own. The enum is unscoped so that a mark passes as an int checkpoint without a
        // cast.
        enum : int
        {
            companyHeader = 1,
            buyer,
            title,
            details,
            totals,
            vatBreakdown,
            reference,
            fiscalCodes,
            qrSymbol,
            notes,
            standingNote,
            signatureLine,
            fixedNote,
            issuedBy
        };
    } // namespace invoiceMarks
} // namespace

// Gives the page count that printAction works with. It is called first with a null target and a
// total of -1, only to learn that count, then again for the copies. Both kinds of call must lay
// out alike, or the announced total would not match the pages drawn.
int Racun::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                        int pageTotal)
{
    constexpr const char* tag = "Racun::printReport";
    if (print == nullptr)
        return 0;

    PagedPrint layout (tag, area, print, target, pageTotal);
    const float notesFont = settings.getFloatValue (juce::Identifier ("fontsizenotes"));
    // printAction sets printValues for the whole print, so the counting pass and all copies share
    // one set of values. A call from elsewhere builds its own, held out here because the reference
    // has to outlive the statement that makes it.
    std::optional<DocumentPrintValues> ownValues;
    auto& values = printValues != nullptr ? *printValues : ownValues.emplace (head.id);

    // The body lays out one page. A band that returns false ends the page at once, so the bands
    // after it are not tried until all before it have succeeded.
    return layout.run (
        [&]
        {
            // The cast to int cuts fractions off: a border of 4.7 is used as 4.
            const int border = (int) (double) settings.getValue (juce::Identifier ("border")).getValue();
            const int space = (int) (double) settings.getValue (juce::Identifier ("space")).getValue();
            layout.lineGap = space;
            // Pages count from 0 inside the layout, so the first footer says 1.
            layout.footer (getFooterText (layout.getPage() + 1, pageTotal, true), 2 * border, space);

            if (!layout.header (invoiceMarks::companyHeader) || !printBuyerBlock (layout, invoiceMarks::buyer, border))
                return false;
            // The header and the buyer are asked for on every page, the title and the details only
            // on page 0.
            if (layout.getPage() == 0 && !printTitleBands (layout, border))
                return false;
            // The totals and all that follows are reached only when the table returns true, which
            // keeps them behind the last line.
            if (!layout.table (tableitems.get(), settings, 10.0f))
                return false;
            if (!printTotalBands (layout, settings, border, values) || !printPaymentBands (layout, border, values)
                || !printNoteBands (layout, notesFont, border))
                return false;

            const auto issuer = tipRacunaFilterChoices().getCaptionFor (head.tip) + TRANS ("Print_Racun_issued_by");
            return layout.deviceBlock (invoiceMarks::issuedBy,
                                       [&] (myPrint* to, juce::Rectangle<int>& free)
                                       { return myPrint::printUporabnik (to, layout.font, free, print, issuer); },
                                       {issuer, SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime)});
        });
}

/** The title with the label, and the details in three columns below it. */
bool Racun::printTitleBands (PagedPrint& layout, int border)
{
    const auto topLeft = juce::Justification::topLeft;
    // Status 30 and above takes in the confirmed, partly paid and paid invoices, while 20 and 26
    // stay out. printAction counts copies by the same test on type and status, so the two should
    // change together.
    const bool issued = head.tip == 0 && head.status >= 30;
    if (!layout.title (invoiceMarks::title, getOznaka (head, false) + head.oznaka, 15 * border))
        return false;

    return printDetailColumns (
        layout, invoiceMarks::details, border,
        [&] (int x, int width)
        {
            // An invoice never printed before passes an empty text here. printAction raises kopija
            // after each counted copy: from a stored 2, two copies on paper are marked 2 and 3.
            if (issued)
                layout.addLine (head.kopija > 0 ? TRANS ("Print_Racun_kopija") + juce::String (head.kopija)
                                                : juce::String(),
                                x, width, topLeft);
            if (head.tip != 1)
            {
                layout.addLine (TRANS ("Receive date") + ": " + formatPrintDate (head.datumopravila), x, width,
                                topLeft);
                layout.addLine (TRANS ("Due date") + ": " + formatPrintDate (head.datumvalute), x, width, topLeft);
            }
            // The place and date may take two column widths, running on under the middle column:
            // 400 where a column is 200.
            layout.addLine (TRANS ("Print_Racun_Kraj") + getPrintPlace() + ", " + formatPrintDate (head.datum), x,
                            2 * width, topLeft, 2, 2);
        },
        [&] (int x, int width)
        {
            if (issued)
                layout.addLine (TRANS ("Delivery nr.") + ": " + dobavnicaValue.toString(), x, width, topLeft);
            addOrderAndDelivery (layout, x, width);
        },
        [&] (int x, int width)
        {
            if (nacinplacilaField != nullptr)
                layout.addLine (TRANS ("Nacin placila") + ": "
                                    + juce::translate (nacinplacilaField->getText (head.nacinplacila)),
                                x, width, topLeft);
            if (issued)
                layout.addLine (TRANS ("Print_Racun_Details_Sklic") + ": " + formatSklic (head.sklic), x, width,
                                topLeft);
        });
}

/** The totals on the right; the VAT breakdown takes the box on their left,
    from the same top, and the page breaks before the totals when either does
    not fit. */
bool Racun::printTotalBands (PagedPrint& layout, MostrelPrintSettings& settings, int border,
                             DocumentPrintValues& values)
{
    constexpr float breakdownFont = 10.0f;
    auto leftBox = layout.free;
    // The breakdown keeps six tenths of the page width and the totals get the rest. With area and
    // free width both 1000 and border 5, the totals take 400, reduced to 380 by 10 on each side,
    // and the left box goes from 600 to 590.
    const auto totalsBox =
        leftBox.removeFromRight (leftBox.getWidth() - (int) (0.6 * layout.getArea().getWidth())).reduced (2 * border);
    leftBox.removeFromTop (5 * border);
    leftBox.removeFromRight (2 * border);
    auto& breakdown = values.getVatBreakdown();

    layout.beginBlock();
    layout.font.setHeight (12.0f);
    layout.font.setBold (false);
    // The last argument is where the breakdown will end, so the totals know how low their
    // neighbour reaches: a left box starting at 325 with a breakdown 80 high gives 405.
    if (!layout.totals (invoiceMarks::totals, totalsBox, getTotalLabels(), getTotalValues(),
                        TRANS ("Print_Racun_topay"), finalText.toString(),
                        leftBox.getY() + PagedPrint::vatBreakdownHeight (breakdown, breakdownFont)))
        return false;
    // leftBox was cut from a copy of the free area before the totals took their room, so it still
    // refers to the top they started from.
    return layout.vatBreakdown (invoiceMarks::vatBreakdown, leftBox, breakdown, settings, breakdownFont);
}

/** The payment reference, and the fiscal codes with their QR symbol. */
bool Racun::printPaymentBands (PagedPrint& layout, int border, DocumentPrintValues& values)
{
    const auto topLeft = juce::Justification::topLeft;
    // Depends on the type and the payment method alone, not on the status. Other documents go
    // straight on to the fiscal codes.
    if (head.tip == 0 && (head.nacinplacila == 5 || head.nacinplacila == 6))
    {
        layout.beginBlock();
        layout.cursor = layout.free.getY() + 10 * border;
        layout.font.setHeight (12.0f);
        layout.font.setBold (false);
        layout.addLine (TRANS ("Print_Racun_sklic") + formatSklic (head.sklic), layout.free.getX() + border,
                        layout.free.getWidth() - 2 * border, topLeft);
        if (!layout.placeBlock (invoiceMarks::reference, 10 * border))
            return false;
    }

    // What the tax administration confirmed goes to the buyer with the
    // document, whatever its type; a document that is sent to it and still
    // waits for the confirmation shows its code and an empty EOR.
    const auto& protectiveCode = values.getProtectiveCode();
    const bool sentForConfirmation = (head.tip == 0 || head.tip == 2) && head.nacinplacilafurs;
    // Without a protective code nothing is printed. With one, type 2 under a fiscal payment method
    // prints even with an empty EOR, but type 6 only once it has an EOR. Returning true lets the
    // notes follow.
    if (protectiveCode.isEmpty() || !(sentForConfirmation || values.getUniqueInvoiceId().isNotEmpty()))
        return true;

    layout.beginBlock();
    layout.cursor = layout.free.getY() + border;
    layout.font.setHeight (12.0f);
    layout.font.setBold (false);
    const int x = layout.free.getX() + border, w = layout.free.getWidth() - 2 * border;
    layout.addLine (TRANS ("Print_Racun_ZOI") + protectiveCode, x, w, topLeft);
    layout.addLine (TRANS ("Print_Racun_EOR") + values.getUniqueInvoiceId(), x, w, topLeft);
    if (!layout.placeBlock (invoiceMarks::fiscalCodes, border))
        return false;

    // The symbol's box is a tenth of the page height. For a height of 1123 that is 112.3: the
    // block asks for 113 and the box takes 112, so rounding never makes it larger than the room
    // asked for.
    const double qrSize = 0.1 * layout.getArea().getHeight();
    layout.beginBlock();
    return layout.block (invoiceMarks::qrSymbol, (int) std::ceil (qrSize),
                         [&]
                         {
                             auto box = layout.free.removeFromTop ((int) qrSize);
                             box = box.withWidth ((int) (0.1 * layout.getArea().getHeight()));
                             // Leaves a margin around the symbol: 0.165 of 112 is 18 on each side,
                             // so 76 remain.
                             box = box.reduced ((int) (0.165 * box.getWidth()));
                             auto symbol = FiscalQr::createQRplot (values.getQrCode());
                             // The counting pass has no target and draws nothing, yet the box is
                             // taken from the free area and returned all the same, so both passes
                             // use equal room.
                             if (auto* target = layout.getTarget(); symbol != nullptr && target != nullptr)
                             {
                                 target->drawDrawable (symbol.get(), box.toFloat());
                                 target->setFill (juce::FillType (juce::Colours::black));
                             }
                             return box;
                         });
}

/** The document's notes, and for an issued invoice the standing note, the
    signature line and the fixed note of the settings. */
bool Racun::printNoteBands (PagedPrint& layout, float notesFont, int border)
{
    const auto notesText = besedilo.toString();
    if (notesText.isNotEmpty() && !layout.note (invoiceMarks::notes, notesText, notesFont, 20 * border, border))
        return false;
    // Other types are finished after their own notes; true lets the issuing user follow.
    if (head.tip != 0)
        return true;

    const auto& store = SettingsStore::current();
    // Picks both the standing note and its signature switch, so the two always come from the same
    // pair of settings. Buyers with the EU flag count as domestic here.
    const bool domestic = kupec.drzava == 185 || kupec.DrzavaEU;
    const auto standing =
        store.getValue (domestic ? InvoiceSettingKeys::bOpombaDomaci : InvoiceSettingKeys::bOpombaTuji);
    if (standing.isNotEmpty() && !layout.note (invoiceMarks::standingNote, standing, notesFont, 5 * border, border))
        return false;

    // A setting that was never stored reads as 0 and prints no signature line.
    if (store.getIntValue (domestic ? InvoiceSettingKeys::bOpombaDomaciPodpis : InvoiceSettingKeys::bOpombaTujiPodpis,
                           0)
        != 0)
    {
        layout.beginBlock();
        layout.cursor = layout.free.getY() + 5 * border;
        layout.font.setHeight (notesFont);
        // This is the day of printing, not the document's date, so a copy printed later carries a
        // later day.
        layout.addLine (store.getValue (UiSettingKeys::uporabnikdolgoime) + ", " + getPrintPlace() + ", "
                            + juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d")),
                        layout.free.getX() + 10 * border, layout.free.getWidth() - 20 * border,
                        juce::Justification::topLeft, 2, 2);
        if (!layout.placeBlock (invoiceMarks::signatureLine, 5 * border))
            return false;
    }

    const auto fixed = store.getValue (InvoiceSettingKeys::bFiksnaOpomba);
    return fixed.isEmpty() || layout.note (invoiceMarks::fixedNote, fixed, notesFont, 5 * border, border);
}

// Must test the discount exactly as getTotalValues does, since labels and values are paired by
// position: three of each with a discount above zero, otherwise two. The amount to pay is handed
// to the totals separately.
juce::StringArray Racun::getTotalLabels() const
{
    if (Decimal::fromText (popustValue.toString()) > Decimal())
        return {TRANS ("Discount"), TRANS ("Total WD"), TRANS ("Vat WD")};
    return {TRANS ("Total"), TRANS ("Vat")};
}

juce::StringArray Racun::getTotalValues() const
{
    if (Decimal::fromText (popustValue.toString()) > Decimal())
        return {popustValue.toString(), vsotaPopustText.toString(), vsotaPopustDDVText.toString()};
    return {vsotaText.toString(), vsotaDDVText.toString()};
}
