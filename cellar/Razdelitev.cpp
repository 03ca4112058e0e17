#include "Razdelitev.h"

#include <algorithm>
#include <numeric>

namespace
{
    using Shares = std::vector<juce::int64>;

    juce::int64 sumOf (const Shares& values)
    {
        return std::accumulate (values.begin(), values.end(), (juce::int64) 0);
    }

    /** The shares of `total`, in hundredths, in proportion to the weights: each
        share but the first rounded, the first taking the rest. A rest below 0
        is taken back from the wines that rounded up the most; with caps, a rest
        above the first wine's cap is handed to the wines that rounded down the
        most and still have room. The sum stays the total. */
    Shares apportion (const Shares& weights, juce::int64 total, const Shares* caps)
    {
        Shares shares (weights.size(), 0);
        if (weights.empty())
            return shares;

        const auto stock = sumOf (weights);
        if (stock <= 0)
        {
            shares[0] = total;
            return shares;
        }

        // How far each share lies from its exact proportion, in the common unit
        // 1 / stock of a hundredth: above 0 it rounded up.
        Shares roundedUp (weights.size(), 0);
        juce::int64 others = 0;
        for (size_t i = 1; i < weights.size(); ++i)
        {
            const auto exact = Quantity::fromHundredths (weights[i]);
            shares[i] = Quantity::share (exact, Quantity::fromHundredths (total), Quantity::fromHundredths (stock))
                            .inHundredths();
            if (caps != nullptr)
                shares[i] = std::min (shares[i], (*caps)[i]);
            roundedUp[i] = shares[i] * stock - weights[i] * total;
            others += shares[i];
        }
        shares[0] = total - others;

        std::vector<size_t> order (weights.size() - 1);
        std::iota (order.begin(), order.end(), (size_t) 1);
        const auto moveRest = [&] (auto wants, auto canMove, int step, auto roundedMore)
        {
            std::stable_sort (order.begin(), order.end(), roundedMore);
            while (wants())
            {
                bool moved = false;
                for (auto i : order)
                {
                    if (!wants())
                        break;
                    if (!canMove (i))
                        continue;
                    shares[i] += step;
                    shares[0] -= step;
                    roundedUp[i] += step * stock;
                    moved = true;
                }
                if (!moved)
                    break;
            }
        };

        // Several small wines whose shares all rounded up leave the first wine
        // less than nothing: they give a hundredth back each, round after round.
        if (shares[0] < 0)
            moveRest ([&] { return shares[0] < 0; }, [&] (size_t i) { return shares[i] >= 1; }, -1,
                      [&] (size_t a, size_t b) { return roundedUp[a] > roundedUp[b]; });

        // The first wine cannot give more than it holds: the others take on
        // what it cannot, those that rounded down the most first.
        if (caps != nullptr && shares[0] > (*caps)[0])
            moveRest ([&] { return shares[0] > (*caps)[0]; }, [&] (size_t i) { return shares[i] < (*caps)[i]; }, 1,
                      [&] (size_t a, size_t b) { return roundedUp[a] < roundedUp[b]; });

        return shares;
    }

    Shares hundredthsOf (const std::vector<Quantity>& volumes)
    {
        Shares values;
        values.reserve (volumes.size());
        for (auto v : volumes)
            values.push_back (v.inHundredths());
        return values;
    }
} // namespace

std::vector<Quantity> Razdelitev::razdeli (const std::vector<Quantity>& volumni, Quantity skupaj)
{
    std::vector<Quantity> shares;
    for (auto h : apportion (hundredthsOf (volumni), skupaj.inHundredths(), nullptr))
        shares.push_back (Quantity::fromHundredths (h));
    return shares;
}

std::vector<Razdelitev::Pretok> Razdelitev::pretok (const std::vector<Quantity>& volumni, Quantity kolicina,
                                                    Quantity kalo)
{
    const auto held = hundredthsOf (volumni);
    const auto stock = sumOf (held);
    if (volumni.empty() || stock <= 0 || kolicina.isNegative() || kalo.isNegative()
        || (kolicina + kalo).inHundredths() > stock
        || std::any_of (held.begin(), held.end(), [] (juce::int64 h) { return h < 0; }))
        return {};

    // What leaves each wine is split first, within what the wine holds; its
    // loss is then a part of that outflow and the rest goes in, so that every
    // wine's outflow is exactly what went in plus what was lost.
    const auto out = apportion (held, (kolicina + kalo).inHundredths(), &held);
    const auto lost = apportion (out, kalo.inHundredths(), &out);

    std::vector<Pretok> parts (volumni.size());
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i] = {Quantity::fromHundredths (out[i] - lost[i]), Quantity::fromHundredths (out[i]),
                    Quantity::fromHundredths (lost[i])};
    return parts;
}

std::vector<Quantity> Razdelitev::sorazmerno (const std::vector<Quantity>& utezi, Quantity skupaj)
{
    auto weights = hundredthsOf (utezi);
    for (auto& w : weights)
        w = std::max (w, (juce::int64) 0);
    if (sumOf (weights) == 0)
        std::fill (weights.begin(), weights.end(), (juce::int64) 1);

    const auto whole = sumOf (weights);
    const auto total = skupaj.inHundredths();
    const bool negative = total < 0;
    const auto magnitude = negative ? -total : total;

    Shares parts (weights.size(), 0), remainders (weights.size(), 0);
    juce::int64 given = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        const auto product = weights[i] * magnitude;
        parts[i] = product / whole;
        remainders[i] = product % whole;
        given += parts[i];
    }

    std::vector<size_t> order (weights.size());
    std::iota (order.begin(), order.end(), (size_t) 0);
    std::stable_sort (order.begin(), order.end(),
                      [&] (size_t a, size_t b)
                      {
                          if (remainders[a] != remainders[b])
                              return remainders[a] > remainders[b];
                          return weights[a] > weights[b];
                      });
    // Less than one hundredth per part is left, so one round hands it out.
    for (size_t k = 0; k < order.size() && given < magnitude; ++k, ++given)
        ++parts[order[k]];

    std::vector<Quantity> result;
    result.reserve (parts.size());
    for (auto h : parts)
        result.push_back (Quantity::fromHundredths (negative ? -h : h));
    return result;
}
