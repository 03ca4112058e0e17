/*
 * Overwrites every field of the record, so one used before carries nothing over from the previous
 * invoice.
 */
#include "InvoiceData.h"

void InvoiceData::init()
{
    const juce::String none ("NULL");
    const VATData noVat{none, none, none};

    TaxesPerSellerData block;
    block.SellerTaxNumber = none;
    block.VAT = {noVat, noVat};
    block.FlatRateCompensation = noVat;
    block.OtherTaxesAmount = none;
    block.ExemptVATTaxableAmount = none;
    block.ReverseVATTaxableAmount = none;
    block.NontaxableAmount = none;
    block.SpecialTaxRulesAmount = none;
    TaxesPerSeller = {block, block};

    TaxNumber = none;
    IssueDateTime = 0;
    // Differs from the member's default 0, which is sent as "C"; likewise invt below becomes 3,
    // where its default 0 would state own sales. Skipping init() would therefore change the
    // meaning.
    NumberingStructure = 1;
    ElectronicDeviceID = none;
    CustomerVATNumber = none;
    InvoiceAmount = none;
    ReturnsAmount = none;
    PaymentAmount = none;
    invt = 3;
    OperatorTaxNumber = none;
    ForeignOperator = false;
    SubsequentSubmit = false;
    SpecialNotes = none;
    racunid = 0;
    bpremid = 0;
    ReferenceInvoiceIdentifier = 0;
    ReferenceSBIdentifier = 0;
}
