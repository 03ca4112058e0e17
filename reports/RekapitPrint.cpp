// The printed recapitulative statement: the first-page block with the
// company, the table of the rows, and the closing block with the declaration
// and the signature strip. The form has no page header, footer or page number.

#include "Rekapit.h"

#include "app/MostrelApplication.h"
#include "app/StartUp.h"
#include "data/MostrelLog.h"
#include "ui/ClipTo.h"

#include <functional>

namespace
{
    using Element = std::function<bool (myPrint*, juce::Rectangle<int>&)>;
} // namespace

int Rekapit::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                          myPrint* target, int)
{
    constexpr const char* tag = "Rekapit::printReport";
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
    auto text = [&] (const juce::String& t, int justification) -> Element
    {
        return [&font, print, t, justification] (myPrint* to, juce::Rectangle<int>& a)
        { return myPrint::printText (to, font, a, print, t, justification, false); };
    };
    auto gap = [print] (float mm) -> Element
    { return [print, mm] (myPrint*, juce::Rectangle<int>& a) { return myPrint::printVSpace (a, print, mm); }; };

    // The closing block; from the strip marker on (also on a later page) only
    // the right-hand 70 mm of the area take the elements.
    const auto today = juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));
    const std::vector<Element> closing{
        gap (9.0f), text (TRANS ("obrazec_RPO_resnicnost"), 1),
        gap (5.0f), text (TRANS ("obrazec_RPO_datum") + today, 1),
        gap (5.0f), text (TRANS ("obrazec_RPO_podpis"), 1),
        nullptr,    text (TRANS ("obrazec_RPO_odgovorna"), 1),
        gap (2.0f), text (TRANS ("obrazec_RPO_kontaktna"), 1),
        gap (2.0f), text (TRANS ("obrazec_RPO_telefon"), 1),
    };
    constexpr size_t stripMarker = 6;
    auto toStrip = [print] (juce::Rectangle<int> a)
    { return a.withLeft (juce::jmax (a.getX(), a.getRight() - print->mmToPTS (70.0))); };

    bool tableDone = !hasPrintTable();
    bool statsDone = !hasPrintStats();
    int statsRow = -1;
    size_t nextClosing = 0; // the resumption marker: the closing elements before it are done

    for (int page = 0;; ++page)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted (tag, "starting a new page %d", page);
            target->newPage (page);
        }

        auto free = area;

        // An element refused by an empty page would be refused by every page:
        // it is drawn cut at the foot of this one, so the pages always end.
        auto place = [&] (const Element& draw) -> bool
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
            if (free.getY() != area.getY())
                return false;
            MostrelLog::write (tag, "ERROR: an element of the closing block does not fit an empty page, cut");
            {
                ClipTo clip (target, free);
                auto unlimited = free.withHeight (1 << 20);
                draw (target, unlimited);
            }
            free.setTop (free.getBottom());
            return true;
        };

        if (page == 0)
        {
            // What does not fit here is left out: the block is printed once.
            auto once = [&] (const Element& draw) { draw (target, free); };
            setFont (2.0, false);
            once (text ("Obrazec RP-O", 1));
            once (gap (9.0f));
            setFont (3.0, true);
            once (text (TRANS ("obrazec_RPO_rekapit"), 4));
            once (gap (6.0f));
            once (text (TRANS ("obrazec_RPO_zbirno"), 4));
            once (text (TRANS ("obrazec_RPO_zbirno2") + getFirstDayText() + TRANS ("obrazec_RPO_zbirno3")
                            + getLastDayText(),
                        4));
            once (gap (4.5f));
            setFont (2.5, false);
            const auto& company = MostrelApplication::getPodjetje().facts;
            once (text (TRANS ("obrazec_RPO_id_ddv") + StartUp::stripVatPrefix (company.davcna), 1));
            once (gap (5.5f));
            once (text (TRANS ("obrazec_RPO_naziv") + company.dolgoime, 1));
            once (text (TRANS ("obrazec_RPO_naslov") + company.naslov, 1));
            once (gap (5.5f));
            once (text (TRANS ("obrazec_RPO_id_ddv_zastopnik"), 1));
            once (gap (13.0f));

            // The heading and the currency share one line.
            auto left = free.withTrimmedLeft (print->mmToPTS (5.0));
            font.setBold (true);
            text (TRANS ("obrazec_RPO_tabela1_naslov"), 1) (target, left);
            auto right = free.withTrimmedRight (print->mmToPTS (5.0));
            font.setBold (false);
            text (TRANS ("obrazec_RPO_valuta"), 2) (target, right);
            once (gap (5.0f));
        }

        if (!tableDone)
        {
            setFont (2.0, false);
            const int count = page == 0 ? printTableInit (target, free, font, settings)
                                        : printTableResize (target, free, font, page, settings);
            if (page < count || count == 0)
            {
                // A page always takes one row: one too tall for the area is cut.
                int y = free.getY();
                {
                    ClipTo clip (target, free);
                    printTableFromPage (target, free, page, y, settings);
                }
                if (y > free.getBottom())
                    MostrelLog::writeFormatted (tag, "ERROR: table page %d does not fit the page, cut", page);
                free.setTop (juce::jmin (free.getBottom(), y));
            }
            tableDone = getNumRows() < 1 || count == 0 || page + 1 >= count;
            if (!tableDone)
                continue;
        }

        if (!statsDone)
        {
            font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain);
            if (statsRow < 0)
                printTableInit (target, free, font, settings);
            const bool wholePage = free.getY() == area.getY();
            const int before = juce::jmax (0, statsRow);
            int y = free.getY();
            statsRow = printTableStats (target, free, statsRow, y);
            free.setTop (juce::jmin (free.getBottom(), y));
            if (statsRow != 0 && wholePage && statsRow <= before)
            {
                MostrelLog::writeFormatted (tag, "ERROR: statistics line %d does not fit an empty page, left out",
                                            before);
                statsRow = before + 1;
            }
            if (statsRow != 0)
                continue;
            statsDone = true;
        }

        setFont (2.5, false);
        if (nextClosing > stripMarker)
            free = toStrip (free);
        for (; nextClosing < closing.size(); ++nextClosing)
        {
            if (nextClosing == stripMarker)
            {
                free = toStrip (free);
                continue;
            }
            if (!place (closing[nextClosing]))
                break;
        }
        if (nextClosing < closing.size())
            continue;
        return page + 1;
    }
}
