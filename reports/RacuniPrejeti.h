#pragma once

#include "InvoiceVatBook.h"

/**
    The book of received invoices with the VAT deducted: one row per received
    invoice (types 10 and 12, at status 30 or later) whose date received lies
    in the period, with the supplier, the document's dates and its taxable
    amounts and VAT in the columns p1 to p21 of the official book. Report type
    1 of the report window; its export writes "IZPIS ODBITKA DDV.txt" with an
    envelope. Message thread only.
*/
class RacuniPrejeti : public InvoiceVatBook
{
public:
    /** An empty book; the report window passes the period and reloads it. */
    RacuniPrejeti();

    /** The SELECT of the book, without its WHERE. */
    static const juce::String& sqlTemplate();

    /** The screen layout and the layout of the export file. */
    static const ColumnSpec& columnSpec();
    static const ColumnSpec& exportColumnSpec();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RacuniPrejeti)
};
