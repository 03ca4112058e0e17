#pragma once

#include "InvoiceFixture.h"

#include "fiscal/FursFiscalService.h"

#include <map>
#include <optional>
#include <string>

/**
    The invoice message as the program uses it through the installed fiscal
    service: issue() plays the invoice editor (the service's locks, the build,
    the unlock), send() its confirmation after the unlock, resend() the
    document browser with a data object of its own. Adds racun 13 (number 8,
    journal row 900) to the rows of InvoiceFixture.
*/
class ConfirmationFixture : public InvoiceFixture
{
protected:
    void SetUp() override;

    /** An issued message, or why the build failed. */
    struct Issued
    {
        /** The resend's own data object, which the message uses until it goes. */
        std::unique_ptr<SQLtoXml> data;
        std::unique_ptr<FiscalMessage> message;
        juce::String thrown;

        Invoice& invoice() const { return dynamic_cast<Invoice&> (*message); }
    };

    Issued issue (const InvoiceData& record);

    /** The text sendMessage threw; empty when it returned. */
    juce::String send (FiscalMessage& message);

    /** The resend of an earlier message on a fresh data object. */
    Issued resend (const juce::String& earlierUuid, int fiscalRow);

    /** The fuinvoice row's columns as text ("NULL" for SQL NULL), by name. */
    std::map<std::string, std::string> fiscalRow (int id);

    /** fumessage.opomba of a message. */
    std::string noteOf (int messageID);

    /** fuinvoice.EOR of a row, or nullopt for NULL. */
    std::optional<std::string> eorOf (int id);

    /** The service's record of a message's request. */
    juce::var recordOfMessage (const Invoice& message) const;

    FursFiscalService fiscal;
};

/** The text of the first element of that name inside an element, or "-". */
juce::String textIn (const juce::XmlElement& root, const juce::String& name);

/** The child element names of an element, without their "fu:" prefix. */
juce::StringArray childNames (const juce::XmlElement& element);
