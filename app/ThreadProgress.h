#pragma once

#include "data/upgrades/UpgradeProgress.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Reports a run to the progress window whose worker thread it runs on: the
    window's bar and status line, the thread's stop request and wait, and boxes
    shown on the message thread while the worker waits for them to close.
*/
class ThreadProgress : public UpgradeProgress
{
public:
    explicit ThreadProgress (juce::ThreadWithProgressWindow& window) : window (window) {}

    void setProgress (double fraction) override { window.setProgress (fraction); }
    void setStatus (const juce::String& text) override { window.setStatusMessage (text); }
    void pause (int milliseconds) override { window.wait (milliseconds); }
    bool stopRequested() override { return window.threadShouldExit(); }
    void showWarning (const juce::String& title, const juce::String& text) override;

    /** Asks on the message thread, while the worker waits, whether a setting
        that does not fit the database may be stored shortened, showing both
        texts (see UpgradeStep::setFitQuestion). True for yes. */
    static bool askToStoreShortened (const juce::String& caption, const juce::String& stored,
                                     const juce::String& shortened);

    /** How long the window waits for its thread when cancelled or closed: without
        a limit, since a step must never be cut off half way. */
    static constexpr int waitForStepToEnd = -1;

    /** The text, followed on a line of its own by the reason the last step that
        stopped on a stored value gave (see UpgradeStep::takeStopReason), so that
        the user can mend the value. */
    static juce::String withStopReason (const juce::String& text);

private:
    juce::ThreadWithProgressWindow& window;
};
