// The X library's types and queue are reached through the toolkit's own
// display; Xlib's macros clash with JUCE's names, so this file is compiled
// on its own, outside the unity batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowEventWaker.h"
#include "ui/windows/x11/ToolkitDisplay.h"

JUCE_IMPLEMENT_SINGLETON (WindowEventWaker)

namespace
{
    // Often enough that nothing a user sees waits; each look is a glance
    // at the library's queue, without a word to the server.
    constexpr int lookEveryMs = 15;
} // namespace

void WindowEventWaker::start()
{
    // The toolkit opens its display on first use, and the program may ask
    // for the waker before its first window.
    if (juce::XWindowSystem::getInstance()->getDisplay() != nullptr)
        getInstance();
}

WindowEventWaker::WindowEventWaker()
{
    auto* display = toolkitDisplay();
    if (display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSetWindowAttributes attributes{};
    wakeWindow = XCreateWindow (display, DefaultRootWindow (display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                0, &attributes);
    wakeType = XInternAtom (display, "MOSTREL_WAKE", False);
    startTimer (lookEveryMs);
}

WindowEventWaker::~WindowEventWaker()
{
    stopTimer();
    clearSingletonInstance();
    if (auto* display = toolkitDisplay(); display != nullptr && wakeWindow != 0)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XDestroyWindow (display, wakeWindow);
        XFlush (display);
    }
}

void WindowEventWaker::timerCallback()
{
    auto* display = toolkitDisplay();
    if (display == nullptr || wakeWindow == 0)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (XEventsQueued (display, QueuedAlready) == 0)
        return;
    // Any event on the connection wakes the toolkit, which then reads every
    // one waiting; this one is for a window no screen has, and is dropped.
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = wakeWindow;
    wake.xclient.message_type = wakeType;
    wake.xclient.format = 32;
    XSendEvent (display, wakeWindow, False, NoEventMask, &wake);
    XFlush (display);
}
