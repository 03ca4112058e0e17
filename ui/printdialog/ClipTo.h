#pragma once

#include "myPrint.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Clips what a print target draws to an area for as long as it lives, and
    gives the target its earlier clip back when it goes. A target that cannot
    clip (the receipt printer's) draws unclipped. Message thread only.
*/
class ClipTo
{
public:
    /** Clips target to area; target must outlive this object. */
    ClipTo (myPrint* target, juce::Rectangle<int> area);

    ~ClipTo();

private:
    juce::LowLevelGraphicsContext* context;
    JUCE_DECLARE_NON_COPYABLE (ClipTo)
};
