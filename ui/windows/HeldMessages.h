#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps message boxes back while the program holds table locks.

    While a locked section opened on the message thread holds its tables (see
    SectionHolds), showMessage hands its box here; when the last such section
    has given its locks back, the boxes are shown in the order they came. A
    question cannot wait for its answer: it is asked before the locks are
    taken (a question asked inside a section is logged as an error). Message
    thread only.
*/
class HeldMessages
{
public:
    /** Whether boxes are being held now. */
    static bool isHolding();

    /** Keeps the box for later when holding and returns true; false (the
        caller shows it) when not. */
    static bool hold (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over);
};
