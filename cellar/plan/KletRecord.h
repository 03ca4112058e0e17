#pragma once

#include <juce_core/juce_core.h>

/**
    One cellar of table `klet`, as vessels and the cellar pickers carry it. A
    plain value; the vessel query fills only its id.
*/
class klet
{
public:
    /** -1 when no cellar is meant. */
    int id = -1;
    /** The cellar's name. */
    juce::String ime;
    /** False once the cellar is deleted. */
    bool active = false;
};
