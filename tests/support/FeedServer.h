#pragma once

#include "HttpsPeer.h"

#include <memory>

/**
    An https site on 127.0.0.1 (feed_server.py, with a server certificate of
    the shared test PKI) that answers every request with one update feed
    document, or with a redirect, and keeps the request line of each, so a
    test sees what the update check asked for (and that it fetched nothing
    else). While one lives, the process trusts the test PKI's root CA as the
    system's certificates (SSL_CERT_FILE).
*/
class FeedServer
{
public:
    explicit FeedServer (const juce::String& feedText);
    ~FeedServer();

    /** The feed's address: "https://127.0.0.1:<port>/appcast.xml". */
    juce::String url() const;

    /** From now on every request is sent on to this address. */
    void redirectTo (const juce::String& address);

    /** The request lines received so far ("GET /appcast.xml HTTP/1.1"). */
    juce::StringArray getRequests() const;

    /** A feed whose items carry these versions. */
    static juce::String feedWith (std::initializer_list<const char*> versions);

private:
    std::unique_ptr<HttpsPeer> peer;
};
