#include "Zneski.h"

#include "EracunBesedilo.h"
#include "EslogFormat.h"

namespace
{
    void add (juce::XmlElement& parent, const juce::String& name, const juce::String& text)
    {
        parent.addChildElement (EracunBesedilo::textElement (name, text).release());
    }
} // namespace

Zneski::Zneski (SkupniZneski zneski)
{
    for (const auto& [vrsta, znesek] : zneski.poVrstah())
    {
        auto element = std::make_unique<juce::XmlElement> ("PovzetekZneskovRacuna");
        auto* amount = element->createNewChildElement ("ZneskiRacuna");
        add (*amount, "VrstaZneska", vrsta);
        add (*amount, "ZnesekRacuna", EslogFormat::znesek (znesek));
        auto* reference = element->createNewChildElement ("SklicZaPlacilo");
        add (*reference, "SklicPlacila", "PQ");
        if (juce::String (vrsta) == "9")
            add (*reference, "StevilkaSklica", zneski.sklic);
        elements.push_back (std::move (element));
    }
}
