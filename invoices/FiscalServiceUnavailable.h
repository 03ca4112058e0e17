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
    /** The three message calls throw myexceptions::InvoiceException "Davcno
        potrjevanje ni na voljo". */
    std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) override;
    void sendMessage (FiscalMessage& message) override;
    std::unique_ptr<FiscalMessage> buildResend (const juce::String& uuid, const juce::String& invoiceID,
                                                SQLtoXml& data) override;

    /** Throws myexceptions::ERacunException "ERacun ni na voljo". */
    void writeEInvoice (const ERacunPodatki& record) override;

    /** Nothing: this service never builds a message. */
    void discard (FiscalMessage& message) override {}
};
