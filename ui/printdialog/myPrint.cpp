/*
 * Lays out the recurring blocks of a printed page as glyph outlines, measures them, and fills them
 * on a target only when one is given. Most block functions build a Layout from page coordinates,
 * compare its height with the free area, and only then draw and shorten that area, so a refused
 * block leaves the area as it was. Border, spacing and unit conversion come from the setup object,
 * never from the target, which may be null. Company facts are fetched through companySource, and
 * the user's name and the logo from the current SettingsStore.
 */
#include "myPrint.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"

// Called anew through company() for each header, footer text and place line, so a changed answer
// shows in the next block laid out.
std::function<myPrint::Company()> myPrint::companySource;

namespace
{
    // Text already turned into outlines but not yet drawn. Keeping it apart from the target lets a
    // block be measured and refused before anything reaches the page.
    struct Layout
    {
        // In page coordinates, so it is filled without any offset.
        juce::Path path;
        // Union of the boxes of the texts added so far. Its height decides whether the block fits;
        // it stays empty when every text was empty.
        juce::Rectangle<float> bounds;
    };

    // The value goes into the point arithmetic as it stands, without mmToPTS. The blocks use
    // multiples of it for their insets and gaps.
    float borderOf (myPrint* setup)
    {
        return setup->printSettings.getFloatValue ("border");
    }
    // Extra height added to the font height of each line when the text boxes are sized.
    float spaceOf (myPrint* setup)
    {
        return setup->printSettings.getFloatValue ("space");
    }

