#pragma once

#include "PeriodReport.h"

#include <memory>

/**
    The tax-audit extract of invoice lines: one record (b1 to b23) per line of
    the invoices that the heads extract lists (DavcnaPorocilo), with the
    line's item, quantity, prices with VAT and its VAT in the column of its
    VAT kind. Report type 13 of the report window; its export writes
    "IZPIS RACUNI POSTAVKE.txt" from the shown table with an envelope.
    Message thread only.
*/
class DavcnaPorocilo2 : public PeriodReport
{
public:
    /** A new empty extract with the company's tax number put into its query;
        owned by the caller. */
    static std::unique_ptr<DavcnaPorocilo2> create();

    /** An empty extract over the SELECT (the template with the tax number in it). */
    explicit DavcnaPorocilo2 (const juce::String& select);

    /** The SELECT with the placeholder "{davcnafirme}", without its WHERE. */
    static const juce::String& sqlTemplate();

    static const ColumnSpec& columnSpec();

    void reloadData() override;
    bool exportAction() override;

    juce::String getPogoj() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DavcnaPorocilo2)
};
