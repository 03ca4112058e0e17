#pragma once

#include "invoices/FiscalServiceUnavailable.h"
#include "data/session/TableLocks.h"

/**
    The fiscal-verification client behind the invoice editor's seam: invoice
    messages are Invoice objects, sent with Furs::sendMessage, and a resend is
    the resend form of Invoice; an e-invoice is the run of ESlog. Installed by
    registerFiscalServices; message thread.
*/
class FursFiscalService : public FiscalServiceUnavailable
{
public:
    /** A new Invoice on the data object. */
    std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) override;

    /** Furs::sendMessage of a message this service built; another message
        throws myexceptions::InvoiceException. A confirmation whose reply file
        could not be kept is told in a box (ReplyFileNotice). */
    void sendMessage (FiscalMessage& message) override;

    /** Invoice::resend on the data object, which must hold no locked
        section: the resend journals in a section of its own. */
    juce::Result buildResend (const juce::String& uuid, const juce::String& invoiceID, SQLtoXml& data,
                              std::unique_ptr<FiscalMessage>& message) override;

    /** Writes the e-invoice and its signed copy (the run of ESlog). */
    void writeEInvoice (const ERacunPodatki& record) override;

    /** Invoice::addLockTables. */
    void addLockTables (TableLocks& tables) override;

    /** Deletes the message's filled, signed and reply files. */
    void discard (FiscalMessage& message) override;
};
