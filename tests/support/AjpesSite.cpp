/*
 * Starts a web site script through HttpsPeer and steers it by one JSON file in the peer's folder.
 * The setters change the account or the page map held here, and write() then puts the whole state
 * into that file. What the site saw comes back through the peer's records, which getRequests() and
 * sawRefusedHandshake() tell apart by whether they carry a tls_error.
 */
#include "AjpesSite.h"

AjpesSite::AjpesSite (const TestPki& pki, Kind siteKind) : kind (siteKind)
{
    const auto certificate =
        pki.serverCertificate (kind == Kind::foreignCa ? TestPki::Server::foreignCa : TestPki::Server::standard);
    juce::StringArray arguments{"--cert", certificate.getFullPathName(), "--key", pki.serverKey().getFullPathName()};
    if (kind == Kind::plainHttp)
        arguments.add ("--plain");
    peer = std::make_unique<HttpsPeer> (HttpsPeer::scriptFolder().getChildFile ("ajpes_site.py"), arguments);
}

juce::String AjpesSite::getBaseUrl() const
{
    return juce::String (kind == Kind::plainHttp ? "http" : "https") + "://127.0.0.1:" + juce::String (peer->getPort());
}

void AjpesSite::setAccount (const juce::String& newUser, const juce::String& newPassword)
{
    user = newUser;
    password = newPassword;
    write();
}

void AjpesSite::setPage (const juce::String& path, const Page& page)
{
    pages[path] = page;
    write();
}

void AjpesSite::setPage (const juce::String& path, const juce::String& body, bool needsLogin)
{
    Page page;
    page.body = body;
    page.needsLogin = needsLogin;
    setPage (path, page);
}

void AjpesSite::write() const
{
    // Each DynamicObject is handed to a juce::var, which counts the references to it, so nothing
    // here is deleted by hand.
    auto* pageObject = new juce::DynamicObject();
    for (auto& [path, page] : pages)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("status", page.status);
        entry->setProperty ("body", page.body);
        if (page.location.isNotEmpty())
            entry->setProperty ("location", page.location);
        entry->setProperty ("delay", page.delaySeconds);
        entry->setProperty ("login", page.needsLogin);
        pageObject->setProperty (path, juce::var (entry));
    }

    auto* site = new juce::DynamicObject();
    site->setProperty ("user", user);
    site->setProperty ("password", password);
    site->setProperty ("pages", juce::var (pageObject));

    // Replaced in one step: the site reads the file for every request.
    const auto file = peer->getFolder().getChildFile ("site.json");
    const auto part = file.getSiblingFile ("site.json.part");
    part.replaceWithText (juce::JSON::toString (juce::var (site)));
    part.moveFileTo (file);
}

std::vector<juce::var> AjpesSite::getRequests() const
{
    std::vector<juce::var> requests;
    for (auto& record : peer->getRecords())
        if (!record.hasProperty ("tls_error"))
            requests.push_back (record);
    return requests;
}

// The records are searched before the time is checked, so a timeout of 0 still looks once. With 50
// it looks at 0, 20, 40 and 60 ms, then gives up. A refusal recorded before the call counts too.
bool AjpesSite::sawRefusedHandshake (int timeoutMs) const
{
    // The site records a refusal after the client has gone.
    for (int waited = 0;; waited += 20)
    {
        for (auto& record : peer->getRecords())
            if (record.hasProperty ("tls_error"))
                return true;
        if (waited >= timeoutMs)
            return false;
        juce::Thread::sleep (20);
    }
}

juce::StringPairArray AjpesSite::formOf (const juce::var& request)
{
    // Names are compared with their case. A name sent twice keeps its last value, and a record
    // whose form is no array gives an empty result.
    juce::StringPairArray fields (false);
    if (auto* pairs = request["form"].getArray())
        for (auto& pair : *pairs)
            fields.set (pair[0].toString(), pair[1].toString());
    return fields;
}
