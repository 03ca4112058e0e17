#pragma once

#include "invoices/FiscalServiceUnavailable.h"

/**
    The fiscal-verification client behind the invoice editor's seam: invoice
    messages are Invoice objects, sent with Furs::sendMessage, and a resend is
    the resend form of Invoice. The e-invoice writer is not part of this
    client yet and is refused as without one. Installed by
    registerFiscalServices; message thread.
*/
class FursFiscalService : public FiscalServiceUnavailable
{
public:
    /** A new Invoice on the data object. */
    std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) override;

    /** Furs::sendMessage of a message this service built; another message
        throws myexceptions::InvoiceException. */
    void sendMessage (FiscalMessage& message) override;

    /** The resend form of Invoice on the data object, which must hold no
        locked section: the resend journals in a section of its own. */
    std::unique_ptr<FiscalMessage> buildResend (const juce::String& uuid, const juce::String& invoiceID,
                                                SQLtoXml& data) override;

    /** Invoice::addLockTables. */
    void addLockTables (SQLtoXml& data) override;

    /** Deletes the message's filled, signed and reply files. */
    void discard (FiscalMessage& message) override;
};
