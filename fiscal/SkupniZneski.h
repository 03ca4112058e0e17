#pragma once

#include "data/Decimal.h"

/**
    The totals of one e-invoice document, added up while its lines are written
    and read by the tax and amount summaries. A plain value.
*/
struct SkupniZneski
{
    Decimal vrednost; ///< Σ of the line values R(q × p)
    Decimal popust;   ///< Σ of the line discounts
    Decimal osnova;   ///< the document's net
    Decimal ddv;      ///< the document's VAT by its method
    Decimal skupaj;   ///< the document's total with VAT
    Decimal predplacilo;
    juce::String sklic; ///< the payment reference, empty when none
};
