#pragma once

#include "ColourChangeButtonV.h"

/** A form row whose button shows a colour and opens the colour window. */
class MostrelColorButtonPropertyComponent : public juce::PropertyComponent, public juce::Button::Listener
{
public:
    /** parent: the component over which the colour window opens. */
    MostrelColorButtonPropertyComponent (const juce::String& caption, juce::Component* parent);
    ~MostrelColorButtonPropertyComponent() override;

    /** Shows and keeps the colour; a colour with alpha 0 is made opaque. */
    void setColour (juce::uint32 argb);

    virtual void buttonClicked();
    virtual juce::String getButtonText() const;

    void buttonClicked (juce::Button*) override;
    void refresh() override;

    ColourChangeButtonV& getColourButton() noexcept { return *colourButton; }

private:
    std::unique_ptr<ColourChangeButtonV> colourButton;
};
