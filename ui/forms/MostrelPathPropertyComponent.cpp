/*
 * Makes a settings row whose inner row, a PathButton, works on the very Value that the base class
 * loads, watches and saves.
 */
#include "MostrelPathPropertyComponent.h"

#include "PathButton.h"

MostrelPathPropertyComponent::MostrelPathPropertyComponent (const SettingKey& key, const juce::String& caption,
                                                            float buttonFraction, bool restartNotice)
    : SettingsPropertyComponent (key, restartNotice, false)
{
    setInnerComponent (std::make_unique<PathButton> (getValue(), caption, buttonFraction));
}
