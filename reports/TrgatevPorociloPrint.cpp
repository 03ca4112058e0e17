// The printed harvest declaration: one plot form per vineyard plot, then one
// variety form per grape variety. A form is a title block (first page only)
// and a sequence of sections; a page ends at the first section that does not
// fit, and the next page resumes with it, never repeating a finished one.

#include "TrgatevPorocilo.h"

#include "app/MostrelApplication.h"
#include "data/DateTime.h"
#include "data/MostrelLog.h"
#include "data/NumberFormat.h"
#include "ui/ClipTo.h"

#include <functional>

namespace
{
    constexpr const char* harvestPrintTag = "TrgatevPorocilo::printReport";

    /** Lays itself into the free area (drawing only with a target); false,
        with nothing laid, when it does not fit. */
    using Section = std::function<bool (myPrint*, juce::Rectangle<int>&)>;

    juce::String t (const char* key)
    {
        return juce::translate (juce::String ("porocilo_trgatevporocilo_") + key);
    }

    juce::String repeated (const char* piece, int times)
    {
        return juce::String::repeatedString (piece, times);
    }

    /** What one call prints from: the lines, the company and the measures. */
    struct Forms
    {
        myPrint* print = nullptr;
        juce::Rectangle<int> area;
        juce::Font font{juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain};
        int rowUnit = 0;

        void setFont (double sizeMm, bool bold)
        {
            font.setHeight (1.5f * (float) print->mmToPTS (sizeMm));
            font.setBold (bold);
        }

        Section text (const juce::String& content, int justification, bool fitted = false)
        {
            return [this, content, justification, fitted] (myPrint* to, juce::Rectangle<int>& free)
            { return myPrint::printText (to, font, free, print, content, justification, fitted); };
        }

        Section gap (float mm)
        {
            return [this, mm] (myPrint*, juce::Rectangle<int>& free) { return myPrint::printVSpace (free, print, mm); };
        }

        /** A section with its own font, set before it is laid (also when measured). */
        Section withFont (double sizeMm, bool bold, Section section)
        {
            return [this, sizeMm, bold, section] (myPrint* to, juce::Rectangle<int>& free)
            {
                setFont (sizeMm, bold);
                return section (to, free);
            };
        }

        /** A framed cell (or a bare one) with its text; drawn only with a target. */
        void cell (myPrint* to, juce::Rectangle<int> box, const juce::String& content, int justification, bool inset,
                   bool framed = true)
        {
            if (to == nullptr)
                return;
            if (framed)
                myPrint::printBorders (to, to, box, print, 0.75f);
            auto inside = inset ? juce::Rectangle<int> (box.getX() + 3, box.getY(), juce::jmax (0, box.getWidth() - 6),
                                                        box.getHeight())
                                : box;
            myPrint::printText (to, font, inside, print, content, justification, false);
        }

        /** A band of the height that needs fitTest of free height, drawing
            draw into the band and removing the band plus 0.375 points. */
        Section band (double fitTest, int height, std::function<void (myPrint*, juce::Rectangle<int>)> draw)
        {
            return [fitTest, height, draw] (myPrint* to, juce::Rectangle<int>& free)
            {
                if ((double) free.getHeight() < fitTest)
                    return false;
                draw (to, free.withHeight (height));
                free.removeFromTop (juce::jmin (free.getHeight(), (int) ((double) height + 0.375)));
                return true;
            };
        }

