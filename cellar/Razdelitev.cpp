#include "Razdelitev.h"

#include "cellar/Quantity.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
    constexpr double epsilon = 1e-9;
}

std::vector<double> Razdelitev::razdeli (const std::vector<double>& volumni, double skupaj)
{
    std::vector<double> shares (volumni.size(), 0.0);
    if (volumni.empty())
        return shares;

    const double stock = std::accumulate (volumni.begin(), volumni.end(), 0.0);
    if (stock <= 0.0)
    {
        shares[0] = skupaj;
        return shares;
    }

    const double ratio = skupaj / stock;
    std::vector<double> exact (volumni.size(), 0.0);
    juce::int64 others = 0; // hundredths given to all wines but the first
    for (size_t i = volumni.size(); --i > 0;)
    {
        exact[i] = volumni[i] * ratio;
        shares[i] = Quantity::round2 (exact[i]);
        others += Quantity::hundredths (shares[i]);
    }
    shares[0] = skupaj - (double) others / 100.0;

    if (shares[0] < -epsilon)
    {
        // The wines whose shares rounded up the most give a hundredth back
        // each, round after round, until the first wine's rest is no longer
        // below 0; the sum stays the quantity.
        std::vector<size_t> order (volumni.size() - 1);
        std::iota (order.begin(), order.end(), (size_t) 1);
        std::stable_sort (order.begin(), order.end(),
                          [&] (size_t a, size_t b) { return shares[a] - exact[a] > shares[b] - exact[b]; });

        while (shares[0] < -epsilon)
        {
            bool gave = false;
            for (auto i : order)
            {
                if (shares[0] >= -epsilon)
                    break;
                if (Quantity::hundredths (shares[i]) < 1)
                    continue;
                shares[i] = Quantity::round2 (shares[i] - 0.01);
                --others;
                shares[0] = skupaj - (double) others / 100.0;
                gave = true;
            }
            if (!gave)
                break;
        }
    }

    if (std::abs (shares[0]) < epsilon)
        shares[0] = 0.0;
    return shares;
}

std::vector<Razdelitev::Pretok> Razdelitev::pretok (const std::vector<double>& volumni, double kolicina, double kalo)
{
    const double stock = std::accumulate (volumni.begin(), volumni.end(), 0.0);
    if (volumni.empty() || stock <= 0.0)
        return {};

    for (double share : {kolicina / stock, kalo / stock, (kolicina + kalo) / stock})
        if (share < 0.0 || share > 1.0 + epsilon)
            return {};

    const auto in = razdeli (volumni, kolicina);
    const auto out = razdeli (volumni, kolicina + kalo);
    const auto lost = razdeli (volumni, kalo);

    std::vector<Pretok> parts (volumni.size());
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i] = {in[i], out[i], lost[i]};
    return parts;
}
