#include "WindowStack.h"

// Xlib's macros (None, Bool, KeyPress, ...) clash with JUCE's names, so this
// file is compiled on its own, outside the unity batch.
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
