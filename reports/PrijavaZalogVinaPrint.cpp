// The printed wine stock declaration: a title block on the first page, then
// the sections of the form. A page ends at the first section that does not
// fit, and the next page resumes with it (the home grid with its next row),
// never repeating a finished one; every page after the first starts below
// its page-number line.

#include "PrijavaZalogVina.h"
#include "PrijavaZalogVinaForm.h"

#include "records/CompanyRecord.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "ui/printdialog/FormSections.h"

#include <functional>

namespace
{
    constexpr const char* declarationPrintTag = "PrijavaZalogVina::printReport";

    using Section = FormSections::Section;

    /** The measures and the pieces of one print. */
    struct DeclarationLayout
    {
        // Fractions are cut off, and the last column of a group takes what is left. An area 600
        // points wide gives G 150, V 61, Q 89, W 44 and E 75, so the red column is 150 - 61 - 44 =
        // 45 wide. Members are initialised in the order of their declaration, so G has to stay
        // declared before V, and both before Q, W and E.
        DeclarationLayout (myPrint* device, juce::Rectangle<int> area, const PrijavaZalogVinaForm& wine)
            : forms (device), form (wine), r (device->mmToPTS (4.5)), G (0.25 * area.getWidth()), V ((int) (0.41 * G)),
              Q (G - V), W ((int) (0.5 * Q)), E ((int) (0.5 * G)), left (area.getX()), groupWidth ((int) G)
        {
        }

        // Holds the current font, which the sections share; each one that depends on a size sets
        // it itself.
        FormSections forms;
        // A reference, not a copy: the form must outlive the layout and the sections made from it.
        const PrijavaZalogVinaForm& form;
        const int r;    ///< the row height
        const double G; ///< a group's width
        const int V;    ///< the vintage column
        const double Q; ///< the quantity column
        const int W;    ///< its white half
        const int E;    ///< an EU group's white half
        const int left; ///< where the grids begin
        // The width in whole points. groupX multiplies the exact G before cutting, so the loss
        // does not add up: with G 150.5 group 3 begins at 451, not at 450.
        const int groupWidth;

        /** The x where group k begins. */
        int groupX (int k) const { return left + (int) (k * G); }

        /** A framed cell with its text wrapped in it (or, when that is too
            tall, on one fitted line); drawn only with a target. */
        void headingCell (myPrint* to, juce::Rectangle<int> box, const juce::String& text)
        {
            // A counting pass has no target and can skip the cell, because the height of its band
            // is fixed beforehand and does not depend on the text.
            if (to == nullptr)
                return;
            myPrint::printBorders (to, to, box, forms.print, 0.75f);
            const int centred = juce::Justification::horizontallyCentred;
            auto inside = box;
            if (!myPrint::printText (to, forms.font, inside, forms.print, text, centred, false))
                myPrint::printText (to, forms.font, inside, forms.print, text, centred, true);
        }

        /** A framed cell whose text is fitted into it shrunk by a point, with
            a font as high as the inner cell. */
        void valueCell (myPrint* to, juce::Rectangle<int> box, const juce::String& text, int justification)
        {
            if (to == nullptr)
                return;
            myPrint::printBorders (to, to, box, forms.print, 0.75f);
            // The frame is drawn before this test, so an empty value still leaves a framed cell
            // and the grid stays closed.
            if (text.isEmpty())
                return;
            auto inside = box.reduced (1);
            juce::Font cellFont (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
            // Replaces the 12 points given above. The lower bound of 1 keeps the font height
            // positive even for a cell that has no height left after the reduction.
            cellFont.setHeight ((float) juce::jmax (1, inside.getHeight()));
            myPrint::printText (to, cellFont, inside, forms.print, text, justification, true);
        }

        /** A band of rows that needs its height and 0.375 points (the lower
            half of its frame). */
        static Section rows (int height, std::function<void (myPrint*, juce::Rectangle<int>)> draw)
        {
            // The first number is the space that must be free, the second the space taken. Rows
            // therefore stack without a gap, while the extra 0.375 only has to be there under the
            // row being placed.
            return FormSections::band (height + 0.375, height, std::move (draw));
        }

        /** A text on its own line, then a gap; fits only when both fit. */
        Section heading (const juce::String& text, double mm, float gapMm)
        {
            return forms.withFont (
                mm, false, FormSections::sequence ({forms.text (text, juce::Justification::left), forms.gap (gapMm)}));
        }

        void addHome (std::vector<Section>& sections);
        void addEu (std::vector<Section>& sections);
        Section outsideEu();
        Section otherProducts();
    };

