// The printed harvest declaration: one plot form per vineyard plot, then one
// variety form per grape variety. A form is a title block (first page only)
// and a sequence of sections; a page ends at the first section that does not
// fit, and the next page resumes with it, never repeating a finished one.

#include "TrgatevPorocilo.h"

#include "records/CompanyRecord.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "ui/printdialog/FormSections.h"

#include <functional>

namespace
{
    constexpr const char* harvestPrintTag = "TrgatevPorocilo::printReport";

    using Section = FormSections::Section;

    // Completes a short key with the report's prefix: "sorta2" is looked up as
    // "porocilo_trgatevporocilo_sorta2".
    juce::String t (const char* key)
    {
        return juce::translate (juce::String ("porocilo_trgatevporocilo_") + key);
    }

    juce::String repeated (const char* piece, int times)
    {
        return juce::String::repeatedString (piece, times);
    }

    /** What one call prints from: the lines, the company and the measures,
        and the forms laid so far. */
    struct HarvestForms
    {
        // The device converts millimetres to its own units here, so it must not be null;
        // printReport checks that first. The drawing target may be null, and then no page is
        // started on it.
        HarvestForms (myPrint* device, juce::Rectangle<int> pageArea, myPrint* drawing)
            : forms (device), area (pageArea), target (drawing), R (device->mmToPTS (4.5)), W (pageArea.getWidth())
        {
        }

        FormSections forms;
        juce::Rectangle<int> area;
        myPrint* target;
        const int R; ///< the row unit
        const int W; ///< the page width

        // Rows of the report's table, not owned here. They have to stay in place until the last
        // form is laid, because the drawing functions keep these pointers.
        std::vector<juce::XmlElement*> lines;
        // Used for a header when no line matches. printReport sets it before the first form, so
        // headerLine does not return null.
        juce::XmlElement* fallbackHeader = nullptr;
        // When set, there is one plot form and one variety form, each listing all the chosen lines
        // whatever their plot or variety, and neither carries a number.
        bool selection = false;
        // Compared with the grower of a plot to tell the company's own harvest from a purchased
        // one.
        int companyId = 0;
        juce::String companyName, companyKmgmid, placeAndDate;
        juce::String dateFormat = juce::translate ("%Y-%m-%d");

        // Runs on through both kinds of form: after three plot forms the first variety form is
        // number 4.
        int formNumber = 0;
        bool firstForm = true;

        /** The first line of that plot or variety, as the form's header. */
        juce::XmlElement* headerLine (const char* column, int value) const
        {
            for (auto* line : lines)
                if (line->getIntAttribute (column) == value)
                    return line;
            return fallbackHeader;
        }

        /** Begins a form on a page of its own; its number, 0 for a selection. */
        int startForm (int position)
        {
            // The first form uses the page that is already open; a new page here would leave an
            // empty one in front of it. When only counting there is no page to turn.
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
        }

        // Prints two texts on one line, the given one on the left and the form number on the
        // right. The number 0 of a selection gives a label without a number.
        void numberLine (myPrint* to, juce::Rectangle<int>& free, const juce::String& first, int number)
        {
            // Copied before the first text moves free down, so that both texts start at the same
            // height.
            auto sameLine = free;
            myPrint::printText (to, forms.font, free, forms.print, first, juce::Justification::left, false);
            myPrint::printText (to, forms.font, sameLine, forms.print,
                                number > 0 ? t ("zapst1") + " " + juce::String (number) : t ("zapst0"),
                                juce::Justification::right, false);
            myPrint::printVSpace (free, forms.print, 12.0f);
        }

        void titleLine (myPrint* to, juce::Rectangle<int>& free, const juce::String& content, bool bold, float gapMm,
                        int justification = juce::Justification::left)
        {
            // Changes the shared font and leaves it so. Each title line states its own weight, so
            // none depends on the line before it.
            forms.font.setBold (bold);
            myPrint::printText (to, forms.font, free, forms.print, content, justification, false);
            myPrint::printVSpace (free, forms.print, gapMm);
        }

        using TitleBlock = std::function<void (myPrint*, juce::Rectangle<int>&)>;

