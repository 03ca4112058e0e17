#pragma once

#include "UpgradeProgress.h"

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

private:
    juce::ThreadWithProgressWindow& window;
};
