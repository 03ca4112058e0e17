#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/**
    The header elements of an e-invoice, read from the invoice, its business
    premises and its cash register: `GlavaRacuna`, `Valuta`, `Lokacije`, the
    document and service `DatumiRacuna`, `PlacilniPogoji` and, with an order
    number, `ReferencniDokumenti`. Throws myexceptions::GlavaException.
*/
class Glava
{
public:
    explicit Glava (int racun);

    /** The elements in document order, handed to the document. */
    std::vector<std::unique_ptr<juce::XmlElement>> releaseElements() { return std::move (elements); }

    /** A stored date or date with time as the document writes it, such as
        2017-03-14T12:00:00; any other text gives the time of writing. */
    static juce::String formatDate (const juce::String& sqlText);

private:
    std::vector<std::unique_ptr<juce::XmlElement>> elements;
};
