#pragma once

#include "ui/browser/ColumnSpec.h"

#include <juce_core/juce_core.h>

/**
    The VAT breakdown by rate over document lines: the query for the
    conditions on the lines ("p"), their documents ("r") and rates ("dl"),
    and its layout. Columns: id, Stopnja, Osnova, Znesek, Opis, tip, active.

    Each document's VAT at a rate follows that document's own method (1 and 2
    the rate's net rounded once, any other the lines rounded one by one), and
    the row sums those, so documents of different methods at one rate each
    count as they were issued.
*/
class PregledRacuniDDV
{
public:
    static const juce::String& sqlTemplate();
    static const ColumnSpec& columnSpec();

    /** The whole query: one row per VAT rate row, highest rate first. */
    static juce::String getQuery (const juce::String& where);
};
