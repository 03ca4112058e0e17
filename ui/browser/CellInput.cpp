/*
 * Decides by display code whether a typed text may go into a cell: dates are tried with DateTime,
 * numbers with the check of the form's number row, and other codes pass unchecked.
 */
#include "CellInput.h"

#include "data/values/DateTime.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"

juce::Result CellInput::check (int displayCode, const juce::String& typed)
{
    if (isDate (displayCode))
        return DateTime::fromTypedText (typed).has_value() ? juce::Result::ok()
                                                           : juce::Result::fail (TRANS ("ni datum"));

    const bool numberCell = displayCode >= 11 && displayCode <= 21;
    if (!numberCell)
        return juce::Result::ok();

    // Code 13 shows nought as "-".
    if (displayCode == 13 && typed.trim() == "-")
        return juce::Result::ok();

    // An emptied number cell passes, since accept() returns an empty string for it.
    if (MostrelNumberPropertyComponent::accept (typed, MostrelNumberPropertyComponent::Kind::decimal).isVoid())
        return juce::Result::fail (TRANS ("ni stevilo"));
    return juce::Result::ok();
}
