#include "SVGFilenameButtonPropertyComponent.h"

#include "SVGFilenameButton.h"

SVGFilenameButtonPropertyComponent::SVGFilenameButtonPropertyComponent (const juce::String& key,
                                                                        const juce::String& label)
    : SettingsPropertyComponent (key, false, false)
{
    setInnerComponent (std::make_unique<SVGFilenameButton> (getValue(), label));
}
