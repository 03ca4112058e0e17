#pragma once

#include "invoices/TaxesPerSellerData.h"

#include <cstdint>

/**
    The input of one fiscal invoice message, filled by the invoice editor and
    read by the fiscal-verification client. Every text is UTF-8; the text
    "NULL" means absent: an optional field leaves its element out of the
    request, a required one is refused.

    The constructor only makes empty texts: call init() before filling. Amounts
    are sent exactly as written here (the protective mark signs that text), so
    they are written by the money rule of the editor's totals. A plain value.
*/
struct InvoiceData
{
    /** Every text "NULL" (both tax blocks too), no issue time, numbering
        structure 1, seller kind 3 (none stated), both flags false, every id 0. */
    void init();

    /** The company's tax number, 8 digits. */
    juce::String TaxNumber;
    /** Seconds since 1970 (UTC), sent in local time; 0 = not set. */
    std::int64_t IssueDateTime = 0;
    /** 0 is sent as "C", 1 as "B"; 2 means none is given. */
    int NumberingStructure = 0;
    juce::String ElectronicDeviceID;
    juce::String CustomerVATNumber;
    juce::String InvoiceAmount;
    juce::String ReturnsAmount;
    juce::String PaymentAmount;
    /** Whose sales: 0 own, 1 another seller's, 2 both, 3 none stated. */
    int invt = 0;
    /** The first block is always sent, the second only when invt is 2. */
    std::array<TaxesPerSellerData, 2> TaxesPerSeller;
    juce::String OperatorTaxNumber;
    /** The operator has no Slovenian tax number. */
    bool ForeignOperator = false;
    /** A later submission of an invoice that was not confirmed when issued. */
    bool SubsequentSubmit = false;
    juce::String SpecialNotes;
    /** `racun.id` of the invoice. */
    int racunid = 0;
    /** `fubprem.id` of the business premises. */
    int bpremid = 0;
    /** `fuinvoice.id` of an earlier invoice this one refers to; 0 = none. */
    int ReferenceInvoiceIdentifier = 0;
    /** `fuSBinvoice.id` of a sales-book invoice this one refers to; 0 = none. */
    int ReferenceSBIdentifier = 0;
};
