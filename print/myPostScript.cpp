/*
 * Turns drawing calls into PostScript text for A4 pages. Calls that change clip, origin, fill or
 * font alter only the top entry of a state stack; the drawing calls then write out what is
 * pending, first the clip and then shape and colour. Clips are kept in page coordinates with y
 * growing downwards, and y is negated as numbers are written, because startPage puts the
 * PostScript origin at the page's top left. startDocument has to come before any drawing, since it
 * writes the header and the short operators that the rest of the text uses. Glyphs and lines
 * become filled paths.
 */
#include "myPostScript.h"

#include "PrintSettingKeys.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"

#include <charconv>
#include <cmath>

namespace
{
    // Where the text goes once the target has closed its stream.
    class DiscardingStream : public juce::OutputStream
    {
    public:
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write (const void*, size_t) override { return true; }
    };

    // The shortest form with six significant digits, as "%g" writes it in the C
    // locale; to_chars never looks at the process locale.
    juce::String general (double value, int significantDigits = 6)
    {
        // to_chars writes no terminating zero, so the string is built from the pointer it returns.
        char buffer[64];
        const auto result =
            std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, significantDigits);
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }

    // A fixed number of decimals with halves rounded up in magnitude; a negative
    // value keeps its sign even when every digit is zero.
    juce::String fixed (double value, int decimals)
    {
        const double magnitude = std::abs (value);
        if (magnitude >= 1.0e20)
            return general (value, decimals);

        juce::int64 scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;

        // Adding one half before the cut to an integer does the rounding: 0.0625 with three
        // decimals gives 62.5 + 0.5 = 63, and padding 63 to three places yields "0.063". Without
        // the padding it would read "0.63".
        const auto n = (juce::int64) (magnitude * (double) scale + 0.5);
        auto text = juce::String (n / scale);
        if (decimals > 0)
            text << "." << juce::String (n % scale).paddedLeft ('0', decimals);
        return value < 0.0 ? "-" + text : text;
    }

    juce::String integer (int value)
    {
        return juce::String (value);
    }

    // The title goes into a comment line; a line break in it would start a line
    // of PostScript that the printer runs.
    juce::String titleForComment (const juce::String& title)
    {
        juce::String safe;
        for (auto c : title)
            safe << (c < 0x20 || c == 0x7f ? juce::juce_wchar (' ') : c);
        return safe;
    }

    // Short operators written into every page header; the drawing code emits these names, so a
    // rename has to be made in both places. "pr" takes x y w h and adds a closed rectangle to the
    // current path: it copies x and y for the moveto, draws along w, h and -w, then drops what is
    // left on the stack. "doclip" resets the clip and empties the path, "endclip" clips to the
    // path gathered since and empties it again.
    const char* const prolog[] = {
        "/bd {bind def} bind def",
        "/c {setrgbcolor} bd",
        "/m {moveto} bd",
        "/l {lineto} bd",
        "/rl {rlineto} bd",
        "/ct {curveto} bd",
        "/cp {closepath} bd",
        "/pr {3 index 3 index moveto 1 index 0 rlineto 0 1 index rlineto pop neg 0 rlineto pop pop closepath} bd",
        "/doclip {initclip newpath} bd",
        "/endclip {clip newpath} bd",
    };
} // namespace

// Keeps only the address of the stream, which must stay valid while output points to it. The
// bottom state has the whole page as its clip and a black fill; a width or height of zero or less
// leaves that clip empty.
myPostScript::myPostScript (juce::OutputStream& o, const juce::String& t, int width, int height, bool previewFlag)
    : myPrint (t, width, height), output (&o)
{
    preview = previewFlag;

    DrawState first;
    if (width > 0 && height > 0)
        first.clip = juce::RectangleList<int> (juce::Rectangle<int> (0, 0, width, height));
    first.fill = juce::FillType (juce::Colours::black);
    stateStack.push_back (first);
}

myPostScript::~myPostScript() = default;

// Gives the target's stream, or a shared stream that swallows everything once output is null, so
// the writing code needs no null checks.
juce::OutputStream& myPostScript::out()
{
    static DiscardingStream discard;
    return output != nullptr ? *output : discard;
}

// The stack is never empty: the constructor pushes one entry and restoreState keeps the last, so
// back() is valid.
myPostScript::DrawState& myPostScript::state()
{
    return stateStack.back();
}

const myPostScript::DrawState& myPostScript::state() const
{
    return stateStack.back();
}

