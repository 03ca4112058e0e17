#pragma once

#include <juce_core/juce_core.h>

/**
    What a company search of the business register looks for: ten texts, each
    a field of the register's search form, sent in this order; an empty text
    leaves its field out. A plain value.
*/
struct PrsSearchQuery
{
    juce::String naziv;     ///< the name
    juce::String maticna;   ///< the registration number
    juce::String davcna;    ///< the tax number
    juce::String ulica;     ///< the street
    juce::String h_st;      ///< the house number directly followed by its addition
    juce::String naselje;   ///< the settlement
    juce::String obcina;    ///< the municipality
    juce::String posta;     ///< the post number
    juce::String dejavnost; ///< the activity
    juce::String oblika;    ///< the legal form
};
