#pragma once

#include <juce_core/juce_core.h>

/** A screen that can hand its opener the row it has selected: the table
    browser implements it, so that a picker takes the row after Select. */
class SelectedRowSource
{
public:
    virtual ~SelectedRowSource() = default;

    /** The selected "ITEM" row of the screen's result tree (owned by the screen),
        or null when no row is selected. */
    virtual juce::XmlElement* getSelectedRow() = 0;
};
