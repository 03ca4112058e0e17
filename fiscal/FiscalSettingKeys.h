#pragma once

/**
    The names of the settings that fiscal verification and e-invoices read, for
    the readers, the defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct FiscalSettingKeys
{
    static constexpr const char* caSignatureCheckCert = "CA_signature_check_cert";
    static constexpr const char* eracunCert = "eracun_cert";
    static constexpr const char* eracunPassword = "eracun_password";
    static constexpr const char* fursPassword = "furs_password";
    static constexpr const char* fursSoftwareSupplier = "furs_software_supplier";
    static constexpr const char* fursUrl = "furs_url";
    static constexpr const char* p12File = "p12_file";
    static constexpr const char* trustedCertificatesFile = "trusted_certificates_file";
    static constexpr const char* xmlEracunEslogDir = "xml_eracun_eslog_dir";
    static constexpr const char* xmlEracunSignedEslogDir = "xml_eracun_signed_eslog_dir";
    static constexpr const char* xmlFilledDir = "xml_filled_dir";
    static constexpr const char* xmlReplyDir = "xml_reply_dir";
    static constexpr const char* xmlSignedDir = "xml_signed_dir";
};
