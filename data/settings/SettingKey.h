#pragma once

#include <juce_core/juce_core.h>

/**
    The name of one setting in the settings store. A key is made only in the
    headers that name the program's keys (the structs below are their makers)
    and by composed() for the keys that carry a name chosen at run time, so a
    misspelt key or a new key written as text where a setting is read does
    not compile: a key that is read silently as its default cannot be typed.

    The text is what the settings file holds; it never changes for a named
    key, so that settings files of earlier versions keep reading.
*/
class SettingKey
{
public:
    /** The key of the setting named by prefix + ":" + name, such as the
        place of one window or the stored option of one print group. */
    static SettingKey composed (const juce::String& prefix, const juce::String& name);

    /** The key as the settings file spells it. */
    const juce::String& getText() const noexcept { return text; }

    friend bool operator== (const SettingKey& a, const SettingKey& b) { return a.text == b.text; }
    friend bool operator<(const SettingKey& a, const SettingKey& b) { return a.text < b.text; }
    friend std::ostream& operator<< (std::ostream& out, const SettingKey& key) { return out << key.text; }

private:
    explicit SettingKey (const char* keyText) : text (keyText) {}
    explicit SettingKey (const juce::String& keyText) : text (keyText) {}

    friend struct AppSettingKeys;
    friend struct BankSettingKeys;
    friend struct CellarSettingKeys;
    friend struct DataSettingKeys;
    friend struct DocumentSettingKeys;
    friend struct FiscalSettingKeys;
    friend struct InvoiceSettingKeys;
    friend struct PartnerSettingKeys;
    friend struct PlanSettingKeys;
    friend struct PrintSettingKeys;
    friend struct ReportSettingKeys;
    friend struct TreatmentSettingKeys;
    friend struct UiSettingKeys;
    friend struct UpgradeSettingKeys;
    friend struct WarehouseSettingKeys;

    juce::String text;
};