        /** Lays the form: the title block on its first page, then the
            sections, page after page. Returns its pages. */
        int layForm (const TitleBlock& titleBlock, const std::vector<Section>& sections)
        {
            // Kept outside the page function, because it is the index at which the next page
            // resumes.
            size_t next = 0;
            PageLoop pages (harvestPrintTag, area, forms.print, target);
            return pages.run (
                [&]
                {
                    MostrelLog::writeFormatted (harvestPrintTag, "printing page: %d", pages.getPage());
                    // The title block reports no success or failure, so it is drawn whole on the
                    // form's first page and never resumed. The sections take what it leaves of the
                    // area.
                    if (pages.getPage() == 0)
                        titleBlock (target, pages.free);
                    // False asks the page loop for another page; true ends the form.
                    return FormSections::placeFrom (pages, "a section of the form", sections, next);
                });
        }

        int plotForm (int position, int plot);
        std::vector<Section> plotSections (int number, int plot, bool own);
        void plotClosing (std::vector<Section>& sections, int number, bool own);
        int varietyForm (int position, int variety, double volume);
    };

    //==============================================================================
    int HarvestForms::plotForm (int position, int plot)
    {
        // This comes first because it may turn the page and it fixes the number that goes into the
        // title and the document codes.
        const int number = startForm (position);
        auto* header = headerLine ("parid", plot);
        // Decided once for the whole form from its header line: the mass goes into the left
        // quantity column for the company's own plot, and into the right one for another grower's.
        const bool own = header->getIntAttribute ("pid") == companyId;

        auto title = [this, number, header] (myPrint* to, juce::Rectangle<int>& free)
        {
            forms.setFont (2.5, false);
            numberLine (to, free, t ("kmgmid") + " " + header->getStringAttribute ("kmgmid"), number);
            forms.setFont (3.0, true);
            titleLine (to, free, t ("naslovobrazca1"), true, 12.0f, juce::Justification::horizontallyCentred);
            forms.setFont (2.5, false);
            titleLine (to, free, t ("ime") + " " + header->getStringAttribute ("naziv"), false, 4.5f);
            titleLine (to, free, t ("register"), false, 4.5f);
            titleLine (to, free, t ("3"), true, 4.5f);
            // A selection can mix lines of several plots, so the plot is left as a blank of 55
            // underscores to be filled in by hand.
            titleLine (to, free,
                       number > 0 ? t ("parcela2") + " " + header->getStringAttribute ("parcela")
                                  : t ("parcela2") + " " + repeated ("_", 55),
                       true, 4.5f);
        };

        auto sections = plotSections (number, plot, own);
        // Appends to the same list, so the closing follows the last grid row directly, on the same
        // page if there is room.
        plotClosing (sections, number, own);
        return layForm (title, sections);
    }

