/*
 * Colours the rows of the invoice list and adds up its net and VAT totals. A painted row gets its
 * tint from its status and, for statuses 30 and 40, also from its due date. The totals run over
 * the loaded rows and split each counted document into a paid part and a rest, which goes to the
 * open or to the not yet due sums by the same due-date test as the colours. The colour legend is
 * installed here too, through a function that lets a derived browser put in its own.
 */
#include "PregledBazeRacun.h"

#include "RStatusColors.h"
#include "RStatusColorsRacun.h"
#include "RowAmount.h"

#include "data/values/Decimal.h"
#include "data/system/MostrelLog.h"

#include <map>

namespace
{
    constexpr int firstIssuedStatus = 30;
} // namespace

bool PregledBazeRacun::isOverdue (const juce::String& rok, juce::Time now)
{
    // An unreadable due date stands for the current moment, which is not yet past.
    if (!DateTime::isValidSqlDateTime (rok))
        return false;
    return DateTime (rok).time < now;
}

// Only 30 and 40 look at the due date: past it the red is 0.5, otherwise 0.2. A status not listed
// gives plain white.
juce::Colour PregledBazeRacun::getStatusColour (int status, const juce::String& rok, juce::Time now)
{
    namespace C = juce::Colours;
    switch (status)
    {
        case 10:
            return RStatusColors::tint (C::blue, 0.4f);
        case 20:
            return RStatusColors::tint (C::blue, 0.3f);
        case 30:
        case 40:
            return RStatusColors::tint (C::red, isOverdue (rok, now) ? 0.5f : 0.2f);
        case 41:
            return RStatusColors::tint (C::purple, 0.5f);
        case 50:
            return RStatusColors::tint (C::red, 0.4f);
        case 51:
            return RStatusColors::tint (C::purple, 0.45f);
        case 60:
            return RStatusColors::tint (C::green, 0.3f);
        case 61:
            return RStatusColors::tint (C::purple, 0.2f);
        default:
            return C::white;
    }
}

void PregledBazeRacun::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colours::lightblue);

    const auto* element = getRow (row);
    if (element == nullptr)
        return;

    // Drawn after the selection fill, so a status that yields opaque white hides the light blue.
    g.fillAll (getStatusColour (element->getIntAttribute ("status", 0), element->getStringAttribute ("Rok"),
                                juce::Time::getCurrentTime()));
}

void PregledBazeRacun::recalculateTotal()
{
    Decimal sumOpen, sumOpenVat, sumPaid, sumPaidVat, sumIntime, sumIntimeVat;
    // One moment serves the whole run, so two rows with the same due date cannot land on different
    // sides of it.
    const auto now = juce::Time::getCurrentTime();
    const auto zero = Decimal().toString2();

    // Many documents share a due date, and reading one as a local time is
    // the dearest step of a row: each date is read once.
    std::map<juce::String, bool> overdue;
    auto isPastDue = [&overdue, now] (const juce::String& rok)
    {
        auto found = overdue.find (rok);
        if (found == overdue.end())
            found = overdue.emplace (rok, isOverdue (rok, now)).first;
        return found->second;
    };

    const auto& rows = getRows();
    for (int i = (int) rows.size(); --i >= 0;)
    {
        const auto& row = *rows[(size_t) i];
        if (SQLtoXml::isDeleted (&row))
        {
            MostrelLog::writeFormatted ("PregledBazeRacun::recalculateTotal", "item %d is deleted", i);
            continue;
        }

        const auto status = row.getStringAttribute ("status");
        if (status.isEmpty() || status.getIntValue() < firstIssuedStatus)
            continue;

        const auto net = RowAmount::of (row, "Znesek");
        // A net amount that prints as zero drops the whole row, its VAT and payment included, from
        // all six sums.
        if (net.toString2() == zero)
            continue;

        // The payment covers net and VAT in proportion; each share is rounded
        // once, so the paid and the open part of a cent never drift apart.
        const auto paid = RowAmount::of (row, "Placano");
        const auto vat = RowAmount::of (row, "DDV");
        // With net 100, VAT 22 and 61 paid, the VAT share is 22 * 61 / 122 = 11 and the net share
        // 61 * 100 / 122 = 50, which leaves 50 and 11 unpaid.
        const auto paidVat = Decimal::share (vat, paid, vat + net);
        const auto paidNet = Decimal::share (paid, net, vat + net);
        sumPaid += paidNet;
        sumPaidVat += paidVat;

        if (isPastDue (row.getStringAttribute ("Rok")))
        {
            sumOpen += net - paidNet;
            sumOpenVat += vat - paidVat;
        }
        else
        {
            sumIntime += net - paidNet;
            sumIntimeVat += vat - paidVat;
        }
    }

    openTotal = sumOpen.toDisplayString2();
    openVat = sumOpenVat.toDisplayString2();
    paidTotal = sumPaid.toDisplayString2();
    paidVat = sumPaidVat.toDisplayString2();
    intimeTotal = sumIntime.toDisplayString2();
    intimeVat = sumIntimeVat.toDisplayString2();
}

RStatusColors* PregledBazeRacun::installStatusColors (std::unique_ptr<RStatusColors> legend)
{
    // The old legend leaves the component tree before it is destroyed. A null argument leaves the
    // browser without a legend; otherwise the browser owns the new one and the caller gets a plain
    // pointer.
    if (statusColors != nullptr)
    {
        removeChildComponent (statusColors.get());
        statusColors.reset();
    }
    statusColors = std::move (legend);
    if (statusColors != nullptr)
        addAndMakeVisible (*statusColors);
    return statusColors.get();
}

RStatusColors* PregledBazeRacun::createRStatusColors()
{
    return installStatusColors (std::make_unique<RStatusColorsRacun>());
}
