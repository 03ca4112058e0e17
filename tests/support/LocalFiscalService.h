#pragma once

#include "HttpsPeer.h"
#include "TestPki.h"

#include <memory>

/**
    The test's fiscal-verification service (fiscal_service.py): requires a
    client certificate of the test root CA, checks the headers, the request's
    signature, its schema and an invoice's protective mark (recomputed with the
    company key of the test PKI), and answers by scenario (the script names them).
    Started on construction with a server certificate of the test PKI.
*/
class LocalFiscalService
{
public:
    explicit LocalFiscalService (const TestPki& pki, TestPki::Server certificate = TestPki::Server::standard);

    bool isRunning() const noexcept { return peer->isRunning(); }
    const juce::String& getProblem() const noexcept { return peer->getProblem(); }

    /** The address the client posts to. */
    juce::String getUrl() const { return peer->getUrl (path); }

    /** The answer to every later request; extra parameters go with it (for
        "doctype": "entity_file"). */
    void setScenario (const juce::String& name, const juce::StringPairArray& parameters = {});

    /** Ends the service; its port then refuses connections. */
    void stop() { peer->stop(); }

    HttpsPeer& getPeer() noexcept { return *peer; }

    static constexpr const char* path = "/v1/cash_registers";

private:
    std::unique_ptr<HttpsPeer> peer;
};
