// The X library's calls are made on the toolkit's own display; Xlib's macros
// clash with JUCE's names, so this file is compiled on its own, outside the
// unity batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "DesktopStacking.h"
#include "ui/windows/x11/ToolkitDisplay.h"

namespace
{
    ::Window nativeOf (juce::Component& window)
    {
        auto* peer = window.getPeer();
        return peer != nullptr ? (::Window) peer->getNativeHandle() : 0;
    }

    /** The child of the root that holds the window: the manager's frame, or
        the window itself when it is not framed. */
    ::Window topLevelOf (::Display* display, ::Window window)
    {
        for (int depth = 0; window != 0 && depth < 8; ++depth)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return 0;
            if (children != nullptr)
                XFree (children);
            if (parent == root || parent == 0)
                return window;
            window = parent;
        }
        return window;
    }

    /** The root's _NET_ACTIVE_WINDOW; none when the manager does not keep it. */
    std::optional<::Window> managersActiveWindow (::Display* display)
    {
        const auto atom = XInternAtom (display, "_NET_ACTIVE_WINDOW", True);
        if (atom == 0)
            return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<::Window> active;
        if (XGetWindowProperty (display, DefaultRootWindow (display), atom, 0, 1, False, XA_WINDOW, &type, &format,
                                &count, &after, &data)
                == Success
            && data != nullptr)
        {
            if (type == XA_WINDOW && format == 32 && count == 1)
                active = (::Window) * reinterpret_cast<const unsigned long*> (data);
            XFree (data);
        }
        return active;
    }

    void sendToManager (::Display* display, ::Window window, const char* type, long l0, long l1, long l2)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, type, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        XSendEvent (display, DefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                    &event);
    }
} // namespace

bool DesktopStacking::isMapped (juce::Component& window)
{
    auto* display = toolkitDisplay();
    const auto native = nativeOf (window);
    if (display == nullptr || native == 0)
        return display == nullptr;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes{};
    const auto top = topLevelOf (display, native);
    return top != 0 && XGetWindowAttributes (display, top, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool DesktopStacking::isActive (juce::Component& window)
{
    auto* display = toolkitDisplay();
    const auto native = nativeOf (window);
    if (display == nullptr || native == 0)
        return display == nullptr;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (const auto active = managersActiveWindow (display); active.has_value() && *active != 0)
        return *active == native;
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus (display, &focused, &revert);
    for (int depth = 0; focused != 0 && focused != PointerRoot && depth < 16; ++depth)
    {
        if (focused == native)
            return true;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, focused, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        focused = parent == root ? 0 : parent;
    }
    return false;
}

std::vector<juce::Component*> DesktopStacking::programWindowsFrontFirst()
{
    std::vector<juce::Component*> stack;
    auto* display = toolkitDisplay();
    if (display == nullptr)
        return stack;
    juce::XWindowSystemUtilities::ScopedXLock lock;

    std::vector<std::pair<::Window, juce::Component*>> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int n = 0; n < desktop.getNumComponents(); ++n)
        if (auto* c = desktop.getComponent (n); c != nullptr && c->isShowing())
            if (const auto native = nativeOf (*c); native != 0)
                windows.emplace_back (topLevelOf (display, native), c);

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        // The root's children come bottom first.
        for (unsigned int i = count; i > 0; --i)
            for (auto& [top, component] : windows)
                if (top == children[i - 1])
                    stack.push_back (component);
        if (children != nullptr)
            XFree (children);
    }
    return stack;
}

juce::String DesktopStacking::activeWindowName()
{
    auto* display = toolkitDisplay();
    if (display == nullptr)
        return {};
    ::Window active = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        active = managersActiveWindow (display).value_or (0);
    }
    if (active == 0)
        return {};
    auto& desktop = juce::Desktop::getInstance();
    for (int n = 0; n < desktop.getNumComponents(); ++n)
        if (auto* c = desktop.getComponent (n); c != nullptr && nativeOf (*c) == active)
            return "\"" + c->getName() + "\"";
    return "0x" + juce::String::toHexString ((juce::int64) active);
}

void DesktopStacking::askToActivate (juce::Component& window, const std::vector<juce::Component*>& above)
{
    auto* display = toolkitDisplay();
    const auto native = nativeOf (window);
    if (display == nullptr || native == 0)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // As a pager asks for the user: a manager that weighs an application's
    // own wish to be in front against the window the user works in honours it.
    constexpr long fromAPager = 2;
    sendToManager (display, native, "_NET_ACTIVE_WINDOW", fromAPager, CurrentTime, 0);
    XRaiseWindow (display, native);
    // The window directly above the highest of those above it, and nothing
    // else moved: a manager that takes a restack of the others beneath it
    // as a request to lower them (openbox does) sent the window's form to
    // the bottom of the stack.
    const auto frame = topLevelOf (display, native);
    for (auto* c : above)
        if (const auto other = c != nullptr ? nativeOf (*c) : 0; other != 0 && frame != 0)
        {
            XWindowChanges changes{};
            changes.sibling = topLevelOf (display, other);
            changes.stack_mode = Above;
            XConfigureWindow (display, frame, CWSibling | CWStackMode, &changes);
            break;
        }
    XFlush (display);
}
