#pragma once

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

/**
    The VAT by rate of the issued documents of a group of payment methods in
    a cash-register closing period: one row per VAT rate row used by their
    lines, highest rate first. Made only by the closing window (through
    ClosingTabFactory). The period includes its start and excludes its end.
    Message thread only.
*/
class DDVPregledRacuni : public PregledBaze, public PorociloPogoj
{
public:
    /** paymentGroup 1 is the methods 2, 3 and 1, group 2 the methods 5, 6 and
        7, any other value every method; a premises or register id of 0 or
        less is no restriction. */
    DDVPregledRacuni (int paymentGroup, int premisesId, int registerId);

    void reloadData() override;
    juce::String getPogoj() override;
    void setStartDate (const juce::String& date) override;
    void setEndDate (const juce::String& date) override;
    juce::String getTitle() override;

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return false; }

    int nacinplacila, fubprem, blagajna;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DDVPregledRacuni)
};