    /** The home wine: its heading, the grid's heading and one section per
        grid row, so that a page may end between two rows. */
    void DeclarationLayout::addHome (std::vector<Section>& sections)
    {
        sections.push_back (heading (TRANS ("porocilo_prijavazalogvina_SI"), 3.0, 4.0f));
        // Three rows high: the group's name on top, then the vintage cell over the two lower rows,
        // with the quantity caption and the white and red captions beside it. The cells are cut
        // one after another from the same rectangle, so the order of the cuts is the layout.
        sections.push_back (
            rows (3 * r,
                  [this] (myPrint* to, juce::Rectangle<int> band)
                  {
                      // Set inside the function because it runs only when the section is placed,
                      // after other sections may have changed the shared font.
                      forms.setFont (2.5);
                      for (int k = 0; k < 4; ++k)
                      {
                          const juce::Rectangle<int> group (groupX (k), band.getY(), groupWidth, band.getHeight());
                          auto cells = group;
                          headingCell (to, cells.removeFromTop (r), juce::translate (form.home[(size_t) k].headingKey));
                          headingCell (to, cells.removeFromLeft (V), TRANS ("porocilo_prijavazalogvina_leto"));
                          headingCell (to, cells.removeFromTop (r), TRANS ("porocilo_prijavazalogvina_kolicina"));
                          headingCell (to, cells.removeFromLeft (W), TRANS ("porocilo_prijavazalogvina_belo"));
                          headingCell (to, cells, TRANS ("porocilo_prijavazalogvina_rdece"));
                      }
                  }));

        // The row number is captured by value, since the function is called after this loop has
        // ended. Without home wine no rows are added and the grid's heading stands alone.
        for (int i = 0; i < form.getGridRows(); ++i)
            sections.push_back (
                rows (r,
                      [this, i] (myPrint* to, juce::Rectangle<int> band)
                      {
                          for (int k = 0; k < 4; ++k)
                          {
                              auto& group = form.home[(size_t) k];
                              // A group with fewer vintages than the grid has rows gets empty
                              // texts here, which also keeps the index within its arrays. With 3
                              // grid rows and 1 vintage, rows 1 and 2 of that group are blank
                              // frames.
                              const bool has = i < group.vintages.size();
                              juce::Rectangle<int> cells (groupX (k), band.getY(), groupWidth, band.getHeight());
                              const int right = juce::Justification::right;
                              valueCell (to, cells.removeFromLeft (V),
                                         has ? juce::String (group.vintages[i]) : juce::String(),
                                         juce::Justification::horizontallyCentred);
                              valueCell (to, cells.removeFromLeft (W),
                                         has ? formatNumber2 (group.white[i]) : juce::String(), right);
                              // Takes the remaining width rather than W, so the points lost to
                              // rounding end up in this column and the frame meets the next group.
                              valueCell (to, cells, has ? formatNumber2 (group.red[i]) : juce::String(), right);
                          }
                      }));
    }

    /** The wine of other member states. */
    void DeclarationLayout::addEu (std::vector<Section>& sections)
    {
        sections.push_back (forms.gap (5.0f));
        sections.push_back (heading (TRANS ("porocilo_prijavazalogvina_EU"), 3.0, 4.0f));
        sections.push_back (
            rows (3 * r,
                  [this] (myPrint* to, juce::Rectangle<int> band)
                  {
                      forms.setFont (2.5);
                      for (int k = 0; k < 4; ++k)
                      {
                          juce::Rectangle<int> cells (groupX (k), band.getY(), groupWidth, band.getHeight());
                          // The origin heading takes two of the three rows and leaves one for the
                          // white and red captions.
                          headingCell (to, cells.removeFromTop (2 * r),
                                       juce::translate (PrijavaZalogVinaForm::euHeadingKeys[(size_t) k]));
                          headingCell (to, cells.removeFromLeft (E), TRANS ("porocilo_prijavazalogvina_belo_l"));
                          headingCell (to, cells, TRANS ("porocilo_prijavazalogvina_rdece_l"));
                      }
                  }));
        // One fixed row of totals. Unlike the home grid it leaves no cell blank: a group without
        // wine prints a formatted zero.
        sections.push_back (
            rows (r,
                  [this] (myPrint* to, juce::Rectangle<int> band)
                  {
                      for (int k = 0; k < 4; ++k)
                      {
                          juce::Rectangle<int> cells (groupX (k), band.getY(), groupWidth, band.getHeight());
                          const int right = juce::Justification::right;
                          valueCell (to, cells.removeFromLeft (E), formatNumber2 (form.eu[(size_t) k].white), right);
                          valueCell (to, cells, formatNumber2 (form.eu[(size_t) k].red), right);
                      }
                  }));
    }

