#pragma once

#include "ValueLabel.h"

/** A right-aligned text row bound to a Value (amounts in the invoice-like
    forms); edited in place by a click, at most 200 characters; a disabled row
    is read-only. Message thread only. */
class RTextPropertyComponent : public juce::PropertyComponent
{
public:
    RTextPropertyComponent (const juce::Value& value, const juce::String& name);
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
