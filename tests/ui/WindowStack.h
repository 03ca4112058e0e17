#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The program's showing windows in the order the X server stacks them, the
    one on top first (the server's order, not JUCE's list of desktop windows). */
std::vector<juce::Component*> windowsFrontFirst();
