#include "Razdelitev.h"

#include "cellar/Quantity.h"

#include <algorithm>
#include <numeric>

namespace
{
    constexpr double epsilon = 1e-9;

    /** The shares of `total`, in hundredths, in proportion to the weights: each
        share but the first rounded, the first taking the rest. A rest below 0
        is taken back from the wines that rounded up the most; with caps, a rest
        above the first wine's cap is handed to the wines that rounded down the
        most and still have room. The sum stays the total. */
    std::vector<juce::int64> apportion (const std::vector<double>& weights, double total,
                                        const std::vector<juce::int64>* caps)
    {
        std::vector<juce::int64> shares (weights.size(), 0);
        if (weights.empty())
            return shares;

        const auto whole = Quantity::hundredths (total);
        const double stock = std::accumulate (weights.begin(), weights.end(), 0.0);
        if (stock <= 0.0)
        {
            shares[0] = whole;
            return shares;
        }

        const double ratio = total / stock;
        std::vector<double> exact (weights.size(), 0.0);
        juce::int64 others = 0;
        for (size_t i = 1; i < weights.size(); ++i)
        {
            exact[i] = weights[i] * ratio * 100.0;
            shares[i] = Quantity::hundredths (weights[i] * ratio);
            if (caps != nullptr)
                shares[i] = std::min (shares[i], (*caps)[i]);
            others += shares[i];
        }
        shares[0] = whole - others;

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
                      [&] (size_t a, size_t b) { return shares[a] - exact[a] > shares[b] - exact[b]; });

        // The first wine cannot give more than it holds: the others take on
        // what it cannot, those that rounded down the most first.
        if (caps != nullptr && shares[0] > (*caps)[0])
            moveRest ([&] { return shares[0] > (*caps)[0]; }, [&] (size_t i) { return shares[i] < (*caps)[i]; }, 1,
                      [&] (size_t a, size_t b) { return exact[a] - shares[a] > exact[b] - shares[b]; });

        return shares;
    }

    std::vector<double> litres (const std::vector<juce::int64>& hundredths)
    {
        std::vector<double> volumes;
        volumes.reserve (hundredths.size());
        for (auto h : hundredths)
            volumes.push_back ((double) h / 100.0);
        return volumes;
    }
} // namespace

std::vector<double> Razdelitev::razdeli (const std::vector<double>& volumni, double skupaj)
{
    return litres (apportion (volumni, skupaj, nullptr));
}

std::vector<Razdelitev::Pretok> Razdelitev::pretok (const std::vector<double>& volumni, double kolicina, double kalo)
{
    const double stock = std::accumulate (volumni.begin(), volumni.end(), 0.0);
    if (volumni.empty() || stock <= 0.0)
        return {};

    for (double share : {kolicina / stock, kalo / stock, (kolicina + kalo) / stock})
        if (share < 0.0 || share > 1.0 + epsilon)
            return {};

    // What leaves each wine is split first, within what the wine holds; its
    // loss is then a part of that outflow and the rest goes in, so that every
    // wine's outflow is exactly what went in plus what was lost.
    std::vector<juce::int64> held;
    held.reserve (volumni.size());
    for (double v : volumni)
        held.push_back (Quantity::hundredths (v));

    const auto out = apportion (volumni, kolicina + kalo, &held);
    const auto lost = apportion (litres (out), kalo, &out);

    std::vector<Pretok> parts (volumni.size());
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i] = {(double) (out[i] - lost[i]) / 100.0, (double) out[i] / 100.0, (double) lost[i] / 100.0};
    return parts;
}
