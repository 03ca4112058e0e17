#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Asks the window manager, as a pager or the user's drag does, to put the
    inside of a top-level window at those bounds (screen coordinates). */
void askManagerToMoveResize (juce::Component& window, juce::Rectangle<int> inside);

/** Asks the window manager to close a top-level window, as its frame's close
    box does: the manager sends the window its delete request. */
void askManagerToClose (juce::Component& window);

/** The frame the window manager put around a top-level window, as the
    manager says (none when it has not framed it). */
juce::BorderSize<int> managerFrameOf (juce::Component& window);