    // Adds one text to the layout. The last argument of addFittedText, 1.0, is the smallest
    // horizontal scale, so letters are never squeezed to make a text fit.
    void addFitted (Layout& layout, const juce::Font& font, const juce::String& text, juce::Rectangle<float> box,
                    int justification, int maxLines)
    {
        // An empty text leaves path and bounds alone, so callers may pass empty fields, or a box
        // and line count of zero, without checking first.
        if (text.isEmpty())
            return;
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                              juce::Justification (justification), maxLines, 1.0f);
        juce::Path p;
        glyphs.createPath (p);
        layout.path.addPath (p);
        const auto b = glyphs.getBoundingBox (0, -1, true);
        // The first text sets the bounds. A union with the initial empty rectangle at 0,0 could
        // stretch the block up to the page corner and make it look too high.
        layout.bounds = layout.bounds.isEmpty() ? b : layout.bounds.getUnion (b);
    }

    // Sets the fill each time, so the text does not depend on the colour used before; the target
    // is left with a black fill.
    void fillBlack (myPrint* target, const juce::Path& path)
    {
        target->setFill (juce::FillType (juce::Colours::black));
        target->fillPath (path, juce::AffineTransform());
    }

    /** Takes a laid-out block plus the gap above it from the top of the area and
        draws it with a target; false, with nothing drawn, when it does not fit. */
    bool placeBlock (myPrint* target, const Layout& layout, float gap, juce::Rectangle<int>& area)
    {
        // The caller has already placed the layout below the gap, so the gap is counted here only
        // to measure and remove the full height. An empty layout still uses up the gap.
        const float needed = layout.bounds.getHeight() + gap;
        if (needed > (float) area.getHeight())
            return false;
        if (target != nullptr)
            fillBlack (target, layout.path);
        // The fraction is dropped: a block of 17.6 points under a gap of 20 needs 37.6 and takes
        // 37 from the area.
        area.removeFromTop ((int) needed);
        return true;
    }

    // Without a source this yields a Company of empty strings, which the layouts skip field by
    // field.
    myPrint::Company company()
    {
        return myPrint::companySource ? myPrint::companySource() : myPrint::Company();
    }

    // True means that the caller must stop. The tag names that caller in the log.
    bool noSetup (const char* tag, myPrint* setup)
    {
        if (setup != nullptr)
            return false;
        MostrelLog::write (tag, "ERROR: no setup provided");
        return true;
    }

    // A block higher than an empty page would be refused on every new page, and
    // a caller that starts a new page on false would never get past it.
    bool tallerThanPage (const char* tag, myPrint* setup, float needed)
    {
        // Compares with the bordered page, not with what is left of the current one: with a page
        // of 700 points, a block of 200 gives false and may wait for a new page, while one of 900
        // gives true.
        if (needed <= (float) setup->getPageArea (true).getHeight())
            return false;
        MostrelLog::write (tag, "WARNING: block of " + juce::String (needed) + " points is taller than a page, cut");
        return true;
    }

    // The glyphs that end above the given y, as one outline.
    juce::Path glyphsAbove (juce::GlyphArrangement& glyphs, float bottom)
    {
        juce::Path path;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph (i);
            // A glyph that crosses the limit is left out whole, so a line at the foot of the page
            // is not sliced through.
            if (glyph.getBounds().getBottom() <= bottom)
                glyph.createPath (path);
        }
        return path;
    }

    // Works on a copy of the font, so one block can mix heights without touching the caller's
    // font.
    void addLine (Layout& layout, const juce::Font& font, float height, const juce::String& text,
                  juce::Rectangle<float> box, int justification, int maxLines)
    {
        addFitted (layout, font.withHeight (height), text, box, justification, maxLines);
    }

    /** The company block of the page header: the name, the address and the
        contacts, smaller when there are many of them. */
    Layout headerCompanyLayout (const myPrint::Company& c, const juce::Font& font, juce::Rectangle<float> m,
                                float space)
    {
        Layout mid;
        // The name has a fixed row of 16 points plus space. The address starts below that row even
        // when the name is empty.
        addFitted (mid, font.withHeight (16.0f), c.ime, {m.getX(), m.getY(), m.getWidth(), 16.0f + space},
                   juce::Justification::topLeft, 1);

        juce::StringArray address, contacts;
        for (auto& line : {c.naslov, c.posta, c.drzavaDolgo})
            if (line.isNotEmpty())
                address.add (line);
        if (c.email.isNotEmpty())
            contacts.add (TRANS ("stranka_email") + ": " + c.email);
        if (c.web.isNotEmpty())
            contacts.add (TRANS ("stranka_web") + ": " + c.web);

        // Needs both contacts and all three address lines; with any one of the five missing the
        // larger sizes stay.
        const bool small = contacts.size() > 1 && address.size() > 2;
        const float addressHeight = small ? 11.0f : 12.0f, contactHeight = small ? 9.0f : 10.0f;
        const float y = m.getY() + 16.0f + space;
        // Also the offset of the contacts below the address. With space 2 and three address lines
        // in small type it is (11 + 2) * 3 = 39 points; with no address it is 0 and the contacts
        // move up.
        const float addressBlock = (addressHeight + space) * (float) address.size();
        addFitted (mid, font.withHeight (addressHeight), address.joinIntoString ("\n"),
                   {m.getX(), y, m.getWidth(), addressBlock}, juce::Justification::topLeft, address.size());
        addFitted (mid, font.withHeight (contactHeight), contacts.joinIntoString ("\n"),
                   {m.getX(), y + addressBlock, m.getWidth(), (contactHeight + space) * (float) contacts.size()},
                   juce::Justification::topLeft, contacts.size());
        return mid;
    }

    /** The tax, registration and bank identifiers at the right of the page header. */
    Layout headerIdentifierLayout (const myPrint::Company& c, const juce::Font& font, juce::Rectangle<float> rr,
                                   float space)
    {
        Layout ids;
        juce::StringArray idLines;
        // A tipdavka other than 0 selects the VAT label, 0 the plain tax number label.
        if (c.davcna.isNotEmpty())
            idLines.add ((c.tipdavka != 0 ? TRANS ("Stranka_Vat") : TRANS ("Stranka_davcna")) + ": " + c.davcna);
        if (c.maticna.isNotEmpty())
            idLines.add (TRANS ("stranka_maticna") + ": " + c.maticna);
        if (c.iban.isNotEmpty())
            idLines.add (TRANS ("iban_iban") + ": " + c.iban);
        if (c.swift.isNotEmpty())
            idLines.add (TRANS ("iban_swift") + ": " + c.swift);
        // Rows are numbered after the empty identifiers were left out, so no holes appear. With
        // space 2 the rows start 0, 13, 26 and 39 points below the top.
        for (int i = 0; i < idLines.size(); ++i)
            addFitted (ids, font.withHeight (11.0f), idLines[i],
                       {rr.getX(), rr.getY() + (11.0f + space) * (float) i, rr.getWidth(), 11.0f + space},
                       juce::Justification::topRight, 1);
        return ids;
    }
} // namespace

