#pragma once

#include "ui/printdialog/MostrelPrintSettings.h"
#include "ui/printdialog/myPrint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PregledRacuniDDV;
class PregledBaze;

/**
    The state and the steps of one paged layout call: the document is written
    as one straight sequence of blocks, each guarded by a checkpoint number,
    and the sequence runs again from the top for every page. A block whose
    checkpoint has been passed is skipped; a block that does not fit what is
    left of the page ends it, so the next page starts with exactly that block.
    The line table carries no checkpoint but a done flag.

    The same code counts the pages (no target: nothing is drawn and no page is
    asked for) and draws them, so both passes break at the same places.

    A block taller than an empty page would break every page; it is drawn on
    the fresh page cut at the foot of the free area instead, so every layout
    ends. Message thread only; one object lives for one call.
*/
class PagedPrint
{
public:
    /** tag names the layout in the log lines; area is the printable area of a
        page, device the target that measures (always given), target the one
        that draws (null in the counting pass), pageTotal -1 when counting. */
    PagedPrint (const char* tag, juce::Rectangle<int> area, myPrint* device, myPrint* target, int pageTotal);

    /** Calls layOutPage at the start of every page until it answers true (the
        last block was placed); false breaks the page. Returns the page count. */
    int run (const std::function<bool()>& layOutPage);

    //==============================================================================
    /** Cuts int(0.05 x the area height) off the bottom of the free area, shrinks
        it by inset on every side and draws the text there at 8 points, centred,
        at most 3 lines of font height + lineGap. */
    void footer (const juce::String& text, int inset, int lineGap);

    /** The company header (myPrint::printHeader) as the block checkpoint; it
        writes no checkpoint log line. */
    bool header (int checkpoint);

    /** A block that one of myPrint's layout functions places: layOut (target
        or null, free area) answers whether it fitted and takes its height off
        the area. texts are what the trace reports of it. */
    using DeviceLayout = std::function<bool (myPrint*, juce::Rectangle<int>&)>;
    bool deviceBlock (int checkpoint, const DeviceLayout& layOut, const juce::StringArray& texts, bool logged = true);

    /** Starts a text block: clears the glyphs and the texts of the last one. */
    void beginBlock();

    /** Lays a text out fitted into the box (never squeezed). */
    void addText (const juce::String& text, juce::Rectangle<float> box, juce::Justification justification,
                  int maxLines);

    /** Lays a text out at the cursor into a box of boxLines lines of font height
        + lineGap, then moves the cursor one line on. */
    void addLine (const juce::String& text, int x, int width, juce::Justification justification, int boxLines = 1,
                  int maxLines = 1);

    /** The height of the smallest whole-point rectangle around the glyphs of the
        block, white space included; 0 without glyphs. */
    int blockHeight() const;

    /** Places the laid-out text block: skipped when its checkpoint is passed,
        page break when the free area is lower than needed; else the glyphs are
        drawn and taken off the top of the free area. */
    bool placeBlock (int checkpoint, int needed, int taken);

    /** placeBlock with the block's height plus a margin, needed and taken. */
    bool placeBlock (int checkpoint, int margin)
    {
        return placeBlock (checkpoint, blockHeight() + margin, blockHeight() + margin);
    }

    /** The general block: place runs only when the block goes on this page
        (drawing into the free area and cutting it) and returns what it covers,
        for the trace. */
    bool block (int checkpoint, int needed, const std::function<juce::Rectangle<int>()>& place);

    /** block with the drawing clipped to clip instead of the free area: for a
        block that stands beside one placed before it, from the same top. */
    bool block (int checkpoint, int needed, const std::function<juce::Rectangle<int>()>& place,
                juce::Rectangle<int> clip);

    /** The line table step over the grid (done at once without one): the
        table's page for this page index at fontHeight; false while the table
        continues on the next page. */
    bool table (PregledBaze* grid, MostrelPrintSettings& settings, float fontHeight);

    /** One page of a table that began on startPage, in the current font; done
        becomes true (and so does the answer) on the table's last page. For
        layouts with several tables. */
    bool tablePage (PregledBaze& grid, MostrelPrintSettings& settings, int startPage, bool& done);

    /** Fills the block's glyphs on the target (nothing when counting). */
    void drawGlyphs();

    //==============================================================================
    // The blocks the documents share.

    /** The two boxes of an addressee band of that height at the top of the
        free area, each half of the page less 10 mm and margin on every side:
        first the document partner's (at the left when the setting
        "racun_kupec_pozicija" is 10, else at the right), then the other one. */
    std::pair<juce::Rectangle<int>, juce::Rectangle<int>> addresseeBoxes (int height, int margin);

    /** The height of the addressee band: 44 mm, or a tenth of the area on a
        device without lengths. */
    int addresseeHeight() const;

    /** Lays one addressee out in its box: the caption and a colon at 8
        points, below it the text at 14 points, smaller where a line is wider
        than the box, in at most 5 lines. With cutLines every line that is
        still too wide ends in "..." instead of wrapping. */
    void addAddressee (juce::Rectangle<int> box, const juce::String& caption, const juce::String& text, bool cutLines);

    /** Places the laid-out addressees as a band of that height. On a later
        page (only a header that took the whole first page leaves them there)
        the band is passed by without being drawn. */
    bool placeAddressees (int checkpoint, int height);

    /** One addressee of a document: its caption and its text. */
    struct Addressee
    {
        juce::String caption, text;
    };

