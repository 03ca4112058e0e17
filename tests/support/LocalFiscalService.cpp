/*
 * Starts an HttpsPeer on fiscal_service.py with the key and certificate files of a TestPki, and
 * passes it the wanted scenario as a JSON file in the peer's folder. The files of the PKI are
 * fixed at the start, while the scenario can be replaced at any later time.
 */
#include "LocalFiscalService.h"

LocalFiscalService::LocalFiscalService (const TestPki& pki, TestPki::Server certificate)
{
    peer = std::make_unique<HttpsPeer> (
        HttpsPeer::scriptFolder().getChildFile ("fiscal_service.py"),
        juce::StringArray{
            "--cert", pki.serverCertificate (certificate).getFullPathName(), "--key", pki.serverKey().getFullPathName(),
            "--client-ca", pki.rootCa().getFullPathName(), "--client-cert", "required", "--signing-key",
            pki.signingKey().getFullPathName(), "--signing-cert", pki.signingCertificate().getFullPathName(),
            "--foreign-key", pki.foreignSigningKey().getFullPathName(), "--foreign-cert",
            pki.foreignSigningCertificate().getFullPathName(), "--company-key", pki.companyKey().getFullPathName()});
}

void LocalFiscalService::setScenario (const juce::String& name, const juce::StringPairArray& parameters)
{
    // The juce::var made below holds a counted reference to this object and frees it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("name", name);
    for (auto& key : parameters.getAllKeys())
        object->setProperty (key, parameters[key]);
    const auto file = peer->getFolder().getChildFile ("scenario");
    const auto part = file.getSiblingFile ("scenario.part");
    // Written under another name and then moved, so that a reader of scenario does not meet half a
    // text.
    part.replaceWithText (juce::JSON::toString (juce::var (object)));
    part.moveFileTo (file);
}