    /** The wine from outside the EU. */
    Section DeclarationLayout::outsideEu()
    {
        return [this] (myPrint* to, juce::Rectangle<int>& free)
        {
            auto* print = forms.print;
            // The height is fixed, so the test below settles whether the block fits before
            // anything is drawn.
            const int height = print->mmToPTS (13.0);
            // Leaves the free area untouched when it returns false, so the whole block can be
            // placed on the next page.
            if (free.getHeight() < height)
                return false;
            forms.setFont (3.0);
            auto strip = free.removeFromTop (height);
            auto label = strip.removeFromLeft (print->mmToPTS (113.0));
            strip.removeFromRight (juce::jmin (strip.getWidth(), print->mmToPTS (90.0)));
            // Rounded up so that a whole line of text fits into the box.
            const int lineHeight = (int) std::ceil (forms.font.getHeight());
            auto top = strip.withHeight (lineHeight);
            // withTop moves the upper edge and keeps the lower one, so this line sits at the foot
            // of the strip while the white litres stand at its head.
            auto bottom = strip.withTop (strip.getBottom() - lineHeight);
            const int right = juce::Justification::right;
            myPrint::printText (to, forms.font, label, print, TRANS ("porocilo_prijavazalogvina_izvenEU"),
                                juce::Justification::left, false);
            myPrint::printText (to, forms.font, top, print,
                                TRANS ("porocilo_prijavazalogvina_belo") + " " + formatNumber2 (form.outsideEu.white)
                                    + " l",
                                right, false);
            myPrint::printText (to, forms.font, bottom, print,
                                TRANS ("porocilo_prijavazalogvina_rdece") + " " + formatNumber2 (form.outsideEu.red)
                                    + " l",
                                right, false);
            return true;
        };
    }

    /** The other products (must and its concentrates), which the cellar book does not keep. */
    Section DeclarationLayout::otherProducts()
    {
        return [this] (myPrint* to, juce::Rectangle<int>& free)
        {
            auto* print = forms.print;
            forms.setFont (3.0);
            // The height of one product line, with 1.5 points of air. It stays fractional so that
            // the three lines are rounded only when they are placed.
            const double line = forms.font.getHeight() + 1.5;
            // The three lines belong together: either all of them fit here or the block moves to
            // the next page undivided.
            if ((double) free.getHeight() < 3 * line)
                return false;
            auto strip = free.removeFromTop ((int) (3 * line));
            auto label = strip.removeFromLeft (print->mmToPTS (37.0));
            myPrint::printText (to, forms.font, label, print, TRANS ("porocilo_prijavazalogvina_drugo"),
                                juce::Justification::left, false);
            const juce::String products[] = {TRANS ("porocilo_prijavazalogvina_Most"),
                                             TRANS ("porocilo_prijavazalogvina_Zgoscen"),
                                             TRANS ("porocilo_prijavazalogvina_Rekti")};
            for (int i = 0; i < 3; ++i)
            {
                // The offset is multiplied before it is cut, and the height is rounded up. A line
                // of 10.4 points gives offsets 0, 10 and 20, each box being 11 high, so
                // neighbouring boxes may overlap by a point but leave no gap.
                auto box = strip.withY (strip.getY() + (int) (i * line)).withHeight ((int) std::ceil (line));
                myPrint::printText (to, forms.font, box, print, products[i] + "            0 l",
                                    juce::Justification::left, false);
            }
            return true;
        };
    }
} // namespace

int PrijavaZalogVina::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings&, myPrint* target,
                                   int pageTotal)
{
    // Without a device nothing can be measured, so there are no pages, and the window's rows are
    // left as they are.
    if (print == nullptr)
        return 0;

    // The data: the rows grouped without their description, which the
    // window's table then shows until the next reload.
    sqlQuery (buildSql() + " GROUP BY trg,kakovost,leto,barva ORDER BY trg,kakovost,leto,barva" + getLimit());
    updateTableContent();
    // Must follow the query, because it reads the rows just loaded. Rows that differed only in
    // their description are already summed: two vessels with 100 and 50 litres of the same kind
    // arrive as one row of 150. It is declared before the layout, which refers to it.
    const PrijavaZalogVinaForm form (getRows());

    DeclarationLayout layout (print, area, form);
    // The same object the sections use, so the page number and the title block work with the
    // shared font state too.
    auto& forms = layout.forms;
    // The sections only describe what to draw, in printed order; nothing is placed until the page
    // loop runs. The functions in them point into layout, which has to stay alive and in place
    // until then.
    std::vector<Section> sections;
    layout.addHome (sections);
    layout.addEu (sections);
    sections.push_back (forms.gap (5.0f));
    sections.push_back (layout.outsideEu());
    sections.push_back (forms.gap (5.0f));
    sections.push_back (layout.otherProducts());
    sections.push_back (forms.gap (5.0f));
    // Passes on the result of the signature block as its own, so the block is treated like any
    // other section that may not fit.
    sections.push_back (forms.withFont (2.5, false,
                                        [&forms] (myPrint* to, juce::Rectangle<int>& free)
                                        {
                                            return myPrint::printKrajUporabnik (
                                                to, forms.font, free, forms.print,
                                                TRANS ("porocilo_prijavazalogvina_Podpis"));
                                        }));

    const auto& company = CompanyRecord::getPodjetje();
    // Read once before the pages start. Without a stored company the id is not above 0, no query
    // runs, and the title block prints the caption with nothing after it.
    const auto kmgmid =
        company.id > 0 ? sqlQueryOneStringSilent ("SELECT kmgmid FROM stranka WHERE id=" + juce::String (company.id))
                       : juce::String();

    // The index of the first section not yet placed. It lives outside the page function so that it
    // survives from one page to the next; reset per page, the form would start again from the top.
    size_t next = 0;
    PageLoop pages (declarationPrintTag, area, print, target);
    const int count = pages.run (
        [&]
        {
            const int page = pages.getPage();
            MostrelLog::write (declarationPrintTag, "printing page:" + juce::String (page));
            // Comes before the content, because on later pages it cuts its strip from the free
            // area that the sections then fill.
            pageNumberLine (pages, forms, pageTotal);
            if (page == 0)
                titlePage (pages, forms, kmgmid, company.facts.ime);
            else
                pages.beginContent();
            return FormSections::placeFrom (pages, "a section of the form", sections, next);
        });

    MostrelLog::write (declarationPrintTag, "printed pages:" + juce::String (count));
    return count;
}

