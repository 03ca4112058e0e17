/*
 * Serves an update feed through a script whose answers are set by files in the peer's folder: the
 * constructor writes the feed, redirectTo() the redirect address. The constructor also points
 * SSL_CERT_FILE at the test root, and the destructor removes the variable, so the object must
 * outlive the requests that rely on it. getRequests() reads back what arrived.
 */
#include "FeedServer.h"
#include "TestPki.h"

#include <cstdlib>

FeedServer::FeedServer (const juce::String& feedText)
{
    const auto& pki = TestPki::shared();
    peer = std::make_unique<HttpsPeer> (
        HttpsPeer::scriptFolder().getChildFile ("feed_server.py"),
        juce::StringArray{"--cert", pki.serverCertificate (TestPki::Server::standard).getFullPathName(), "--key",
                          pki.serverKey().getFullPathName(), "--client-cert", "none"});
    peer->getFolder().getChildFile ("feed").replaceWithText (feedText);
    ::setenv ("SSL_CERT_FILE", pki.rootCa().getFullPathName().toRawUTF8(), 1);
}

FeedServer::~FeedServer()
{
    ::unsetenv ("SSL_CERT_FILE");
}

juce::String FeedServer::url() const
{
    return peer->getUrl ("/appcast.xml");
}

void FeedServer::redirectTo (const juce::String& address)
{
    peer->getFolder().getChildFile ("redirect").replaceWithText (address);
}

juce::StringArray FeedServer::getRequests() const
{
    juce::StringArray lines;
    // Records without a request line are passed over.
    for (auto& record : peer->getRecords())
        if (record.hasProperty ("line"))
            lines.add (record["line"].toString());
    return lines;
}

// The versions go into the XML unescaped, and an empty list gives a channel without items.
juce::String FeedServer::feedWith (std::initializer_list<const char*> versions)
{
    juce::String items;
    for (auto* v : versions)
        items << "<item><title>Mostrel " << v << "</title><enclosure url=\"https://example.invalid/m.deb\" "
              << "sparkle:version=\"" << v << "\" length=\"1\" type=\"application/octet-stream\"/></item>";
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           + items + "</channel></rss>";
}
