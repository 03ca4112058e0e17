#include "MappedWindows.h"

// Xlib's macros (None, Bool, KeyPress, ...) clash with JUCE's names, so this
// file is compiled on its own, outside the unity batch.
#include <X11/Xlib.h>

#include <map>

struct MappedWindows::Connection
{
    Display* display = XOpenDisplay (nullptr);
    std::map<unsigned long, juce::Rectangle<int>> sizes; ///< last known, of the root's windows
    std::vector<Mapping> mapped;
};

MappedWindows::MappedWindows() : connection (std::make_unique<Connection>())
{
    if (connection->display != nullptr)
    {
        XSelectInput (connection->display, DefaultRootWindow (connection->display), SubstructureNotifyMask);
        XSync (connection->display, False);
    }
}

MappedWindows::~MappedWindows()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

std::vector<MappedWindows::Mapping> MappedWindows::mapped()
{
    auto& c = *connection;
    if (c.display == nullptr)
        return {};
    XSync (c.display, False);
    while (XPending (c.display) > 0)
    {
        XEvent event;
        XNextEvent (c.display, &event);
        switch (event.type)
        {
            case CreateNotify:
                c.sizes[event.xcreatewindow.window] = {event.xcreatewindow.width, event.xcreatewindow.height};
                break;
            case ConfigureNotify:
                c.sizes[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
                break;
            case ReparentNotify:
                // A manager frames a window when it asks to be mapped, and
                // maps it inside its frame: from the root's side, a window
                // framed is a window mapped.
                if (event.xreparent.parent != DefaultRootWindow (c.display))
                    c.mapped.push_back ({event.xreparent.window, c.sizes[event.xreparent.window]});
                break;
            default:
                break;
        }
    }
    return c.mapped;
}
