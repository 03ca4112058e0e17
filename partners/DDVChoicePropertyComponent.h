#pragma once

#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses a VAT rate: its Value holds the VAT id. Entries:
    the translated "Not selected" (0), then the label of every active rate of
    DDV. A rate deleted since is offered only when the Value names it already,
    so an older record keeps showing its rate. Message thread only.
*/
class DDVChoicePropertyComponent : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value; null after a log line when the
        VAT table cannot be had. The caller owns the row. */
    static std::unique_ptr<DDVChoicePropertyComponent> loadAndCreate (juce::Value& value, const juce::String& name);

private:
    DDVChoicePropertyComponent (const juce::Value& value, const juce::String& name, const juce::StringArray& texts,
                                const juce::Array<juce::var>& ids);
};