//==============================================================================
void myPostScript::setOrigin (juce::Point<int> o)
{
    // Offsets add up: an origin of (10, 0) followed by (5, 0) puts the caller's zero at x = 15.
    // The stored clip does not move, as it is in page coordinates.
    if (o.isOrigin())
        return;

    state().xOffset += o.x;
    state().yOffset += o.y;
    needToClip = true;
}

bool myPostScript::clipToRectangle (const juce::Rectangle<int>& r)
{
    needToClip = true;
    // The offset turns the caller's rectangle into page coordinates, and clipTo can only shrink
    // the region. The result tells the caller whether anything is left to draw in.
    state().clip.clipTo (r.translated (state().xOffset, state().yOffset));
    return !isClipEmpty();
}

bool myPostScript::clipToRectangleList (const juce::RectangleList<int>& list)
{
    // The list is in the caller's coordinates like every other clip, so it moves
    // with the origin too.
    needToClip = true;
    auto moved = list;
    moved.offsetAll (state().xOffset, state().yOffset);
    state().clip.clipTo (moved);
    return !isClipEmpty();
}

void myPostScript::excludeClipRectangle (const juce::Rectangle<int>& r)
{
    needToClip = true;
    // Cutting a hole can split one rectangle into several; emitClip then writes one "pr" for each
    // of them.
    state().clip.subtract (r.translated (state().xOffset, state().yOffset));
}

void myPostScript::clipToPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    // The pending rectangles must go out first. emitClip starts with initclip, so if it ran at the
    // next drawing call instead it would wipe out the path clip. The path narrows only the clip in
    // the stream: state().clip and getClipBounds() do not know of it, and it ends at the next
    // "doclip".
    emitClip();

    auto p = path;
    p.applyTransform (transform.translated ((float) state().xOffset, (float) state().yOffset));
    emitPath (p);
    out() << "clip\n";
}

void myPostScript::clipToImageAlpha (const juce::Image&, const juce::AffineTransform&)
{
    needToClip = true;
}

bool myPostScript::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return state().clip.intersectsRectangle (r.translated (state().xOffset, state().yOffset));
}

juce::Rectangle<int> myPostScript::getClipBounds() const
{
    // Goes back from page to caller coordinates, the reverse of the shift made when clipping.
    return state().clip.getBounds().translated (-state().xOffset, -state().yOffset);
}

bool myPostScript::isClipEmpty() const
{
    return state().clip.isEmpty();
}

void myPostScript::saveState()
{
    // Copies clip, fill, font and offsets in memory; no gsave is written to the stream.
    stateStack.push_back (state());
}

void myPostScript::restoreState()
{
    // The first state is the page itself; drawing always needs one, so an
    // unbalanced restore leaves it in place.
    if (stateStack.size() > 1)
        stateStack.pop_back();
}

void myPostScript::setFill (const juce::FillType& fill)
{
    state().fill = fill;
}

//==============================================================================
void myPostScript::fillRect (const juce::Rectangle<int>& r, bool)
{
    fillRect (r.toFloat());
}

void myPostScript::fillRect (const juce::Rectangle<float>& r)
{
    // rectfill paints one flat colour, so other fills take the path route, where gradients are
    // handled.
    if (!state().fill.isColour())
    {
        juce::Path p;
        p.addRectangle (r);
        fillPath (p, {});
        return;
    }

    emitClip();
    emitColour (state().fill.colour);

    // rectfill wants the lower left corner, which with y negated is minus the bottom edge: x 10, y
    // 20, width 30, height 40 becomes "10 -60 30 40 rectfill".
    const auto moved = r.translated ((float) state().xOffset, (float) state().yOffset);
    out() << general (moved.getX()) << ' ' << general (-moved.getBottom()) << ' ' << general (moved.getWidth()) << ' '
          << general (moved.getHeight()) << " rectfill\n";
}

void myPostScript::fillRectList (const juce::RectangleList<float>& list)
{
    fillPath (list.toPath(), {});
}

