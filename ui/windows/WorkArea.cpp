// The X library's types are reached through the toolkit's own display;
// Xlib's macros clash with JUCE's names, so this file is compiled on its
// own, outside the unity batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WorkArea.h"
#include "ui/windows/x11/ToolkitDisplay.h"

#include <X11/Xatom.h>

namespace
{
    /** The 32-bit items of a window's property (cardinals, or windows),
        or none when it is not set. */
    std::vector<long> windowCardinals (::Display* display, ::Window window, const char* name, Atom wanted = XA_CARDINAL)
    {
        std::vector<long> values;
        const Atom property = XInternAtom (display, name, True);
        if (property == None)
            return values;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, window, property, 0, 4096, False, wanted, &type, &format, &count, &after,
                                &data)
                == Success
            && data != nullptr)
        {
            if (type == wanted && format == 32)
            {
                // Format 32 comes as longs, whatever their size.
                const auto* items = reinterpret_cast<const long*> (data);
                values.assign (items, items + count);
            }
            XFree (data);
        }
        return values;
    }

    std::vector<long> rootCardinals (::Display* display, const char* name, Atom wanted = XA_CARDINAL)
    {
        return windowCardinals (display, DefaultRootWindow (display), name, wanted);
    }

    /** Whether a window manager runs: a work area or struts left behind by
        one that is gone no longer hold. */
    bool managerRuns (::Display* display)
    {
        return !rootCardinals (display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    }
} // namespace

std::optional<juce::Rectangle<int>> WorkArea::announcedWorkArea()
{
    auto* display = toolkitDisplay();
    if (display == nullptr)
        return std::nullopt;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (!managerRuns (display))
        return std::nullopt;
    const auto areas = rootCardinals (display, "_NET_WORKAREA");
    if (areas.size() < 4)
        return std::nullopt;
    const auto desktop = rootCardinals (display, "_NET_CURRENT_DESKTOP");
    auto index = desktop.empty() ? 0 : (size_t) desktop.front();
    if (4 * index + 3 >= areas.size())
        index = 0;
    const juce::Rectangle<int> area ((int) areas[4 * index], (int) areas[4 * index + 1], (int) areas[4 * index + 2],
                                     (int) areas[4 * index + 3]);
    if (area.isEmpty())
        return std::nullopt;
    return area;
}

std::optional<WorkArea::Panels> WorkArea::announcedPanels()
{
    auto* display = toolkitDisplay();
    if (display == nullptr)
        return std::nullopt;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (!managerRuns (display))
        return std::nullopt;
    Panels panels;
    const auto screen = DefaultScreenOfDisplay (display);
    panels.screen = {WidthOfScreen (screen), HeightOfScreen (screen)};
    for (const auto window : rootCardinals (display, "_NET_CLIENT_LIST", XA_WINDOW))
    {
        auto strut = windowCardinals (display, (::Window) window, "_NET_WM_STRUT_PARTIAL");
        if (strut.size() < 12)
        {
            // The older strut reserves its edges along the whole screen.
            strut = windowCardinals (display, (::Window) window, "_NET_WM_STRUT");
            if (strut.size() < 4)
                continue;
            strut.resize (4);
            const long height = panels.screen.y, width = panels.screen.x;
            strut.insert (strut.end(), {0, height - 1, 0, height - 1, 0, width - 1, 0, width - 1});
        }
        Strut reserved{};
        for (size_t i = 0; i < reserved.size(); ++i)
            reserved[i] = (int) juce::jlimit (0L, 1L << 20, strut[i]);
        panels.struts.push_back (reserved);
    }
    return panels;
}

juce::Rectangle<int> WorkArea::lessStruts (juce::Rectangle<int> monitor, juce::Point<int> screen,
                                           const std::vector<Strut>& struts)
{
    auto area = monitor;
    for (const auto& s : struts)
    {
        // Each reserves a band along one edge of the whole screen, over a
        // stretch of that edge; a band that does not reach this monitor
        // leaves it alone.
        const auto along = [] (int from, int to) { return juce::Range<int> (from, juce::jmax (from, to + 1)); };
        const juce::Rectangle<int> left (0, along (s[4], s[5]).getStart(), s[0], along (s[4], s[5]).getLength());
        const juce::Rectangle<int> right (screen.x - s[1], along (s[6], s[7]).getStart(), s[1],
                                          along (s[6], s[7]).getLength());
        const juce::Rectangle<int> top (along (s[8], s[9]).getStart(), 0, along (s[8], s[9]).getLength(), s[2]);
        const juce::Rectangle<int> bottom (along (s[10], s[11]).getStart(), screen.y - s[3],
                                           along (s[10], s[11]).getLength(), s[3]);
        if (left.intersects (area))
            area.setLeft (juce::jmax (area.getX(), left.getRight()));
        if (right.intersects (area))
            area.setRight (juce::jmin (area.getRight(), right.getX()));
        if (top.intersects (area))
            area.setTop (juce::jmax (area.getY(), top.getBottom()));
        if (bottom.intersects (area))
            area.setBottom (juce::jmin (area.getBottom(), bottom.getY()));
    }
    return area.isEmpty() ? monitor : area;
}

juce::Rectangle<int> WorkArea::around (juce::Rectangle<int> area)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (area);
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return {};
    const auto monitor = display->totalArea;

    // The server counts in device pixels from its own origin; the toolkit's
    // monitors are scaled from theirs.
    const auto scale = display->scale > 0.0 ? display->scale : 1.0;
    const auto origin = display->topLeftPhysical;
    const auto physicalMonitor =
        juce::Rectangle<int> (origin.x, origin.y, juce::roundToInt (monitor.getWidth() * scale),
                              juce::roundToInt (monitor.getHeight() * scale));
    std::optional<juce::Rectangle<int>> physical;
    if (displays.displays.size() > 1)
    {
        // The announced work area is one for all monitors together, its
        // panels cut from the box around them; each monitor loses only the
        // panels along its own edges.
        if (const auto panels = announcedPanels())
            physical = lessStruts (physicalMonitor, panels->screen, panels->struts);
    }
    else if (const auto announced = announcedWorkArea())
        physical = physicalMonitor.getIntersection (*announced);
    if (!physical.has_value() || physical->isEmpty())
        return monitor;

    const auto logical = juce::Rectangle<double> (monitor.getX() + (physical->getX() - origin.x) / scale,
                                                  monitor.getY() + (physical->getY() - origin.y) / scale,
                                                  physical->getWidth() / scale, physical->getHeight() / scale)
                             .getSmallestIntegerContainer();
    const auto onMonitor = monitor.getIntersection (logical);
    return onMonitor.isEmpty() ? monitor : onMonitor;
}

juce::Rectangle<int> WorkArea::fit (juce::Rectangle<int> inside, juce::BorderSize<int> frame,
                                    juce::Rectangle<int> workArea)
{
    const auto room = frame.subtractedFrom (workArea);
    if (room.isEmpty())
        return inside;
    const auto cut = inside.withSize (juce::jmin (inside.getWidth(), room.getWidth()),
                                      juce::jmin (inside.getHeight(), room.getHeight()));
    if (room.contains (cut))
        return cut;
    // Moved only as far as it would be whole, it would stand at a place the
    // user never gave it; centred, it is where a new window opens.
    return cut.withCentre (room.getCentre());
}

juce::Rectangle<int> WorkArea::fitOnDisplay (juce::Rectangle<int> inside, juce::BorderSize<int> frame)
{
    return fit (inside, frame, around (frame.addedTo (inside)));
}
