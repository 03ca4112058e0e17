#pragma once

#include "HttpsPeer.h"
#include "TestPki.h"

#include <memory>

/**
    The test's business-register web site (ajpes_site.py): the log-in form with
    its session cookie, the log-out page, pages by path written by the test,
    and a record of every request (method, path, query, decoded form fields,
    headers, cookies and whether its site session was logged in). Started on
    construction on 127.0.0.1 at a free port; stopped with the object.
*/
class AjpesSite
{
public:
    enum class Kind
    {
        trusted,   ///< https, a server certificate of the test root CA
        foreignCa, ///< https, a server certificate of the foreign CA
        plainHttp  ///< plain http; records requests and answers 404
    };

    /** What the site answers at one path. */
    struct Page
    {
        int status = 200;
        juce::String body;
        /** Sent as the Location header when not empty (for a redirect). */
        juce::String location;
        /** Seconds the site waits before it answers. */
        double delaySeconds = 0;
        /** Without a logged-in site session the log-in page comes instead. */
        bool needsLogin = false;
    };

    explicit AjpesSite (const TestPki& pki, Kind kind = Kind::trusted);

    bool isRunning() const noexcept { return peer->isRunning(); }
    const juce::String& getProblem() const noexcept { return peer->getProblem(); }

    /** "https://127.0.0.1:<port>" (or "http://..." for plainHttp), no trailing "/". */
    juce::String getBaseUrl() const;

    /** The user name and password the log-in form accepts. */
    void setAccount (const juce::String& user, const juce::String& password);

    void setPage (const juce::String& path, const Page& page);

    /** A page of status 200 with this HTML body. */
    void setPage (const juce::String& path, const juce::String& body, bool needsLogin = false);

    /** Every request so far, oldest first (see ajpes_site.py for the fields);
        refused TLS handshakes are left out. */
    std::vector<juce::var> getRequests() const;

    /** Whether a TLS handshake was refused, waiting up to timeoutMs for one. */
    bool sawRefusedHandshake (int timeoutMs = 5000) const;

    /** A record's form fields as name → value. */
    static juce::StringPairArray formOf (const juce::var& request);

    HttpsPeer& getPeer() noexcept { return *peer; }

    /** The name of the site's session cookie. */
    static constexpr const char* cookieName = "ASPSESSIONIDMOSTREL";

private:
    void write() const;

    Kind kind;
    std::unique_ptr<HttpsPeer> peer;
    juce::String user, password;
    std::map<juce::String, Page> pages;
};
