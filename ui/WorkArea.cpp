// The X library's types are reached through the toolkit's own display;
// Xlib's macros clash with JUCE's names, so this file is compiled on its
// own, outside the unity batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WorkArea.h"

#include <X11/Xatom.h>

namespace
{
    /** The 32-bit items of a root window property (cardinals, or the
        window of the manager's check), or none when it is not set. */
    std::vector<long> rootCardinals (::Display* display, const char* name, Atom wanted = XA_CARDINAL)
    {
        std::vector<long> values;
        const Atom property = XInternAtom (display, name, True);
        if (property == None)
            return values;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, DefaultRootWindow (display), property, 0, 1024, False, wanted, &type, &format,
                                &count, &after, &data)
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
} // namespace

std::optional<juce::Rectangle<int>> WorkArea::announcedWorkArea()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return std::nullopt;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // A work area left behind by a manager that is gone no longer holds.
    if (rootCardinals (display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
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

juce::Rectangle<int> WorkArea::around (juce::Rectangle<int> area)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (area);
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return {};
    const auto monitor = display->totalArea;
    const auto announced = announcedWorkArea();
    if (!announced.has_value())
        return monitor;

    // The server counts in device pixels from its own origin; the toolkit's
    // monitors are scaled from theirs.
    const auto scale = display->scale > 0.0 ? display->scale : 1.0;
    const auto physical = announced->toDouble();
    const auto origin = display->topLeftPhysical.toDouble();
    const auto logical = juce::Rectangle<double> (monitor.getX() + (physical.getX() - origin.x) / scale,
                                                  monitor.getY() + (physical.getY() - origin.y) / scale,
                                                  physical.getWidth() / scale, physical.getHeight() / scale)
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
