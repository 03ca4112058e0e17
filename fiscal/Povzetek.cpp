#include "Povzetek.h"

#include "EslogElements.h"
#include "EslogFormat.h"
#include "data/MostrelLog.h"

namespace
{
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

Povzetek::Povzetek (const std::array<DDVVrstica, 3>& finalVat, SkupniZneski zneski)
{
    constexpr const char* tag = "Povzetek::Povzetek";
    MostrelLog::write (tag, "povzetki davkov");
    for (const auto& row : finalVat)
    {
        // "NULL" and any other text that is no number is no VAT.
        if (Decimal::fromText (row.znesek) > Decimal())
        {
            MostrelLog::write (tag, "davki:" + row.znesek);
            elements.push_back (summary (row.stopnja, row.osnova, row.znesek));
        }
    }
    if (elements.empty())
    {
        MostrelLog::write (tag, "Ni davkov, dodajam 0.00 in osnovo!");
        elements.push_back (summary ("0.00", EslogFormat::znesek (zneski.osnova), "0.00"));
    }
    MostrelLog::write (tag, "povzetki davkov -- konec");
}
