// The printed wine stock declaration: a title block on the first page, then
// the sections of the form. A page ends at the first section that does not
// fit, and the next page resumes with it (the home grid with its next row),
// never repeating a finished one; every page after the first starts below
// its page-number line.

#include "PrijavaZalogVina.h"
#include "PrijavaZalogVinaForm.h"

#include "app/MostrelApplication.h"
#include "data/MostrelLog.h"
#include "data/NumberFormat.h"
#include "ui/ClipTo.h"

#include <functional>

namespace
{
    constexpr const char* declarationPrintTag = "PrijavaZalogVina::printReport";

    /** Lays itself into the free area (drawing only with a target); false,
        with the area as it was, when it does not fit. */
    using Section = std::function<bool (myPrint*, juce::Rectangle<int>&)>;

    /** The measures and the font of one print. */
    struct Layout
    {
        myPrint* print = nullptr;
        juce::Font font{juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain};
        int r = 0;      ///< the row height
        double G = 0.0; ///< a group's width
        int V = 0;      ///< the vintage column
        double Q = 0.0; ///< the quantity column
        int W = 0;      ///< its white half
        int E = 0;      ///< an EU group's white half
        int left = 0;   ///< where the grids begin

        void setFont (double mm, bool bold = false)
        {
            font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
            font.setHeight (1.5f * (float) print->mmToPTS (mm));
            font.setBold (bold);
        }

        /** The x where group k begins. */
        int groupX (int k) const { return left + (int) (k * G); }

        /** A framed cell with its text wrapped in it (or, when that is too
            tall, on one fitted line); drawn only with a target. */
        void headingCell (myPrint* to, juce::Rectangle<int> box, const juce::String& text)
        {
            if (to == nullptr)
                return;
            myPrint::printBorders (to, to, box, print, 0.75f);
            const int centred = juce::Justification::horizontallyCentred;
            auto inside = box;
            if (!myPrint::printText (to, font, inside, print, text, centred, false))
                myPrint::printText (to, font, inside, print, text, centred, true);
        }

