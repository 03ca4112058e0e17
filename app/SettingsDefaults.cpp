#include "SettingsDefaults.h"
#include "app/AppSettingKeys.h"
#include "bank/BankSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelPaths.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "print/PreviewFolder.h"
#include "print/PrintSettingKeys.h"
#include "ui/UiSettingKeys.h"
#include "warehouse/WarehouseSettingKeys.h"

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
    d.set (FiscalSettingKeys::trustedCertificatesFile, c + sep + "cacerts.pem");
    d.set (FiscalSettingKeys::caSignatureCheckCert, c + sep + "sigov-ca.pem");
    d.set (FiscalSettingKeys::xmlFilledDir, c + sep + "furs" + sep + "poslana");
    d.set (FiscalSettingKeys::xmlSignedDir, c + sep + "furs" + sep + "potrjena");
    d.set (FiscalSettingKeys::xmlReplyDir, c + sep + "furs" + sep + "odgovori");
    d.set (FiscalSettingKeys::fursUrl, defaultFursUrl);
    d.set (AppSettingKeys::xmlAjpesFilledDir, c + sep + "ajpes");
    d.set (BankSettingKeys::xmlAjpesReplyDir, c + sep + "ajpes");
    d.set (BankSettingKeys::ajpesUrl, defaultAjpesUrl);
    d.set (PrintSettingKeys::tempfolder, tempText);
    d.set (AppSettingKeys::invoicesdir, c + sep + "izdaniracuni");
    // No background picture comes with the program: windows show the plain
    // background colour until the user chooses a picture.
    juce::ignoreUnused (resources);
    d.set (UiSettingKeys::backgroundfile, juce::String());
    d.set (PrintSettingKeys::borderTop, "15");
    d.set (PrintSettingKeys::borderBottom, "25");
    d.set (PrintSettingKeys::borderLeft, "15");
    d.set (PrintSettingKeys::borderRight, "15");
    d.set (UiSettingKeys::fontsizeMm, "6");
    d.set (InvoiceSettingKeys::metodaObracuna, "1");
    d.set (InvoiceSettingKeys::racunKupecPozicija, "1");
    d.set (WarehouseSettingKeys::artikelSelColor, juce::String ((int) 0xFFFFA500u));
    d.set (DataSettingKeys::dbport, "3306");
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
