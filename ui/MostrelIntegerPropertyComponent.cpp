/*
 * Edits a whole number in a text row and lets only accepted numbers reach the value. The row is
 * bound to a checking source instead of the value itself, so typed text passes through isAccepted
 * first, while changes made elsewhere are forwarded to the editor.
 */
#include "MostrelIntegerPropertyComponent.h"

#include "MostrelPropertyPanel.h"

// Sits between the row's editor and the value it edits: passes on what the
// value holds, and writes only accepted numbers back.
class MostrelIntegerPropertyComponent::CheckedSource : public juce::Value::ValueSource, private juce::Value::Listener
{
public:
    CheckedSource (const juce::Value& v, int low, int high) : value (v), minimum (low), maximum (high)
    {
        value.addListener (this);
    }

    ~CheckedSource() override { value.removeListener (this); }

    juce::var getValue() const override { return value.getValue(); }

    void setValue (const juce::var& typed) override
    {
        const auto text = typed.toString().trim();
        if (isAccepted (text, minimum, maximum))
        {
            // Stores an int, not the typed text, so "007" becomes 7.
            value = text.getIntValue();
            return;
        }

        // Refused: the editor is told to show the value it had.
        sendChangeMessage (true);
    }

private:
    void valueChanged (juce::Value&) override { sendChangeMessage (false); }

    juce::Value value;
    int minimum, maximum;
};

// The editor takes one character more than the maximum has digits: 3 for 99.
MostrelIntegerPropertyComponent::MostrelIntegerPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                  int minimum, int maximum)
    : juce::TextPropertyComponent (juce::Value (new CheckedSource (value, minimum, maximum)), name,
                                   juce::String (maximum).length() + 1, false)
{
    setPreferredHeight (getPropertyHeight (this));
}

bool MostrelIntegerPropertyComponent::isAccepted (const juce::String& text, int minimum, int maximum)
{
    const auto t = text.trim();
    // Nine characters at most keep the number within int, as 999999999 is below 2147483647.
    // Emptiness is tested before the first character is read.
    if (t.isEmpty() || t.length() > 9 || !t.substring (t[0] == '-' ? 1 : 0).containsOnly ("0123456789") || t == "-")
        return false;
    const int n = t.getIntValue();
    return n >= minimum && n <= maximum;
}
