#pragma once

#include "invoices/FiscalServiceUnavailable.h"

/**
    The fiscal-verification client behind the invoice editor's seam: invoice
    messages are Invoice objects, sent with Furs::sendMessage. The resend form
    and the e-invoice writer are not part of this client yet and are refused
    as without one. Installed by registerFiscalServices; message thread.
*/
class FursFiscalService : public FiscalServiceUnavailable
{
public:
    /** A new Invoice on the data object. */
    std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) override;

    /** Furs::sendMessage of a message this service built; another message
        throws myexceptions::InvoiceException. */
    void sendMessage (FiscalMessage& message) override;

    /** Invoice::addLockTables. */
    void addLockTables (SQLtoXml& data) override;

    /** Deletes the message's filled, signed and reply files. */
    void discard (FiscalMessage& message) override;
};
