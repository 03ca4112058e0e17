// The printed VAT return: the first-page block with the company, the field
// totals of the statistics bar, fields 51 and 52, the declaration and the
// signature strip, with the page header and footer on every page.

#include "DDVPregled.h"

#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "ui/printdialog/FormSections.h"

namespace
{
    using VatReturnSection = std::pair<const char*, FormSections::Section>;

    /** What follows the field totals, each element placed whole or moved to
        the next page. */
    std::vector<VatReturnSection> vatReturnClosing (FormSections& forms,
                                                    const std::pair<juce::String, juce::String>& balance)
    {
        // The sections run after this function has returned, so they capture the pointer and the
        // balance by value. They hold forms by reference, so forms must outlive the returned list.
        auto* print = forms.print;
        auto line = [&forms] (const juce::String& text) { return forms.text (text, 1, true); };
        // Taken once, so the date stays the same however often its section is tried, even across
        // midnight.
        const auto today = juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));

        return {
            {"the balance",
             [&forms, print, balance] (myPrint* to, juce::Rectangle<int>& a)
             {
                 if (!myPrint::printVSpace (a, print, 2.0f))
                     return false;
                 forms.setFont (2.0, false);
                 // Fields 51 and 52 share one line.
                 auto left = a.withTrimmedLeft (print->mmToPTS (1.0));
                 // Both rectangles are copies with the same top, which puts the two texts side by
                 // side; drawing them does not move a itself.
                 auto right = a.withTrimmedRight (print->mmToPTS (1.0));
                 // Both calls are made before the results are combined. Joining the calls directly
                 // with && would skip field 52 whenever field 51 did not fit.
                 const bool field51 = forms.text (balance.first, 1, true) (to, left);
                 const bool field52 = forms.text (balance.second, 2, true) (to, right);
                 return field51 && field52;
             }},
            {"the declaration",
             forms.withFont (2.5, false,
                             FormSections::sequence ({forms.gap (7.0f), line (TRANS ("obrazec_ddv_resnicnost"))}))},
            {"the date",
             forms.withFont (2.5, false,
                             FormSections::sequence ({forms.gap (5.0f), line (TRANS ("obrazec_ddv_datum") + today)}))},
            {"the signature",
             forms.withFont (2.5, false,
                             FormSections::sequence ({forms.gap (5.0f), line (TRANS ("obrazec_ddv_podpis"))}))},
            {"the signature strip",
             forms.withFont (2.5, false,
                             [line, print] (myPrint* to, juce::Rectangle<int>& a)
                             {
                                 // The strip is the rightmost 70 mm of the area. In an area only
                                 // 60 mm wide its left edge would fall 10 mm outside, so jmax
                                 // holds it at the area's own edge.
                                 auto strip = a.withLeft (juce::jmax (a.getX(), a.getRight() - print->mmToPTS (70.0)));
                                 const bool fits = line (TRANS ("obrazec_ddv_odgovorna")) (to, strip)
                                                   && myPrint::printVSpace (strip, print, 2.0f)
                                                   && line (TRANS ("obrazec_ddv_kontaktna")) (to, strip)
                                                   && myPrint::printVSpace (strip, print, 2.0f)
                                                   && line (TRANS ("obrazec_ddv_telefon")) (to, strip);
                                 // The lines moved only the copy, so its top is written back to
                                 // tell the caller how much height the strip has used.
                                 a.setTop (strip.getY());
                                 return fits;
                             })},
        };
    }
} // namespace

int DDVPregled::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                             myPrint* target, int pageTotal)
{
    if (print == nullptr)
        return 0;

    // The statistics band gets this copy, so the caller's settings stay as they were.
    MostrelPrintSettings settings;
    settings = printSettings;
    FormSections forms (print);
    // The balance is read once, before the first page. Without a statistics bar the difference is
    // zero and both fields show zero.
    const auto closing = vatReturnClosing (forms, getBalanceTexts (getDDVDifference()));

    // Progress is kept outside the page function, which starts from the top for each page:
    // finished parts are skipped and an unfinished one is taken up again.
    bool titleDone = false, companyDone = false, statsDone = false;
    int statsRow = -1;
    size_t nextClosing = 0;

    PageLoop pages ("DDVPregled::printReport", area, print, target);
    return pages.run (
        [&]
        {
            // The sections below change forms.font, so each page sets it back before the footer,
            // header and title use it.
            forms.font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
            pages.footer (forms.font, pageTotal);
            if (!pages.header (forms.font))
                return false;
            pages.beginContent();

            if (!titleDone)
            {
                if (!pages.title (forms.font, title))
                    return false;
                titleDone = true;
            }

            if (!companyDone)
            {
                // The block reports no result, so it counts as done after one attempt and is not
                // repeated on a later page.
                printCompanyBlock (pages, forms);
                companyDone = true;
            }

            if (!statsDone)
            {
                // Set on every page the band reaches, because the start of the page has put the
                // font back to 12 points.
                forms.setFont (2.0, false);
                statsDone = printStatsBand (pages, forms.font, settings, statsRow, UnfitLine::cut);
                if (!statsDone)
                    return false;
            }

            // The index moves on only after a successful place. If "the date" (index 2) does not
            // fit, the function returns false and the next page begins with index 2, without
            // repeating the balance or the declaration.
            for (; nextClosing < closing.size(); ++nextClosing)
                if (!pages.place (closing[nextClosing].first, closing[nextClosing].second))
                    return false;
            return true;
        });
}

void DDVPregled::printCompanyBlock (PageLoop& pages, FormSections& forms)
{
    auto* target = pages.getTarget();
    auto* print = forms.print;
    // A reference to the page's free area, so the height used here is gone for the statistics band
    // that follows.
    auto& free = pages.free;
    // Drops the result of forms.text, so a line that does not fit does not stop the ones after it.
    auto line = [&] (juce::Rectangle<int>& a, const juce::String& text, int justification)
    { forms.text (text, justification, true) (target, a); };

    myPrint::printVSpace (free, print, 4.5f);
    forms.setFont (2.5, false);
    const auto& company = CompanyRecord::getPodjetje().facts;
    line (free, TRANS ("obrazec_ddv_id_ddv") + stranka::stripVatPrefix (company.davcna), 1);
    myPrint::printVSpace (free, print, 5.5f);
    line (free, TRANS ("obrazec_ddv_naziv") + company.dolgoime, 1);
    line (free, TRANS ("obrazec_ddv_naslov") + company.naslov, 1);
    myPrint::printVSpace (free, print, 5.5f);
    line (free, TRANS ("obrazec_ddv_id_ddv_zastopnik"), 1);
    myPrint::printVSpace (free, print, 6.0f);

    // The heading and the currency share one line.
    auto left = free.withTrimmedLeft (print->mmToPTS (2.0));
    // Bold applies to the heading alone; it is switched off again before the currency is drawn
    // with the same font object.
    forms.font.setBold (true);
    line (left, TRANS ("obrazec_ddv_tabela1_naslov"), 1);
    auto right = free.withTrimmedRight (print->mmToPTS (2.0));
    forms.font.setBold (false);
    line (right, TRANS ("obrazec_ddv_valuta"), 2);
    // The heading and the currency were drawn in copies of the free area, so this gap is what
    // moves the area down past their line.
    myPrint::printVSpace (free, print, 5.0f);
}
