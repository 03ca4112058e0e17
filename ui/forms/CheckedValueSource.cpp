#include "CheckedValueSource.h"

#include "TypedRows.h"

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
    // The editor handing back what the value holds (the form wrote it, the
    // editor shows it) is no typed text: a held value the check would refuse
    // is the form's to judge, not the row's to report.
    if (text == value.toString())
        return;
    const auto accepted = check (text);
    if (!accepted.isVoid())
    {
        value = accepted;
        TypedRows::took (value);
        return;
    }

    // The refusal first: the editor, shown the value it had, may hand that
    // back too, and the box names what the user typed.
    if (refused)
        refused (text);
    sendChangeMessage (true);
}

void CheckedValueSource::valueChanged (juce::Value&)
{
    sendChangeMessage (false);
}
