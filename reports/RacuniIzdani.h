#pragma once

#include "InvoiceVatBook.h"

/**
    The book of issued invoices with the VAT charged: one row per issued
    invoice (types 0 and 2, issued, paid or not) whose date of service lies in
    the period, with the partner, the document's dates and its taxable amounts
    and VAT in the columns p1 to p24 of the official book. Report type 0 of the
    report window; its export writes "IZPIS OBRACUNANEGA DDV.txt" with an
    envelope. Message thread only.
*/
class RacuniIzdani : public InvoiceVatBook
{
public:
    /** An empty book; the report window passes the period and reloads it. */
    RacuniIzdani();

    /** The SELECT of the book, without its WHERE. */
    static const juce::String& sqlTemplate();

    /** The screen layout and the layout of the export file. */
    static const ColumnSpec& columnSpec();
    static const ColumnSpec& exportColumnSpec();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RacuniIzdani)
};
