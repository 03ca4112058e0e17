#pragma once

#include <juce_core/juce_core.h>

/**
    One company as the business register describes it, with its bank
    accounts: what the partner form takes over from a register hit. A field
    the register does not give stays empty. A plain value.
*/
struct PrsDataDetails
{
    juce::String dolgoime;    ///< the full name
    juce::String ime;         ///< the short name; holds "ni vpisa" when the register has none
    juce::String naselje;     ///< the settlement
    juce::String ulica;       ///< the street
    juce::String hisnast;     ///< the house number
    juce::String hisnastdod;  ///< the house-number addition
    juce::String postnast;    ///< the post code
    juce::String postaime;    ///< the post-office name
    juce::String ddvpredpona; ///< the letters before the tax number (empty: not registered for VAT)
    juce::String davcna;      ///< the tax number from its first digit on
    juce::String maticna;     ///< the registration number
    juce::StringArray ibani;  ///< the company's account numbers
};
