#pragma once

#include "SettingsPropertyComponent.h"

/** A settings row holding a file, typed or chosen with a file chooser; with the
    restart notice every change tells that it takes effect after a restart. */
class MostrelPathPropertyComponent : public SettingsPropertyComponent
{
public:
    MostrelPathPropertyComponent (const SettingKey& key, const juce::String& caption, float buttonFraction,
                                  bool restartNotice);
};
