// The printed delivery note: the company header, the issuer and the receiver
// side by side (each under its warehouse in a warehouse transfer), the title
// with the note's label and its date on the first page, the line table over
// as many pages as it needs, then the notes and the two signature places.

#include "Prenosnica.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "invoices/PregledBazePostavka.h"

namespace
{
    constexpr int noteLineGap = 2;
} // namespace

bool Prenosnica::printPartnerBlocks (PagedPrint& layout, int checkpoint)
{
    const int height = layout.addresseeHeight();
    if (layout.getPage() == 0)
    {
        const auto [issuerBox, receiverBox] = layout.addresseeBoxes (height, 4);
        // A row shows nothing once its partner was reset; the page still asks for one.
        auto shownOr = [] (const juce::Value& row, const char* prompt)
        {
            const auto text = row.toString();
            return text.isNotEmpty() ? text : juce::translate (prompt);
        };
        auto party = [&] (juce::Rectangle<int> box, const juce::String& caption, const skladisce& warehouse,
                          const juce::String& partner)
        {
            layout.addAddressee (box, caption,
                                 medStrankama ? partner : TRANS ("Skladisce") + ": " + warehouse.ime + "\n" + partner,
                                 true);
        };
        layout.beginBlock();
        party (issuerBox, TRANS ("Izdajatelj"), skladisceIzdajatelja,
               shownOr (kupecValue, "prenosnica_izberi_artikel"));
        party (receiverBox, TRANS ("Prejemnik"), skladiscePrejemnika,
               shownOr (prejemnikValue, "prenosnica_izberi_skladisce"));
    }
    return layout.placeAddressees (checkpoint, height);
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

            if (!printPartnerBlocks (layout, partners))
                return false;

            if (layout.getPage() == 0)
            {
                if (!layout.title (title, getOznaka (head, false) + head.oznaka, 30))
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
            if (notesText.isNotEmpty() && !layout.note (notes, notesText, 12.0f, 40, 2))
                return false;

            return layout.signatures (signatures, TRANS ("Print_Prenosnica_issued_by"),
                                      TRANS ("Print_Prenosnica_received_by"), false);
        });
}