        /** A framed cell whose text is fitted into it shrunk by a point, with
            a font as high as the inner cell. */
        void valueCell (myPrint* to, juce::Rectangle<int> box, const juce::String& text, int justification)
        {
            if (to == nullptr)
                return;
            myPrint::printBorders (to, to, box, print, 0.75f);
            if (text.isEmpty())
                return;
            auto inside = box.reduced (1);
            juce::Font cellFont (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
            cellFont.setHeight ((float) juce::jmax (1, inside.getHeight()));
            myPrint::printText (to, cellFont, inside, print, text, justification, true);
        }

        /** A band of rows that needs its height and 0.375 points (the lower
            half of its frame): draw lays it out, the free area loses it. */
        Section band (int height, std::function<void (myPrint*, juce::Rectangle<int>)> draw)
        {
            return [height, draw] (myPrint* to, juce::Rectangle<int>& free)
            {
                if ((double) free.getHeight() < height + 0.375)
                    return false;
                draw (to, free.withHeight (height));
                free.removeFromTop (height);
                return true;
            };
        }

        /** A text on its own line, then a gap; fits only when both fit. */
        Section heading (const juce::String& text, double mm, float gapMm)
        {
            return [this, text, mm, gapMm] (myPrint* to, juce::Rectangle<int>& free)
            {
                setFont (mm);
                auto trial = free;
                if (!myPrint::printText (nullptr, font, trial, print, text, juce::Justification::left, false)
                    || !myPrint::printVSpace (trial, print, gapMm))
                    return false;
                myPrint::printText (to, font, free, print, text, juce::Justification::left, false);
                myPrint::printVSpace (free, print, gapMm);
                return true;
            };
        }

        Section gap (float mm)
        {
            return [this, mm] (myPrint*, juce::Rectangle<int>& free) { return myPrint::printVSpace (free, print, mm); };
        }
    };
} // namespace

int PrijavaZalogVina::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings&, myPrint* target,
                                   int pageTotal)
{
    if (print == nullptr)
        return 0;

    // The data: the rows grouped without their description, which the
    // window's table then shows until the next reload.
    sqlQuery (buildSql() + " GROUP BY trg,kakovost,leto,barva ORDER BY trg,kakovost,leto,barva" + getLimit());
    updateTableContent();
    const PrijavaZalogVinaForm form (getRows());
    const int gridRows = form.getGridRows();

    Layout layout;
    layout.print = print;
    layout.r = print->mmToPTS (4.5);
    layout.left = area.getX();
    layout.G = 0.25 * area.getWidth();
    layout.V = (int) (0.41 * layout.G);
    layout.Q = layout.G - layout.V;
    layout.W = (int) (0.5 * layout.Q);
    layout.E = (int) (0.5 * layout.G);
    const int r = layout.r;
    const int groupWidth = (int) layout.G;

    std::vector<Section> sections;
    std::vector<int> traces; // the trace number of each section

    auto add = [&] (int trace, Section section)
    {
        traces.push_back (trace);
        sections.push_back (std::move (section));
    };

    // The home wine: its heading and the grid's heading.
    add (1, layout.heading (TRANS ("porocilo_prijavazalogvina_SI"), 3.0, 4.0f));
    add (2,
         layout.band (
             3 * r,
             [&layout, r, groupWidth, &form] (myPrint* to, juce::Rectangle<int> band)
             {
                 layout.setFont (2.5);
                 for (int k = 0; k < 4; ++k)
                 {
                     const juce::Rectangle<int> group (layout.groupX (k), band.getY(), groupWidth, band.getHeight());
                     auto cells = group;
                     layout.headingCell (to, cells.removeFromTop (r),
                                         juce::translate (form.home[(size_t) k].headingKey));
                     layout.headingCell (to, cells.removeFromLeft (layout.V), TRANS ("porocilo_prijavazalogvina_leto"));
                     layout.headingCell (to, cells.removeFromTop (r), TRANS ("porocilo_prijavazalogvina_kolicina"));
                     layout.headingCell (to, cells.removeFromLeft (layout.W), TRANS ("porocilo_prijavazalogvina_belo"));
                     layout.headingCell (to, cells, TRANS ("porocilo_prijavazalogvina_rdece"));
                 }
             }));

    // One section per grid row, so that a page may end between two rows.
    for (int i = 0; i < gridRows; ++i)
    {
        auto row = layout.band (
            r,
            [&layout, i, groupWidth, &form] (myPrint* to, juce::Rectangle<int> band)
            {
                for (int k = 0; k < 4; ++k)
                {
                    auto& group = form.home[(size_t) k];
                    const bool has = i < group.vintages.size();
                    juce::Rectangle<int> cells (layout.groupX (k), band.getY(), groupWidth, band.getHeight());
                    const int right = juce::Justification::right;
                    layout.valueCell (to, cells.removeFromLeft (layout.V),
                                      has ? juce::String (group.vintages[i]) : juce::String(),
                                      juce::Justification::horizontallyCentred);
                    layout.valueCell (to, cells.removeFromLeft (layout.W),
                                      has ? formatNumber2 (group.white[i]) : juce::String(), right);
                    layout.valueCell (to, cells, has ? formatNumber2 (group.red[i]) : juce::String(), right);
                }
            });
        add (5,
             [row, i, gridRows] (myPrint* to, juce::Rectangle<int>& free)
             {
                 if (to == nullptr)
                     MostrelLog::write (declarationPrintTag, "debug5:" + juce::String (i) + " "
                                                                 + juce::String (gridRows)
                                                                 + " a_rest:" + juce::String (free.getHeight()));
                 return row (to, free);
             });
    }

    // The wine of other member states.
    add (6, layout.gap (5.0f));
    add (7, layout.heading (TRANS ("porocilo_prijavazalogvina_EU"), 3.0, 4.0f));
    add (8, layout.band (3 * r,
                         [&layout, r, groupWidth] (myPrint* to, juce::Rectangle<int> band)
                         {
                             layout.setFont (2.5);
                             for (int k = 0; k < 4; ++k)
                             {
                                 juce::Rectangle<int> cells (layout.groupX (k), band.getY(), groupWidth,
                                                             band.getHeight());
                                 layout.headingCell (to, cells.removeFromTop (2 * r),
                                                     juce::translate (PrijavaZalogVinaForm::euHeadingKeys[(size_t) k]));
                                 layout.headingCell (to, cells.removeFromLeft (layout.E),
                                                     TRANS ("porocilo_prijavazalogvina_belo_l"));
                                 layout.headingCell (to, cells, TRANS ("porocilo_prijavazalogvina_rdece_l"));
                             }
                         }));
    add (9, layout.band (r,
                         [&layout, groupWidth, &form] (myPrint* to, juce::Rectangle<int> band)
                         {
                             for (int k = 0; k < 4; ++k)
                             {
                                 juce::Rectangle<int> cells (layout.groupX (k), band.getY(), groupWidth,
                                                             band.getHeight());
                                 const int right = juce::Justification::right;
                                 layout.valueCell (to, cells.removeFromLeft (layout.E),
                                                   formatNumber2 (form.eu[(size_t) k].white), right);
                                 layout.valueCell (to, cells, formatNumber2 (form.eu[(size_t) k].red), right);
                             }
                         }));

    // The wine from outside the EU.
    add (10, layout.gap (5.0f));
    add (11,
         [&layout, print, &form] (myPrint* to, juce::Rectangle<int>& free)
         {
             const int height = print->mmToPTS (13.0);
             if (free.getHeight() < height)
                 return false;
             layout.setFont (3.0);
             auto strip = free.removeFromTop (height);
             auto label = strip.removeFromLeft (print->mmToPTS (113.0));
             strip.removeFromRight (juce::jmin (strip.getWidth(), print->mmToPTS (90.0)));
             const int lineHeight = (int) std::ceil (layout.font.getHeight());
             auto top = strip.withHeight (lineHeight);
             auto bottom = strip.withTop (strip.getBottom() - lineHeight);
             const int right = juce::Justification::right;
             myPrint::printText (to, layout.font, label, print, TRANS ("porocilo_prijavazalogvina_izvenEU"),
                                 juce::Justification::left, false);
             myPrint::printText (to, layout.font, top, print,
                                 TRANS ("porocilo_prijavazalogvina_belo") + " " + formatNumber2 (form.outsideEu.white)
                                     + " l",
                                 right, false);
             myPrint::printText (to, layout.font, bottom, print,
                                 TRANS ("porocilo_prijavazalogvina_rdece") + " " + formatNumber2 (form.outsideEu.red)
                                     + " l",
                                 right, false);
             return true;
         });

    // The other products (must and its concentrates), which the cellar book does not keep.
    add (12, layout.gap (5.0f));
    add (13,
         [&layout, print] (myPrint* to, juce::Rectangle<int>& free)
         {
             layout.setFont (3.0);
             const double line = layout.font.getHeight() + 1.5;
             if ((double) free.getHeight() < 3 * line)
                 return false;
             auto strip = free.removeFromTop ((int) (3 * line));
             auto label = strip.removeFromLeft (print->mmToPTS (37.0));
             myPrint::printText (to, layout.font, label, print, TRANS ("porocilo_prijavazalogvina_drugo"),
                                 juce::Justification::left, false);
             const juce::String products[] = {TRANS ("porocilo_prijavazalogvina_Most"),
                                              TRANS ("porocilo_prijavazalogvina_Zgoscen"),
                                              TRANS ("porocilo_prijavazalogvina_Rekti")};
             for (int i = 0; i < 3; ++i)
             {
                 auto box = strip.withY (strip.getY() + (int) (i * line)).withHeight ((int) std::ceil (line));
                 myPrint::printText (to, layout.font, box, print, products[i] + "            0 l",
                                     juce::Justification::left, false);
             }
             return true;
         });

    // The signature.
    add (14, layout.gap (5.0f));
    add (15,
         [&layout, print] (myPrint* to, juce::Rectangle<int>& free)
         {
             layout.setFont (2.5);
             return myPrint::printKrajUporabnik (to, layout.font, free, print,
                                                 TRANS ("porocilo_prijavazalogvina_Podpis"));
         });

    const auto& company = MostrelApplication::getPodjetje();
    const auto kmgmid =
        company.id > 0 ? sqlQueryOneStringSilent ("SELECT kmgmid FROM stranka WHERE id=" + juce::String (company.id))
                       : juce::String();

    size_t next = 0;
    int page = 0;
    for (;; ++page)
    {
        if (page > 0)
        {
            MostrelLog::writeFormatted (declarationPrintTag, "starting a new page %d", page);
            if (target != nullptr)
                target->newPage (page);
        }
        MostrelLog::write (declarationPrintTag, "printing page:" + juce::String (page));
        auto free = area;

        // The page-number line. Later pages reserve it whether or not the
        // total is known yet, so that counting and drawing lay out alike.
        layout.setFont (2.5);
        const int stripHeight = juce::jmin (free.getHeight(), (int) (layout.font.getHeight() + 3.0f));
        if (pageTotal > 0)
        {
            auto strip = free.withHeight (stripHeight);
            myPrint::printText (target, layout.font, strip, print,
                                TRANS ("Print_PageNumber_footer") + " " + juce::String (page + 1) + "/"
                                    + juce::String (pageTotal),
                                juce::Justification::right, false);
        }
        if (page > 0)
            free.removeFromTop (stripHeight);

        if (page == 0)
        {
            MostrelLog::write (declarationPrintTag, "printing title page:" + juce::String (page));
            layout.setFont (2.5);
            myPrint::printText (target, layout.font, free, print,
                                TRANS ("porocilo_prijavazalogvina_kmgmid") + " " + kmgmid, juce::Justification::left,
                                false);
            myPrint::printVSpace (free, print, 12.0f);
            layout.setFont (3.0, true);
            myPrint::printText (target, layout.font, free, print, getTitle(), juce::Justification::horizontallyCentred,
                                false);
            myPrint::printVSpace (free, print, 12.0f);
            layout.setFont (3.0);
            auto sameLine = free;
            myPrint::printText (target, layout.font, free, print,
                                TRANS ("porocilo_prijavazalogvina_ime") + " " + company.facts.ime,
                                juce::Justification::left, false);
            myPrint::printText (target, layout.font, sameLine, print, TRANS ("porocilo_prijavazalogvina_register"),
                                juce::Justification::right, false);
            myPrint::printVSpace (free, print, 4.5f);
        }

        const int pageTop = free.getY();
        while (next < sections.size())
        {
            MostrelLog::write (declarationPrintTag, "debug" + juce::String (traces[next]) + ":" + juce::String (page));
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
            if (page == 0 || free.getY() != pageTop)
                break;

            // Refused by an empty page, it would be refused by every page:
            // drawn cut here, so that the form still ends.
            MostrelLog::write (declarationPrintTag, "ERROR: a section of the form does not fit an empty page, cut");
            {
                ClipTo clip (target, free);
                auto unlimited = free.withHeight (1 << 20);
                sections[next](target, unlimited);
            }
            free.setTop (free.getBottom());
            ++next;
        }
        if (next >= sections.size())
            break;
    }

    MostrelLog::write (declarationPrintTag, "printed pages:" + juce::String (page + 1));
    return page + 1;
}
