#pragma once

#include "invoices/FiscalService.h"

/**
    The service of a program without a fiscal client: a document that needs
    fiscal verification cannot be issued, and no e-invoice is written. Its lock
    list is the real one, so an issue locks and reads the journal tables alike
    with and without a client.
*/
class FiscalServiceUnavailable : public FiscalService
{
public:
    /** The build and the send of a message throw myexceptions::InvoiceException
        "Davcno potrjevanje ni na voljo"; the resend fails with that text as
        the user is shown it. */
    std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) override;
    void sendMessage (FiscalMessage& message) override;
    juce::Result buildResend (const juce::String& uuid, const juce::String& invoiceID, SQLtoXml& data,
                              std::unique_ptr<FiscalMessage>& message) override;

    /** Throws myexceptions::ERacunException "ERacun ni na voljo". */
    void writeEInvoice (const ERacunPodatki& record) override;

    /** Nothing: this service never builds a message. */
    void discard (FiscalMessage& message) override {}
};
