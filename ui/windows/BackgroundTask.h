#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    Long work (a backup, a restore, rendering a document for a printer) run on
    a worker thread behind the foundation's progress window, so the screen
    keeps painting, timers keep firing and the user sees that work is going on.

    run() is called on the message thread and returns when the work has
    ended. The work must not show boxes or touch components; it reports
    through what it captures. Work that can be stopped offers Cancel: the
    cancel function is called on the message thread and must make the work
    end soon (the window waits for it). Without a cancel function the window
    has no button and the work always runs to its end.
*/
class BackgroundTask
{
public:
    struct Options
    {
        juce::String title;  ///< the window's title
        juce::String status; ///< the text under the progress bar
        juce::Component* centreAround = nullptr;
        std::function<void()> cancel;
    };

    /** Runs work behind the window; false when the user cancelled it. Off the
        message thread, or without a display, the work runs on the calling
        thread without a window. */
    static bool run (const Options& options, std::function<void()> work);

private:
    class Window;
};
