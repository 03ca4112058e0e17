/*
 * Moves one integer between the settings store and a kept copy, which stays void until loadInt()
 * or setInt() runs.
 */
#include "SettingValue.h"
#include "SettingsStore.h"

SettingValue::SettingValue (const SettingKey& k) : key (k) {}

int SettingValue::loadInt()
{
    const int read = SettingsStore::current().getIntValue (key, 1);
    value = read;
    return read;
}

void SettingValue::setInt (int newValue)
{
    SettingsStore::current().setValue (key, newValue);
    value = newValue;
}
