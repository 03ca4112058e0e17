/*
 * Shows the logo with a line below it holding the program's name, version and build date and a web
 * link. The constructor fills the child components, and resized lays them out.
 */
#include "IntroScreen.h"

#include "MostrelApplication.h"
#include "SystemInfo.h"

juce::String IntroScreen::programLine()
{
    return juce::String ("{progname} {version} - {date}")
        .replace ("{progname}", "Mostrel")
        .replace ("{version}", juce::String (MostrelApplication::programVersion) + editionSuffix)
        .replace ("{date}", getCompilerBuildDate());
}

IntroScreen::IntroScreen (MainContentComponent& mainContent)
    : link (webAddress, juce::URL (webAddress)), logo (&mainContent)
{
    // An opaque component must paint its whole area, which the fillAll in paint does.
    setOpaque (true);

    programLabel.setText (programLine(), juce::dontSendNotification);
    programLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (programLabel);

    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffadd8e6));
    addAndMakeVisible (link);

    addAndMakeVisible (logo);
}

IntroScreen::~IntroScreen() = default;

void IntroScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff4d4d4d));
}

void IntroScreen::resized()
{
    auto area = getLocalBounds().reduced (10);
    // The logo gets the full inset area, before the strip is cut from it.
    logo.setBounds (area);
    auto strip = area.removeFromBottom (24);
    // The quarter is taken from the full width: at 420 wide, the link gets 105 and the label the
    // remaining 295 of 400.
    link.setBounds (strip.removeFromRight (getWidth() / 4));
    programLabel.setBounds (strip);
}
