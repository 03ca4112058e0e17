#pragma once

#include "data/values/Decimal.h"
#include "invoices/DocumentAmounts.h"

#include <array>
#include <utility>

/**
    The totals of one e-invoice document, added up while its lines are written
    and read by the tax and amount summaries. The net, the VAT and the total
    are the document's own by its VAT method, so the e-invoice carries the
    figures of the printed invoice. A plain value.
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
    /** The net and VAT of every VAT rate the lines carry, adding up to osnova and ddv. */
    std::vector<DocumentAmounts::RateTotal> poStopnjah;

    /** What is left to pay: the total less what was prepaid. */
    Decimal zaPlacilo() const noexcept { return skupaj - predplacilo; }

    /** The seven amounts with their amount kinds, in the order the document
        writes them: 9 due, 53 discount, 79 lines, 86 total, 113 prepaid,
        125 net, 176 VAT. */
    std::array<std::pair<const char*, Decimal>, 7> poVrstah() const
    {
        return {{{"9", zaPlacilo()},
                 {"53", popust},
                 {"79", vrednost},
                 {"86", skupaj},
                 {"113", predplacilo},
                 {"125", osnova},
                 {"176", ddv}}};
    }
};
