#include "QuantitySlider.h"

#include "cellar/Quantity.h"
#include "data/NumberFormat.h"
#include "data/NumberParse.h"
#include "ui/Dialogs.h"
#include "ui/MostrelNumberPropertyComponent.h"

#include <cmath>

QuantitySlider::QuantitySlider (const juce::String& name) : caption (name) {}

double QuantitySlider::snapValue (double attemptedValue, DragMode dragMode)
{
    // Typed values and values set by the form are only held to the range's
    // interval (the hundredth) when the slider sets them.
    if (dragMode == notDragging || dragStep <= 0.0)
        return attemptedValue;

    const double lowest = getMinimum(), highest = getMaximum();
    const double stepped = std::round (attemptedValue / dragStep) * dragStep;
    // A drag reaches both ends, whatever steps lie between them.
    if (stepped >= highest || attemptedValue >= highest)
        return highest;
    if (stepped <= lowest)
        return lowest;
    return stepped;
}

double QuantitySlider::getValueFromText (const juce::String& text)
{
    const double had = getValue();
    auto typed = text.trim();
    const auto suffix = getTextValueSuffix().trim();
    if (suffix.isNotEmpty() && typed.endsWith (suffix))
        typed = typed.dropLastCharacters (suffix.length()).trim();

    const auto number =
        MostrelNumberPropertyComponent::accept (typed, wholeNumbers ? MostrelNumberPropertyComponent::Kind::whole
                                                                    : MostrelNumberPropertyComponent::Kind::decimal);
    if (number.isVoid() || typed.isEmpty())
    {
        refuse (TRANS ("ni stevilo") + " \"" + text.trim() + "\"");
        return had;
    }

    // The range's low end is a hair above nought: nought is what it stands for.
    const auto value = Quantity::fromLitres (stringToDouble (number.toString()));
    const auto highest = Quantity::fromLitres (getMaximum());
    if (value.isNegative() || value > highest)
    {
        refuse ("\"" + text.trim() + "\" " + TRANS ("ni v obsegu") + " " + formatNumber2 (0.0) + " - "
                + formatNumber2 (highest.toLitres()));
        return had;
    }
    return value.toLitres();
}

juce::String QuantitySlider::getTextFromValue (double value)
{
    const int decimals = juce::jmin (getNumDecimalPlacesToDisplay(), 6);
    const auto number = decimals > 0 ? formatNumber (value, decimals) : formatNumber0 (std::round (value));
    return number + getTextValueSuffix();
}

void QuantitySlider::refuse (const juce::String& why)
{
    // Not waiting for the box: the refusal comes while the slider's text
    // editor is closing.
    showMessageAsync (2, TRANS ("Napaka"), caption + ": " + why, this);
}
