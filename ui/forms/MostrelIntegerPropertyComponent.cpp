/*
 * Puts a checking source between the text editor and the bound value, so that a typed text reaches
 * the value as an int or not at all. No refusal handler is given: a refused text simply gives way
 * to the old value.
 */
#include "MostrelIntegerPropertyComponent.h"

#include "CheckedValueSource.h"
#include "MostrelPropertyPanel.h"

namespace
{
    juce::Value wholeNumbersOf (const juce::Value& value, int minimum, int maximum)
    {
        return juce::Value (
            new CheckedValueSource (value,
                                    [minimum, maximum] (const juce::String& typed)
                                    {
                                        const auto text = typed.trim();
                                        if (!MostrelIntegerPropertyComponent::isAccepted (text, minimum, maximum))
                                            return juce::var();
                                        // Stored as a number, so "007" becomes 7.
                                        return juce::var (text.getIntValue());
                                    }));
    }
} // namespace

// The editor takes one character more than the maximum has, which leaves room for a minus sign: a
// maximum of 999 allows four.
MostrelIntegerPropertyComponent::MostrelIntegerPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                  int minimum, int maximum)
    : juce::TextPropertyComponent (wholeNumbersOf (value, minimum, maximum), name, juce::String (maximum).length() + 1,
                                   false)
{
    setPreferredHeight (getPropertyHeight (this));
}

bool MostrelIntegerPropertyComponent::isAccepted (const juce::String& text, int minimum, int maximum)
{
    const auto t = text.trim();
    // Nine characters at most keep the number inside an int, as 999999999 is below 2147483647. A
    // lone minus needs its own test because containsOnly is true for the empty rest.
    if (t.isEmpty() || t.length() > 9 || !t.substring (t[0] == '-' ? 1 : 0).containsOnly ("0123456789") || t == "-")
        return false;
    const int n = t.getIntValue();
    return n >= minimum && n <= maximum;
}
