// The printed VAT return: the first-page block with the company, the field
// totals of the statistics bar, fields 51 and 52, the declaration and the
// signature strip, with the page header and footer on every page.

#include "DDVPregled.h"

#include "app/MostrelApplication.h"
#include "app/StartUp.h"
#include "data/MostrelLog.h"
#include "ui/ClipTo.h"

namespace
{
    enum class Step
    {
        title,
        firstPage,
        stats,
        balance,
        declaration,
        date,
        signature,
        strip,
        done
    };
} // namespace

int DDVPregled::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                             myPrint* target, int pageTotal)
{
    constexpr const char* tag = "DDVPregled::printReport";
    if (print == nullptr)
        return 0;

    MostrelPrintSettings settings;
    settings = printSettings;
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);

    // Heights and gaps are given in millimetres of the form.
    auto setFont = [&] (double mm, bool bold)
    {
        font.setHeight (1.5f * (float) print->mmToPTS (mm));
        font.setBold (bold);
    };
    auto line = [&] (myPrint* t, juce::Rectangle<int>& a, const juce::String& text, int justification)
    { return myPrint::printText (t, font, a, print, text, justification, true); };
    auto gap = [&] (juce::Rectangle<int>& a, float mm) { return myPrint::printVSpace (a, print, mm); };

    auto step = Step::title;
    int statsRow = -1;
    const auto balance = getBalanceTexts (getDDVDifference());

    for (int page = 0; step != Step::done; ++page)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted (tag, "starting a new page %d", page);
            target->newPage (page);
        }

        auto free = area;
        auto footer = free.removeFromBottom ((int) (free.getHeight() * 0.05));
        font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        myPrint::printFooter (target, font, footer, print, page + 1, pageTotal);

        // An element refused by an empty page would be refused by every page:
        // it is drawn cut at the foot of this one, so the pages always end.
        auto emptyPage = free;
        auto place = [&] (const char* what, auto&& draw) -> bool
        {
            auto trial = free;
            if (draw (nullptr, trial))
            {
                if (target != nullptr)
                    draw (target, free);
                else
                    free = trial;
                return true;
            }
            if (free != emptyPage)
                return false;
            MostrelLog::write (tag, juce::String ("ERROR: ") + what + " does not fit an empty page, cut");
            {
                ClipTo clip (target, free);
                auto unlimited = free.withHeight (1 << 20);
                draw (target, unlimited);
            }
            free.setTop (free.getBottom());
            return true;
        };

        if (!place ("the page header", [&] (myPrint* t, juce::Rectangle<int>& a)
                    { return myPrint::printHeader (print, t, font, a, print); }))
            continue;
        emptyPage = free;

        if (step == Step::title)
        {
            if (!place ("the title", [&] (myPrint* t, juce::Rectangle<int>& a)
                        { return myPrint::printTitle (t, font, a, print, title); }))
                continue;
            step = Step::firstPage;
        }

        if (step == Step::firstPage)
        {
            // What does not fit here is left out: the block is printed once.
            gap (free, 4.5f);
            setFont (2.5, false);
            const auto& company = MostrelApplication::getPodjetje().facts;
            line (target, free, TRANS ("obrazec_ddv_id_ddv") + StartUp::stripVatPrefix (company.davcna), 1);
            gap (free, 5.5f);
            line (target, free, TRANS ("obrazec_ddv_naziv") + company.dolgoime, 1);
            line (target, free, TRANS ("obrazec_ddv_naslov") + company.naslov, 1);
            gap (free, 5.5f);
            line (target, free, TRANS ("obrazec_ddv_id_ddv_zastopnik"), 1);
            gap (free, 6.0f);

            auto left = free.withTrimmedLeft (print->mmToPTS (2.0));
            font.setBold (true);
            line (target, left, TRANS ("obrazec_ddv_tabela1_naslov"), 1);
            auto right = free.withTrimmedRight (print->mmToPTS (2.0));
            font.setBold (false);
            line (target, right, TRANS ("obrazec_ddv_valuta"), 2);
            gap (free, 5.0f);
            step = Step::stats;
        }

        if (step == Step::stats)
        {
            setFont (2.0, false);
            if (statsRow < 0)
                printTableInit (target, free, font, settings);
            const bool wholePage = free == emptyPage;
            const int before = juce::jmax (0, statsRow);
            int y = free.getY();
            statsRow = printTableStats (target, free, statsRow, y);
            free.setTop (juce::jmin (free.getBottom(), y));
            if (statsRow != 0 && wholePage && statsRow <= before)
            {
                // The line cannot fit any page: drawn cut here, the block goes on after it.
                MostrelLog::writeFormatted (tag, "ERROR: statistics line %d does not fit an empty page, cut", before);
                {
                    ClipTo clip (target, free);
                    int below = 0;
                    printTableStats (target, free.withHeight (1 << 20), before, below);
                }
                free.setTop (free.getBottom());
                statsRow = before + 1 < fieldColumns().size() ? before + 1 : 0;
            }
            if (statsRow != 0)
                continue;
            step = Step::balance;
        }

        if (step == Step::balance)
        {
            if (!place ("the balance",
                        [&] (myPrint* t, juce::Rectangle<int>& a)
                        {
                            if (!gap (a, 2.0f))
                                return false;
                            setFont (2.0, false);
                            auto left = a.withTrimmedLeft (print->mmToPTS (1.0));
                            auto right = a.withTrimmedRight (print->mmToPTS (1.0));
                            const bool field51 = line (t, left, balance.first, 1);
                            const bool field52 = line (t, right, balance.second, 2);
                            return field51 && field52;
                        }))
                continue;
            step = Step::declaration;
        }

        if (step == Step::declaration)
        {
            if (!place ("the declaration",
                        [&] (myPrint* t, juce::Rectangle<int>& a)
                        {
                            setFont (2.5, false);
                            return gap (a, 7.0f) && line (t, a, TRANS ("obrazec_ddv_resnicnost"), 1);
                        }))
                continue;
            step = Step::date;
        }

        if (step == Step::date)
        {
            if (!place ("the date",
                        [&] (myPrint* t, juce::Rectangle<int>& a)
                        {
                            setFont (2.5, false);
                            const auto today = juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));
                            return gap (a, 5.0f) && line (t, a, TRANS ("obrazec_ddv_datum") + today, 1);
                        }))
                continue;
            step = Step::signature;
        }

        if (step == Step::signature)
        {
            if (!place ("the signature",
                        [&] (myPrint* t, juce::Rectangle<int>& a)
                        {
                            setFont (2.5, false);
                            return gap (a, 5.0f) && line (t, a, TRANS ("obrazec_ddv_podpis"), 1);
                        }))
                continue;
            step = Step::strip;
        }

        if (step == Step::strip)
        {
            if (!place ("the signature strip",
                        [&] (myPrint* t, juce::Rectangle<int>& a)
                        {
                            setFont (2.5, false);
                            auto strip = a.withLeft (juce::jmax (a.getX(), a.getRight() - print->mmToPTS (70.0)));
                            const bool fits = line (t, strip, TRANS ("obrazec_ddv_odgovorna"), 1) && gap (strip, 2.0f)
                                              && line (t, strip, TRANS ("obrazec_ddv_kontaktna"), 1)
                                              && gap (strip, 2.0f) && line (t, strip, TRANS ("obrazec_ddv_telefon"), 1);
                            a.setTop (strip.getY());
                            return fits;
                        }))
                continue;
            step = Step::done;
        }

        return page + 1;
    }
    return 0;
}