myPrint::myPrint (const juce::String& t, int width, int height) : title (t), pageWidth (width), pageHeight (height) {}

myPrint::~myPrint() = default;

void myPrint::setPrintSettings (const MostrelPrintSettings& settings)
{
    printSettings = settings;
    // A job that leaves the preview option unset counts as no preview.
    preview = printSettings.getOptions().preview.value_or (false);
}

int myPrint::millimetresToPoints (double mm)
{
    // The cast drops the fraction, it does not round: 210 mm is 595.27 and gives 595, 25.4 mm is
    // just under 72 and gives 71.
    return (int) (mm / 0.35278);
}

bool myPrint::printHeader (myPrint* pageUnitSource, myPrint* target, juce::Font& font, juce::Rectangle<int>& area,
                           myPrint* setup)
{
    // A missing setup is logged, a missing pageUnitSource is not; both give false with the area
    // unchanged.
    if (noSetup ("myPrint::printHeader", setup) || pageUnitSource == nullptr)
        return false;

    const float border = borderOf (setup), space = spaceOf (setup);
    const auto r = area.toFloat();
    const float w = r.getWidth();
    auto rest = r;
    // The width is split 20 % logo, 40 % company and 40 % identifiers. For 500 points that is 100,
    // 200 and 200, and the middle is what remains after both cuts.
    const auto left = rest.removeFromLeft (0.2f * w);
    const auto right = rest.removeFromRight (0.4f * w);
    const auto middle = rest;

    // The header reaches down to 43 mm from the page's top edge, and the area begins below the top
    // border, so the border is subtracted. With 121 points for 43 mm and a border of 28, h is 93.
    float h = (float) (pageUnitSource->mmToPTS (43.0) - pageUnitSource->getBorderPTS().getTop());
    if (h < 1.0f)
    {
        MostrelLog::write ("myPrint::printHeader", "ERROR: glavapts negativen:" + juce::String (h));
        // Reached when the border is as large as the 43 mm or mmToPTS gives 0. A share of the area
        // height replaces it, such as 116.8 points for an area of 800.
        h = 0.146f * r.getHeight();
    }
    if (h > r.getHeight())
        return false;
    const auto logoBox = left.withHeight (h);

    const auto c = company();

    font.setBold (false);
    // Measured with or without a target, since the height found here also decides how much of the
    // area the header takes.
    const auto mid = headerCompanyLayout (c, font, middle.reduced (2.0f * border), space);
    if (mid.bounds.getHeight() > r.getHeight())
        return false;

    const auto ids = headerIdentifierLayout (c, font, right.reduced (2.0f * border), space);
    if (ids.bounds.getHeight() > r.getHeight())
        return false;
    // The layouts used copies of the font; this sets the height that the caller's font keeps after
    // the header.
    font.setHeight (11.0f);

    if (target != nullptr)
    {
        const auto logo = SettingsStore::current().getValue (UiSettingKeys::logofile);
        if (logo.isNotEmpty())
            target->drawImageFile (juce::File (logo), logoBox.reduced (2.0f * border));
        fillBlack (target, mid.path);
        fillBlack (target, ids.path);
    }

    // The tallest of the three columns counts, so h is the least height: texts of 70 and 50 beside
    // a logo box of 93 take 93.
    const float height = juce::jmax (mid.bounds.getHeight(), ids.bounds.getHeight(), h);
    area.removeFromTop ((int) height);

    // A thickness in millimetres; 0, also the default, means no bar. The bar is taken from the
    // area even without a target, which keeps the counting pass equal to the drawing pass.
    const double separator = SettingsStore::current().getDoubleValue (UiSettingKeys::headerseparator, 0.0);
    if (separator > 0.0)
    {
        const auto bar = area.removeFromTop (setup->mmToPTS (separator));
        if (target != nullptr)
            target->fillRect (bar.toFloat());
    }
    return true;
}

