/*
 * Gives bank tests a shared certificate set, settings that point at a test site, and a session
 * that records what an XPath expression finds. AjpesSettings takes its root certificate from
 * bankPki, so the first use of either creates the set. TestSession::find starts the evaluation,
 * and read_xpath_nodes collects the texts that find returns.
 */
#include "BankTestKit.h"

#include "bank/BankSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"

#include <sys/stat.h>

namespace
{
    struct SharedPki
    {
        // The folder must stay declared before pki, since members are built in that order and pki
        // receives the folder.
        SharedPki() : folder (juce::File::createTempFile ("mostrel-pki")), pki (folder) {}
        ~SharedPki() { folder.deleteRecursively(); }

        juce::File folder;
        TestPki pki;
    };
} // namespace

const TestPki& bankPki()
{
    static SharedPki shared;
    return shared.pki;
}

AjpesSettings::AjpesSettings (const juce::String& url, const juce::String& user, const juce::String& password)
{
    folder = juce::File::createTempFile ("mostrel-ajpes");
    folder.createDirectory();
    replyDir = folder.getChildFile ("ajpes");

    auto& settings = SettingsStore::current();
    settings.setValue (UpgradeSettingKeys::ajpesUrl, url);
    settings.setValue (BankSettingKeys::ajpesUsername, user);
    settings.setValue (BankSettingKeys::ajpesPassword, password);
    settings.setValue (FiscalSettingKeys::trustedCertificatesFile, bankPki().rootCa().getFullPathName());
    settings.setValue (BankSettingKeys::xmlAjpesReplyDir, replyDir.getFullPathName());
}

AjpesSettings::~AjpesSettings()
{
    folder.deleteRecursively();
}

std::vector<juce::String> TestSession::find (const juce::String& expression)
{
    // Old results are cleared first, so an evaluation that never reaches read_xpath_nodes returns
    // an empty list.
    texts.clear();
    sawAbsentSet = false;
    setData (expression);
    return texts;
}

void TestSession::read_xpath_nodes (xmlNodeSetPtr nodes)
{
    // An absent set and an empty one both yield no texts; this flag tells them apart.
    sawAbsentSet = nodes == nullptr;
    for (int i = 0; nodes != nullptr && i < nodes->nodeNr; ++i)
    {
        // libxml2 allocates this string for the caller, so it is copied into texts and then freed.
        auto* content = xmlNodeGetContent (nodes->nodeTab[i]);
        texts.push_back (juce::String::fromUTF8 (reinterpret_cast<const char*> (content)));
        xmlFree (content);
    }
    if (afterReading)
        afterReading();
}

juce::String loginBody (const juce::String& user, const juce::String& password)
{
    // Both values are encoded, so a "&" or "=" inside a password cannot split the form.
    return "uporabnik=" + WebAjpes::encodeParameter (user) + "&geslo=" + WebAjpes::encodeParameter (password);
}

int modeOf (const juce::File& file)
{
    struct stat status
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0)
        return -1;
    // The mask drops the file type bits: a regular file with mode 0100600 gives 0600.
    return (int) (status.st_mode & 07777);
}
