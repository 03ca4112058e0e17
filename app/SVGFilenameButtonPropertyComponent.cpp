/*
 * Puts an SVG file button inside a settings row, handing it the value that the row holds for its
 * key.
 */
#include "SVGFilenameButtonPropertyComponent.h"

#include "SVGFilenameButton.h"

SVGFilenameButtonPropertyComponent::SVGFilenameButtonPropertyComponent (const SettingKey& key,
                                                                        const juce::String& label)
    : SettingsPropertyComponent (key, false, false)
{
    setInnerComponent (std::make_unique<SVGFilenameButton> (getValue(), label));
}
