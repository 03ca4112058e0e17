/*
 * Builds an ordered list of setting keys with default texts and copies into a store those whose
 * key is absent. defaultsFor works the list out from the common folder, the preview folder and
 * fixed texts without touching a store. writeMissing then walks that list in order and decides by
 * the presence of a key, not by its content.
 */
#include "SettingsDefaults.h"
#include "app/AppSettingKeys.h"
#include "bank/BankSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelPaths.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "print/PreviewFolder.h"
#include "print/PrintSettingKeys.h"
#include "ui/UiSettingKeys.h"
#include "warehouse/WarehouseSettingKeys.h"

SettingsDefaults::Defaults SettingsDefaults::defaultsFor (const juce::File& common, const juce::File& resources)
{
    const auto sep = MostrelPaths::separator();
    const auto c = common.getFullPathName();
    // Previews of invoices go to a folder of the user's own, not the shared
    // temporary folder.
    auto tempText = PreviewFolder::getDefault().getFullPathName();
    // This default ends with a separator, unlike the folders built below; the test avoids doubling
    // one that is already there.
    if (!tempText.endsWith (sep))
        tempText << sep;

    Defaults d;
    d.emplace_back (FiscalSettingKeys::trustedCertificatesFile, c + sep + "cacerts.pem");
    d.emplace_back (FiscalSettingKeys::caSignatureCheckCert, c + sep + "sigov-ca.pem");
    d.emplace_back (FiscalSettingKeys::xmlFilledDir, c + sep + "furs" + sep + "poslana");
    d.emplace_back (FiscalSettingKeys::xmlSignedDir, c + sep + "furs" + sep + "potrjena");
    d.emplace_back (FiscalSettingKeys::xmlReplyDir, c + sep + "furs" + sep + "odgovori");
    d.emplace_back (FiscalSettingKeys::fursUrl, defaultFursUrl);
    d.emplace_back (AppSettingKeys::xmlAjpesFilledDir, c + sep + "ajpes");
    // Both ajpes folder keys start out at the same folder, yet each can be changed on its own.
    d.emplace_back (BankSettingKeys::xmlAjpesReplyDir, c + sep + "ajpes");
    d.emplace_back (UpgradeSettingKeys::ajpesUrl, defaultAjpesUrl);
    d.emplace_back (PrintSettingKeys::tempfolder, tempText);
    d.emplace_back (AppSettingKeys::invoicesdir, c + sep + "izdaniracuni");
    // No background picture comes with the program: windows show the plain
    // background colour until the user chooses a picture.
    juce::ignoreUnused (resources);
    d.emplace_back (UiSettingKeys::backgroundfile, juce::String());
    d.emplace_back (PrintSettingKeys::borderTop, "15");
    d.emplace_back (PrintSettingKeys::borderBottom, "25");
    d.emplace_back (PrintSettingKeys::borderLeft, "15");
    d.emplace_back (PrintSettingKeys::borderRight, "15");
    d.emplace_back (UiSettingKeys::fontsizeMm, "6");
    d.emplace_back (InvoiceSettingKeys::metodaObracuna, "1");
    d.emplace_back (InvoiceSettingKeys::racunKupecPozicija, "1");
    // The colour is stored as signed decimal text: 0xFFFFA500 becomes "-23296", which turns back
    // into the same 32 bits when cast to unsigned.
    d.emplace_back (WarehouseSettingKeys::artikelSelColor, juce::String ((int) 0xFFFFA500u));
    d.emplace_back (DataSettingKeys::dbport, "3306");
    return d;
}

void SettingsDefaults::writeMissing (SettingsStore& store, const juce::File& common, const juce::File& resources)
{
    // A default changed in the list reaches only stores that lack its key; the others keep the
    // earlier text.
    for (const auto& [key, text] : defaultsFor (common, resources))
        if (!store.containsKey (key))
            store.setValue (key, text);
}
