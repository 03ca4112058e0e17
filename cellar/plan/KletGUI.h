#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The content of the cellar plan windows (the cellar editor and the vessel
    picker), which shows one cellar's plan (Klet). What the plan and its vessel
    widgets ask of it: to store the moved vessels before a vessel's content is
    edited. Message thread only.
*/
class KletGUI : public juce::Component
{
public:
    ~KletGUI() override;

    /** Writes the positions of the shown plan's moved vessels: the editor does,
        the picker writes nothing (the default). */
    virtual void savePositions();
};