juce::String myPrint::getFooterText (int pageNumber, int pageCount, bool withCompanyData)
{
    const auto c = company();
    auto text = c.dolgoime;

    if (withCompanyData)
    {
        text << " " << c.naslov << " " << c.posta << " " << c.drzavaDolgo;
        // NEEDS_TRANS only marks the keys for translation; the lookup happens in the loop, for the
        // contacts that have a value.
        const std::pair<const char*, juce::String> contacts[] = {
            {NEEDS_TRANS ("stranka_email"), c.email},     {NEEDS_TRANS ("stranka_web"), c.web},
            {NEEDS_TRANS ("stranka_telefon"), c.telefon}, {NEEDS_TRANS ("stranka_telefon2"), c.telefon2},
            {NEEDS_TRANS ("stranka_faks"), c.faks},       {NEEDS_TRANS ("stranka_mobi"), c.mobi}};
        for (auto& [label, value] : contacts)
            if (value.isNotEmpty())
                text << " " << juce::translate (label) << ": " << value;
        text << " " << SettingsStore::current().getValue (UiSettingKeys::bDrugo) << "\n\n";
    }
    else if (text.isNotEmpty())
    {
        text << "\n\n";
    }

    return text + TRANS ("Print_PageNumber_footer") + " " + juce::String (pageNumber) + "/" + juce::String (pageCount);
}

bool myPrint::printFooter (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                           int pageNumber, int pageCount)
{
    if (noSetup ("myPrint::printFooter", setup))
        return false;

    const float border = borderOf (setup), space = spaceOf (setup);
    const auto r = area.toFloat().reduced (2.0f * border);
    font.setBold (false);
    font.setHeight (8.0f);

    Layout layout;
    // The box is three lines high, 30 points with space 2: the company line, the blank line and
    // the page number.
    addFitted (layout, font, getFooterText (pageNumber, pageCount, true),
               {r.getX(), r.getY(), r.getWidth(), (8.0f + space) * 3.0f}, juce::Justification::centredTop, 3);

    // Counts 2 x border above the text, matching the inset of r, but none below it.
    const float needed = layout.bounds.getHeight() + 2.0f * border;
    if (needed > (float) area.getHeight())
        return false;
    if (target != nullptr)
        fillBlack (target, layout.path);
    area.removeFromTop ((int) needed);
    return true;
}

bool myPrint::printVSpace (juce::Rectangle<int>& area, myPrint* setup, float gapMm)
{
    if (noSetup ("myPrint::printVSpace", setup))
        return false;

    // With 50 points left, a gap of 200 gives false and the caller turns the page. A gap higher
    // than a whole page uses up the rest and gives true instead.
    const int n = setup->mmToPTS (gapMm);
    if (area.getHeight() < n)
    {
        if (!tallerThanPage ("myPrint::printVSpace", setup, (float) n))
            return false;
        area.removeFromTop (area.getHeight());
        return true;
    }
    area.removeFromTop (n);
    return true;
}

