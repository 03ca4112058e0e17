#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PorociloPogoj;

/**
    The modal "Loading" window of a computed report: a progress bar, a status
    line and Cancel, centred over the report's component, while the report's
    runThread works on the window's thread. Cancel asks the thread to stop and
    waits up to 10 s for it. Made, run and deleted on the message thread by
    PorociloPogoj::launchProgressThread; the report is not owned.
*/
class PorociloProgressThread : public juce::ThreadWithProgressWindow
{
public:
    PorociloProgressThread (juce::Component* parent, PorociloPogoj* report);
    ~PorociloProgressThread() override;

    /** The worker's body: "Preparing", the report's runThread, "Finishing". */
    void run() override;

private:
    PorociloPogoj* report;

    JUCE_DECLARE_NON_COPYABLE (PorociloProgressThread)
};
