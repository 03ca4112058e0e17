#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    A close asked of a window while a box is up waits for the box.

    A box, question, text box or chooser waits in a loop of its own, and the
    code that opened it goes on once it is answered: a window closed by its
    frame (its close box, Alt+F4, the manager's close message) meanwhile would
    be destroyed beneath that code. So the close is held: the box is brought to
    the front, and once no box is up and no modal window stands over the
    window, the close is carried out as the user asked it. One close is held
    per window; asking again only brings the box forward. Message thread only.
*/
class HeldClose : private juce::Timer, private juce::ComponentListener
{
public:
    /** Whether a close of the window must wait now. When it must, the box is
        brought to the front and close runs later, once the window is free,
        unless the window is gone by then. */
    static bool holdWhileBoxUp (juce::Component& window, std::function<void()> close);

    /** Whether a close of the window is waiting. */
    static bool isHolding (const juce::Component& window);

private:
    HeldClose (juce::Component& window, std::function<void()> close);
    ~HeldClose() override;

    /** A box, a question or a chooser is up, or a modal window other than
        this one (or one inside it) blocks it. */
    static bool mustWait (juce::Component& window);
    static void bringBoxForward();

    void componentBeingDeleted (juce::Component&) override;
    void timerCallback() override;

    static constexpr int tickMs = 40;
    juce::Component& window;
    std::function<void()> close;
};
