/*
 * Checks typed numbers and stores them as text, not as a double, so the digits stay as the user
 * typed them. The row's editor works on a CheckedValueSource made by numbersInto; that source asks
 * refusal whether the text may pass and, if so, stores what accept returns. When it may not,
 * refusal is asked again for the message shown at the row. Both go by the same kind and limits, so
 * the message fits the decision.
 */
#include "MostrelNumberPropertyComponent.h"

#include "CheckedValueSource.h"
#include "MostrelPropertyPanel.h"
#include "TypedRows.h"
#include "data/values/NumberFormat.h"

namespace
{
    juce::String decimalSeparator()
    {
        // A language without its separator (the key comes back) writes a point.
        const auto separator = juce::translate ("decimalna_vejica");
        // The stored text and the range check both use this separator, so they have to get it from
        // here.
        return separator.length() == 1 ? separator : juce::String (".");
    }
} // namespace

juce::Value MostrelNumberPropertyComponent::numbersInto (const juce::Value& value, Kind kind, juce::Component* row)
{
    return numbersInto (value, kind, row, Limits());
}

juce::Value MostrelNumberPropertyComponent::numbersInto (const juce::Value& value, Kind kind, juce::Component* row,
                                                         const Limits& limits)
{
    // The source is shared by reference and may outlive the row, so the row is held by a safe
    // pointer and the message does without a caption once it is gone.
    juce::Component::SafePointer<juce::Component> shownOver (row);
    return juce::Value (new CheckedValueSource (
        value,
        [kind, limits] (const juce::String& typed)
        { return refusal (typed, kind, limits).isEmpty() ? accept (typed, kind, limits.decimals) : juce::var(); },
        [shownOver, kind, limits] (const juce::String& typed)
        {
            const auto caption = shownOver != nullptr ? shownOver->getName() : juce::String();
            TypedRows::refuse (shownOver.getComponent(), caption + ": " + refusal (typed, kind, limits));
        }));
}

MostrelNumberPropertyComponent::MostrelNumberPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                int maxNumChars, Kind kind)
    : MostrelNumberPropertyComponent (value, name, maxNumChars, kind, Limits())
{
}

MostrelNumberPropertyComponent::MostrelNumberPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                int maxNumChars, Kind kind, const Limits& limits)
    : juce::TextPropertyComponent (juce::Value(), name, maxNumChars, false)
{
    // The base class starts with an empty Value, which is then pointed at the checked source; the
    // row passes itself so that refusals carry its name.
    getValue().referTo (numbersInto (value, kind, this, limits));
    setPreferredHeight (getPropertyHeight (this));
}

// Returns the reason for refusing the text, or an empty string when it may be stored. The tests
// run from the coarsest to the finest: not a number, too many decimals, out of range.
juce::String MostrelNumberPropertyComponent::refusal (const juce::String& typed, Kind kind, const Limits& limits)
{
    const auto quoted = "\"" + typed.trim() + "\"";
    // Asked without the row's decimals, so that a proper number with too many of them gets the
    // message about decimals further down.
    const auto number = accept (typed, kind);
    // For an empty text accept returns an empty string, not void; a required row has to refuse it
    // here.
    if (number.isVoid() || (limits.required && typed.trim().isEmpty()))
        return TRANS ("ni stevilo") + " " + quoted;
    if (accept (typed, kind, limits.decimals).isVoid())
        return quoted + " " + TRANS ("ima vec decimalk kot") + " " + juce::String (limits.decimals);

    const auto text = number.toString();
    if (text.isEmpty() || (!limits.lowest && !limits.highest))
        return {};
    // The number is read digit by digit, never through a binary fraction.
    const auto digits = text.replace (decimalSeparator(), ".");
    // getDoubleValue expects a point, hence the replaced separator: with a decimal comma, "12,5"
    // is read as 12.5. A number equal to either end is in range.
    const double read = digits.getDoubleValue();
    if ((limits.lowest && read < *limits.lowest) || (limits.highest && read > *limits.highest))
    {
        const auto shown = [&limits] (std::optional<double> end)
        {
            if (!end)
                return juce::String();
            // A negative count stands for no limit on decimals; the ends are then written as whole
            // numbers.
            const int places = juce::jmax (0, limits.decimals);
            return places > 0 ? formatNumber (*end, places) : formatNumber0 (*end);
        };
        // A row with one end says that end alone: "0 - " would read as a
        // range cut short.
        const auto range = !limits.highest  ? ": " + TRANS ("najmanj") + " " + shown (limits.lowest)
                           : !limits.lowest ? ": " + TRANS ("najvec") + " " + shown (limits.highest)
                                            : " " + shown (limits.lowest) + " - " + shown (limits.highest);
        return quoted + " " + TRANS ("ni v obsegu") + range;
    }
    return {};
}

// Returns the text to store, an empty string for an empty text, or void for a refusal. With a
// decimal comma, " -12.50 " splits into the sign, "12" and "50" and is stored as "-12,50".
juce::var MostrelNumberPropertyComponent::accept (const juce::String& typed, Kind kind, int maxDecimals)
{
    const auto text = typed.trim();
    if (text.isEmpty())
        return juce::String();

    const auto separator = decimalSeparator();
    const auto body = text.startsWithChar ('-') ? text.substring (1) : text;
    auto whole = body;
    juce::String fraction;
    if (kind == Kind::decimal)
    {
        // A point is taken as well as the language's own separator, and the first of either splits
        // the number. A second one stays in the fraction and fails the digit test, so "1.234,5" is
        // refused.
        const int mark = body.indexOfAnyOf ("." + separator);
        if (mark >= 0)
        {
            whole = body.substring (0, mark);
            fraction = body.substring (mark + 1);
            // A mark with nothing after it, as in "12.", is refused.
            if (fraction.isEmpty())
                return {};
        }
    }

    const auto digits = juce::String ("0123456789");
    // Refuses ".5" for its missing whole part. Outside the decimal kind nothing was split off, so
    // "12.5" fails here on its point.
    if (whole.isEmpty() || !whole.containsOnly (digits) || !fraction.containsOnly (digits))
        return {};
    // Noughts after the last decimal the column keeps change nothing.
    if (maxDecimals >= 0 && fraction.trimCharactersAtEnd ("0").length() > maxDecimals)
        return {};

    // The two lengths differ by one when there was a minus, which puts the sign back. The fraction
    // keeps its closing noughts: "12.50" passes a limit of one decimal and is still stored with
    // both digits.
    auto stored = text.substring (0, text.length() - body.length()) + whole;
    if (fraction.isNotEmpty())
        stored << separator << fraction;
    return stored;
}