        /** Lays the form: the title block on its first page, then the
            sections, page after page. Returns its pages. */
        int layForm (myPrint* target, const std::function<void (myPrint*, juce::Rectangle<int>&)>& titleBlock,
                     const std::vector<Section>& sections)
        {
            size_t next = 0;
            for (int page = 0;; ++page)
            {
                if (page > 0)
                {
                    MostrelLog::writeFormatted (harvestPrintTag, "starting a new page %d", page);
                    if (target != nullptr)
                        target->newPage (page);
                }
                MostrelLog::writeFormatted (harvestPrintTag, "printing page: %d", page);
                auto free = area;
                if (page == 0)
                    titleBlock (target, free);

                while (next < sections.size())
                {
                    auto trial = free;
                    if (sections[next](nullptr, trial))
                    {
                        if (target != nullptr)
                            sections[next](target, free);
                        else
                            free = trial;
                        ++next;
                        continue;
                    }
                    if (free.getY() != area.getY())
                        break;

                    // Refused by an empty page, it would be refused by every
                    // page: it is drawn cut here so that the document ends.
                    MostrelLog::write (harvestPrintTag, "ERROR: a section of the form does not fit an empty page, cut");
                    {
                        ClipTo clip (target, free);
                        auto unlimited = free.withHeight (1 << 20);
                        sections[next](target, unlimited);
                    }
                    free.setTop (free.getBottom());
                    ++next;
                }
                if (next >= sections.size())
                    return page + 1;
            }
        }
    };
} // namespace

