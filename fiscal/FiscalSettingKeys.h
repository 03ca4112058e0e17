#pragma once

#include "data/settings/SettingKey.h"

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
    static inline const SettingKey caSignatureCheckCert{"CA_signature_check_cert"};
    static inline const SettingKey eracunCert{"eracun_cert"};
    static inline const SettingKey eracunPassword{"eracun_password"};
    static inline const SettingKey fursPassword{"furs_password"};
    static inline const SettingKey fursSoftwareSupplier{"furs_software_supplier"};
    static inline const SettingKey fursUrl{"furs_url"};
    static inline const SettingKey p12File{"p12_file"};
    static inline const SettingKey trustedCertificatesFile{"trusted_certificates_file"};
    static inline const SettingKey xmlEracunEslogDir{"xml_eracun_eslog_dir"};
    static inline const SettingKey xmlEracunSignedEslogDir{"xml_eracun_signed_eslog_dir"};
    static inline const SettingKey xmlFilledDir{"xml_filled_dir"};
    static inline const SettingKey xmlReplyDir{"xml_reply_dir"};
    static inline const SettingKey xmlSignedDir{"xml_signed_dir"};
};
