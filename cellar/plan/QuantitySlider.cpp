#include "QuantitySlider.h"

#include "cellar/Quantity.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "ui/forms/TypedRows.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"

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

    const auto kind =
        wholeNumbers ? MostrelNumberPropertyComponent::Kind::whole : MostrelNumberPropertyComponent::Kind::decimal;
    if (typed.isEmpty())
    {
        refuse (TRANS ("ni stevilo") + " \"" + text.trim() + "\"");
        return had;
    }
    if (const auto why = MostrelNumberPropertyComponent::refusal (typed, kind, {getNumDecimals(), {}, {}});
        why.isNotEmpty())
    {
        refuse (why);
        return had;
    }
    const auto number = MostrelNumberPropertyComponent::accept (typed, kind);

    // The range's low end is a hair above nought: nought is what it stands for.
    const auto value = Quantity::fromLitres (stringToDouble (number.toString()));
    const auto highest = Quantity::fromLitres (getMaximum());
    if (value.isNegative() || value > highest)
    {
        refuse ("\"" + text.trim() + "\" " + TRANS ("ni v obsegu") + " " + shown (0.0) + " - "
                + shown (highest.toLitres()));
        return had;
    }
    // The slider sets it once this returns.
    TypedRows::took (getValueObject());
    return value.toLitres();
}

juce::String QuantitySlider::shown (double value) const
{
    return wholeNumbers ? formatNumber0 (std::round (value)) : formatNumber (value, Quantity::decimals);
}

juce::String QuantitySlider::getTextFromValue (double value)
{
    // The range's low end is a hair above nought, or a hair itself while
    // there is nothing to take: the row's own places show both as nought.
    return shown (value) + getTextValueSuffix();
}

void QuantitySlider::refuse (const juce::String& why)
{
    TypedRows::refuse (this, caption + ": " + why);
}
