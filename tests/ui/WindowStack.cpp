#include "WindowStack.h"

#include "ui/windows/FrontKeeper.h"
#include "ui/windows/PlaceKeeper.h"

// Xlib's macros (None, Bool, KeyPress, ...) clash with JUCE's names, so this
// file is compiled on its own, outside the unity batch.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
    /** Whether the window is the native window or holds it: a window manager
        puts each window into a frame of its own, one level or more down. */
    bool holds (Display* display, ::Window window, ::Window wanted, int depth = 0)
    {
        if (window == wanted)
            return true;
        if (depth >= 3)
            return false;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && !found; ++i)
                found = holds (display, children[i], wanted, depth + 1);
            if (children != nullptr)
                XFree (children);
        }
        return found;
    }
} // namespace

std::vector<juce::Component*> windowsFrontFirst()
{
    // JUCE sends some requests (a restacking among them) without flushing its
    // connection; a question that waits for the server's answer flushes it.
    juce::Desktop::getMousePosition();

    std::vector<juce::Component*> stack;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return stack;

    // The root's children come bottom first.
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (unsigned int i = count; i > 0; --i)
            for (int n = 0; n < desktop.getNumComponents(); ++n)
                if (auto* c = desktop.getComponent (n); c != nullptr && c->isShowing())
                    if (auto* peer = c->getPeer();
                        peer != nullptr && holds (display, children[i - 1], (::Window) peer->getNativeHandle()))
                        stack.push_back (c);
        if (children != nullptr)
            XFree (children);
    }
    XCloseDisplay (display);
    return stack;
}

juce::Component* managersActiveWindow()
{
    juce::Desktop::getMousePosition();
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return nullptr;
    ::Window active = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, DefaultRootWindow (display), XInternAtom (display, "_NET_ACTIVE_WINDOW", False), 0,
                            1, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data != nullptr)
    {
        if (count == 1 && format == 32)
            active = (::Window) * reinterpret_cast<const unsigned long*> (data);
        XFree (data);
    }
    XCloseDisplay (display);
    auto& desktop = juce::Desktop::getInstance();
    for (int n = 0; active != 0 && n < desktop.getNumComponents(); ++n)
        if (auto* peer = desktop.getComponent (n)->getPeer();
            peer != nullptr && (::Window) peer->getNativeHandle() == active)
            return desktop.getComponent (n);
    return nullptr;
}

bool waitUntilShown (juce::Component* window)
{
    const auto shown = [window]
    {
        const auto* peer = window->getPeer();
        return window->isShowing() && peer != nullptr && (bool) peer->getFrameSizeIfPresent()
               && !PlaceKeeper::heldPlaceOf (*window).has_value() && !FrontKeeper::isAnyAtWork();
    };
    if (window == nullptr)
        return false;
    juce::Component::SafePointer<juce::Component> alive (window);
    const auto end = juce::Time::getMillisecondCounter() + 15000;
    while (alive != nullptr && !shown() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return alive != nullptr && shown();
}
