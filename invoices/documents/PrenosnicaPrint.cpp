// The printed delivery note: the company header, the issuer and the receiver
// side by side (each under its warehouse in a warehouse transfer), the title
// with the note's label and its date on the first page, the line table over
// as many pages as it needs, then the notes and the two signature places.

#include "Prenosnica.h"
#include "PartnerBlockText.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "invoices/PregledBazePostavka.h"

namespace
{
    constexpr int noteLineGap = 2;

    /** The lines a partner block holds at most. */
    constexpr int notePartnerLines = 5;
} // namespace

bool Prenosnica::printPartnerBlocks (PagedPrint& layout, const char* tag, int checkpoint, int bandHeight)
{
    if (layout.getPage() > 0)
    {
        // Only a header that took the whole first page leaves the partners
        // for a later page: there they are passed by without being drawn.
        return layout.block (checkpoint, bandHeight, [&] { return layout.free.withHeight (0); });
    }

    int position = SettingsStore::current().getIntValue ("racun_kupec_pozicija", 1);
    if (position != 1 && position != 10)
    {
        MostrelLog::write (tag, "ERROR: racun_kupec_pozicija je " + juce::String (position));
        position = 1;
    }

    auto right = layout.free.withHeight (bandHeight);
    auto left = right.removeFromLeft ((int) (0.5 * layout.getArea().getWidth()));
    const int inset = layout.getDevice()->mmToPTS (10.0);
    left = left.reduced (inset).reduced (4);
    right = right.reduced (inset).reduced (4);
    const auto issuerBox = position == 10 ? left : right;
    const auto receiverBox = position == 10 ? right : left;

    layout.beginBlock();
    auto party = [&] (juce::Rectangle<int> box, const juce::String& caption, const skladisce& warehouse,
                      const juce::String& partner)
    {
        layout.cursor = box.getY();
        layout.font.setHeight (8.0f);
        layout.font.setBold (false);
        layout.addLine (caption + ":", box.getX(), box.getWidth(), juce::Justification::topLeft);
        layout.font.setHeight (14.0f);
        const auto text = medStrankama ? partner : TRANS ("Skladisce") + ": " + warehouse.ime + "\n" + partner;
        myPrint::adjustFontSize (layout.font, text, box);
        layout.addLine (partnerBlockText (text, layout.font, box.getWidth(), notePartnerLines), box.getX(),
                        box.getWidth(), juce::Justification::topLeft, notePartnerLines, notePartnerLines);
    };
    // A row shows nothing once its partner was reset; the page still asks for one.
    auto shownOr = [] (const juce::Value& row, const char* prompt)
    {
        const auto text = row.toString();
        return text.isNotEmpty() ? text : juce::translate (prompt);
    };
    party (issuerBox, TRANS ("Izdajatelj"), skladisceIzdajatelja, shownOr (kupecValue, "prenosnica_izberi_artikel"));
    party (receiverBox, TRANS ("Prejemnik"), skladiscePrejemnika,
           shownOr (prejemnikValue, "prenosnica_izberi_skladisce"));

    return layout.block (checkpoint, bandHeight,
                         [&]
                         {
                             layout.drawGlyphs();
                             return layout.free.removeFromTop (bandHeight);
                         });
}

int Prenosnica::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                             int pageTotal)
{
    enum TransferNoteCheckpoint
    {
        companyHeader = 692,
        partners = 703,
        title = 779,
        date = 811,
        notes = 855,
        signatures = 864
    };

    constexpr const char* tag = "Prenosnica::printReport";
    if (print == nullptr)
        return 0;

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = noteLineGap;
    const auto topLeft = juce::Justification::topLeft;

    return layout.run (
        [&]
        {
            layout.footer (getFooterText (layout.getPage() + 1, pageTotal, true), 4, noteLineGap);

            if (!layout.header (companyHeader))
                return false;

            if (!printPartnerBlocks (layout, tag, partners, getBuyerHeight (tag, area, print)))
                return false;

            if (layout.getPage() == 0)
            {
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
                layout.cursor = layout.free.getY() + 4;
                layout.addLine (TRANS ("Prenosnica date") + ": " + formatPrintDate (head.datum), layout.free.getX(),
                                layout.free.getWidth() / 3, topLeft);
                const int h = layout.blockHeight();
                if (!layout.placeBlock (date, h + 4, h + 8))
                    return false;
            }

            if (!layout.table (tableitems.get(), settings, 12.0f))
                return false;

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

            const auto issuedBy = TRANS ("Print_Prenosnica_issued_by");
            const auto receivedBy = TRANS ("Print_Prenosnica_received_by");
            return layout.deviceBlock (
                signatures,
                [&] (myPrint* to, juce::Rectangle<int>& free)
                { return myPrint::printUporabnikSignature (to, layout.font, free, print, issuedBy, receivedBy); },
                {issuedBy, receivedBy}, false);
        });
}
