// The printed received invoice: the company header, the buyer (the company)
// and the supplier, the title and details on the first page, the line table
// over as many pages as it needs, then the totals beside the VAT breakdown,
// the notes and the issuing user.

#include "PRacun.h"

#include "app/MostrelApplication.h"
#include "data/DocumentChoices.h"
#include "data/MostrelLog.h"
#include "data/NumberParse.h"
#include "data/SettingsStore.h"
#include "invoices/NacinPlacila.h"
#include "invoices/PagedPrint.h"
#include "invoices/PregledBazePostavka.h"
#include "invoices/RacunStatus.h"
#include "partners/PregledRacuniDDV.h"
#include "records/stranka.h"

namespace
{
    /** Every line of the layout is its font height and this gap apart. */
    constexpr int receivedLineGap = 2;

    /** The first received type; below it the issued types' captions apply. */
    constexpr int receivedTypesFrom = 10;
} // namespace

juce::String PRacun::getBuyerText()
{
    const auto& company = MostrelApplication::getPodjetje();
    stranka buyer;
    buyer.id = company.id;
    buyer.ime = company.facts.ime;
    buyer.naslov = company.facts.naslov;
    buyer.posta = company.facts.posta;
    buyer.DrzavaDolgo = company.facts.drzavaDolgo;
    return buyer.getText (2);
}

bool PRacun::printPartnerBlocks (PagedPrint& layout, const char* tag, int checkpoint, int stripHeight)
{
    const auto strip = layout.free.withHeight (stripHeight);
    int position = SettingsStore::current().getIntValue ("racun_kupec_pozicija", 1);
    if (position != 1 && position != 10)
    {
        MostrelLog::write (tag, "ERROR: racun_kupec_pozicija je " + juce::String (position));
        position = 1;
    }

    auto right = strip;
    auto left = right.removeFromLeft ((int) (0.5 * layout.getArea().getWidth()));
    const int inset = layout.getDevice()->mmToPTS (10.0);
    left = left.reduced (inset).reduced (4);
    right = right.reduced (inset).reduced (4);
    const auto buyerBox = position == 10 ? right : left;
    const auto supplierBox = position == 10 ? left : right;

    layout.beginBlock();
    auto party = [&] (juce::Rectangle<int> box, const juce::String& caption, const juce::String& text)
    {
        layout.cursor = box.getY();
        layout.font.setHeight (8.0f);
        layout.font.setBold (false);
        layout.addLine (caption + ":", box.getX(), box.getWidth(), juce::Justification::topLeft);
        layout.font.setHeight (14.0f);
        myPrint::adjustFontSize (layout.font, text, box);
        layout.addLine (text, box.getX(), box.getWidth(), juce::Justification::topLeft, 5, 5);
    };
    party (buyerBox, TRANS ("Kupec"), getBuyerText());
    party (supplierBox, TRANS ("Dobavitelj"), kupecValue.toString());

    return layout.block (checkpoint, stripHeight,
                         [&]
                         {
                             layout.drawGlyphs();
                             return layout.free.removeFromTop (stripHeight);
                         });
}

