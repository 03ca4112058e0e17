#pragma once

#include "ZalogaVina.h"

#include "ui/browser/PregledBaze.h"

/**
    The report of the wine stock at the end of a chosen day, optionally of one
    cellar: the rows of ZalogaVina, computed through the report's own data
    object and then taken over as its table. A vessel left with a negative
    volume is shown all the same, after a warning box.

    Report type 4 of the report window. Message thread only.
*/
class PorociloZalogVina : public PregledBaze, public ZalogaVina
{
public:
    /** An empty table (the stock query's columns) until the first reload. */
    PorociloZalogVina();

    /** Headers "porocilozalogvina_" + column; the ids, the wine's variety,
        colour and vintage hidden; the volume totalled. */
    static const ColumnSpec& columnSpec();

    /** Computes the stock, takes its rows over, warns about a negative volume,
        sorts again and refreshes the table. */
    void reloadData() override;

    /** Keeps the end of the day of the text ("%Y-%m-%d %H:%M:%S"). */
    void setStartDate (const juce::String& date) override;

    /** The report's title (not the component's). */
    juce::String getTitle() override { return title; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloZalogVina)
};
