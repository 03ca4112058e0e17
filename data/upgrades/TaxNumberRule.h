#pragma once

#include <juce_core/juce_core.h>

/**
    The normal form of a partner's tax number: line breaks removed and trimmed;
    a partner not registered for VAT in an EU country loses the country prefix
    (everything before the first digit); a VAT-registered partner of an EU
    country gets its country's prefix: "ATU" and digits for "AT", "EL" and
    digits for "GR", the code in front of the text (unless it already begins
    with it) for "CY", "IE", "NL", "PL", "ES" and "GB", the code and digits for
    every other EU code. Other numbers stay as they are. The country code is
    compared exactly. A pure function, safe on any thread.
*/
juce::String normaliseTaxNumber (const juce::String& taxNumber, bool vatRegistered, bool euCountry,
                                 const juce::String& countryCode);
