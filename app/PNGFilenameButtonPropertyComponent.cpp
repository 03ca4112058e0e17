/*
 * Builds a settings row around a PNGFilenameButton, handing the button the row's own Value to show
 * and change.
 */
#include "PNGFilenameButtonPropertyComponent.h"

#include "PNGFilenameButton.h"

PNGFilenameButtonPropertyComponent::PNGFilenameButtonPropertyComponent (const SettingKey& key,
                                                                        const juce::String& label)
    : SettingsPropertyComponent (key, true, false)
{
    setInnerComponent (std::make_unique<PNGFilenameButton> (getValue(), label));
}
