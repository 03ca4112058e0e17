#include "app/SettingsDefaults.h"

#include "print/PrintSettingKeys.h"
#include "print/PreviewFolder.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

TEST (SettingsDefaultsTest, fillOnlyMissingKeysInTheirOrder)
{
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue ("invoicesdir", "");
    store.setValue (PrintSettingKeys::borderTop, "7");

    const juce::File common ("/home/vinar/.local/share/Mostrel"), resources ("/opt/res");
    SettingsDefaults::writeMissing (store, common, resources);

    EXPECT_EQ (store.getValue ("invoicesdir", "?"), "");
    EXPECT_EQ (store.getIntValue (PrintSettingKeys::borderTop), 7);
    EXPECT_EQ (store.getIntValue (PrintSettingKeys::borderBottom), 25);
    EXPECT_EQ (store.getValue ("dbport"), "3306");
    EXPECT_EQ (store.getIntValue ("dbport"), 3306);
    EXPECT_EQ (store.getIntValue ("artikel_sel_color"), -23296);
    EXPECT_EQ (juce::Colour ((juce::uint32) store.getIntValue ("artikel_sel_color")), juce::Colour (0xFFFFA500));
    EXPECT_EQ (store.getValue ("xml_reply_dir"), "/home/vinar/.local/share/Mostrel/furs/odgovori");
    EXPECT_TRUE (store.containsKey ("backgroundfile"));
    EXPECT_EQ (store.getValue ("backgroundfile", "?"), "") << "no picture comes with the program";
    EXPECT_EQ (store.getValue ("tempfolder"), PreviewFolder::getDefault().getFullPathName() + "/");
    EXPECT_TRUE (store.getValue ("furs_url").startsWith ("https://"));
    EXPECT_TRUE (store.getValue ("furs_url").endsWith (":9003/v1/cash_registers"));

    const auto keys = SettingsDefaults::defaultsFor (common, resources).getAllKeys();
    ASSERT_EQ (keys.size(), 21);
    EXPECT_EQ (keys[0], "trusted_certificates_file");
    EXPECT_EQ (keys[20], "dbport");
}
