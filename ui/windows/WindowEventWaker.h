#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Hands the toolkit the window system's events that wait unread in the X
    library. The toolkit reads its X connection only when data arrives on it;
    a question to the server (where the mouse is, a window's property) reads
    the events that came before its answer into the library's queue, and
    there they wait for whatever comes next: a new window was then neither
    painted nor told where the window manager framed it, for seconds at a
    time. While events wait there, the waker sends the program a message of
    its own through the server, and the toolkit reads them all.

    Runs from start() until shutdown, on a display only. Message thread only.
*/
class WindowEventWaker : private juce::Timer, public juce::DeletedAtShutdown
{
public:
    /** Starts the waker if it is not running yet; harmless without a display. */
    static void start();

    ~WindowEventWaker() override;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (WindowEventWaker)

private:
    WindowEventWaker();
    void timerCallback() override;

    // An unmapped window of the program's own that the wake-up message is
    // sent to, so that no window of a screen ever sees it.
    unsigned long wakeWindow = 0, wakeType = 0;
};
