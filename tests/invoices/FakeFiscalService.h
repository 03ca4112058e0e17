#pragma once

#include "invoices/FiscalService.h"

#include <vector>

/**
    A fiscal service that keeps everything at home: it records each record it
    is handed, journals a message as the client does (rows of `fumessage`,
    `fuseller` and `fuinvoice` on the given, locked connection), answers a send
    with an EOR written into the message's `fuinvoice` row, and refuses on
    demand. Like the client it refuses a record without the operator's tax
    number. Installed by the test for its own run.
*/
class FakeFiscalService : public FiscalService
{
public:
    std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) override;
    void sendMessage (FiscalMessage& message) override;
    juce::Result buildResend (const juce::String& uuid, const juce::String& invoiceID, SQLtoXml& data,
                              std::unique_ptr<FiscalMessage>& message) override;
    void writeEInvoice (const ERacunPodatki& record) override;
    void discard (FiscalMessage& message) override;

    std::vector<InvoiceData> built;
    std::vector<ERacunPodatki> eInvoices;
    int sent = 0;
    int discarded = 0;

    /** When not empty, the step throws this text. */
    juce::String failBuild, failSend, failEInvoice;
};
