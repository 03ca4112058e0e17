#pragma once

#include "invoices/VATData.h"

#include <array>

/**
    One tax block of a fiscal invoice record: whose sales it carries (the
    other seller's tax number) and its VAT entries and amounts, each text a
    decimal number or "NULL" when absent. The first VAT entry is journalled
    with the column suffix "h", the second with "l". A plain value, copied and
    assigned member by member.
*/
struct TaxesPerSellerData
{
    juce::String SellerTaxNumber;
    std::array<VATData, 2> VAT;
    VATData FlatRateCompensation;
    juce::String OtherTaxesAmount;
    juce::String ExemptVATTaxableAmount;
    juce::String ReverseVATTaxableAmount;
    juce::String NontaxableAmount;
    juce::String SpecialTaxRulesAmount;
};
