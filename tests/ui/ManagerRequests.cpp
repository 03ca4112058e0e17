#include "ManagerRequests.h"

// Xlib's macros (None, Bool, KeyPress, ...) clash with JUCE's names, so this
// file is compiled on its own, outside the unity batch.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
    /** A client message about the window to the root, where the manager listens. */
    void sendToManager (juce::Component& window, const char* type, long l0, long l1, long l2, long l3, long l4)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = (::Window) peer->getNativeHandle();
        event.xclient.message_type = XInternAtom (display, type, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent (display, DefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                    &event);
        XSync (display, False);
        XCloseDisplay (display);
    }
} // namespace

void askManagerToMoveResize (juce::Component& window, juce::Rectangle<int> inside)
{
    // Static gravity: the coordinates are those of the inside, not of the
    // frame; x, y, width and height given; sent as a pager or the user.
    constexpr long staticGravity = 10, allFourGiven = 0xf << 8, fromTheUser = 2L << 12;
    sendToManager (window, "_NET_MOVERESIZE_WINDOW", staticGravity | allFourGiven | fromTheUser, inside.getX(),
                   inside.getY(), inside.getWidth(), inside.getHeight());
}

void askManagerToClose (juce::Component& window)
{
    constexpr long fromTheUser = 2;
    sendToManager (window, "_NET_CLOSE_WINDOW", CurrentTime, fromTheUser, 0, 0, 0);
}

juce::BorderSize<int> managerFrameOf (juce::Component& window)
{
    juce::BorderSize<int> frame;
    auto* peer = window.getPeer();
    auto* display = peer != nullptr ? XOpenDisplay (nullptr) : nullptr;
    if (display == nullptr)
        return frame;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, (::Window) peer->getNativeHandle(),
                            XInternAtom (display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                            &format, &count, &after, &data)
            == Success
        && data != nullptr)
    {
        if (count == 4 && format == 32)
        {
            const auto* extents = reinterpret_cast<const long*> (data);
            // left, right, top, bottom
            frame = juce::BorderSize<int> ((int) extents[2], (int) extents[0], (int) extents[3], (int) extents[1]);
        }
        XFree (data);
    }
    XCloseDisplay (display);
    return frame;
}
