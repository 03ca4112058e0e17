#pragma once

#include "ui/forms/SettingsPropertyComponent.h"

/** The settings row of a picture file (the background, `backgroundfile`); a
    change tells that it holds from the next start. */
class PNGFilenameButtonPropertyComponent : public SettingsPropertyComponent
{
public:
    PNGFilenameButtonPropertyComponent (const SettingKey& key, const juce::String& label);
};
