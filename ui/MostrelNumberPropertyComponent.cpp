/*
 * Puts a filter between a form's Value and the editor of a row. numbersInto() builds the filter
 * around the form's Value, with accept() to judge a typed text and a message for a refused one;
 * the constructor then binds the row's own editor to it.
 */
#include "MostrelNumberPropertyComponent.h"

#include "CheckedValueSource.h"
#include "MostrelPropertyPanel.h"
#include "ui/Dialogs.h"

juce::Value MostrelNumberPropertyComponent::numbersInto (const juce::Value& value, Kind kind, juce::Component* row)
{
    // The row may be gone when a text is refused; the message then has an empty caption and no
    // component to stand over.
    juce::Component::SafePointer<juce::Component> shownOver (row);
    return juce::Value (new CheckedValueSource (
        value, [kind] (const juce::String& typed) { return MostrelNumberPropertyComponent::accept (typed, kind); },
        [shownOver] (const juce::String& typed)
        {
            // Not waiting for the box: the refusal comes while the row's
            // editor is closing.
            const auto caption = shownOver != nullptr ? shownOver->getName() : juce::String();
            showMessageAsync (2, TRANS ("Napaka"), caption + ": " + TRANS ("ni stevilo") + " \"" + typed.trim() + "\"",
                              shownOver.getComponent());
        }));
}

MostrelNumberPropertyComponent::MostrelNumberPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                int maxNumChars, Kind kind)
    : juce::TextPropertyComponent (juce::Value(), name, maxNumChars, false)
{
    // The filter needs a pointer to this row, so the base class starts on an empty Value and is
    // bound only here.
    getValue().referTo (numbersInto (value, kind, this));
    setPreferredHeight (getPropertyHeight (this));
}

juce::var MostrelNumberPropertyComponent::accept (const juce::String& typed, Kind kind)
{
    const auto text = typed.trim();
    // An empty string is not a void var, so an emptied row counts as accepted.
    if (text.isEmpty())
        return juce::String();

    // A language without its separator (the key comes back) writes a point.
    auto separator = juce::translate ("decimalna_vejica");
    if (separator.length() != 1)
        separator = ".";
    const auto body = text.startsWithChar ('-') ? text.substring (1) : text;
    auto whole = body;
    juce::String fraction;
    if (kind == Kind::decimal)
    {
        // The first mark of either sort splits the text. With a comma as separator, "-3.5" gives
        // "3" and "5" and is stored as "-3,5"; in "1.2.3" the second point stays in the fraction
        // and fails the digit test.
        const int mark = body.indexOfAnyOf ("." + separator);
        if (mark >= 0)
        {
            whole = body.substring (0, mark);
            fraction = body.substring (mark + 1);
            if (fraction.isEmpty())
                return {};
        }
    }

    const auto digits = juce::String ("0123456789");
    // containsOnly() is true for an empty text, so the whole part needs its own test: ",5" is
    // refused, while "5" passes with an empty fraction.
    if (whole.isEmpty() || !whole.containsOnly (digits) || !fraction.containsOnly (digits))
        return {};

    auto stored = text.substring (0, text.length() - body.length()) + whole;
    if (fraction.isNotEmpty())
        stored << separator << fraction;
    return stored;
}
