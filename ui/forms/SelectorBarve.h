#pragma once

#include "ui/windows/MostrelWindowAction.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The colour window's screen: the colour-space square with its hue strip
    only. Select and Cancel leave the window open and tell the opener, whose
    callback takes the colour and closes the window. */
class SelectorBarve : public juce::ColourSelector, public MostrelWindowAction
{
public:
    SelectorBarve();

    bool okAction() override;
    bool cancelAction() override;
};
