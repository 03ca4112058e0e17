#pragma once

#include "Quantity.h"

#include <vector>

/**
    How a quantity taken from a vessel is shared among the wines it holds: in
    proportion to their volumes, each share rounded to the hundredth (halves
    away from zero) and the first wine taking the rounding rest, so that the
    shares add up to the quantity exactly. All of it in exact hundredths.

    No share is ever negative: where the first wine's rest would fall below 0
    (several small wines whose shares all rounded up), the excess is taken back
    from the other wines, those that rounded up the most first. Pure functions,
    safe on any thread.
*/
class Razdelitev
{
public:
    /** The shares of `skupaj` for wines of the given volumes (the first one
        takes the rest), in the same order. An empty list gives none; wines
        holding nothing in all get shares of 0, the first the whole. */
    static std::vector<Quantity> razdeli (const std::vector<Quantity>& volumni, Quantity skupaj);

    /** The parts of `skupaj` in proportion to the weights, by the largest
        remainder on hundredths: each part is its exact proportion rounded down
        to the hundredth, and the hundredths left over go one each to the parts
        cut the most (on a tie the larger weight, then the earlier one). So the
        parts add up to `skupaj`, none is negative (for a `skupaj` of 0 or
        more), and each lies less than 0.01 from its exact proportion. Negative
        weights count as 0; weights that are all 0 share evenly. Exact while a
        weight times `skupaj` stays below about 9 × 10^18 hundredths squared. */
    static std::vector<Quantity> sorazmerno (const std::vector<Quantity>& utezi, Quantity skupaj);

    /** One wine's part of a transfer: what goes into the target, what leaves
        the source and what of it is lost. */
    struct Pretok
    {
        Quantity noter, ven, kalo;
    };

    /** The transfer of `kolicina` with loss `kalo` out of a source holding
        wines of these volumes (the largest first). The outflow (quantity plus
        loss) is shared by the volumes, no wine giving more than it holds; the
        loss is shared by those outflows, no wine losing more than it gives;
        what goes into the target is each outflow less its loss. So every
        wine's outflow is exactly its inflow plus its loss, the sums are the
        quantity, the loss and their sum, no share is negative, and the first
        wine takes each rounding rest. Empty when the source holds nothing, a
        quantity is negative or the outflow is more than the source holds.
        Bottling and cellar work share their litres and loss the same way. */
    static std::vector<Pretok> pretok (const std::vector<Quantity>& volumni, Quantity kolicina, Quantity kalo);
};
