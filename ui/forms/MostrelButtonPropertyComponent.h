#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A button row, one row high, whose button fires when pressed (not when
    released). Subclasses give buttonClicked and getButtonText. */
class MostrelButtonPropertyComponent : public juce::ButtonPropertyComponent
{
public:
    explicit MostrelButtonPropertyComponent (const juce::String& name);

    /** The row's button (for tests and for subclasses that style it). */
    juce::Button* getButton();
};