int PRacun::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                         int pageTotal)
{
    enum ReceivedInvoiceCheckpoint
    {
        companyHeader = 265,
        partnerStrip = 277,
        title = 345,
        details = 403,
        totals = 486,
        vatBreakdown = 501,
        notes = 523,
        issuedBy = 550
    };

    constexpr const char* tag = "PRacun::printReport";
    if (print == nullptr)
        return 0;

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = receivedLineGap;
    const auto topLeft = juce::Justification::topLeft;
    const auto topRight = juce::Justification::topRight;

    return layout.run (
        [&]
        {
            layout.footer (getFooterText (layout.getPage() + 1, pageTotal, true), 4, receivedLineGap);

            if (!layout.header (companyHeader))
                return false;

            if (layout.getPage() == 0)
            {
                if (!printPartnerBlocks (layout, tag, partnerStrip, getBuyerHeight (tag, area, print)))
                    return false;

                layout.beginBlock();
                layout.font.setHeight (24.0f);
                layout.font.setBold (true);
                layout.cursor = layout.free.getY() + 30;
                layout.addLine (getOznaka (head, false) + head.oznaka, layout.free.getX(), layout.free.getWidth(),
                                topLeft);
                if (!layout.placeBlock (title, 30))
                    return false;

                layout.beginBlock();
                layout.font.setHeight (10.0f);
                layout.font.setBold (false);
                const auto d = layout.free;
                const int third = d.getWidth() / 3;
                const int top = d.getY() + 4;

                layout.cursor = top;
                layout.addLine (TRANS ("Receive date") + ": " + formatPrintDate (head.datumopravila), d.getX(), third,
                                topLeft);
                layout.addLine (TRANS ("Due date") + ": " + formatPrintDate (head.datumvalute), d.getX(), third,
                                topLeft);
                layout.addLine (TRANS ("Print_Racun_Kraj") + getPrintPlace() + "," + formatPrintDate (head.datum),
                                d.getX(), third, topLeft);

                layout.cursor = top;
                const int x2 = d.getX() + third + 6;
                layout.addLine (TRANS ("Delivery nr.") + ": " + dobavnicaValue.toString(), x2, third, topLeft);
                if (narocilnicaValue.toString().isNotEmpty())
                    layout.addLine (TRANS ("Order nr.") + ": " + narocilnicaValue.toString(), x2, third, topLeft);

                layout.cursor = top;
                const int x3 = d.getX() + 2 * (third + 6);
                const auto method =
                    nacinplacilaField != nullptr ? nacinplacilaField->getText (head.nacinplacila) : juce::String();
                layout.addLine (TRANS ("Nacin placila") + ": " + juce::translate (method), x3, third, topLeft);
                const auto status = statusChoice != nullptr ? statusChoice->getText (head.status) : juce::String();
                layout.addLine (TRANS ("Stanje racuna") + ": " + status, x3, third, topLeft);

                const int h = layout.blockHeight();
                if (!layout.placeBlock (details, h + 4, h + 8))
                    return false;
            }

            if (!layout.table (tableitems.get(), settings, 12.0f))
                return false;

            // The totals on the right; the VAT breakdown takes the part on their left.
            auto leftPart = layout.free;
            auto totalsBox = leftPart.removeFromRight (leftPart.getWidth() - (int) (0.6 * area.getWidth())).reduced (4);
            {
                layout.beginBlock();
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
                column (values, finalText.toString(), topRight);
                if (!layout.placeBlock (totals, layout.blockHeight(), layout.cursor - layout.free.getY()))
                    return false;
            }

            {
                leftPart.removeFromTop (10);
                leftPart.removeFromRight (4);
                layout.font.setHeight (12.0f);
                layout.font.setBold (false);
                const auto condition = "WHERE p.racun=" + juce::String (head.id);
                int tableHeight = 0;
                {
                    PregledRacuniDDV measure (condition);
                    if (measure.getNumRows() > 0)
                        tableHeight = measure.getPrintTableHeight (layout.font);
                }
                // The test is the left part against the table, put as what the
                // free area must hold.
                layout.beginBlock();
                const int needed = layout.free.getHeight() - leftPart.getHeight() + tableHeight;
                if (!layout.block (vatBreakdown, needed,
                                   [&]
                                   {
                                       PregledRacuniDDV breakdown (condition);
                                       if (breakdown.getNumRows() < 1)
                                           return leftPart.withHeight (0);
                                       int y = leftPart.getY();
                                       breakdown.printTableInit (target, leftPart, layout.font, settings);
                                       breakdown.printTableFromPage (target, leftPart, 0, y, settings);
                                       if (y > layout.free.getY())
                                           layout.free.setTop (juce::jmin (y, layout.free.getBottom()));
                                       return leftPart.withBottom (juce::jmax (leftPart.getY(), y));
                                   }))
                    return false;
            }

            const auto notesText = besedilo.toString();
            if (notesText.isNotEmpty())
            {
                layout.beginBlock();
                layout.font.setHeight (12.0f);
                layout.font.setBold (false);
                layout.cursor = layout.free.getY() + 40;
                layout.addLine (notesText, layout.free.getX() + 2, layout.free.getWidth() - 4, topLeft, 100, 100);
                if (!layout.placeBlock (notes, 40))
                    return false;
            }

            layout.beginBlock();
            layout.font.setHeight (12.0f);
            layout.font.setBold (false);
            layout.cursor = layout.free.getY() + 20;
            const auto types = head.tip < receivedTypesFrom ? tipRacunaChoices() : tipPRacunaChoices();
            const int x = layout.free.getX() + 20, w = layout.free.getWidth() - 40;
            layout.addLine (types.getCaptionFor (head.tip) + TRANS ("Print_Racun_issued_by"), x, w, topRight, 2, 2);
            layout.addLine (SettingsStore::current().getValue ("uporabnik"), x, w, topRight, 2, 2);
            return layout.placeBlock (issuedBy, 20);
        });
}
