#pragma once

#include "ui/browser/ColumnSpec.h"

/**
    The wine stock declaration: the litres of bottled wine in stored lots and
    kits and of bulk wine in vessels, by market, quality, vintage and colour.
    Its queries and layout are built once and read-only after.

    The query is the outer select over the union of the three inner parts,
    each with its own WHERE; WinePlaceholders fills the colours, the place
    words and the unlabelled varieties.
*/
class PrijavaZalogVina
{
public:
    /** The outer select, ending in "FROM ": opis, trg, kakovost, leto, barva,
        volumen and kakovostid. */
    static const juce::String& sqlTemplate();

    /** Part 1, bottled wine in stored lots; part 2, the components of stored
        kits; part 3, the current bulk stock in vessels, declared by the plot's
        country and the vessel's typing. Each gives trg, kakovost, leto, barva,
        pvolumen, kakovostid and opis. */
    static const juce::String& sqlHramba();
    static const juce::String& sqlKosovnice();
    static const juce::String& sqlZaloga();

    /** Headers "porocilo_prijavazalogvina_" + column; kakovostid hidden; no measures. */
    static const ColumnSpec& columnSpec();
};