bool myPrint::printText (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                         const juce::String& text, int justification, bool fitted)
{
    if (noSetup ("myPrint::printText", setup))
        return false;

    const auto r = area.toFloat();
    juce::GlyphArrangement glyphs;
    // The two calls place text differently: addFittedText takes the top of a box, addJustifiedText
    // the baseline of the first line. Without the added font height the first wrapped line would
    // stand above the area.
    if (fitted)
        glyphs.addFittedText (font, text, r.getX(), r.getY(), r.getWidth(), font.getHeight(),
                              juce::Justification (justification | juce::Justification::top), 1, 1.0f);
    else
        glyphs.addJustifiedText (font, text, r.getX(), r.getY() + font.getHeight(), r.getWidth(),
                                 juce::Justification (justification));

    // Measured from the glyphs, so wrapped text counts with all its lines, and an empty text needs
    // 0 and takes nothing.
    const float needed = glyphs.getBoundingBox (0, -1, true).getHeight();
    if (needed > r.getHeight())
    {
        if (!tallerThanPage ("myPrint::printText", setup, needed))
            return false;
        if (target != nullptr)
            fillBlack (target, glyphsAbove (glyphs, r.getBottom()));
        // Taking everything makes the next block fail to fit, so the caller goes on to a new page.
        area.removeFromTop (area.getHeight());
        return true;
    }

    if (target != nullptr)
    {
        juce::Path path;
        glyphs.createPath (path);
        fillBlack (target, path);
    }
    area.removeFromTop ((int) needed);
    return true;
}

bool myPrint::printTitle (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                          const juce::String& text)
{
    if (noSetup ("myPrint::printTitle", setup))
        return false;

    const float border = borderOf (setup), space = spaceOf (setup);
    const float gap = 10.0f * border;
    auto r = area.toFloat();
    r.removeFromTop (gap);

    font.setBold (true);
    font.setHeight (24.0f);
    // Measured in bold at 24 points, so weight and height must be set first. In an area 500 wide,
    // a title over 450 drops to 16.
    if (font.getStringWidthFloat (text) > 0.9f * r.getWidth())
        font.setHeight (16.0f);

    Layout layout;
    addFitted (layout, font, text, {r.getX(), r.getY(), r.getWidth(), font.getHeight() + space},
               juce::Justification::topLeft, 1);

    return placeBlock (target, layout, gap, area);
}

bool myPrint::printKrajUporabnik (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                                  const juce::String& userLabel)
{
    if (noSetup ("myPrint::printKrajUporabnik", setup))
        return false;

    const float border = borderOf (setup), space = spaceOf (setup);
    const float gap = 10.0f * border;
    const auto r = area.toFloat().withTrimmedTop (gap).withTrimmedLeft (gap).withTrimmedRight (gap);
    font.setBold (false);

    auto place = company().naselje;
    if (place.isEmpty())
        place = TRANS ("Print_Racun_Kraj_manjka");
    place << ", " << juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));

    // Each row has room for two lines of its own font: with space 2, 24 points for the labels and
    // 28 for the values below them.
    const float firstLine = (10.0f + space) * 2.0f, secondLine = (12.0f + space) * 2.0f;
    const juce::Rectangle<float> top (r.getX(), r.getY(), r.getWidth(), firstLine);
    const juce::Rectangle<float> below (r.getX(), r.getY() + firstLine, r.getWidth(), secondLine);

    Layout layout;
    // Left and right texts share the same two boxes and differ only in justification, which keeps
    // labels and values level across the page.
    addLine (layout, font, 10.0f, TRANS ("Print_Racun_Kraj"), top, juce::Justification::topLeft, 2);
    addLine (layout, font, 12.0f, place, below, juce::Justification::topLeft, 2);
    addLine (layout, font, 10.0f, userLabel, top, juce::Justification::topRight, 2);
    addLine (layout, font, 12.0f, SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime), below,
             juce::Justification::topRight, 2);
    // addLine changed only copies, so the height left to the caller is set here.
    font.setHeight (12.0f);

    return placeBlock (target, layout, gap, area);
}

