// The printed invoice: the company header, the buyer and recipient, title and
// details on the first page, the line table over as many pages as it needs,
// then the totals beside the VAT breakdown, the payment reference, the fiscal
// codes with their QR symbol, the notes and the issuing user.

#include "NacinDostave.h"
#include "NacinPlacila.h"
#include "PagedPrint.h"
#include "PregledBazePostavka.h"
#include "Racun.h"

#include "app/MostrelApplication.h"
#include "data/DateTime.h"
#include "data/DocumentChoices.h"
#include "data/MostrelLog.h"
#include "data/NumberParse.h"
#include "data/PaymentReference.h"
#include "data/SQLtoXml.h"
#include "data/SettingsStore.h"
#include "partners/PregledRacuniDDV.h"
#include "print/FiscalQr.h"

namespace
{
    juce::String fiscalColumn (const juce::String& column, int racunId)
    {
        SQLtoXml data;
        return data.sqlQueryOneString ("SELECT f." + column
                                       + " FROM fuinvoice AS f INNER JOIN (SELECT MAX(id) AS maxid FROM fuinvoice "
                                         "GROUP BY racunid) AS inv ON inv.maxid = f.id WHERE f.racunid="
                                       + juce::String (racunId));
    }
} // namespace

juce::String Racun::formatPrintDate (const juce::String& stored)
{
    return DateTime (stored).time.formatted (TRANS ("%Y-%m-%d"));
}

juce::String Racun::getPrintPlace()
{
    const auto& place = MostrelApplication::getPodjetje().facts.naselje;
    return place.isNotEmpty() ? place : TRANS ("Print_Racun_Kraj_manjka");
}

juce::String Racun::getFooterText (int pageNumber, int pageTotal, bool withCompanyData)
{
    return myPrint::getFooterText (pageNumber, pageTotal, withCompanyData);
}

int Racun::getBuyerHeight (const char* tag, juce::Rectangle<int> area, myPrint* print)
{
    const int height = print->mmToPTS (44.0);
    if (height >= 1)
        return height;
    MostrelLog::writeFormatted (tag, "ERROR: kupecpts negativen: %d", height);
    return (int) (0.1 * area.getHeight());
}

bool Racun::printBuyerBlock (PagedPrint& layout, const char* tag, int checkpoint, int buyerHeight, int border)
{
    if (layout.getPage() > 0)
    {
        // Only a header that took the whole first page leaves the buyer for a
        // later page: there it is passed by without being drawn.
        return layout.block (checkpoint, buyerHeight, [&] { return layout.free.withHeight (0); });
    }

    auto slice = layout.free.withHeight (buyerHeight);
    const int half = (int) (0.5 * layout.getArea().getWidth());
    int position = SettingsStore::current().getIntValue ("racun_kupec_pozicija", 1);
    if (position != 1 && position != 10)
    {
        MostrelLog::write (tag, "ERROR: racun_kupec_pozicija je " + juce::String (position));
        position = 1;
    }
    auto rest = slice;
    auto left = rest.removeFromLeft (half);
    const auto buyerBox =
        (position == 10 ? left : rest).reduced (layout.getDevice()->mmToPTS (10.0)).reduced (2 * border);
    const auto recipientBox =
        (position == 10 ? rest : left).reduced (layout.getDevice()->mmToPTS (10.0)).reduced (2 * border);

    layout.beginBlock();
    auto party = [&] (juce::Rectangle<int> box, const juce::String& label, const juce::String& text)
    {
        layout.cursor = box.getY();
        layout.font.setHeight (8.0f);
        layout.font.setBold (false);
        layout.addLine (TRANS (label) + ":", box.getX(), box.getWidth(), juce::Justification::topLeft);
        layout.font.setHeight (14.0f);
        myPrint::adjustFontSize (layout.font, text, box);
        layout.addLine (text, box.getX(), box.getWidth(), juce::Justification::topLeft, 5, 5);
    };
    party (buyerBox, "Kupec", kupecValue.toString());
    party (recipientBox, "Prejemnik", prejemnikValue.toString());

    return layout.block (checkpoint, buyerHeight,
                         [&]
                         {
                             layout.drawGlyphs();
                             return layout.free.removeFromTop (buyerHeight);
                         });
}

