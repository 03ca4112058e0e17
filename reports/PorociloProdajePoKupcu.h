#pragma once

#include "PorociloProdaje.h"

/**
    The sales by customer: one row per issued invoice with its VAT, net and gross totals and the amount paid. Report
   type 9 of the report window. Message thread only.
*/
class PorociloProdajePoKupcu : public PorociloProdaje
{
public:
    /** An empty report; the report window hands it the period and pickers and reloads it. */
    PorociloProdajePoKupcu();

    /** The SELECT of the report, without its WHERE. */
    static const juce::String& sqlTemplate();

    static const ColumnSpec& columnSpec();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloProdajePoKupcu)
};
