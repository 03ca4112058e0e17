#pragma once

#include "ui/windows/MostrelWindowSetup.h"

class SelectorBarve;

/**
    A button painted in its colour that opens the colour window (Cancel and
    Select) over its parent. While the user drags in the picker the button
    previews the colour; Select keeps it and writes it into getColourValue() as
    a signed 32-bit ARGB integer; Cancel or the close box put the previous
    colour back. At most one colour window at a time. Message thread only.
*/
class ColourChangeButtonV : public juce::TextButton, public MostrelWindowSetup
{
public:
    /** parent: the component over which the colour window opens (not owned). */
    explicit ColourChangeButtonV (juce::Component* parent);
    ~ColourChangeButtonV() override;

    /** The last colour that was set or selected. */
    juce::Colour getColour() const noexcept { return savedColour; }
    void setSavedColour (juce::Colour c) noexcept { savedColour = c; }

    /** Receives the selected colour; the owner makes it refer to its own Value. */
    juce::Value& getColourValue() noexcept { return colourValue; }

    void clicked() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::Colour savedColour{0};
    juce::Value colourValue;
    void stopPreviewing();

    juce::Component::SafePointer<juce::Component> parent;
    juce::Component::SafePointer<SelectorBarve> selector; ///< the picker this button previews, while it does
};
