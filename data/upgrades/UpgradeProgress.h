#pragma once

#include <juce_core/juce_core.h>

/**
    What an upgrade or maintenance run needs from the window it runs behind:
    a progress value, a status line, a pause that a cancel cuts short, the
    cancel request itself and the one box a run may raise.

    Called on the run's worker thread. The progress windows implement it; tests
    give a run a recording stand-in, so the step logic runs without a window.
*/
class UpgradeProgress
{
public:
    virtual ~UpgradeProgress() = default;

    /** A fraction from 0 to 1; -1 shows a moving bar without a fraction. */
    virtual void setProgress (double fraction) = 0;

    /** The text under the window's title. */
    virtual void setStatus (const juce::String& text) = 0;

    /** Waits, returning early when the run has been asked to stop. */
    virtual void pause (int milliseconds) = 0;

    /** Whether the user has asked the run to stop. */
    virtual bool stopRequested() = 0;

    /** Shows a warning box on the message thread and returns when it is closed. */
    virtual void showWarning (const juce::String& title, const juce::String& text) = 0;
};