    /** The grid of the plot form: its heading and a row per line. */
    std::vector<Section> HarvestForms::plotSections (int number, int plot, bool own)
    {
        // The widths are eighteenths of the page, cut to whole units, and the last column takes
        // the remainder so that the grid ends exactly at the right edge. For a width of 500 they
        // are 27, 118, 76, 125 and 69, which leaves 85.
        const int c1 = W / 18, c2 = (int) (W * 4.25 / 18), c3 = (int) (W * 2.75 / 18), c4 = (int) (W * 4.5 / 18);
        const int c4a = (int) (c4 * 0.5), c5 = (int) (W * 2.5 / 18);
        const int c6 = W - c1 - c2 - c3 - c4 - c5;
        // Cuts a copy of the band from left to right, one cell per width. It holds copies of the
        // widths, so the drawing functions can use it after this method has returned.
        const auto columns = [=] (juce::Rectangle<int> band)
        {
            std::vector<juce::Rectangle<int>> cells;
            for (int width : {c1, c2, c3, c4, c5, c6})
                cells.push_back (band.removeFromLeft (width));
            return cells;
        };
        // The drawing functions run only in layForm, when this method's locals are gone. kit
        // refers to the member forms, which is still there, while the other values are copied into
        // the functions.
        auto& kit = forms;
        const int r = R;

        std::vector<Section> sections;
        sections.push_back (forms.withFont (
            2.2, true,
            FormSections::band (3 * R + 0.375, 2 * R,
                                [&kit, columns, r, c4a] (myPrint* to, juce::Rectangle<int> band)
                                {
                                    auto cells = columns (band);
                                    const int centred = juce::Justification::horizontallyCentred;
                                    kit.cell (to, cells[0], t ("zapst2"), centred, false);
                                    kit.cell (to, cells[1], t ("sorta2"), juce::Justification::left, true);
                                    kit.cell (to, cells[2], t ("datum2"), centred, false);
                                    // The quantity column has two levels: its title takes the top
                                    // row across the full width, and the row below is split in two
                                    // at c4a. Each cut shrinks quantity, so the order of these
                                    // three calls matters.
                                    auto quantity = cells[3];
                                    kit.cell (to, quantity.removeFromTop (r), t ("kolicina"), centred, false);
                                    kit.cell (to, quantity.removeFromLeft (c4a), t ("kol_pridelano"), centred, false);
                                    kit.cell (to, quantity, t ("kol_prodano"), centred, false);
                                    kit.cell (to, cells[4], t ("sladkor2"), juce::Justification::left, true);
                                    kit.cell (to, cells[5], t ("sifra2"), juce::Justification::left, true);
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
            const auto day = DateTime (line->getStringAttribute ("datum")).time.formatted (dateFormat);
            const auto variety = line->getStringAttribute ("sorta");
            // The texts are prepared outside and copied in, so drawing the row only places them.
            sections.push_back (
                FormSections::band (R + 0.375, R,
                                    [=, &kit] (myPrint* to, juce::Rectangle<int> band)
                                    {
                                        auto cells = columns (band);
                                        const int centred = juce::Justification::horizontallyCentred;
                                        kit.cell (to, cells[0], juce::String (n), centred, false);
                                        kit.cell (to, cells[1], variety, juce::Justification::left, true);
                                        kit.cell (to, cells[2], day, centred, false);
                                        auto quantity = cells[3];
                                        // Exactly one of the two halves gets the mass; the other
                                        // is drawn as an empty cell.
                                        kit.cell (to, quantity.removeFromLeft (c4a), own ? masa : "", centred, false);
                                        kit.cell (to, quantity, own ? "" : masa, centred, false);
                                        kit.cell (to, cells[4], {}, centred, false);
                                        kit.cell (to, cells[5], {}, centred, false);
                                        // The code is stored on the table's row while its band is
                                        // being laid, not when the section is built. The variety
                                        // forms read it from there, so the plot forms must be laid
                                        // before them. It stays on the row after printing until
                                        // another print replaces it.
                                        line->setAttribute ("sifradokumenta", code);
                                    }));
        }
        return sections;
    }

    /** Below the grid of the plot form: the note, the buyer, place and date,
        and the two signatures. */
    void HarvestForms::plotClosing (std::vector<Section>& sections, int number, bool own)
    {
        // The company is named as buyer only on a numbered form for another grower's plot. Its own
        // harvest and a selection get a blank of 47 underscores.
        const auto buyer =
            number > 0 && !own ? t ("imekupca") + companyName : t ("imekupca") + " " + repeated ("_", 47);
        // Each text carries its own size and weight, so it prints the same whether it follows
        // another element or opens a new page.
        auto text = [this] (double mm, bool bold, const juce::String& content, int justification, bool fitted = false)
        { return forms.withFont (mm, bold, forms.text (content, justification, fitted)); };

        sections.push_back (text (2.0, false, t ("opomba2"), juce::Justification::left));
        sections.push_back (forms.gap (5.0f));
        sections.push_back (text (2.0, false, repeated ("-", 198), juce::Justification::horizontallyCentred, true));
        sections.push_back (forms.gap (5.0f));
        sections.push_back (text (2.5, true, t ("4"), juce::Justification::left));
        sections.push_back (forms.gap (6.0f));
        sections.push_back (text (2.5, false, buyer, juce::Justification::left));
        sections.push_back (forms.gap (9.0f));
        sections.push_back (text (2.5, false, t ("registerkupca"), juce::Justification::left));
        sections.push_back (forms.gap (3.0f));
        sections.push_back (text (2.0, false, repeated ("-", 199), juce::Justification::horizontallyCentred, true));
        sections.push_back (forms.gap (3.0f));
        sections.push_back (text (2.5, false, placeAndDate, juce::Justification::left));
        sections.push_back (forms.gap (12.0f));
        // Both signatures form one section, so a page break cannot separate them.
        sections.push_back (forms.withFont (
            2.5, true,
            [this] (myPrint* to, juce::Rectangle<int>& free)
            {
                // Asks for three row units, 13.5 mm, before anything is drawn. With less room the
                // section is refused whole and tried again on the next page.
                if (free.getHeight() < 3 * R)
                    return false;
                auto* print = forms.print;
                // Taken before the left column moves free down, so that both columns start at the
                // same height. From here on each column has its own rectangle, and only the left
                // one advances the page's area.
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
    }

    int HarvestForms::varietyForm (int position, int variety, double volume)
    {
        // The counter goes on from the plot forms, so a variety form never repeats the number of
        // one of them.
        const int number = startForm (position);
        auto* header = headerLine ("sid", variety);
        // Formatted before the title function is made and copied into it.
        const auto sum = formatNumber2 (volume);

        auto title = [this, number, header, sum] (myPrint* to, juce::Rectangle<int>& free)
        {
            forms.setFont (2.5, false);
            // The identification here is the company's own, while the plot form prints that of the
            // grower.
            numberLine (to, free, t ("kmgmid") + " " + companyKmgmid, number);
            forms.setFont (3.0, true);
            titleLine (to, free, t ("naslovobrazca2"), true, 12.0f, juce::Justification::horizontallyCentred);
            forms.setFont (2.5, false);
            titleLine (to, free, t ("ime") + " " + companyName, false, 4.5f);
            titleLine (to, free, t ("register"), false, 4.5f);
            titleLine (to, free, t ("3a"), true, 4.5f);
            titleLine (to, free, header->getStringAttribute ("sorta"), true, 4.5f);
            titleLine (to, free, t ("3-1") + sum + t ("3-1b"), true, 4.5f);
            // Not computed: the blank of 19 underscores is left for an entry by hand.
            titleLine (to, free, t ("3-2") + repeated ("_", 19) + t ("3-2b"), true, 4.5f);
            titleLine (to, free, t ("3-3"), true, 4.5f);
            titleLine (to, free, t ("3-3a"), false, 4.5f);
            titleLine (to, free, t ("3-3b"), false, 4.5f);
            titleLine (to, free, t ("3-4"), true, 4.5f);
        };

        // This grid takes only 80 per cent of the page width, divided into fourteenths, with the
        // last column taking the remainder. For a width of 500 the grid is 400 wide, with columns
        // of 114, 28 and 142, which leaves 116.
        const int B = (int) (W * 0.8);
        const int d1 = (int) (B * 4.0 / 14), d2 = B / 14, d3 = (int) (B * 5.0 / 14), d4 = B - d1 - d2 - d3;
        const auto columns = [=] (juce::Rectangle<int> band)
        {
            std::vector<juce::Rectangle<int>> cells;
            for (int width : {d1, d2, d3, d4})
                cells.push_back (band.removeFromLeft (width));
            return cells;
        };
        auto& kit = forms;

        std::vector<Section> sections;
        sections.push_back (forms.withFont (
            2.2, true,
            FormSections::band (4 * R + 0.375, 3 * R,
                                [&kit, columns] (myPrint* to, juce::Rectangle<int> band)
                                {
                                    auto cells = columns (band);
                                    const int centred = juce::Justification::horizontallyCentred;
                                    kit.cell (to, cells[0], t ("stolpec1"), centred, false);
                                    kit.cell (to, cells[1], t ("stolpec2"), centred, false, false);
                                    kit.cell (to, cells[2], t ("stolpec3"), juce::Justification::left, true);
                                    kit.cell (to, cells[3], t ("stolpec4"), juce::Justification::left, true);
                                })));
        for (auto* line : lines)
        {
            // The same rule as in the plot form, but by variety: a selection lists all its lines,
            // otherwise only those of this variety are taken.
            if (!selection && line->getIntAttribute ("sid") != variety)
                continue;
            // Read now, while the list is being built, so the code must already be on the row. The
            // plot form that lists the line has put it there.
            const auto code = line->getStringAttribute ("sifradokumenta");
            const auto masa = formatNumber2 (line->getDoubleAttribute ("masa"));
            sections.push_back (FormSections::band (R + 0.375, R,
                                                    [=, &kit] (myPrint* to, juce::Rectangle<int> band)
                                                    {
                                                        auto cells = columns (band);
                                                        const int centred = juce::Justification::horizontallyCentred;
                                                        kit.cell (to, cells[0], code, centred, false);
                                                        kit.cell (to, cells[2], {}, centred, false);
                                                        kit.cell (to, cells[3], masa, centred, false);
                                                    }));
        }
        // The closing elements are sections like the rows, so after a long list they may move to a
        // further page on their own.
        sections.push_back (forms.gap (14.0f));
        sections.push_back (forms.withFont (2.5, false, forms.text (placeAndDate, juce::Justification::left)));
        sections.push_back (forms.gap (12.0f));
        sections.push_back (forms.withFont (2.5, true, forms.text (t ("podpis"), juce::Justification::right)));
        return layForm (title, sections);
    }
} // namespace

// Collects the lines, lays the plot forms, adds up the volumes and then lays the variety forms.
// The two kinds of form must keep this order, because the second prints the codes the first one
// stores. The page counts of all the forms are added into the result.
int TrgatevPorocilo::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings&, myPrint* target,
                                  int)
{
    if (print == nullptr)
        return 0;

    // The lines to print: the selected rows, else every row not deleted.
    HarvestForms forms (print, area, target);
    const auto selected = table.getSelectedRows();
    forms.selection = selected.size() > 0;
    if (forms.selection)
    {
        // A selected index without a row is skipped, so the list holds no null pointers.
        for (int i = 0; i < selected.size(); ++i)
            if (auto* row = getRow (selected[i]))
                forms.lines.push_back (row);
    }
    else
    {
        for (auto* row : getRows())
            if (!SQLtoXml::isDeleted (row))
                forms.lines.push_back (row);
    }
    // Everything below relies on at least one line: the fallback header takes the front of the
    // list, and a selection prints the first plot and the first variety.
    if (forms.lines.empty())
    {
        MostrelLog::write (harvestPrintTag, "printed pages:0");
        return 0;
    }
    forms.fallbackHeader = getRow (0) != nullptr ? getRow (0) : forms.lines.front();

    // Plots and varieties in the order of their first line, each once. This order is also the
    // order of the forms.
    juce::Array<int> plots, varieties;
    for (auto* line : forms.lines)
    {
        plots.addIfNotAlreadyThere (line->getIntAttribute ("parid"));
        varieties.addIfNotAlreadyThere (line->getIntAttribute ("sid"));
    }

    const auto& company = CompanyRecord::getPodjetje();
    forms.companyId = company.id;
    forms.companyName = company.facts.dolgoime;
    // Asked for once and kept, as each variety form prints it. Without a stored company there is
    // nothing to ask for and the text stays empty.
    forms.companyKmgmid =
        company.id > 0 ? sqlQueryOneStringSilent ("SELECT kmgmid FROM stranka WHERE id=" + juce::String (company.id))
                       : juce::String();
    // The date is formatted once, so all the forms of one print carry the same day.
    forms.placeAndDate = t ("krajdatum") + " " + company.facts.naselje + ", "
                         + juce::Time::getCurrentTime().formatted (forms.dateFormat);

    int total = 0;
    // For a selection only the first plot is used, to find the header line. The position p + 1
    // goes only to the log; the printed number comes from startForm.
    for (int p = 0; p < (forms.selection ? 1 : plots.size()); ++p)
        total += forms.plotForm (p + 1, plots[p]);

    // The wine volume of each variety.
    std::vector<double> sums ((size_t) varieties.size(), 0.0);
    // An intake poured into two vessels has two lines, so volumes of 300 and 200 add up to 500 for
    // its variety. A line without a volume adds 0.
    for (auto* line : forms.lines)
    {
        // The place in varieties is also the place in sums, which was made with the same length.
        const int at = varieties.indexOf (line->getIntAttribute ("sid"));
        if (at < 0)
        {
            MostrelLog::write (harvestPrintTag,
                               "ERROR: indexOf :" + line->getStringAttribute ("sid") + " ga ni v sid arrayu");
            continue;
        }
        sums[(size_t) at] += line->getDoubleAttribute ("volumen");
    }

    // Uses the same index for the variety and its sum, so varieties must not change after the sums
    // are made.
    for (int v = 0; v < (forms.selection ? 1 : varieties.size()); ++v)
        total += forms.varietyForm (v + 1, varieties[v], sums[(size_t) v]);

    MostrelLog::write (harvestPrintTag, "printed pages:" + juce::String (total));
    return total;
}
