/*
 * Runs the settings defaults against a sandboxed store that already holds two values, then reads
 * the store back. A value that is there must survive, even an empty one, a missing key must get
 * its default, and the fiscal replies folder is built under the common folder passed in. The list
 * of defaults is also checked for its length and its two ends.
 */
#include "app/SettingsDefaults.h"

#include "app/AppSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "fiscal/FiscalSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "print/PreviewFolder.h"
#include "tests/support/SettingsSandbox.h"
#include "ui/UiSettingKeys.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

TEST (SettingsDefaultsTest, fillOnlyMissingKeysInTheirOrder)
{
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    // An empty string is a stored value, so this key counts as present. Reading it back with "?"
    // as the fallback tells a stored empty value from a missing one.
    store.setValue (AppSettingKeys::invoicesdir, "");
    store.setValue (PrintSettingKeys::borderTop, "7");

    const juce::File common ("/home/vinar/.local/share/Mostrel"), resources ("/opt/res");
    SettingsDefaults::writeMissing (store, common, resources);

    EXPECT_EQ (store.getValue (AppSettingKeys::invoicesdir, "?"), "");
    EXPECT_EQ (store.getIntValue (PrintSettingKeys::borderTop), 7);
    EXPECT_EQ (store.getIntValue (PrintSettingKeys::borderBottom), 25);
    EXPECT_EQ (store.getValue (DataSettingKeys::dbport), "3306");
    EXPECT_EQ (store.getIntValue (DataSettingKeys::dbport), 3306);
    // The colour is stored as a signed int: 0xFFFFA500 minus 2^32 is -23296, and the cast to
    // uint32 below gives the same ARGB value back.
    EXPECT_EQ (store.getIntValue (WarehouseSettingKeys::artikelSelColor), -23296);
    EXPECT_EQ (juce::Colour ((juce::uint32) store.getIntValue (WarehouseSettingKeys::artikelSelColor)),
               juce::Colour (0xFFFFA500));
    EXPECT_EQ (store.getValue (FiscalSettingKeys::xmlReplyDir), "/home/vinar/.local/share/Mostrel/furs/odgovori");
    EXPECT_TRUE (store.containsKey (UiSettingKeys::backgroundfile));
    EXPECT_EQ (store.getValue (UiSettingKeys::backgroundfile, "?"), "") << "no picture comes with the program";
    EXPECT_EQ (store.getValue (PrintSettingKeys::tempfolder), PreviewFolder::getDefault().getFullPathName() + "/");
    EXPECT_TRUE (store.getValue (FiscalSettingKeys::fursUrl).startsWith ("https://"));
    EXPECT_TRUE (store.getValue (FiscalSettingKeys::fursUrl).endsWith (":9003/v1/cash_registers"));

    const auto defaults = SettingsDefaults::defaultsFor (common, resources);
    ASSERT_EQ (defaults.size(), 21u);
    EXPECT_EQ (defaults.front().first, FiscalSettingKeys::trustedCertificatesFile);
    EXPECT_EQ (defaults.back().first, DataSettingKeys::dbport);
}
