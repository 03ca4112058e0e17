#pragma once

#include <juce_core/juce_core.h>

/**
    What the tables of the cash-register closing share: the date conditions
    of the period (the start included, the end excluded, so a document stamped
    at the boundary of two closings is in exactly one), the payment-method
    names and the period text of the titles.
*/
class ClosingPeriod
{
public:
    /** "r.datum>='start'", the text escaped. */
    static juce::String startCondition (const juce::String& date);

    /** "r.datum<'end'", the text escaped. */
    static juce::String endCondition (const juce::String& date);

    /** The translation key of a payment method 1 to 7 ("NP_Cek" ...), empty otherwise. */
    static juce::String methodKey (int method);

    /** ", " with the translations of "Porocilo_od" and "Porocilo_do" and the
        dates; empty when neither date is given. */
    static juce::String periodText (const juce::String& start, const juce::String& end);
};
