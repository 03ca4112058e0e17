#include "CheckedValueSource.h"

CheckedValueSource::CheckedValueSource (const juce::Value& v, Check c, Refused r)
    : value (v), check (std::move (c)), refused (std::move (r))
{
    value.addListener (this);
}

CheckedValueSource::~CheckedValueSource()
{
    value.removeListener (this);
}

juce::var CheckedValueSource::getValue() const
{
    return value.getValue();
}

void CheckedValueSource::setValue (const juce::var& typed)
{
    const auto text = typed.toString();
    const auto accepted = check (text);
    if (!accepted.isVoid())
    {
        value = accepted;
        return;
    }

    sendChangeMessage (true);
    if (refused)
        refused (text);
}

void CheckedValueSource::valueChanged (juce::Value&)
{
    sendChangeMessage (false);
}
