#pragma once

#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    The form row that chooses a payment method; its Value holds the method id
    (`racun.nacinplacila`). One entry per active row of table `nacinplacila`,
    captioned with the translation of "NP_" and its trimmed `oznaka`; there is
    no "Not selected" entry. The row also knows which methods need fiscal
    verification (`furs`). The entries are those of the table when the row was
    made. Message thread only.
*/
class NacinPlacila : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name and bound to value, owned by the caller. When the
        table cannot be read, the row has no entries (the data layer logs why). */
    static std::unique_ptr<NacinPlacila> create (const juce::Value& value, const juce::String& name);

    /** The text key ("NP_" and the short name) of a method, untranslated; an
        empty text and a log line for a method the row does not offer. */
    juce::String getText (int id) const;

    /** Whether invoices paid by that method go through fiscal verification;
        false and a log line for a method the row does not offer. */
    bool getFurs (int id) const;

private:
    NacinPlacila (const juce::Value& value, const juce::String& name, const juce::StringArray& keys,
                  const juce::Array<juce::var>& ids, const juce::Array<juce::var>& furs);

    juce::StringArray keys;
    juce::Array<juce::var> ids;
    juce::Array<juce::var> furs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NacinPlacila)
};
