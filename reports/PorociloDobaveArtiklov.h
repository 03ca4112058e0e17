#pragma once

#include "PorociloProdaje.h"

/**
    The article deliveries: one row per line of bottled wine of a received invoice, with quantity, litres, unit price
   and the line's amounts. Report type 8 of the report window. Message thread only.
*/
class PorociloDobaveArtiklov : public PorociloProdaje
{
public:
    /** An empty report; the report window hands it the period and pickers and reloads it. */
    PorociloDobaveArtiklov();

    /** The SELECT of the report, without its WHERE. */
    static const juce::String& sqlTemplate();

    static const ColumnSpec& columnSpec();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloDobaveArtiklov)
};