    /** Which addressee of the band is laid out first, and so leads the texts
        of the band; the boxes stay where addresseeBoxes puts them. */
    enum class AddresseeOrder
    {
        partnerFirst,
        otherFirst
    };

    /** The addressee band of a document: on the first page the document
        partner's addressee and the other one laid out (addAddressee) in the
        boxes of addresseeBoxes with that margin, then the band placed
        (placeAddressees) at the addressee height. */
    bool addressees (int checkpoint, int margin, const Addressee& partner, const Addressee& other, bool cutLines,
                     AddresseeOrder order = AddresseeOrder::partnerFirst);

    /** The dated lines under a document's title: each at 10 points in the left
        third of the free area from 4 below its top, the block placed with 4
        below it (8 needed). */
    bool dateLines (int checkpoint, const juce::StringArray& lines);

    /** Lays lines out as dateLines does, in one of three columns of the free
        area (0 is the left one, each a third of its width and 6 right of the
        one before), so that a document can put more details beside its dates;
        starts no block. */
    void addDateColumn (int column, const juce::StringArray& lines);

    /** Places the laid-out date columns as dateLines places its lines. */
    bool placeDateLines (int checkpoint);

    /** The checkpoints of the top of a simple document's page. */
    struct DocumentTop
    {
        int header, addressees, title, dates;
    };

    /** The top of every page of a simple document (a reminder, a delivery
        note): the footer with the page number and the company's data (4 in,
        at the line gap), the company header and the addressees (margin 4,
        lines cut); on the first page also the title 30 below them and its
        dated lines. */
    bool simpleDocumentTop (const DocumentTop& marks, const Addressee& partner, const Addressee& other,
                            const juce::String& titleText, const juce::StringArray& dates);

    /** The document title, bold at fontHeight, gap below what stands above it. */
    bool title (int checkpoint, const juce::String& text, int gap, float fontHeight = 24.0f);

    /** A free text at fontHeight in at most 100 lines, indent in from both
        sides, gap below what stands above it. */
    bool note (int checkpoint, const juce::String& text, float fontHeight, int gap, int indent);

    /** The totals in the box: each label at the left of its value at the
        right at 12 points, and the final pair bold at 16 points. besideBottom
        is the foot of what is to stand beside them from the same top (the VAT
        breakdown): the page breaks before the totals when the free area does
        not reach down to it, so the two never part. */
    bool totals (int checkpoint, juce::Rectangle<int> box, const juce::StringArray& labels,
                 const juce::StringArray& values, const juce::String& finalLabel, const juce::String& finalValue,
                 int besideBottom = 0);

    /** The height of the VAT breakdown's table at fontHeight; 0 without rows. */
    static int vatBreakdownHeight (PregledRacuniDDV& breakdown, float fontHeight);

    /** The VAT breakdown as a table in the box, at fontHeight, beside the
        totals placed before it: the box (taken from the free area before the
        totals) must hold it, and it is drawn there whatever the totals took of
        the free area, which then loses what lies above the table's end.
        Nothing when it has no rows. The trace gets the text and the area of
        every cell, row by row. */
    bool vatBreakdown (int checkpoint, juce::Rectangle<int> box, PregledRacuniDDV& breakdown,
                       MostrelPrintSettings& settings, float fontHeight);

    /** Who issued the document: the label over the name at the right at 12
        points, 20 points below what stands above and in from both sides. */
    bool issuer (int checkpoint, const juce::String& label, const juce::String& name);

    /** The two signature places (myPrint::printUporabnikSignature). */
    bool signatures (int checkpoint, const juce::String& leftLabel, const juce::String& rightLabel, bool logged);

    //==============================================================================
    int getPage() const noexcept { return page; }
    bool isCounting() const noexcept { return target == nullptr; }
    bool isPassed (int checkpoint) const noexcept { return current > checkpoint; }
    juce::Rectangle<int> getArea() const noexcept { return area; }
    myPrint* getDevice() const noexcept { return device; }
    myPrint* getTarget() const noexcept { return target; }
    int getPageTotal() const noexcept { return pageTotal; }

    /** The free part of the current page. */
    juce::Rectangle<int> free;

    /** The one font of the call; each block sets what it needs. */
    juce::Font font;

    /** The y of the next line of addLine, and the gap below each line. */
    int cursor = 0;
    int lineGap = 0;

    //==============================================================================
    /** What a placed block reports to the trace. */
    struct Placed
    {
        int page = 0;
        int checkpoint = 0;                          ///< footerMark for the footer, tableMark for the line table
        juce::StringArray texts;                     ///< of the line table: its column titles shown
        juce::Array<juce::Rectangle<int>> textAreas; ///< of each text laid out as glyphs, else empty
        juce::Rectangle<int> area;
        bool drawn = false; ///< the drawing pass placed it
    };

    static constexpr int footerMark = -2, tableMark = -1;

    /** Receives every placed block of every layout while installed; an empty
        function records nothing. For tests. */
    using TraceSink = std::function<void (const Placed&)>;
    static void setTraceSink (TraceSink sink);

private:
    void trace (int checkpoint, juce::Rectangle<int> covered);
    void breakPage();
    void logCheckpoint (int checkpoint);

    const char* tag;
    juce::Rectangle<int> area;
    myPrint* device;
    myPrint* target;
    int pageTotal;

    int page = 0;
    int current = 0;
    bool tableDone = false;
    bool placedOnPage = false;

    juce::GlyphArrangement glyphs;
    juce::StringArray texts;
    juce::Array<juce::Rectangle<int>> textAreas;

    JUCE_DECLARE_NON_COPYABLE (PagedPrint)
};
