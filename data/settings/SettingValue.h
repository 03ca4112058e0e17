#pragma once

#include "SettingKey.h"

/** One integer setting bound to its key, read and written whole; a missing key
    reads as 1. Used for the two invoice modes (1 first mode, 10 second). */
class SettingValue
{
public:
    explicit SettingValue (const SettingKey& key);
    SettingValue (const SettingValue&) = default;
    SettingValue& operator= (const SettingValue&) = default;

    /** Reads the key (default 1), keeps and returns it. */
    int loadInt();

    /** Writes the integer under the key and keeps it. */
    void setInt (int value);

    const SettingKey& getKey() const noexcept { return key; }
    const juce::var& getValue() const noexcept { return value; }

private:
    SettingKey key;
    juce::var value;
};
