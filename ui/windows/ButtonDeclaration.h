#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One button that an opener declares for the window of its next child. The
    button bar writes the declaration's position and the created button back. */
struct ButtonDeclaration
{
    juce::String label;                                ///< already translated by the declaring screen
    bool visible = true;                               ///< shown; an invisible button keeps its place in the row
    bool hidden = false;                               ///< no button at all; the command still counts for hasButton
    int command = 0;                                   ///< passed to buttonAction by a click
    int index = 0;                                     ///< the declaration's own position, written by the button bar
    juce::Component::SafePointer<juce::Button> button; ///< the created button (not owned), null when none
};
