// The printed recapitulative statement: the first-page block with the
// company, the table of the rows, and the closing block with the declaration
// and the signature strip. The form has no page header, footer or page number.

#include "Rekapit.h"

#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "ui/printdialog/FormSections.h"

namespace
{
    /** The closing block; from the strip marker (a null section) on, also on a
        later page, only the right-hand 70 mm of the area take the elements. */
    std::vector<FormSections::Section> statementClosing (FormSections& forms)
    {
        // The 1 is JUCE's flag for left justification, so the texts start at the left edge of
        // whatever area they get, the full one or the strip.
        auto text = [&forms] (const juce::String& t) { return forms.text (t, 1); };
        const auto today = juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));
        return {
            forms.gap (9.0f), text (TRANS ("obrazec_RPO_resnicnost")),
            forms.gap (5.0f), text (TRANS ("obrazec_RPO_datum") + today),
            forms.gap (5.0f), text (TRANS ("obrazec_RPO_podpis")),
            nullptr,          text (TRANS ("obrazec_RPO_odgovorna")),
            forms.gap (2.0f), text (TRANS ("obrazec_RPO_kontaktna")),
            forms.gap (2.0f), text (TRANS ("obrazec_RPO_telefon")),
        };
    }

    /** Places the closing block from next on; true when it is complete. */
    bool placeStatementClosing (PageLoop& pages, myPrint* print, const std::vector<FormSections::Section>& closing,
                                size_t& next)
    {
        // Only the left edge moves, so cutting an area that is already cut changes nothing. If 70
        // mm came to 200 units, an area from 40 to 500 would become 300 to 500 and stay so on a
        // second call. An area narrower than the strip keeps its own left edge.
        auto toStrip = [print] (juce::Rectangle<int> a)
        { return a.withLeft (juce::jmax (a.getX(), a.getRight() - print->mmToPTS (70.0))); };

        // A marker passed on an earlier page must still narrow this page's area. The marker has
        // index 6 in the block: resuming at 7 finds it here, while resuming at 5 leaves it to the
        // loop below.
        bool inStrip = false;
        for (size_t i = 0; i < next && !inStrip; ++i)
            inStrip = closing[i] == nullptr;
        if (inStrip)
            pages.free = toStrip (pages.free);

        for (; next < closing.size(); ++next)
        {
            // The marker is an empty function with nothing to call, so it must never reach place;
            // it only narrows what follows.
            if (closing[next] == nullptr)
            {
                pages.free = toStrip (pages.free);
                continue;
            }
            // On failure next still points at this element, which is then the first one tried on
            // the following page.
            if (!pages.place ("an element of the closing block", closing[next]))
                return false;
        }
        return true;
    }
} // namespace

int Rekapit::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                          myPrint* target, int)
{
    if (print == nullptr)
        return 0;

    MostrelPrintSettings settings;
    settings = printSettings;
    FormSections forms (print);
    // Built once, before the paging, so that nextClosing means the same element on each page and
    // the printed date cannot change between pages.
    const auto closing = statementClosing (forms);

    // A band that is switched off counts as done from the start. These flags and counters live
    // outside the page function, so they keep their values when it runs again for the next page.
    bool tableDone = !hasPrintTable();
    bool statsDone = !hasPrintStats();
    int tablePage = 0;
    int statsRow = -1;
    size_t nextClosing = 0; // the closing elements before it are done

    PageLoop pages ("Rekapit::printReport", area, print, target);
    return pages.run (
        [&]
        {
            if (pages.getPage() == 0)
                printFormHead (pages, forms);

            if (!tableDone)
            {
                // The head leaves the font at size 2.5, so the table has to set its own.
                forms.setFont (2.0, false);
                tableDone = printTableBand (pages, forms.font, settings, tablePage);
                if (!tableDone)
                    return false;
            }

            if (!statsDone)
            {
                forms.font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain);
                statsDone = printStatsBand (pages, forms.font, settings, statsRow, UnfitLine::leftOut);
                if (!statsDone)
                    return false;
            }

            // The closing elements were built without a font of their own, so it is set here after
            // whatever the head or the bands left behind.
            forms.setFont (2.5, false);
            return placeStatementClosing (pages, print, closing, nextClosing);
        });
}

void Rekapit::printFormHead (PageLoop& pages, FormSections& forms)
{
    auto* target = pages.getTarget();
    auto* print = forms.print;
    // A reference, not a copy: what the head uses up is gone from the page's area, and the table
    // starts below it.
    auto& free = pages.free;
    // Builds the element and runs it at once, without pages.place, so the head is not split or
    // resumed and needs its whole height on the first page.
    auto text = [&] (juce::Rectangle<int>& a, const juce::String& t, int justification)
    { forms.text (t, justification) (target, a); };
    auto gap = [&] (float mm) { myPrint::printVSpace (free, print, mm); };

    forms.setFont (2.0, false);
    text (free, "Obrazec RP-O", 1);
    gap (9.0f);
    forms.setFont (3.0, true);
    text (free, TRANS ("obrazec_RPO_rekapit"), 4);
    gap (6.0f);
    text (free, TRANS ("obrazec_RPO_zbirno"), 4);
    text (free, TRANS ("obrazec_RPO_zbirno2") + getFirstDayText() + TRANS ("obrazec_RPO_zbirno3") + getLastDayText(),
          4);
    gap (4.5f);
    forms.setFont (2.5, false);
    const auto& company = CompanyRecord::getPodjetje().facts;
    text (free, TRANS ("obrazec_RPO_id_ddv") + stranka::stripVatPrefix (company.davcna), 1);
    gap (5.5f);
    text (free, TRANS ("obrazec_RPO_naziv") + company.dolgoime, 1);
    text (free, TRANS ("obrazec_RPO_naslov") + company.naslov, 1);
    gap (5.5f);
    text (free, TRANS ("obrazec_RPO_id_ddv_zastopnik"), 1);
    gap (13.0f);

    // The heading and the currency share one line.
    auto left = free.withTrimmedLeft (print->mmToPTS (5.0));
    forms.font.setBold (true);
    text (left, TRANS ("obrazec_RPO_tabela1_naslov"), 1);
    auto right = free.withTrimmedRight (print->mmToPTS (5.0));
    forms.font.setBold (false);
    text (right, TRANS ("obrazec_RPO_valuta"), 2);
    // Both texts above were laid on copies of free, which gave them the same top edge but left
    // free where it was. This gap alone moves the page past their line.
    gap (5.0f);
}
