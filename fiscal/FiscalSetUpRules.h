#pragma once

#include <juce_core/juce_core.h>

/**
    The forms of the fiscal set-up values that the tax administration's service
    takes, checked where they are typed (the settings page, the premises and
    register forms) and where the program starts: a premises or register label,
    and the software supplier's tax number. Safe from any thread.
*/
class FiscalSetUpRules
{
public:
    /** A premises or register label: 1 to 20 of the letters a-z, A-Z and the digits. */
    static bool isLabel (const juce::String& text);

    /** The software supplier's tax number as it is stored: the typed text
        without blanks around it and without a leading "SI" (with or without a
        blank after it), when what is left is 8 digits that are not all zeros
        and end in their check digit (hasCheckDigit); otherwise empty. */
    static juce::String softwareSupplier (const juce::String& typed);

    /** Whether 8 digits end in the check digit of a Slovenian tax number: the
        first seven weighted 8 down to 2, summed, and 11 less the sum's
        remainder by 11, where 10 stands as 0 and 11 is no number. */
    static bool hasCheckDigit (const juce::String& number);

    /** softwareSupplier of the setting `furs_software_supplier`. */
    static juce::String storedSoftwareSupplier();

    static constexpr int labelLength = 20;
};