void PrijavaZalogVina::pageNumberLine (PageLoop& pages, FormSections& forms, int pageTotal)
{
    // Later pages reserve the line whether or not the total is known yet, so
    // that counting and drawing lay out alike.
    auto& free = pages.free;
    forms.setFont (2.5);
    // Three points of air are added to the line, and the strip is limited to the height that is
    // left.
    const int stripHeight = juce::jmin (free.getHeight(), (int) (forms.font.getHeight() + 3.0f));
    if (pageTotal > 0)
    {
        // A copy of the top of the free area, so printing into it does not shorten the area
        // itself. Pages count from 0: the first of three prints "1/3".
        auto strip = free.withHeight (stripHeight);
        myPrint::printText (pages.getTarget(), forms.font, strip, forms.print,
                            TRANS ("Print_PageNumber_footer") + " " + juce::String (pages.getPage() + 1) + "/"
                                + juce::String (pageTotal),
                            juce::Justification::right, false);
    }
    // On the first page the area keeps its full height, so the number at the right shares the top
    // line with the title block's first text at the left.
    if (pages.getPage() > 0)
        free.removeFromTop (stripHeight);
}

void PrijavaZalogVina::titlePage (PageLoop& pages, FormSections& forms, const juce::String& kmgmid,
                                  const juce::String& companyName)
{
    auto* target = pages.getTarget();
    auto* print = forms.print;
    auto& free = pages.free;
    forms.setFont (2.5);
    myPrint::printText (target, forms.font, free, print, TRANS ("porocilo_prijavazalogvina_kmgmid") + " " + kmgmid,
                        juce::Justification::left, false);
    myPrint::printVSpace (free, print, 12.0f);
    forms.setFont (3.0, true);
    // The title as reloadData last built it, with its start date; printing queries the rows again
    // but does not renew the title.
    myPrint::printText (target, forms.font, free, print, getTitle(), juce::Justification::horizontallyCentred, false);
    myPrint::printVSpace (free, print, 12.0f);
    forms.setFont (3.0);
    // Copied before the company name is printed, because that moves the free area down. The
    // register caption is then set at the right of the same line.
    auto sameLine = free;
    myPrint::printText (target, forms.font, free, print, TRANS ("porocilo_prijavazalogvina_ime") + " " + companyName,
                        juce::Justification::left, false);
    myPrint::printText (target, forms.font, sameLine, print, TRANS ("porocilo_prijavazalogvina_register"),
                        juce::Justification::right, false);
    myPrint::printVSpace (free, print, 4.5f);
}
