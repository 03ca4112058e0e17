#pragma once

#include "ui/forms/SettingsPropertyComponent.h"

/** The settings row of an SVG drawing file (the print logo, `logofile`). */
class SVGFilenameButtonPropertyComponent : public SettingsPropertyComponent
{
public:
    SVGFilenameButtonPropertyComponent (const SettingKey& key, const juce::String& label);
};
