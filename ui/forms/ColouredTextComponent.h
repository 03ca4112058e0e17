/*
 * Declares a text cell that holds its content, its colours and a set of listeners, to which it
 * passes itself with each mouse event. One listener can therefore serve many cells and ask the
 * sender for its text, date or description.
 */
#pragma once

#include "ColouredTextComponentListener.h"

#include <set>

/** A one-line text centred on a coloured background, optionally framed; it
    may hold a date and a description, and tells its listeners (not owned)
    about the mouse. Message thread only. */
class ColouredTextComponent : public juce::Component
{
public:
    explicit ColouredTextComponent (const juce::String& name);

    void setText (const juce::String& text);
    void setContent (const juce::String& text, juce::Colour textColour, juce::Colour backgroundColour);
    void setContent (const juce::String& text, juce::Colour textColour, juce::Colour backgroundColour, bool framed);
    void setTextColour (juce::Colour colour);
    void setFramed (bool framed);
    juce::Font getFont() const { return font; }
    void setDateAndDescription (juce::Time date, const juce::String& description);
    juce::Time getDate() const noexcept { return date; }
    juce::String getDescription() const { return description; }
    /* The pointer is kept as it is, so it must not be null and must stay valid as long as the
       mouse can reach this component. Adding the same listener twice still calls it once. */
    void addListener (ColouredTextComponentListener* listener) { listeners.insert (listener); }

    const juce::String& getText() const noexcept { return text; }
    juce::Colour getTextColour() const noexcept { return textColour; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    bool isFramed() const noexcept { return framed; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    juce::String text;
    juce::Colour textColour{juce::Colours::black};
    /* Alpha 0: until setContent gives a background, the fill paints nothing and whatever lies
       behind shows through. */
    juce::Colour backgroundColour{0x00ffffff};
    /* Black at alpha 0x66, which is 102 of 255 or 40 per cent, so the frame darkens the background
       instead of covering it. */
    juce::Colour frameColour{0x66000000};
    bool framed = false;
    juce::Font font{juce::Font().boldened()};
    /* Zero is the start of 1970, which getDate returns until a date is set. */
    juce::Time date{0};
    juce::String description;
    /* Ordered by address, so listeners are not called in the order they were added. */
    std::set<ColouredTextComponentListener*> listeners;
};