// Fills the path after applying the transform and then the origin. A gradient is painted flat in
// its halfway colour; a fill that is neither a colour nor a gradient writes nothing.
void myPostScript::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    const auto& fill = state().fill;
    if (fill.isColour())
    {
        // Has to precede emitPath, because "doclip" and "endclip" empty the current path.
        emitClip();
        auto p = path;
        p.applyTransform (transform.translated ((float) state().xOffset, (float) state().yOffset));
        emitPath (p);
        emitColour (fill.colour);
        out() << "fill\n";
    }
    else if (fill.isGradient())
    {
        emitClip();
        // The path becomes a temporary clip and the clip region's bounding box is painted through
        // it; gsave and grestore keep that clip from affecting later drawing.
        out() << "gsave ";
        auto p = path;
        p.applyTransform (transform.translated ((float) state().xOffset, (float) state().yOffset));
        emitPath (p);
        out() << "clip\n";
        emitColour (fill.gradient->getColourAtPosition (0.5));

        const auto bounds = state().clip.getBounds();
        out() << integer (bounds.getX()) << ' ' << integer (-bounds.getBottom()) << ' ' << integer (bounds.getWidth())
              << ' ' << integer (bounds.getHeight()) << " rectfill\n"
              << "grestore\n";
    }
}

// Paints the image through a mask of its pixels that are at least about half opaque, as the image
// data itself carries no alpha. The mask is written in image pixels, after the matrix has been
// set.
void myPostScript::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0)
        return;

    emitClip();
    out() << "gsave ";
    // The flip comes last, after transform and origin, so that it matches the negated y used
    // elsewhere. Within the image's own coordinates y therefore stays positive, as the mask
    // rectangles below need.
    emitTransform (transform.translated ((float) state().xOffset, (float) state().yOffset).scaled (1.0f, -1.0f));

    juce::RectangleList<int> opaque;
    image.createSolidAreaMask (opaque, 0.5f);
    out() << "newpath ";
    int count = 0;
    for (auto& r : opaque)
    {
        if (++count % 6 == 0)
            out() << '\n';
        out() << integer (r.getX()) << ' ' << integer (r.getY()) << ' ' << integer (r.getWidth()) << ' '
              << integer (r.getHeight()) << " pr ";
    }
    out() << " clip newpath\n";

    out() << integer (w) << ' ' << integer (h) << " scale\n";
    // The matrix maps the unit square to samples and puts the first row sent at y = 1, the image's
    // bottom edge. This fits emitImageData, which sends the bottom row first; change one and the
    // other must follow, or the image turns upside down.
    out() << integer (w) << ' ' << integer (h) << " 8 [" << integer (w) << " 0 0 -" << integer (h) << " 0 "
          << integer (h) << " ]\n";
    emitImageData (image);
    out() << "false 3 colorimage grestore\n";
    needToClip = true;
}

void myPostScript::drawLine (const juce::Line<float>& line)
{
    juce::Path p;
    // The line becomes a polygon one unit thick, so it takes the current fill like any other
    // shape.
    p.addLineSegment (line, 1.0f);
    fillPath (p, {});
}

void myPostScript::setFont (const juce::Font& font)
{
    state().font = font;
}

const juce::Font& myPostScript::getFont()
{
    return state().font;
}

void myPostScript::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    const auto& font = state().font;
    juce::Path p;
    font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, p);
    // The outline has unit height, so it is scaled to the font size before the caller's transform
    // places it. Text reaches the printer as shapes and needs no fonts there.
    fillPath (p, juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                     .followedBy (transform));
}

//==============================================================================
void myPostScript::startDocument (int total)
{
    // The total must be set before startPage, which writes it into the header. This call already
    // begins page one; newPage is for the pages after it.
    pageTotal = total;
    pageNumber = 1;
    startPage();
}

void myPostScript::newPage (int)
{
    // showpage ends the page before, so the last page is not ended here. The argument is ignored
    // and the page's own counter is used.
    out() << "showpage\n";
    ++pageNumber;
    startPage();
}

// Starts from the current clip in caller coordinates, so a narrowed clip gives a smaller area.
// With a 595 by 842 clip and borders of 40 on each side the result is 515 by 762 at (40, 40).
juce::Rectangle<int> myPostScript::getPageArea (bool lessBorders)
{
    const auto bounds = getClipBounds();
    if (!lessBorders)
        return bounds;

    const auto b = getBorderPTS();
    return {bounds.getX() + b.getLeft(), bounds.getY() + b.getTop(), bounds.getWidth() - b.getLeftAndRight(),
            bounds.getHeight() - b.getTopAndBottom()};
}

