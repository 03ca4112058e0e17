#pragma once

#include "LogoDrawComponent.h"

class MainContentComponent;

/**
    The panel that covers the main window when the program starts: the program
    line ("Mostrel 2.2.0 Linux - Dec 15 2026"), a link to the product's web site
    and the animated logo, whose click removes the panel. Message thread only.
*/
class IntroScreen : public juce::Component
{
public:
    explicit IntroScreen (MainContentComponent& mainContent);
    ~IntroScreen() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** "{progname} {version} - {date}" filled in. */
    static juce::String programLine();

    static constexpr const char* webAddress = "https://www.mostrel.si";
    static constexpr const char* editionSuffix = " Linux";

    juce::Label& getProgramLabel() noexcept { return programLabel; }
    LogoDrawComponent& getLogo() noexcept { return logo; }

private:
    juce::Label programLabel;
    juce::HyperlinkButton link;
    LogoDrawComponent logo;
};
