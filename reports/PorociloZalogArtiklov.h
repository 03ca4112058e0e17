#pragma once

#include "ZalogaArtiklov.h"

#include "ui/browser/PregledBaze.h"

/**
    The article stock on a day (report type 5): the stock of bottled wine and
    goods per lot at the end of the chosen day, for every warehouse or the one
    picked, rebuilt on the report's own connection. A rebuild that fails
    keeps the rows shown. Message thread only.
*/
class PorociloZalogArtiklov : public PregledBaze, public ZalogaArtiklov
{
public:
    /** An empty report; the report window hands it the day and the warehouse and reloads it. */
    PorociloZalogArtiklov();

    static const ColumnSpec& columnSpec();

    /** Keeps the end of that day ("%Y-%m-%d 23:59:59"): movements up to that second count. */
    void setStartDate (const juce::String& date) override;

    void reloadData() override;

    juce::String getTitle() override { return title; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloZalogArtiklov)
};
