/*
 * Builds one XML summary for each pair that poVrstah() returns, in that order, and holds them
 * until releaseElements() moves them out.
 */
#include "Zneski.h"

#include "EslogElements.h"
#include "EslogFormat.h"

Zneski::Zneski (SkupniZneski zneski)
{
    for (const auto& [vrsta, znesek] : zneski.poVrstah())
    {
        auto element = std::make_unique<juce::XmlElement> ("PovzetekZneskovRacuna");
        auto* amount = element->createNewChildElement ("ZneskiRacuna");
        EslogElements::add (*amount, "VrstaZneska", vrsta);
        EslogElements::add (*amount, "ZnesekRacuna", EslogFormat::znesek (znesek));
        auto* reference = element->createNewChildElement ("SklicZaPlacilo");
        EslogElements::add (*reference, "SklicPlacila", "PQ");
        // Every summary gets the PQ entry, but only kind 9, the amount due, is given the reference
        // number.
        if (juce::String (vrsta) == "9")
            EslogElements::add (*reference, "StevilkaSklica", zneski.sklic);
        elements.push_back (std::move (element));
    }
}
