#pragma once

#include "fiscal/Furs.h"

/**
    The smallest fiscal message, for the tests of the message base: a request
    element "fu:TestRequest" with Id "data" (or what the options say), a
    header with the message identifier and time, and a text with letters
    outside ASCII. processReply is checkErrors, counted.
*/
class TestMessage : public Furs
{
public:
    struct Options
    {
        juce::String requestId = "data"; ///< empty: no Id attribute at all
        juce::String soapAction = "SOAPAction: /invoices";
    };

    /** Only the message base (settings, certificate, handle). */
    explicit TestMessage (SQLtoXml* data) : Furs (data) {}

    /** What a concrete message's constructor does after the base: identity,
        request, journal row, filled file, signature. */
    void build (const Options& options);
    void build() { build (Options()); }

    /** The filled request exactly as written. */
    static juce::String requestText (const juce::String& uuid, const juce::String& time, const juce::String& id);

    int getProcessed() const noexcept { return processed; }

    using Furs::checkErrors;
    using Furs::signMessage;
    const juce::String& getPassword() const noexcept { return p12Password; }
    bool holdsCertificate() const noexcept { return certificate != nullptr; }
    bool holdsPrivateKey() const noexcept { return privateKey != nullptr; }
    /** The reply as sendMessage would have received it. */
    void setReply (const juce::String& text) { reply.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8()); }
    void setMessageID (int id) { messageID = id; }

protected:
    void processReply() override;

private:
    int processed = 0;
};
