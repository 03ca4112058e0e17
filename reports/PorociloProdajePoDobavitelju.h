#pragma once

#include "PorociloProdaje.h"

/**
    The purchases by supplier: one row per received invoice with its VAT, net and gross totals and the amount paid.
   Report type 10 of the report window. Message thread only.
*/
class PorociloProdajePoDobavitelju : public PorociloProdaje
{
public:
    /** An empty report; the report window hands it the period and pickers and reloads it. */
    PorociloProdajePoDobavitelju();

    /** The SELECT of the report, without its WHERE. */
    static const juce::String& sqlTemplate();

    static const ColumnSpec& columnSpec();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloProdajePoDobavitelju)
};
