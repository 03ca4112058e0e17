// The printed payment reminder: the company header, the customer and the
// recipient, the title with the label, the two dates and the reminder text
// on the first page, the table of the reminded invoices over as many pages as
// it needs, then the amounts with the amount due, the notes and the issuer.

#include "Opomin.h"
#include "PartnerBlockText.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "ui/CalendarButtonPropertyComponent.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr int reminderLineGap = 2;

    /** The lines a partner block holds at most. */
    constexpr int reminderPartnerLines = 5;

    /** The gap above the invoice table, and the least room it starts in. */
    constexpr int tableGap = 10;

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
    const auto topLeft = juce::Justification::topLeft;
    const auto topRight = juce::Justification::topRight;

    int reserved = print->mmToPTS (44.0);
    if (reserved < 1)
    {
        MostrelLog::writeFormatted (tag, "ERROR: kupecpts negativen: %d", reserved);
        reserved = (int) (0.1 * area.getHeight());
    }
    bool tableDone = false;

    return layout.run (
        [&]
        {
            layout.footer (myPrint::getFooterText (layout.getPage() + 1, pageTotal, true), 4, reminderLineGap);

            if (!layout.header (companyHeader))
                return false;

            if (layout.getPage() > 0)
            {
                // Only a header that took the whole first page leaves the
                // addressees for a later page: there they are passed by.
                if (!layout.block (addressees, reserved, [&] { return layout.free.withHeight (0); }))
                    return false;
            }
            else
            {
                if (!printAddressees (layout, tag, addressees, reserved))
                    return false;

                layout.beginBlock();
                layout.font.setHeight (24.0f);
                layout.font.setBold (true);
                layout.cursor = layout.free.getY() + 30;
                layout.addLine (getReminderTitle(), layout.free.getX(), layout.free.getWidth(), topLeft);
                if (!layout.placeBlock (title, 30))
                    return false;

                layout.beginBlock();
                layout.font.setHeight (10.0f);
                layout.font.setBold (false);
                const int x = layout.free.getX(), third = layout.free.getWidth() / 3;
                layout.cursor = layout.free.getY() + 4;
                layout.addLine (TRANS ("printOpomin date") + ": " + printedDate (dateCalendar), x, third, topLeft);
                layout.addLine (TRANS ("printOpomin valuta") + ": " + printedDate (dueCalendar), x, third, topLeft);
                const int h = layout.blockHeight();
                if (!layout.placeBlock (dates, h + 4, h + 8))
                    return false;

                const auto text = besedilo.toString();
                if (text.isNotEmpty())
                {
                    layout.beginBlock();
                    layout.font.setHeight (11.0f);
                    layout.font.setBold (false);
                    layout.cursor = layout.free.getY() + 10;
                    layout.addLine (text, layout.free.getX() + 2, layout.free.getWidth() - 4, topLeft, 100, 100);
                    if (!layout.placeBlock (reminderText, 10))
                        return false;
                }
            }

            if (!tableDone)
            {
                if (layout.free.getHeight() <= tableGap)
                {
                    MostrelLog::writeFormatted (tag, "preveliko za stran %d", layout.getPage());
                    return false;
                }
                layout.free.removeFromTop (tableGap);
                layout.font.setBold (false);
                tableDone = layout.table (table.get(), settings, 10.0f);
                if (!tableDone)
                    return false;
            }

            {
                layout.beginBlock();
                auto box = layout.free;
                box.removeFromLeft ((int) (0.6 * area.getWidth()));
                box = box.reduced (4);
                layout.cursor = box.getY();
                auto row = [&] (const char* label, const juce::Value& value, bool final)
                {
                    layout.font.setHeight (final ? 16.0f : 12.0f);
                    layout.font.setBold (final);
                    const int y = layout.cursor;
                    layout.addLine (TRANS (label), box.getX(), box.getWidth(), topLeft);
                    layout.cursor = y;
                    layout.addLine (value.toString(), box.getX(), box.getWidth(), topRight);
                };
                row ("izdaniracuni_Skupaj", skupaj, false);
                row ("izdaniracuni_Placano", placano, false);
                if (obresti.toString().isNotEmpty())
                    row ("obresti", obresti, false);
                row ("stroski opomina", stroski, false);
                row ("Print_Racun_topay", zaPlacilo, true);
                if (!layout.placeBlock (amounts, layout.blockHeight(), layout.cursor - layout.free.getY()))
                    return false;
            }

            const auto notesText = opombe.toString();
            if (notesText.isNotEmpty())
            {
                layout.beginBlock();
                layout.font.setHeight (settings.getFloatValue (juce::Identifier ("fontsizenotes")));
                layout.font.setBold (false);
                layout.cursor = layout.free.getY() + 20;
                layout.addLine (notesText, layout.free.getX() + 2, layout.free.getWidth() - 4, topLeft, 100, 100);
                if (!layout.placeBlock (notes, 20))
                    return false;
            }

            layout.beginBlock();
            layout.font.setHeight (12.0f);
            layout.font.setBold (false);
            layout.cursor = layout.free.getY() + 20;
            const int x = layout.free.getX() + 20, w = layout.free.getWidth() - 40;
            layout.addLine (TRANS ("Opomin_issued_by"), x, w, topRight, 2, 2);
            layout.addLine (SettingsStore::current().getValue ("uporabnikdolgoime"), x, w, topRight, 2, 2);
            return layout.placeBlock (issuedBy, 20);
        });
}

bool Opomin::printAddressees (PagedPrint& layout, const char* tag, int checkpoint, int bandHeight)
{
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
    const auto customerBox = position == 10 ? left : right;
    const auto recipientBox = position == 10 ? right : left;

    layout.beginBlock();
    auto party = [&] (juce::Rectangle<int> box, const juce::String& caption, const juce::String& text)
    {
        layout.cursor = box.getY();
        layout.font.setHeight (8.0f);
        layout.font.setBold (false);
        layout.addLine (caption + ":", box.getX(), box.getWidth(), juce::Justification::topLeft);
        layout.font.setHeight (14.0f);
        myPrint::adjustFontSize (layout.font, text, box);
        layout.addLine (partnerBlockText (text, layout.font, box.getWidth(), reminderPartnerLines), box.getX(),
                        box.getWidth(), juce::Justification::topLeft, reminderPartnerLines, reminderPartnerLines);
    };
    party (customerBox, TRANS ("Kupec"), kupecText.toString());
    party (recipientBox, TRANS ("Prejemnik"), prejemnikText.toString());

    return layout.block (checkpoint, bandHeight,
                         [&]
                         {
                             layout.drawGlyphs();
                             return layout.free.removeFromTop (bandHeight);
                         });
}
