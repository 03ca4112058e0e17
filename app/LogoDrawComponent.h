#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

/**
    The logo of the intro panel over a band of swaying strokes, repainted
    every 33 ms; a click closes the intro panel. Message thread only.
*/
class LogoDrawComponent : public juce::Component, private juce::Timer
{
public:
    /** mainContent (not owned, may be null) is told about a click. */
    explicit LogoDrawComponent (MainContentComponent* mainContent = nullptr);
    ~LogoDrawComponent() override;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    float getElapsed() const noexcept { return elapsed; }
    juce::Drawable* getLogoDrawing() const noexcept { return logoDrawing.get(); }

    /** One timer step: repaint and move the animation on by 0.02. */
    void timerCallback() override;

private:
    std::unique_ptr<juce::Drawable> logoDrawing;
    float elapsed = 0.0f;
    MainContentComponent* mainContent;
};
