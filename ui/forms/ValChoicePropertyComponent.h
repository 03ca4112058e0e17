#pragma once

#include "ValueLabel.h"

/**
    A row that shows a text Value in an editable label with a combo box beside
    it whose selection is bound to a second Value through a list of
    corresponding values: the base of the unit choice that shows a quantity
    with its unit. An empty choice text is a separator; choice i is item i + 1.
    Message thread only.
*/
class ValChoicePropertyComponent : public juce::PropertyComponent, public juce::ComboBox::Listener
{
public:
    ValChoicePropertyComponent (const juce::Value& textValue, const juce::Value& value, const juce::String& name,
                                const juce::StringArray& choices, const juce::Array<juce::var>& correspondingValues,
                                float comboFraction);
    ~ValChoicePropertyComponent() override;

    virtual void setIndex (int) {}
    virtual int getIndex() const { return -1; }
    virtual void setText (const juce::String& text);
    virtual juce::String getText() const;

    void textWasEdited();

    void resized() override;
    void refresh() override;
    void comboBoxChanged (juce::ComboBox*) override {}

    class LabelComp : public ValueLabel
    {
    public:
        explicit LabelComp (ValChoicePropertyComponent& owner);
    };

    /** Maps the combo box's selected item id onto the controlled Value: reading
        finds the first corresponding value equal with the same type, else the
        first loosely equal one, else nothing (0); writing stores the item's
        corresponding value. Follows the controlled Value synchronously. */
    class RemapperValueSource : public juce::Value::ValueSource, public juce::Value::Listener
    {
    public:
        RemapperValueSource (const juce::Value& source, const juce::Array<juce::var>& mappings);
        ~RemapperValueSource() override;

        juce::var getValue() const override;
        void setValue (const juce::var& newValue) override;
        void valueChanged (juce::Value&) override;

    private:
        juce::Value sourceValue;
        juce::Array<juce::var> mappings;
    };

    LabelComp& getLabel() noexcept { return *label; }
    juce::ComboBox& getComboBox() noexcept { return comboBox; }

protected:
    juce::StringArray choices;
    float comboFraction;
    std::unique_ptr<LabelComp> label;
    juce::ComboBox comboBox;

private:
    void createComboBox();
};