int Racun::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                        int pageTotal)
{
    enum InvoiceCheckpoint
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

    constexpr const char* tag = "Racun::printReport";
    if (print == nullptr)
        return 0;

    PagedPrint layout (tag, area, print, target, pageTotal);
    const auto topLeft = juce::Justification::topLeft;
    const bool issued = head.tip == 0 && head.status >= 30;
    const bool domestic = kupec.drzava == 185 || kupec.DrzavaEU;
    const auto& store = SettingsStore::current();
    const float notesFont = settings.getFloatValue (juce::Identifier ("fontsizenotes"));

    return layout.run (
        [&]
        {
            const int border = (int) (double) settings.getValue (juce::Identifier ("border")).getValue();
            const int space = (int) (double) settings.getValue (juce::Identifier ("space")).getValue();
            layout.lineGap = space;
            layout.footer (getFooterText (layout.getPage() + 1, pageTotal, true), 2 * border, space);

            if (!layout.header (companyHeader))
                return false;

            const int buyerHeight = getBuyerHeight (tag, area, print);
            if (!printBuyerBlock (layout, tag, buyer, buyerHeight, border))
                return false;

            if (layout.getPage() == 0)
            {
                layout.beginBlock();
                layout.font.setHeight (24.0f);
                layout.font.setBold (true);
                layout.cursor = layout.free.getY() + 15 * border;
                layout.addLine (getOznaka (head, false) + head.oznaka, layout.free.getX(), layout.free.getWidth(),
                                topLeft);
                if (!layout.placeBlock (title, 15 * border))
                    return false;

                layout.beginBlock();
                layout.font.setHeight (10.0f);
                layout.font.setBold (false);
                const auto d = layout.free;
                const int third = d.getWidth() / 3;
                const int top = d.getY() + 2 * border;

                layout.cursor = top;
                if (issued)
                    layout.addLine (head.kopija > 0 ? TRANS ("Print_Racun_kopija") + juce::String (head.kopija)
                                                    : juce::String(),
                                    d.getX(), third, topLeft);
                if (head.tip != 1)
                {
                    layout.addLine (TRANS ("Receive date") + ": " + formatPrintDate (head.datumopravila), d.getX(),
                                    third, topLeft);
                    layout.addLine (TRANS ("Due date") + ": " + formatPrintDate (head.datumvalute), d.getX(), third,
                                    topLeft);
                }
                layout.addLine (TRANS ("Print_Racun_Kraj") + getPrintPlace() + ", " + formatPrintDate (head.datum),
                                d.getX(), 2 * third, topLeft, 2, 2);

                layout.cursor = top;
                const int x2 = d.getX() + third + 3 * border;
                if (issued)
                    layout.addLine (TRANS ("Delivery nr.") + ": " + dobavnicaValue.toString(), x2, third, topLeft);
                if (narocilnicaValue.toString().isNotEmpty())
                    layout.addLine (TRANS ("Order nr.") + ": " + narocilnicaValue.toString(), x2, third, topLeft);
                if (nacindostaveField != nullptr)
                    layout.addLine (TRANS ("Nacin dostave") + ": "
                                        + juce::translate (nacindostaveField->getText (head.nacindostave)),
                                    x2, third, topLeft);

                layout.cursor = top;
                const int x3 = d.getX() + 2 * (third + 3 * border);
                if (nacinplacilaField != nullptr)
                    layout.addLine (TRANS ("Nacin placila") + ": "
                                        + juce::translate (nacinplacilaField->getText (head.nacinplacila)),
                                    x3, third, topLeft);
                if (issued)
                    layout.addLine (TRANS ("Print_Racun_Details_Sklic") + ": " + formatSklic (head.sklic), x3, third,
                                    topLeft);
                const int h = layout.blockHeight();
                if (!layout.placeBlock (details, h + 2 * border, h + 4 * border))
                    return false;
            }

            if (!layout.table (tableitems.get(), settings, 10.0f))
                return false;

            // Totals on the right; the VAT breakdown takes the box on their left.
            auto leftBox = layout.free;
            auto totalsBox =
                leftBox.removeFromRight (leftBox.getWidth() - (int) (0.6 * area.getWidth())).reduced (2 * border);
            {
                layout.beginBlock();
                layout.font.setHeight (12.0f);
                layout.font.setBold (false);
                const bool discount = parseNumber2 (popustValue.toString()) > 0.0;
                juce::StringArray labels, values;
                if (discount)
                {
                    labels.addArray ({TRANS ("Discount"), TRANS ("Total WD"), TRANS ("Vat WD")});
                    values.addArray (
                        {popustValue.toString(), vsotaPopustText.toString(), vsotaPopustDDVText.toString()});
                }
                else
                {
                    labels.addArray ({TRANS ("Total"), TRANS ("Vat")});
                    values.addArray ({vsotaText.toString(), vsotaDDVText.toString()});
                }
                auto column = [&] (const juce::StringArray& texts, const juce::String& last, juce::Justification j)
                {
                    layout.cursor = totalsBox.getY();
                    layout.font.setHeight (12.0f);
                    layout.font.setBold (false);
                    for (const auto& t : texts)
                        layout.addLine (t, totalsBox.getX(), totalsBox.getWidth(), j);
                    layout.font.setHeight (16.0f);
                    layout.font.setBold (true);
                    layout.addLine (last, totalsBox.getX(), totalsBox.getWidth(), j);
                };
                column (labels, TRANS ("Print_Racun_topay"), topLeft);
                column (values, finalText.toString(), juce::Justification::topRight);
                if (!layout.placeBlock (totals, layout.blockHeight(), layout.cursor - layout.free.getY()))
                    return false;
            }

            {
                leftBox.removeFromTop (5 * border);
                leftBox.removeFromRight (2 * border);
                layout.font.setHeight (10.0f);
                const auto condition = "WHERE p.racun=" + juce::String (head.id);
                int tableHeight = 0;
                {
                    PregledRacuniDDV measure (condition);
                    if (measure.getNumRows() > 0)
                        tableHeight = measure.getPrintTableHeight (layout.font);
                }
                // The fit test compares the left box with the table: put as what
                // the free area must hold.
                layout.beginBlock();
                const int needed = layout.free.getHeight() - leftBox.getHeight() + tableHeight;
                if (!layout.block (vatBreakdown, needed,
                                   [&]
                                   {
                                       PregledRacuniDDV breakdown (condition);
                                       if (breakdown.getNumRows() < 1)
                                           return leftBox.withHeight (0);
                                       int y = leftBox.getY();
                                       breakdown.printTableInit (target, leftBox, layout.font, settings);
                                       breakdown.printTableFromPage (target, leftBox, 0, y, settings);
                                       if (y > layout.free.getY())
                                           layout.free.setTop (juce::jmin (y, layout.free.getBottom()));
                                       return leftBox.withBottom (juce::jmax (leftBox.getY(), y));
                                   }))
                    return false;
            }

            if (head.tip == 0 && (head.nacinplacila == 5 || head.nacinplacila == 6))
            {
                layout.beginBlock();
                layout.cursor = layout.free.getY() + 10 * border;
                layout.font.setHeight (12.0f);
                layout.font.setBold (false);
                layout.addLine (TRANS ("Print_Racun_sklic") + formatSklic (head.sklic), layout.free.getX() + border,
                                layout.free.getWidth() - 2 * border, topLeft);
                if (!layout.placeBlock (reference, 10 * border))
                    return false;
            }

            if (head.tip == 0 && head.nacinplacilafurs)
            {
                const auto protectiveCode = fiscalColumn ("ZOI", head.id);
                if (protectiveCode.isNotEmpty())
                {
                    layout.beginBlock();
                    layout.cursor = layout.free.getY() + border;
                    layout.font.setHeight (12.0f);
                    layout.font.setBold (false);
                    const int x = layout.free.getX() + border, w = layout.free.getWidth() - 2 * border;
                    layout.addLine (TRANS ("Print_Racun_ZOI") + protectiveCode, x, w, topLeft);
                    layout.addLine (TRANS ("Print_Racun_EOR") + fiscalColumn ("EOR", head.id), x, w, topLeft);
                    if (!layout.placeBlock (fiscalCodes, border))
                        return false;

                    const double qrSize = 0.1 * area.getHeight();
                    layout.beginBlock();
                    if (!layout.block (qrSymbol, (int) std::ceil (qrSize),
                                       [&]
                                       {
                                           auto box = layout.free.removeFromTop ((int) qrSize);
                                           box = box.withWidth ((int) (0.1 * area.getHeight()));
                                           box = box.reduced ((int) (0.165 * box.getWidth()));
                                           auto symbol = FiscalQr::createQRplot (fiscalColumn ("QR", head.id));
                                           if (symbol != nullptr && target != nullptr)
                                           {
                                               target->drawDrawable (symbol.get(), box.toFloat());
                                               target->setFill (juce::FillType (juce::Colours::black));
                                           }
                                           return box;
                                       }))
                        return false;
                }
            }

            auto noteBlock = [&] (int checkpoint, const juce::String& text, int margin)
            {
                layout.beginBlock();
                layout.cursor = layout.free.getY() + margin;
                layout.font.setHeight (notesFont);
                layout.font.setBold (false);
                layout.addLine (text, layout.free.getX() + border, layout.free.getWidth() - 2 * border, topLeft, 100,
                                100);
                return layout.placeBlock (checkpoint, margin);
            };

            const auto notesText = besedilo.toString();
            if (notesText.isNotEmpty() && !noteBlock (notes, notesText, 20 * border))
                return false;

            if (head.tip == 0)
            {
                const auto standing = store.getValue (domestic ? "b_opomba_domaci" : "b_opomba_tuji");
                if (standing.isNotEmpty() && !noteBlock (standingNote, standing, 5 * border))
                    return false;

                if (store.getIntValue (domestic ? "b_opomba_domaci_podpis" : "b_opomba_tuji_podpis", 0) != 0)
                {
                    layout.beginBlock();
                    layout.cursor = layout.free.getY() + 5 * border;
                    layout.font.setHeight (notesFont);
                    layout.addLine (store.getValue ("uporabnikdolgoime") + ", " + getPrintPlace() + ", "
                                        + juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d")),
                                    layout.free.getX() + 10 * border, layout.free.getWidth() - 20 * border, topLeft, 2,
                                    2);
                    if (!layout.placeBlock (signatureLine, 5 * border))
                        return false;
                }

                const auto fixed = store.getValue ("b_fiksna_opomba");
                if (fixed.isNotEmpty() && !noteBlock (fixedNote, fixed, 5 * border))
                    return false;
            }

            const auto issuer = tipRacunaFilterChoices().getCaptionFor (head.tip) + TRANS ("Print_Racun_issued_by");
            return layout.deviceBlock (issuedBy,
                                       [&] (myPrint* to, juce::Rectangle<int>& free)
                                       { return myPrint::printUporabnik (to, layout.font, free, print, issuer); },
                                       {issuer});
        });
}
