#pragma once

#include "SettingsPropertyComponent.h"

/** A settings row holding a folder, typed or chosen with a folder chooser. */
class MostrelFolderPropertyComponent : public SettingsPropertyComponent
{
public:
    MostrelFolderPropertyComponent (const SettingKey& key, const juce::String& caption, float buttonFraction);
};
