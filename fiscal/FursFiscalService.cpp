/*
 * Lets the invoice editor build, send, resend and discard invoice messages, and write e-invoices,
 * without knowing the classes behind them. The build methods hand the caller an Invoice as a
 * FiscalMessage that it then owns; sendMessage and discard cast it back, the first throwing for
 * another type and the second ignoring it.
 */
#include "FursFiscalService.h"
#include "ESlog.h"
#include "Invoice.h"
#include "ReplyFileNotice.h"

#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

namespace
{
    Invoice& invoiceOf (FiscalMessage& message)
    {
        if (auto* invoice = dynamic_cast<Invoice*> (&message))
            return *invoice;
        throw myexceptions::InvoiceException ("Davcno potrjevanje ni na voljo");
    }
} // namespace

std::unique_ptr<FiscalMessage> FursFiscalService::buildInvoice (const InvoiceData& record, SQLtoXml& data)
{
    return std::make_unique<Invoice> (record, &data);
}

void FursFiscalService::sendMessage (FiscalMessage& message)
{
    auto& invoice = invoiceOf (message);
    invoice.sendMessage();
    // Reached only when the exchange did not throw, so the invoice is already confirmed.
    ReplyFileNotice::tell (invoice, ReplyFileNotice::Confirmed::invoice, nullptr);
}

juce::Result FursFiscalService::buildResend (const juce::String& uuid, const juce::String& invoiceID, SQLtoXml& data,
                                             std::unique_ptr<FiscalMessage>& message)
{
    std::unique_ptr<Invoice> invoice;
    const auto built = Invoice::resend (uuid, invoiceID, data, invoice);
    // The caller's pointer is replaced whatever the result says: a message it held is destroyed,
    // and it becomes null if no invoice was made.
    message = std::move (invoice);
    return built;
}

void FursFiscalService::writeEInvoice (const ERacunPodatki& record)
{
    // Constructing the object is the whole run; no call on it follows.
    const ESlog eslog (record);
}

void FursFiscalService::addLockTables (TableLocks& tables)
{
    Invoice::addLockTables (tables);
}

void FursFiscalService::discard (FiscalMessage& message)
{
    auto* invoice = dynamic_cast<Invoice*> (&message);
    if (invoice == nullptr)
        return;

    for (const auto& path : {invoice->getFilledFile(), invoice->getSignedFile(), invoice->getReplyFile()})
    {
        // A path stays empty when the message never got as far as that file. A file that cannot be
        // deleted is logged, and the loop goes on to the others.
        if (path.isEmpty())
            continue;
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        if (file.existsAsFile() && !file.deleteFile())
            MostrelLog::write ("FursFiscalService::discard", "ERROR: cannot delete " + file.getFullPathName());
    }
}