int TrgatevPorocilo::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings&, myPrint* target,
                                  int)
{
    if (print == nullptr)
        return 0;

    // 1. The lines to print: the selected rows, else every row not deleted.
    std::vector<juce::XmlElement*> lines;
    const auto selected = table.getSelectedRows();
    const bool selection = selected.size() > 0;
    if (selection)
    {
        for (int i = 0; i < selected.size(); ++i)
            if (auto* row = getRow (selected[i]))
                lines.push_back (row);
    }
    else
    {
        for (auto* row : getRows())
            if (!SQLtoXml::isDeleted (row))
                lines.push_back (row);
    }
    if (lines.empty())
    {
        MostrelLog::write (harvestPrintTag, "printed pages:0");
        return 0;
    }

    juce::Array<int> plots, varieties;
    for (auto* line : lines)
    {
        plots.addIfNotAlreadyThere (line->getIntAttribute ("parid"));
        varieties.addIfNotAlreadyThere (line->getIntAttribute ("sid"));
    }

    const auto& company = MostrelApplication::getPodjetje();
    const auto companyKmgmid =
        company.id > 0 ? sqlQueryOneStringSilent ("SELECT kmgmid FROM stranka WHERE id=" + juce::String (company.id))
                       : juce::String();
    const auto format = juce::translate ("%Y-%m-%d");
    const auto placeAndDate =
        t ("krajdatum") + " " + company.facts.naselje + ", " + juce::Time::getCurrentTime().formatted (format);

    const auto headerLine = [&] (const char* column, int value)
    {
        for (auto* line : lines)
            if (line->getIntAttribute (column) == value)
                return line;
        return getRow (0) != nullptr ? getRow (0) : lines.front();
    };

    Forms forms;
    forms.print = print;
    forms.area = area;
    forms.rowUnit = print->mmToPTS (4.5);
    const int R = forms.rowUnit;
    const int W = area.getWidth();

    int total = 0;
    int formNumber = 0;
    bool firstForm = true;
    auto startForm = [&] (int position)
    {
        if (!firstForm)
        {
            MostrelLog::writeFormatted (harvestPrintTag, "starting a new obrazec %d", position);
            if (target != nullptr)
                target->newPage (0);
        }
        firstForm = false;
        forms.font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        ++formNumber;
        return selection ? 0 : formNumber;
    };
    auto numberLine = [&] (myPrint* to, juce::Rectangle<int>& free, const juce::String& first, int number)
    {
        auto sameLine = free;
        myPrint::printText (to, forms.font, free, print, first, juce::Justification::left, false);
        myPrint::printText (to, forms.font, sameLine, print,
                            number > 0 ? t ("zapst1") + " " + juce::String (number) : t ("zapst0"),
                            juce::Justification::right, false);
        myPrint::printVSpace (free, print, 12.0f);
    };
    auto titleLine = [&] (myPrint* to, juce::Rectangle<int>& free, const juce::String& content, bool bold, float gapMm,
                          int justification = juce::Justification::left)
    {
        forms.font.setBold (bold);
        myPrint::printText (to, forms.font, free, print, content, justification, false);
        myPrint::printVSpace (free, print, gapMm);
    };

    // 2. The plot forms.
    for (int p = 0; p < (selection ? 1 : plots.size()); ++p)
    {
        const int number = startForm (p + 1);
        const int plot = plots[p];
        auto* header = headerLine ("parid", plot);
        const bool own = header->getIntAttribute ("pid") == company.id;

        auto title = [&, number, header] (myPrint* to, juce::Rectangle<int>& free)
        {
            forms.setFont (2.5, false);
            numberLine (to, free, t ("kmgmid") + " " + header->getStringAttribute ("kmgmid"), number);
            forms.setFont (3.0, true);
            titleLine (to, free, t ("naslovobrazca1"), true, 12.0f, juce::Justification::horizontallyCentred);
            forms.setFont (2.5, false);
            titleLine (to, free, t ("ime") + " " + header->getStringAttribute ("naziv"), false, 4.5f);
            titleLine (to, free, t ("register"), false, 4.5f);
            titleLine (to, free, t ("3"), true, 4.5f);
            titleLine (to, free,
                       number > 0 ? t ("parcela2") + " " + header->getStringAttribute ("parcela")
                                  : t ("parcela2") + " " + repeated ("_", 55),
                       true, 4.5f);
        };

        const int c1 = W / 18, c2 = (int) (W * 4.25 / 18), c3 = (int) (W * 2.75 / 18), c4 = (int) (W * 4.5 / 18);
        const int c4a = (int) (c4 * 0.5), c4b = c4 - c4a, c5 = (int) (W * 2.5 / 18);
        const int c6 = W - c1 - c2 - c3 - c4 - c5;
        const auto columns = [=] (juce::Rectangle<int> band)
        {
            std::vector<juce::Rectangle<int>> cells;
            for (int width : {c1, c2, c3, c4, c5, c6})
                cells.push_back (band.removeFromLeft (width));
            return cells;
        };

        std::vector<Section> sections;
        sections.push_back (forms.withFont (
            2.2, true,
            forms.band (3 * R + 0.375, 2 * R,
                        [&forms, columns, R, c4a] (myPrint* to, juce::Rectangle<int> band)
                        {
                            auto cells = columns (band);
                            const int centred = juce::Justification::horizontallyCentred;
                            forms.cell (to, cells[0], t ("zapst2"), centred, false);
                            forms.cell (to, cells[1], t ("sorta2"), juce::Justification::left, true);
                            forms.cell (to, cells[2], t ("datum2"), centred, false);
                            auto quantity = cells[3];
                            forms.cell (to, quantity.removeFromTop (R), t ("kolicina"), centred, false);
                            forms.cell (to, quantity.removeFromLeft (c4a), t ("kol_pridelano"), centred, false);
                            forms.cell (to, quantity, t ("kol_prodano"), centred, false);
                            forms.cell (to, cells[4], t ("sladkor2"), juce::Justification::left, true);
                            forms.cell (to, cells[5], t ("sifra2"), juce::Justification::left, true);
                        })));

        int lineNumber = 0;
        for (auto* line : lines)
        {
            if (!selection && line->getIntAttribute ("parid") != plot)
                continue;
            const int n = ++lineNumber;
            const auto code = t ("st_obrazca_za_sifro")
                              + (number > 0 ? juce::String (number) + " " : repeated (" ", 10)) + t ("zapst_za_sifro")
                              + juce::String (n);
            const auto masa = formatNumber2 (line->getDoubleAttribute ("masa"));
            const auto day = DateTime (line->getStringAttribute ("datum")).time.formatted (format);
            const auto variety = line->getStringAttribute ("sorta");
            sections.push_back (forms.band (R + 0.375, R,
                                            [=, &forms] (myPrint* to, juce::Rectangle<int> band)
                                            {
                                                auto cells = columns (band);
                                                const int centred = juce::Justification::horizontallyCentred;
                                                forms.cell (to, cells[0], juce::String (n), centred, false);
                                                forms.cell (to, cells[1], variety, juce::Justification::left, true);
                                                forms.cell (to, cells[2], day, centred, false);
                                                auto quantity = cells[3];
                                                forms.cell (to, quantity.removeFromLeft (c4a), own ? masa : "", centred,
                                                            false);
                                                forms.cell (to, quantity, own ? "" : masa, centred, false);
                                                forms.cell (to, cells[4], {}, centred, false);
                                                forms.cell (to, cells[5], {}, centred, false);
                                                line->setAttribute ("sifradokumenta", code);
                                            }));
            juce::ignoreUnused (c4b);
        }

        const auto buyer =
            number > 0 && !own ? t ("imekupca") + company.facts.dolgoime : t ("imekupca") + " " + repeated ("_", 47);
        sections.push_back (forms.withFont (2.0, false, forms.text (t ("opomba2"), juce::Justification::left)));
        sections.push_back (forms.gap (5.0f));
        sections.push_back (forms.withFont (
            2.0, false, forms.text (repeated ("-", 198), juce::Justification::horizontallyCentred, true)));
        sections.push_back (forms.gap (5.0f));
        sections.push_back (forms.withFont (2.5, true, forms.text (t ("4"), juce::Justification::left)));
        sections.push_back (forms.gap (6.0f));
        sections.push_back (forms.withFont (2.5, false, forms.text (buyer, juce::Justification::left)));
        sections.push_back (forms.gap (9.0f));
        sections.push_back (forms.withFont (2.5, false, forms.text (t ("registerkupca"), juce::Justification::left)));
        sections.push_back (forms.gap (3.0f));
        sections.push_back (forms.withFont (
            2.0, false, forms.text (repeated ("-", 199), juce::Justification::horizontallyCentred, true)));
        sections.push_back (forms.gap (3.0f));
        sections.push_back (forms.withFont (2.5, false, forms.text (placeAndDate, juce::Justification::left)));
        sections.push_back (forms.gap (12.0f));
        sections.push_back (forms.withFont (
            2.5, true,
            [&forms, print, R, W] (myPrint* to, juce::Rectangle<int>& free)
            {
                if (free.getHeight() < 3 * R)
                    return false;
                auto right = free.withTrimmedLeft ((int) (W * 0.5));
                if (!myPrint::printText (to, forms.font, free, print, t ("podpislevo"), juce::Justification::left,
                                         false))
                    return false;
                myPrint::printVSpace (free, print, 3.0f);
                myPrint::printText (to, forms.font, free, print, repeated ("_", 33), juce::Justification::left, false);
                myPrint::printText (to, forms.font, right, print, t ("podpisdesno"), juce::Justification::left, false);
                myPrint::printVSpace (right, print, 3.0f);
                myPrint::printText (to, forms.font, right, print, repeated ("_", 33), juce::Justification::left, false);
                return true;
            }));

        total += forms.layForm (target, title, sections);
    }

    // 3. The wine volume of each variety.
    std::vector<double> sums ((size_t) varieties.size(), 0.0);
    for (auto* line : lines)
    {
        const int at = varieties.indexOf (line->getIntAttribute ("sid"));
        if (at < 0)
        {
            MostrelLog::write (harvestPrintTag,
                               "ERROR: indexOf :" + line->getStringAttribute ("sid") + " ga ni v sid arrayu");
            continue;
        }
        sums[(size_t) at] += line->getDoubleAttribute ("volumen");
    }

    // 4. The variety forms.
    for (int v = 0; v < (selection ? 1 : varieties.size()); ++v)
    {
        const int number = startForm (v + 1);
        const int variety = varieties[v];
        auto* header = headerLine ("sid", variety);
        const auto sum = formatNumber2 (sums[(size_t) v]);

        auto title = [&, number, header, sum] (myPrint* to, juce::Rectangle<int>& free)
        {
            forms.setFont (2.5, false);
            numberLine (to, free, t ("kmgmid") + " " + companyKmgmid, number);
            forms.setFont (3.0, true);
            titleLine (to, free, t ("naslovobrazca2"), true, 12.0f, juce::Justification::horizontallyCentred);
            forms.setFont (2.5, false);
            titleLine (to, free, t ("ime") + " " + company.facts.dolgoime, false, 4.5f);
            titleLine (to, free, t ("register"), false, 4.5f);
            titleLine (to, free, t ("3a"), true, 4.5f);
            titleLine (to, free, header->getStringAttribute ("sorta"), true, 4.5f);
            titleLine (to, free, t ("3-1") + sum + t ("3-1b"), true, 4.5f);
            titleLine (to, free, t ("3-2") + repeated ("_", 19) + t ("3-2b"), true, 4.5f);
            titleLine (to, free, t ("3-3"), true, 4.5f);
            titleLine (to, free, t ("3-3a"), false, 4.5f);
            titleLine (to, free, t ("3-3b"), false, 4.5f);
            titleLine (to, free, t ("3-4"), true, 4.5f);
        };

        const int B = (int) (W * 0.8);
        const int d1 = (int) (B * 4.0 / 14), d2 = B / 14, d3 = (int) (B * 5.0 / 14), d4 = B - d1 - d2 - d3;
        const auto columns = [=] (juce::Rectangle<int> band)
        {
            std::vector<juce::Rectangle<int>> cells;
            for (int width : {d1, d2, d3, d4})
                cells.push_back (band.removeFromLeft (width));
            return cells;
        };

        std::vector<Section> sections;
        sections.push_back (
            forms.withFont (2.2, true,
                            forms.band (4 * R + 0.375, 3 * R,
                                        [&forms, columns] (myPrint* to, juce::Rectangle<int> band)
                                        {
                                            auto cells = columns (band);
                                            const int centred = juce::Justification::horizontallyCentred;
                                            forms.cell (to, cells[0], t ("stolpec1"), centred, false);
                                            forms.cell (to, cells[1], t ("stolpec2"), centred, false, false);
                                            forms.cell (to, cells[2], t ("stolpec3"), juce::Justification::left, true);
                                            forms.cell (to, cells[3], t ("stolpec4"), juce::Justification::left, true);
                                        })));
        for (auto* line : lines)
        {
            if (!selection && line->getIntAttribute ("sid") != variety)
                continue;
            const auto code = line->getStringAttribute ("sifradokumenta");
            const auto masa = formatNumber2 (line->getDoubleAttribute ("masa"));
            sections.push_back (forms.band (R + 0.375, R,
                                            [=, &forms] (myPrint* to, juce::Rectangle<int> band)
                                            {
                                                auto cells = columns (band);
                                                const int centred = juce::Justification::horizontallyCentred;
                                                forms.cell (to, cells[0], code, centred, false);
                                                forms.cell (to, cells[2], {}, centred, false);
                                                forms.cell (to, cells[3], masa, centred, false);
                                            }));
        }
        sections.push_back (forms.gap (14.0f));
        sections.push_back (forms.withFont (2.5, false, forms.text (placeAndDate, juce::Justification::left)));
        sections.push_back (forms.gap (12.0f));
        sections.push_back (forms.withFont (2.5, true, forms.text (t ("podpis"), juce::Justification::right)));

        total += forms.layForm (target, title, sections);
    }

    MostrelLog::write (harvestPrintTag, "printed pages:" + juce::String (total));
    return total;
}