bool myPrint::printUporabnik (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                              const juce::String& userLabel)
{
    if (noSetup ("myPrint::printUporabnik", setup))
        return false;

    const float border = borderOf (setup), space = spaceOf (setup);
    const float gap = 10.0f * border;
    const auto r = area.toFloat().withTrimmedTop (gap).withTrimmedRight (gap);
    font.setBold (false);
    font.setHeight (12.0f);

    // Both rows are two lines high, so a label that wraps does not run into the name below it.
    const float line = (12.0f + space) * 2.0f;
    Layout layout;
    addFitted (layout, font, userLabel, {r.getX(), r.getY(), r.getWidth(), line}, juce::Justification::topRight, 2);
    addFitted (layout, font, SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime),
               {r.getX(), r.getY() + line, r.getWidth(), line}, juce::Justification::topRight, 2);

    return placeBlock (target, layout, gap, area);
}

bool myPrint::printUporabnikSignature (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                                       const juce::String& leftLabel, const juce::String& rightLabel)
{
    if (noSetup ("myPrint::printUporabnikSignature", setup))
        return false;

    const float border = borderOf (setup), space = spaceOf (setup);
    // With border 2 the block starts 60 points down and is set in 100 points from either side,
    // which draws the two columns towards the middle.
    const float gap = 30.0f * border, side = 50.0f * border;
    const auto r = area.toFloat().withTrimmedTop (gap).withTrimmedLeft (side).withTrimmedRight (side);
    font.setBold (false);
    font.setHeight (12.0f);

    const float line = (12.0f + space) * 2.0f;
    const juce::Rectangle<float> top (r.getX(), r.getY(), r.getWidth(), line);
    Layout layout;
    addFitted (layout, font, leftLabel, top, juce::Justification::topLeft, 2);
    addFitted (layout, font, SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime),
               top.translated (0.0f, line), juce::Justification::topLeft, 2);
    addFitted (layout, font, rightLabel, top, juce::Justification::topRight, 2);

    return placeBlock (target, layout, gap, area);
}

bool myPrint::printBorders (myPrint* colourSource, myPrint* target, juce::Rectangle<int>& area, myPrint* setup,
                            float lineWidth)
{
    if (noSetup ("myPrint::printBorders", setup))
        return false;

    if (target != nullptr)
    {
        auto* colours = colourSource != nullptr ? colourSource : target;
        const auto r = area.toFloat();
        colours->setFill (juce::FillType (juce::Colours::black));
        // The order matters: the white rectangle covers the inside of the black one and leaves the
        // frame. For a line width of 2, black reaches 1 point outside the edge and white begins 1
        // point inside it.
        target->fillRect (r.expanded (lineWidth / 2.0f));
        colours->setFill (juce::FillType (juce::Colours::white));
        target->fillRect (r.reduced (lineWidth / 2.0f));
        // Leaves black as the fill, so what is drawn next is not white on white.
        colours->setFill (juce::FillType (juce::Colours::black));
    }
    return true;
}

void myPrint::adjustFontSize (juce::Font& font, const juce::String& text, const juce::Rectangle<int>& area)
{
    // The font carries over from line to line and only shrinks, so lines that already fitted still
    // fit.
    for (auto& line : juce::StringArray::fromLines (text))
    {
        while (std::ceil (font.getStringWidthFloat (line)) > (float) area.getWidth())
        {
            const auto candidate = (float) (0.9 * (double) font.getHeight());
            // Tested before the height is set: 12 goes to 10.8, the next step would be 9.72, so it
            // stops at 10.8 even if the line is still too wide. No later line could shrink it
            // further either.
            if (candidate < 10.0f)
                return;
            font.setHeight (candidate);
            MostrelLog::write ("myPrint::adjustFontSize", "Reducing font size to " + juce::String (candidate));
        }
    }
}
