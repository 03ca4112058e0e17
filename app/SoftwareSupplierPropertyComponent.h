#pragma once

#include "ui/forms/MostrelText2PropertyComponent.h"
#include "fiscal/FiscalSettingKeys.h"

/**
    The settings row of `furs_software_supplier`, the tax number of whoever
    supplies and maintains the installation's program, which every premises
    registration carries. A typed number is stored without the blanks around it
    and without an "SI" before it; anything but 8 digits is refused with a box
    that says so, and the stored number stays. An emptied row stores nothing.
    Message thread only.
*/
class SoftwareSupplierPropertyComponent : public MostrelText2PropertyComponent
{
public:
    SoftwareSupplierPropertyComponent();

    bool isValid (const juce::Value& value) override;
    juce::String getErrorText (const juce::Value& value) override;
    void valueChanged (juce::Value& changed) override;

    /** The settings key of the row. */
    static inline const SettingKey& settingKey = FiscalSettingKeys::fursSoftwareSupplier;
};