juce::BorderSize<int> myPostScript::getBorderPTS()
{
    // The translated text serves as the decimal separator. Without a translation TRANS returns the
    // key itself, which matches nothing in a number, so the value stays as it is.
    const auto separator = TRANS ("decimalna_vejica");
    auto read = [this, &separator] (const SettingKey& key)
    {
        auto text = SettingsStore::current().getValue (key, "15");
        if (separator.isNotEmpty())
            text = text.replace (separator, ".");
        // Only whole millimetres count: "15,7" with a comma separator becomes "15.7" and then 15.
        return mmToPTS ((int) text.getDoubleValue());
    };

    const int top = read (PrintSettingKeys::borderTop), bottom = read (PrintSettingKeys::borderBottom);
    const int left = read (PrintSettingKeys::borderLeft), right = read (PrintSettingKeys::borderRight);
    MostrelLog::write ("myPostScript::getBorderPTS", "border pts top:" + integer (top) + " bottom:" + integer (bottom)
                                                         + " left:" + integer (left) + " right:" + integer (right));
    // BorderSize takes top, left, bottom, right, which differs from the order in which the values
    // are read.
    return {top, left, bottom, right};
}

//==============================================================================
void myPostScript::startPage()
{
    const int w = pageWidth, h = pageHeight;
    const bool landscape = w > h;

    // The smaller ratio keeps the proportions and fits both sides: 1190 by 1684 gives 0.5. Without
    // a valid size the scale stays 1.
    float s = 1.0f;
    if (w > 0 && h > 0)
        s = landscape ? juce::jmin (842.0f / (float) w, 595.0f / (float) h)
                      : juce::jmin (595.0f / (float) w, 842.0f / (float) h);

    const char *box = "595 842", *orientation = "Portrait", *media = "a4 595 842 80 () ()";
    const char *setupComment = "% A4, unrotated",
               *pageDevice = "<< /PageSize [595 842] /Orientation 0 >> setpagedevice";
    const char* translation = "0 842 translate";

    // A landscape preview gets a landscape sheet with its origin at the top left. A landscape
    // print keeps the portrait sheet and turns the axes instead: the drawing's (100, 50) is
    // written as (100, -50) and lands at (50, 100) from the sheet's lower left corner, before
    // scaling.
    if (landscape && preview)
    {
        box = "842 595";
        media = "a4land 842 595 80 () ()";
        setupComment = "% A4 landscape orientation";
        pageDevice = "<< /PageSize [842 595] /Orientation 0 >> setpagedevice";
        translation = "  0 595 translate";
    }
    else if (landscape)
    {
        box = "842 595";
        orientation = "Landscape";
        setupComment = "% A4, rotated 90 degrees CW";
        translation = "  90 rotate 0 0 translate";
    }

    auto& o = out();
    o << "%!PS-Adobe-3.0 \n"
      << "%%BoundingBox: 0 0 " << box << "\n"
      << "%%Orientation: " << orientation << "\n"
      << "%%DocumentMedia: " << media << "\n"
      << "%%Pages: " << integer (pageTotal) << "\n"
      << "%%Creator: Mostrel\n"
      << "%%Title: " << titleForComment (title).toRawUTF8() << "\n"
      << "%%CreationDate: none\n"
      << "%%LanguageLevel: 2\n"
      << "%%EndComments\n"
      << "%%BeginProlog\n"
      << "%%BeginResource: JRes\n";
    for (auto* line : prolog)
        o << line << "\n";
    o << "%%EndResource\n"
      << "%%EndProlog\n"
      << "%%BeginSetup\n"
      << setupComment << "\n"
      << pageDevice << "\n"
      << "%%EndSetup\n"
      << "%%Page: " << integer (pageNumber) << " " << integer (pageNumber) << "\n"
      << "%%BeginPageSetup\n"
      << translation << "\n"
      << fixed (s, 4) << " " << fixed (s, 4) << " scale\n"
      << "\n\n"
      << "%%EndPageSetup\n"
      << "\n";

    // showpage and the page set-up reset the device's colour and clip, so what
    // was written on the previous page no longer holds.
    lastColour = juce::Colour();
    needToClip = true;
}

// Writes the clip only if it was marked as changed, so several clip calls in a row cost one write.
// Because "doclip" resets first, the new region replaces the old one and may be larger. An empty
// region leaves an empty path, which clips everything away.
void myPostScript::emitClip()
{
    if (!needToClip)
        return;
    needToClip = false;

    auto& o = out();
    o << "doclip ";
    int count = 0;
    for (auto& r : state().clip)
    {
        if (++count % 6 == 0)
            o << '\n';
        // Both y and height are negated, so the rectangle runs downwards from its top edge: (10,
        // 20, 30, 40) gives "10 -20 30 -40 pr".
        o << integer (r.getX()) << ' ' << integer (-r.getY()) << ' ' << integer (r.getWidth()) << ' '
          << integer (-r.getHeight()) << " pr ";
    }
    o << "endclip\n";
}

