/*
 * Draws one line of text over a filled background and hands mouse events on to the listeners. The
 * setters store what paint reads and ask for a repaint, while resized ties the font to the height.
 * The mouse overrides do not call the base class, so what an event leads to is up to the
 * listeners.
 */
#include "ColouredTextComponent.h"

ColouredTextComponent::ColouredTextComponent (const juce::String& name) : juce::Component (name) {}

void ColouredTextComponent::setText (const juce::String& t)
{
    text = t;
    repaint();
}

void ColouredTextComponent::setContent (const juce::String& t, juce::Colour textC, juce::Colour backgroundC)
{
    text = t;
    textColour = textC;
    backgroundColour = backgroundC;
    repaint();
}

void ColouredTextComponent::setContent (const juce::String& t, juce::Colour textC, juce::Colour backgroundC, bool f)
{
    // Set before the other overload runs, whose repaint then covers the frame too.
    framed = f;
    setContent (t, textC, backgroundC);
}

void ColouredTextComponent::setTextColour (juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void ColouredTextComponent::setFramed (bool f)
{
    framed = f;
    repaint();
}

void ColouredTextComponent::setDateAndDescription (juce::Time d, const juce::String& desc)
{
    // No repaint here: paint draws neither the date nor the description.
    date = d;
    description = desc;
}

void ColouredTextComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (font);
    // The text keeps 3 pixels from each edge and is squeezed or shortened when one line is too
    // narrow for it.
    g.drawFittedText (text, getLocalBounds().reduced (3), juce::Justification::centred, 1);
    if (framed)
    {
        g.setColour (frameColour);
        g.drawRect (getLocalBounds(), 1);
    }
}

void ColouredTextComponent::resized()
{
    // A height of 30 pixels gives a font height of 21.
    font.setHeight (0.7f * (float) getHeight());
}

void ColouredTextComponent::mouseEnter (const juce::MouseEvent& e)
{
    for (auto* l : listeners)
        l->colouredTextMouseEnter (this, e);
}

void ColouredTextComponent::mouseExit (const juce::MouseEvent& e)
{
    for (auto* l : listeners)
        l->colouredTextMouseExit (this, e);
}

void ColouredTextComponent::mouseDown (const juce::MouseEvent& e)
{
    for (auto* l : listeners)
        l->colouredTextMouseDown (this, e);
}

void ColouredTextComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    for (auto* l : listeners)
        l->colouredTextDoubleClick (this, e);
}

void ColouredTextComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // JUCE by default passes the wheel to the parent component; this override does not, so a
    // scrolling parent stays still unless a listener moves it.
    for (auto* l : listeners)
        l->colouredTextMouseWheelMove (this, e, wheel.deltaX, wheel.deltaY);
}
