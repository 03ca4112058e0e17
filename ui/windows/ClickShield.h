#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps the rest of a click away from the windows beneath one that closes on
    it. A picker takes a row on the first click of a double click and closes;
    the second press would then fall on the form beneath and open whatever
    stands there. So for a double click's time every other window of the
    program takes no pointer clicks. Message thread only.
*/
class ClickShield : private juce::Timer
{
public:
    /** Every showing window of the program but the one given ignores the
        pointer's clicks until a double click's time has passed. */
    static void shieldAllBut (juce::Component& clicked);

private:
    ClickShield();
    ~ClickShield() override;
    void timerCallback() override;

    struct Shielded
    {
        juce::Component::SafePointer<juce::Component> window;
        bool clicks, childClicks;
    };
    juce::Array<Shielded> shielded;
};
