#pragma once

#include <juce_core/juce_core.h>

/**
    What a company search of the business register looks for: eleven texts,
    each a field of the register's search; an empty text leaves its field out.
    A plain value.
*/
struct PrsDataCriteria
{
    juce::String naziv;         ///< the name
    juce::String maticna;       ///< the registration number
    juce::String davcna;        ///< the tax number
    juce::String ulica;         ///< the street
    juce::String h_st;          ///< the house number with its addition
    juce::String naselje;       ///< the settlement
    juce::String obcina;        ///< the municipality
    juce::String posta;         ///< the post code
    juce::String dejavnost;     ///< the activity
    juce::String neuporabljeno; ///< a field of the search that nothing fills
    juce::String oblika;        ///< the legal form
};
