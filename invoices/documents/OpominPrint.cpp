// The printed payment reminder: the company header, the customer and the
// recipient, the title with the label, the two dates and the reminder text
// on the first page, the table of the reminded invoices over as many pages as
// it needs, then the amounts with the amount due, the notes and the issuer.

#include "Opomin.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "ui/UiSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr int reminderLineGap = 2;

    /** The gap above the invoice table, and the least room it starts in. */
    constexpr int tableGap = 10;

    // The date pattern itself goes through TRANS, so a translation can change the order of day and
    // month. Without a calendar the result is empty and the printed line ends after its label.
    juce::String printedDate (const CalendarButtonPropertyComponent* calendar)
    {
        return calendar != nullptr ? calendar->getDateTime().time.formatted (TRANS ("%Y-%m-%d")) : juce::String();
    }
} // namespace

int Opomin::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                         int pageTotal)
{
    enum ReminderCheckpoint
    {
        companyHeader = 802,
        addressees = 814,
        title = 882,
        dates = 909,
        reminderText = 929,
        amounts = 1014,
        notes = 1032,
        issuedBy = 1055
    };

    constexpr const char* tag = "Opomin::printReport";
    if (print == nullptr)
        return 0;

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = reminderLineGap;
    // Lives outside the page function, which starts from its top again on a further page. Once the
    // table has ended, this flag keeps the later passes from printing it again.
    bool tableDone = false;

    return layout.run (
        [&]
        {
            if (!layout.simpleDocumentTop ({companyHeader, addressees, title, dates},
                                           {TRANS ("Kupec"), kupecText.toString()},
                                           {TRANS ("Prejemnik"), prejemnikText.toString()}, getReminderTitle(),
                                           {TRANS ("printOpomin date") + ": " + printedDate (dateCalendar),
                                            TRANS ("printOpomin valuta") + ": " + printedDate (dueCalendar)}))
                return false;

            const auto text = besedilo.toString();
            // The reminder text belongs to page 0; on later pages this test skips it and the table
            // moves up.
            if (layout.getPage() == 0 && text.isNotEmpty() && !layout.note (reminderText, text, 11.0f, 10, 2))
                return false;

            if (!tableDone)
            {
                // With exactly 10 left, the gap would use up all the room, so the page ends here;
                // with 11 the table is still tried. The gap is taken again on each page where the
                // table continues.
                if (layout.free.getHeight() <= tableGap)
                {
                    MostrelLog::writeFormatted (tag, "preveliko za stran %d", layout.getPage());
                    return false;
                }
                layout.free.removeFromTop (tableGap);
                // The font is shared by the blocks of the layout, so a bold setting from a block
                // above could otherwise carry into the table.
                layout.font.setBold (false);
                tableDone = layout.table (table.get(), settings, 10.0f);
                if (!tableDone)
                    return false;
            }

            if (!printAmounts (layout, amounts))
                return false;

            const auto notesText = opombe.toString();
            if (notesText.isNotEmpty()
                && !layout.note (notes, notesText, settings.getFloatValue (juce::Identifier ("fontsizenotes")), 20, 2))
                return false;

            return layout.issuer (issuedBy, TRANS ("Opomin_issued_by"),
                                  SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime));
        });
}

// Collects the label and amount rows into one block and then places it as a whole. A false result
// makes the caller end the page.
bool Opomin::printAmounts (PagedPrint& layout, int checkpoint)
{
    layout.beginBlock();
    // A copy, so narrowing it leaves layout.free as it was. For an area 500 wide starting at 0,
    // 300 is cut off on the left and the inset leaves 192 from x 304.
    auto box = layout.free;
    box.removeFromLeft ((int) (0.6 * layout.getArea().getWidth()));
    box = box.reduced (4);
    layout.cursor = box.getY();
    auto row = [&] (const char* label, const juce::Value& value, bool final)
    {
        layout.font.setHeight (final ? 16.0f : 12.0f);
        layout.font.setBold (final);
        const int y = layout.cursor;
        layout.addLine (TRANS (label), box.getX(), box.getWidth(), juce::Justification::topLeft);
        // addLine() moves the cursor down; putting it back prints the amount on the same line as
        // its label.
        layout.cursor = y;
        layout.addLine (value.toString(), box.getX(), box.getWidth(), juce::Justification::topRight);
    };
    row ("izdaniracuni_Skupaj", skupaj, false);
    row ("izdaniracuni_Placano", placano, false);
    // The test is on the text, so an interest of "0" is still printed and only an empty one drops
    // the row.
    if (obresti.toString().isNotEmpty())
        row ("obresti", obresti, false);
    row ("stroski opomina", stroski, false);
    row ("Print_Racun_topay", zaPlacilo, true);
    // The height counts from the top of the free area, inset included. With a line gap of 2 and no
    // interest row it is 4 + 3 * 14 + 18 = 64.
    return layout.placeBlock (checkpoint, layout.blockHeight(), layout.cursor - layout.free.getY());
}
