#include "SettingsDefaults.h"
#include "data/system/MostrelPaths.h"
#include "print/PreviewFolder.h"
#include "print/PrintSettingKeys.h"

juce::StringPairArray SettingsDefaults::defaultsFor (const juce::File& common, const juce::File& resources)
{
    const auto sep = MostrelPaths::separator();
    const auto c = common.getFullPathName();
    // Previews of invoices go to a folder of the user's own, not the shared
    // temporary folder.
    auto tempText = PreviewFolder::getDefault().getFullPathName();
    if (!tempText.endsWith (sep))
        tempText << sep;

    juce::StringPairArray d (false);
    d.set ("trusted_certificates_file", c + sep + "cacerts.pem");
    d.set ("CA_signature_check_cert", c + sep + "sigov-ca.pem");
    d.set ("xml_filled_dir", c + sep + "furs" + sep + "poslana");
    d.set ("xml_signed_dir", c + sep + "furs" + sep + "potrjena");
    d.set ("xml_reply_dir", c + sep + "furs" + sep + "odgovori");
    d.set ("furs_url", defaultFursUrl);
    d.set ("xml_ajpes_filled_dir", c + sep + "ajpes");
    d.set ("xml_ajpes_reply_dir", c + sep + "ajpes");
    d.set ("ajpes_url", defaultAjpesUrl);
    d.set ("tempfolder", tempText);
    d.set ("invoicesdir", c + sep + "izdaniracuni");
    // No background picture comes with the program: windows show the plain
    // background colour until the user chooses a picture.
    juce::ignoreUnused (resources);
    d.set ("backgroundfile", juce::String());
    d.set (PrintSettingKeys::borderTop, "15");
    d.set (PrintSettingKeys::borderBottom, "25");
    d.set (PrintSettingKeys::borderLeft, "15");
    d.set (PrintSettingKeys::borderRight, "15");
    d.set ("fontsize_mm", "6");
    d.set ("metoda_obracuna", "1");
    d.set ("racun_kupec_pozicija", "1");
    d.set ("artikel_sel_color", juce::String ((int) 0xFFFFA500u));
    d.set ("dbport", "3306");
    return d;
}

void SettingsDefaults::writeMissing (SettingsStore& store, const juce::File& common, const juce::File& resources)
{
    const auto defaults = defaultsFor (common, resources);
    const auto& keys = defaults.getAllKeys();
    const auto& values = defaults.getAllValues();

    for (int i = 0; i < keys.size(); ++i)
        if (!store.containsKey (keys[i]))
            store.setValue (keys[i], values[i]);
}
