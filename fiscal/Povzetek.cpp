/*
 * Builds the tax summaries of an e-invoice from the totals that Postavke worked out. The
 * constructor first merges the shares by percentage, then checks their number and only then
 * creates elements, so a refused document leaves none behind. Amounts are added up but never
 * recalculated from a rate.
 */
#include "Povzetek.h"

#include "EslogElements.h"
#include "EslogFormat.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "invoices/ERacunPodatki.h"

#include <algorithm>

namespace
{
    // Both amounts arrive as finished text; code 125 marks the net and 124 the VAT, the same pair
    // as in the line elements.
    std::unique_ptr<juce::XmlElement> summary (const juce::String& stopnja, const juce::String& osnova,
                                               const juce::String& znesek)
    {
        auto element = std::make_unique<juce::XmlElement> ("PovzetekDavkovRacuna");
        auto* taxes = element->createNewChildElement ("DavkiRacuna");
        EslogElements::add (*taxes, "VrstaDavka", "VAT");
        EslogElements::add (*taxes, "OdstotekDavka", stopnja);
        auto* base = element->createNewChildElement ("ZneskiDavkov");
        EslogElements::add (*base, "VrstaZneskaDavka", "125");
        EslogElements::add (*base, "ZnesekDavka", osnova);
        auto* vat = element->createNewChildElement ("ZneskiDavkov");
        EslogElements::add (*vat, "VrstaZneskaDavka", "124");
        EslogElements::add (*vat, "ZnesekDavka", znesek);
        return element;
    }
} // namespace

Povzetek::Povzetek (const SkupniZneski& zneski)
{
    constexpr const char* tag = "Povzetek::Povzetek";
    MostrelLog::write (tag, "povzetki davkov");
    // The summary names a rate, not its kind: the rates of one percentage
    // (exempt and reverse charge at 0 %) make one summary, as the file could
    // not tell them apart.
    std::vector<DocumentAmounts::RateTotal> rates;
    for (const auto& rate : zneski.poStopnjah)
    {
        // A linear search keeps the percentages in the order they first appear. Shares of 22 %, 0
        // % over 100.00 and 0 % over 50.00 become two summaries, the second over 150.00.
        auto same = std::find_if (rates.begin(), rates.end(),
                                  [&rate] (const DocumentAmounts::RateTotal& r) { return r.stopnja == rate.stopnja; });
        if (same == rates.end())
            rates.push_back (rate);
        else
        {
            same->osnova += rate.osnova;
            same->ddv += rate.ddv;
        }
    }
    // The schema refuses a fourth summary: no file is better than one the
    // recipient's system throws away.
    if ((int) rates.size() > ERacunPodatki::maxVatRates)
    {
        juce::StringArray percentages;
        for (const auto& rate : rates)
            percentages.add (EslogFormat::znesek (rate.stopnja) + " %");
        MostrelLog::write (tag, "ERROR: stopenj DDV " + percentages.joinIntoString (", "));
        // The translated text has to contain %d for the limit and %s for the percentages found;
        // without them the user doesn't see these values.
        throw myexceptions::ERacunException ((TRANS ("eracun prevec stopenj DDV")
                                                  .replace ("%d", juce::String (ERacunPodatki::maxVatRates))
                                                  .replace ("%s", percentages.joinIntoString (", ")))
                                                 .toStdString());
    }
    for (const auto& rate : rates)
    {
        MostrelLog::write (tag, "davki:" + rate.stopnja.toString2() + " " + rate.osnova.toString2() + " "
                                    + rate.ddv.toString2());
        elements.push_back (summary (EslogFormat::znesek (rate.stopnja), EslogFormat::znesek (rate.osnova),
                                     EslogFormat::znesek (rate.ddv)));
    }
    // Reached when there are no shares per rate at all; a share at 0 % has already made its own
    // summary above.
    if (elements.empty())
    {
        MostrelLog::write (tag, "Ni davkov, dodajam 0.00 in osnovo!");
        elements.push_back (summary ("0.00", EslogFormat::znesek (zneski.osnova), "0.00"));
    }
    MostrelLog::write (tag, "povzetki davkov -- konec");
}
