#pragma once

#include "MostrelNumberPropertyComponent.h"
#include "ValueLabel.h"

/** A right-aligned text row bound to a Value (amounts in the invoice-like
    forms); edited in place by a click, at most 200 characters; a disabled row
    is read-only. A row given a number's kind and limits takes only a text
    MostrelNumberPropertyComponent takes with them, refusing any other under
    the row's name, so its value never holds a text it cannot read whole.
    Message thread only. */
class RTextPropertyComponent : public juce::PropertyComponent
{
public:
    RTextPropertyComponent (const juce::Value& value, const juce::String& name);
    RTextPropertyComponent (const juce::Value& value, const juce::String& name,
                            MostrelNumberPropertyComponent::Kind kind,
                            const MostrelNumberPropertyComponent::Limits& limits);
    ~RTextPropertyComponent() override;

    virtual void setText (const juce::String& text);
    virtual juce::String getText() const;

    void textWasEdited();
    void refresh() override;

    class LabelComp : public ValueLabel
    {
    public:
        explicit LabelComp (RTextPropertyComponent& owner);
    };

    LabelComp& getLabel() noexcept { return *label; }

private:
    std::unique_ptr<LabelComp> label;
};
