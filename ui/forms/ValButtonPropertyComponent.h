#pragma once

#include "ValueLabel.h"

/**
    A row that shows a Value in an editable label with a button beside it: the
    base of picker fields that show the picked record as text, of the folder and
    file rows of the settings pages and of settings actions. What is typed goes
    straight into the Value; whatever changes the Value shows in the label.
    Subclasses give buttonClicked and getButtonText. Message thread only.
*/
class ValButtonPropertyComponent : public juce::PropertyComponent, public juce::Button::Listener
{
public:
    /** buttonFraction is the share of the content width that the button takes;
        a multi-line row is 100 pixels high. */
    ValButtonPropertyComponent (const juce::Value& value, const juce::String& name, int maxChars, bool multiLine,
                                float buttonFraction, bool buttonFiresOnPress);
    ~ValButtonPropertyComponent() override;

    /** Called when the button fires. */
    virtual void buttonClicked() = 0;
    virtual juce::String getButtonText() const = 0;

    /** Sets the label text and the bound Value at once. */
    virtual void setText (const juce::String& text);
    virtual juce::String getText() const;

    void setReadOnly();
    void textWasEdited();

    void resized() override;
    void refresh() override;
    void buttonClicked (juce::Button*) override;

    class LabelComp : public ValueLabel
    {
    public:
        LabelComp (ValButtonPropertyComponent& owner, int maxChars, bool multiLine);
    };

    LabelComp& getLabel() noexcept { return *label; }
    juce::TextButton& getButton() noexcept { return button; }

protected:
    float buttonFraction;
    juce::TextButton button;
    std::unique_ptr<LabelComp> label;

private:
    void createEditor (int maxChars, bool multiLine);
};