void myPostScript::emitColour (juce::Colour colour)
{
    // PostScript colours have no alpha here, so transparency is blended with white, not with what
    // lies beneath. The result is always opaque and so never equals the transparent colour that
    // startPage stores; the first colour of a page is always written.
    const auto c = juce::Colours::white.overlaidWith (colour);
    if (c == lastColour)
        return;
    lastColour = c;

    out() << fixed (c.getRed() / 255.0, 3) << ' ' << fixed (c.getGreen() / 255.0, 3) << ' '
          << fixed (c.getBlue() / 255.0, 3) << " c\n";
}

void myPostScript::emitPoint (float x, float y)
{
    out() << fixed (x, 2) << ' ' << fixed (-y, 2) << ' ';
}

// Writes the path and leaves it as the current path for the caller's fill or clip. Coordinates
// must already include transform and origin; only the y flip happens here.
void myPostScript::emitPath (const juce::Path& path)
{
    auto& o = out();
    o << "newpath ";

    int count = 0;
    float lastX = 0.0f, lastY = 0.0f;
    for (juce::Path::Iterator i (path); i.next();)
    {
        if (++count % 4 == 0)
            o << '\n';

        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                emitPoint (i.x1, i.y1);
                o << "m ";
                lastX = i.x1;
                lastY = i.y1;
                break;

            case juce::Path::Iterator::lineTo:
                emitPoint (i.x1, i.y1);
                o << "l ";
                lastX = i.x1;
                lastY = i.y1;
                break;

            case juce::Path::Iterator::quadraticTo:
            {
                // PostScript has only cubic curves: raise the degree.
                const float cx1 = lastX + (i.x1 - lastX) * 2.0f / 3.0f;
                const float cy1 = lastY + (i.y1 - lastY) * 2.0f / 3.0f;
                const float cx2 = cx1 + (i.x2 - lastX) / 3.0f;
                const float cy2 = cy1 + (i.y2 - lastY) / 3.0f;
                emitPoint (cx1, cy1);
                emitPoint (cx2, cy2);
                emitPoint (i.x2, i.y2);
                o << "ct ";
                lastX = i.x2;
                lastY = i.y2;
                break;
            }

            case juce::Path::Iterator::cubicTo:
                emitPoint (i.x1, i.y1);
                emitPoint (i.x2, i.y2);
                emitPoint (i.x3, i.y3);
                o << "ct ";
                lastX = i.x3;
                lastY = i.y3;
                break;

            case juce::Path::Iterator::closePath:
                o << "cp ";
                break;

            default:
                break;
        }
    }

    o << '\n';
}

void myPostScript::emitTransform (const juce::AffineTransform& t)
{
    // PostScript matrices list the values column by column, hence mat10 before mat01 and the
    // translation last.
    out() << "[ " << general (t.mat00) << ' ' << general (t.mat10) << ' ' << general (t.mat01) << ' '
          << general (t.mat11) << ' ' << general (t.mat02) << ' ' << general (t.mat12) << " ] concat ";
}

// Writes the pixels as a procedure holding one hex string, three bytes per pixel, bottom row first
// to suit the matrix in drawImage. Alpha is blended with white; formats other than ARGB and RGB
// come out black, so only the mask gives them a shape.
void myPostScript::emitImageData (const juce::Image& image)
{
    auto& o = out();
    o << "{<\n";

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    static const char digits[] = "0123456789abcdef";
    int count = 0;
    char hex[6];

    for (int y = image.getHeight(); --y >= 0;)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            juce::Colour pixel;
            if (image.isARGB())
                pixel = juce::Colours::white.overlaidWith (data.getPixelColour (x, y));
            else if (image.isRGB())
                pixel = data.getPixelColour (x, y);
            else
                pixel = juce::Colours::black;

            const juce::uint8 rgb[3] = {pixel.getRed(), pixel.getGreen(), pixel.getBlue()};
            for (int i = 0; i < 3; ++i)
            {
                hex[2 * i] = digits[rgb[i] >> 4];
                hex[2 * i + 1] = digits[rgb[i] & 15];
            }
            o.write (hex, sizeof (hex));

            count += 3;
            // Counts bytes, not characters: the break comes after 34 pixels, that is 102 bytes or
            // 204 hex digits. PostScript ignores white space inside a hex string.
            if (count > 100)
            {
                o << '\n';
                count = 0;
            }
        }
    }

    o << "\n>}\n";
}
