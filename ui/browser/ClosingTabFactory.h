#pragma once

#include <functional>
#include <memory>

class PregledBaze;

/**
    Where the cash-register closing gets the tables of its tabs.

    The closing window stands before the reports in the link order, so the
    reports install their makers here at start-up. Each made table is also a
    PorociloPogoj, through which the closing hands it the period. Without an
    installed maker there is no table. Message thread only.
*/
class ClosingTabFactory
{
public:
    /** What a tab lists. */
    enum class Kind
    {
        cash,     ///< the documents of one payment method
        vatByRate ///< the VAT by rate of a group of payment methods
    };

    /** Makes a table for the payment method (cash) or group (VAT by rate), the
        premises and the register (0 or less: every one). */
    using Maker = std::function<std::unique_ptr<PregledBaze> (int method, int premisesId, int registerId)>;

    /** Installs the maker of a kind (an empty function removes it). */
    static void install (Kind kind, Maker maker);

    /** A new table owned by the caller, or null without a maker. */
    static std::unique_ptr<PregledBaze> create (Kind kind, int method, int premisesId, int registerId);

private:
    static Maker& maker (Kind kind);
};
