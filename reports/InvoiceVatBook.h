#pragma once

#include "DavcniIzvoz.h"
#include "PeriodReport.h"

/**
    A book of invoices with their VAT over the period, as the issued and the
    received book are: one row per invoice of its two types at status 30 or
    later, grouped by invoice, with the book's heading over it and an export of
    its own report. A book says only what sets it apart (Book). Message thread
    only.
*/
class InvoiceVatBook : public PeriodReport
{
public:
    /** What sets one book apart; the texts and layouts are the book's statics. */
    struct Book
    {
        Setup setup;
        const juce::String& sql;        ///< the SELECT of the book, without its WHERE
        const ColumnSpec& layout;       ///< the screen layout
        const ColumnSpec& exportLayout; ///< the layout of the export file
        int firstType, secondType;      ///< the invoice types the book lists
        const char* titleKey;           ///< the heading, untranslated
        DavcniIzvoz::Report exportReport;
    };

    /** An empty book; the report window passes the period and reloads it. */
    explicit InvoiceVatBook (const Book& book);

    void reloadData() override;
    bool exportAction() override;

    juce::String getPogoj() override;

private:
    const Book book;

    JUCE_DECLARE_NON_COPYABLE (InvoiceVatBook)
};
