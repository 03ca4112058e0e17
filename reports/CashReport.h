#pragma once

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

/**
    The issued documents of one payment method in a cash-register closing
    period, with their VAT, net, gross and paid amounts; the closing adds up
    the statistics "Skupaj" and "Placano". Made only by the closing window
    (through ClosingTabFactory), never offered in the report window.

    The period includes its start and excludes its end, so consecutive
    closings share no document and miss none. Message thread only.
*/
class CashReport : public PregledBaze, public PorociloPogoj
{
public:
    /** paymentMethod 1 to 7 lists that method only, any other value every
        method; a premises or register id of 0 or less is no restriction. */
    CashReport (int paymentMethod, int premisesId, int registerId);

    static const juce::String& sqlTemplate();
    static const ColumnSpec& columnSpec();

    void reloadData() override;
    juce::String getPogoj() override;
    void setStartDate (const juce::String& date) override;
    void setEndDate (const juce::String& date) override;
    juce::String getTitle() override;

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return false; }

    int nacinplacila, fubprem, blagajna;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CashReport)
};
