// The printed delivery note: the company header, the issuer and the receiver
// side by side (each under its warehouse in a warehouse transfer), the title
// with the note's label and its date on the first page, the line table over
// as many pages as it needs, then the notes and the two signature places.

#include "Prenosnica.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "invoices/PregledBazePostavka.h"

namespace
{
    constexpr int noteLineGap = 2;
} // namespace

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

    // Each side under its warehouse in a warehouse transfer. A row shows
    // nothing once its partner was reset; the page still asks for one.
    auto party = [this] (const juce::String& caption, const skladisce& warehouse, const juce::Value& row,
                         const char* prompt) -> PagedPrint::Addressee
    {
        const auto shown = row.toString();
        const auto partner = shown.isNotEmpty() ? shown : juce::translate (prompt);
        return {caption, medStrankama ? partner : TRANS ("Skladisce") + ": " + warehouse.ime + "\n" + partner};
    };

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = noteLineGap;

    return layout.run (
        [&]
        {
            if (!layout.simpleDocumentTop (
                    {companyHeader, partners, title, date},
                    party (TRANS ("Izdajatelj"), skladisceIzdajatelja, kupecValue, "prenosnica_izberi_artikel"),
                    party (TRANS ("Prejemnik"), skladiscePrejemnika, prejemnikValue, "prenosnica_izberi_skladisce"),
                    getOznaka (head, false) + head.oznaka,
                    {TRANS ("Prenosnica date") + ": " + formatPrintDate (head.datum)}))
                return false;

            if (!layout.table (tableitems.get(), settings, 12.0f))
                return false;

            const auto notesText = besedilo.toString();
            if (notesText.isNotEmpty() && !layout.note (notes, notesText, 12.0f, 40, 2))
                return false;

            return layout.signatures (signatures, TRANS ("Print_Prenosnica_issued_by"),
                                      TRANS ("Print_Prenosnica_received_by"), false);
        });
}
