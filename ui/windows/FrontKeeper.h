#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Brings a top-level window to the front, active, and sees that it stays so
    until the window manager has taken it over. A request to raise a window
    made before the manager has framed it is lost or undone by the manager's
    own answer: a manager may put a window it maps behind the one that has the
    keyboard (a form whose combobox pop-up or box just closed and handed the
    focus back), and on a slow machine it answers after the program has moved
    on. So the keeper waits until the window's frame is mapped, then checks
    that it is the manager's active window and the program's window on top,
    and asks again (the manager's activation request and a raise) until both
    hold, for a few seconds at most, logging what the manager did.

    The newest window wins: a keeper started for another window, and a modal
    box shown, end the one at work. Made through bringToFront; it deletes
    itself when it is done or the window goes. Message thread only.
*/
class FrontKeeper : private juce::Timer, private juce::ComponentListener
{
public:
    /** Asks for the window to be in front and active now and keeps asking
        until the manager has done so. */
    static void bringToFront (juce::Component& window);

    /** Whether a keeper still works on bringing the window to the front. */
    static bool isAtWork (const juce::Component& window);

    /** Whether a keeper works on any window. */
    static bool isAnyAtWork() { return isAtWork (nullptr); }

private:
    static bool isAtWork (const juce::Component* window);
    explicit FrontKeeper (juce::Component& window);
    ~FrontKeeper() override;

    void componentBeingDeleted (juce::Component&) override;
    void timerCallback() override;

    /** Whether a window above this one may stand there: a modal box or a
        pop-up (a menu, a tooltip) of the program. */
    static bool mayStandAbove (juce::Component& other);

    void finish (const juce::String& how);

    static constexpr int tickMs = 20, askAgainMs = 150, giveUpMs = 6000;
    juce::Component& window;
    juce::uint32 started = juce::Time::getMillisecondCounter();
    juce::uint32 lastAsked = 0;
    bool framed = false;
    int asked = 0, steady = 0;
};
