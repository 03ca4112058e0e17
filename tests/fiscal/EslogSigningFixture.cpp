/*
 * Prepares a signing run and takes it down again: two folders, the settings that point to them and
 * to the certificate, and an invoice to sign. The settings live in a shared store, so they are
 * written after the base fixture is up and removed before it goes down. The free functions search
 * a parsed XML tree for the tests.
 */
#include "EslogSigningFixture.h"

#include "FiscalTestKit.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"

void EslogSigningTest::SetUp()
{
    EslogDocumentTest::SetUp();
    // Only picks an unused name; the folder itself comes into being with its first subfolder
    // below.
    folder = juce::File::createTempFile ("mostrel-eracun");
    eslogDir = folder.getChildFile ("eracun");
    signedDir = folder.getChildFile ("podpisani");
    eslogDir.createDirectory();
    signedDir.createDirectory();

    auto& settings = SettingsStore::current();
    settings.setValue (FiscalSettingKeys::xmlEracunEslogDir, eslogDir.getFullPathName());
    settings.setValue (FiscalSettingKeys::xmlEracunSignedEslogDir, signedDir.getFullPathName());
    useCertificate (TestPki::Company::standard);
}

void EslogSigningTest::TearDown()
{
    auto& settings = SettingsStore::current();
    for (const auto& key : {FiscalSettingKeys::eracunCert, FiscalSettingKeys::eracunPassword,
                            FiscalSettingKeys::xmlEracunEslogDir, FiscalSettingKeys::xmlEracunSignedEslogDir})
        settings.removeValue (key);
    folder.deleteRecursively();
    EslogDocumentTest::TearDown();
}

ERacunPodatki EslogSigningTest::invoice()
{
    auto podatki = addInvoice ({{"3", "1.15", "0", 7, "kos", "Cvicek"}, {"1", "10.00", "0", 3, "l", "Teran"}});
    // The rows match the lines: 3 x 1.15 = 3.45 with 22 % = 0.759, rounded to 0.76, and 10.00 with
    // 9.5 % = 0.95. The third row stays empty.
    podatki.finalVat = {vatRow ("22.00", "3.45", "0.76"), vatRow ("9.50", "10.00", "0.95"), DDVVrstica{}};
    return podatki;
}

void EslogSigningTest::useCertificate (TestPki::Company company) const
{
    auto& settings = SettingsStore::current();
    settings.setValue (FiscalSettingKeys::eracunCert, fiscalPki().companyP12 (company).getFullPathName());
    settings.setValue (FiscalSettingKeys::eracunPassword, TestPki::password);
}

juce::String EslogSigningTest::fileNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());
    names.sort (false);
    return names.joinIntoString (" ");
}

const juce::XmlElement* findFirst (const juce::XmlElement& element, const juce::String& name)
{
    // Depth first, in document order: a child is tested before its own descendants, and these
    // before its next sibling. The starting element itself is not tested.
    for (auto* child : element.getChildIterator())
    {
        if (child->getTagName() == name)
            return child;
        if (auto* found = findFirst (*child, name))
            return found;
    }
    return nullptr;
}

juce::String firstText (const juce::XmlElement& element, const juce::String& name)
{
    const auto* found = findFirst (element, name);
    return found != nullptr ? found->getAllSubText() : juce::String ("-");
}
