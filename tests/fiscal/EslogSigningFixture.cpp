#include "EslogSigningFixture.h"

#include "FiscalTestKit.h"
#include "data/settings/SettingsStore.h"

void EslogSigningTest::SetUp()
{
    EslogDocumentTest::SetUp();
    folder = juce::File::createTempFile ("mostrel-eracun");
    eslogDir = folder.getChildFile ("eracun");
    signedDir = folder.getChildFile ("podpisani");
    eslogDir.createDirectory();
    signedDir.createDirectory();

    auto& settings = SettingsStore::current();
    settings.setValue ("xml_eracun_eslog_dir", eslogDir.getFullPathName());
    settings.setValue ("xml_eracun_signed_eslog_dir", signedDir.getFullPathName());
    useCertificate (TestPki::Company::standard);
}

void EslogSigningTest::TearDown()
{
    auto& settings = SettingsStore::current();
    for (const auto* key : {"eracun_cert", "eracun_password", "xml_eracun_eslog_dir", "xml_eracun_signed_eslog_dir"})
        settings.removeValue (key);
    folder.deleteRecursively();
    EslogDocumentTest::TearDown();
}

ERacunPodatki EslogSigningTest::invoice()
{
    auto podatki = addInvoice ({{"3", "1.15", "0", 7, "kos", "Cvicek"}, {"1", "10.00", "0", 3, "l", "Teran"}});
    podatki.finalVat = {vatRow ("22.00", "3.45", "0.76"), vatRow ("9.50", "10.00", "0.95"), DDVVrstica{}};
    return podatki;
}

void EslogSigningTest::useCertificate (TestPki::Company company) const
{
    auto& settings = SettingsStore::current();
    settings.setValue ("eracun_cert", fiscalPki().companyP12 (company).getFullPathName());
    settings.setValue ("eracun_password", TestPki::password);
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
