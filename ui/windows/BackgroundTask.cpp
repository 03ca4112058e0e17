#include "BackgroundTask.h"

#include <atomic>

class BackgroundTask::Window : public juce::ThreadWithProgressWindow, private juce::Thread::Listener
{
public:
    Window (const Options& o, std::function<void()> w)
        : juce::ThreadWithProgressWindow (o.title, true, o.cancel != nullptr, -1, TRANS ("Cancel"), o.centreAround),
          cancel (o.cancel), work (std::move (w))
    {
        setStatusMessage (o.status);
        setProgress (-1.0);
        addListener (this);
    }

    ~Window() override
    {
        stopThread (-1);
        removeListener (this);
    }

    void run() override
    {
        work();
        working = false;
    }

private:
    // Cancel pressed: the window now waits for the worker, so the work is
    // told to stop. Also called once the work has ended, when there is
    // nothing left to stop.
    void exitSignalSent() override
    {
        if (working && cancel != nullptr)
            cancel();
    }

    std::function<void()> cancel, work;
    std::atomic<bool> working{true};
};

bool BackgroundTask::run (const Options& options, std::function<void()> work)
{
    const bool canShowWindow = juce::MessageManager::getInstanceWithoutCreating() != nullptr
                               && juce::MessageManager::getInstance()->isThisTheMessageThread()
                               && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    if (!canShowWindow)
    {
        work();
        return true;
    }

    Window window (options, std::move (work));
    return window.runThread();
}
