/*
 * Joins both parts with a colon: "window" and "main" give "window:main".
 */
#include "SettingKey.h"

SettingKey SettingKey::composed (const juce::String& prefix, const juce::String& name)
{
    return SettingKey (prefix + ":" + name);
}
