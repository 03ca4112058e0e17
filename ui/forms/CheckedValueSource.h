#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    Sits between a row's editor and the Value the row edits: passes on what the
    value holds, and writes back only what the check accepts, in the form the
    check gives. A refused text is reported and the editor is told to show the
    value it had, so the value never holds it. Message thread only.
*/
class CheckedValueSource : public juce::Value::ValueSource, private juce::Value::Listener
{
public:
    /** The value to store for a typed text; a void var refuses the text. */
    using Check = std::function<juce::var (const juce::String& typed)>;
    using Refused = std::function<void (const juce::String& typed)>;

    CheckedValueSource (const juce::Value& value, Check check, Refused refused = {});
    ~CheckedValueSource() override;

    juce::var getValue() const override;
    void setValue (const juce::var& typed) override;

private:
    void valueChanged (juce::Value&) override;

    juce::Value value;
    Check check;
    Refused refused;
};
