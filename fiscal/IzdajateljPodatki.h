#pragma once

#include <juce_core/juce_core.h>

/**
    The values of one party block of an e-invoice, as texts, all empty at
    first. The party builder fills them from the partner row; the block is
    written from a copy. A plain value.
*/
struct IzdajateljPodatki
{
    juce::String vrstaPartnerja; ///< the party qualifier, "II", "IV" or "BY"
    juce::String naziv1, naziv2;
    juce::String ulica1, ulica2;
    juce::String kraj;
    juce::String nazivDrzave;
    juce::String postnaStevilka;
    juce::String kodaDrzave;
    juce::String iban;
    juce::String bic;
    juce::String davcna;
    juce::String maticna;
    juce::String telefon;
    juce::String faks;
    juce::String id; ///< partner id as decimal text
};
