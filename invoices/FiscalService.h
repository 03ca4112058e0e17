#pragma once

#include "invoices/ERacunPodatki.h"
#include "invoices/FiscalMessage.h"
#include "invoices/InvoiceData.h"

#include <memory>

class SQLtoXml;
class TableLocks;

/**
    How documents reach fiscal verification and the e-invoice writer, which
    stand above this folder: the fiscal client installs its service at
    start-up (as the printing code fills PrintTargetFactory); until then get()
    gives a FiscalServiceUnavailable, which refuses every message.

    One service per process. Message thread only, the calls included: a build
    and a send block the interface while they run.
*/
class FiscalService
{
public:
    virtual ~FiscalService() = default;

    /** Makes the service the one of the process; null puts the unavailable one
        back. */
    static void install (std::unique_ptr<FiscalService> service);

    /** The installed service, or the unavailable one. */
    static FiscalService& get();

    /** Builds, checks, journals and signs a new invoice message on the data
        object, whose connection holds the locks of addLockTables. The message
        belongs to the caller. Throws the myexceptions family (an
        InvoiceException when the record cannot be sent); the journal rows the
        failed build wrote go with the caller's rollback. */
    virtual std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData& record, SQLtoXml& data) = 0;

    /** Posts the message and processes the reply; afterwards getEOR() holds the
        unique invoice identifier. Throws the myexceptions family. */
    virtual void sendMessage (FiscalMessage& message) = 0;

    /** Rebuilds the unconfirmed request of an earlier message (its
        `fumessage.uuid` and `fuinvoice.id`) as a subsequent submission,
        journalled as a new message. Ok with the message (the caller's) in
        message; otherwise a failure whose text is what the user is shown,
        message null and nothing journalled. */
    virtual juce::Result buildResend (const juce::String& uuid, const juce::String& invoiceID, SQLtoXml& data,
                                      std::unique_ptr<FiscalMessage>& message) = 0;

    /** Writes the e-invoice of an issued document and its signed copy. Throws
        myexceptions::ERacunException or another member of the family. */
    virtual void writeEInvoice (const ERacunPodatki& record) = 0;

    /** Adds the write locks an invoice message needs to the data object's lock
        list: "fumessage", "fuinvoice", "fubprem", "fuSBinvoice", "fuseller",
        "racun" and "glavna". */
    virtual void addLockTables (TableLocks& tables);

    /** Removes the files of a message built in a locked section that rolled
        back, so no request of an issue that did not happen stays behind. The
        message is not sent afterwards. */
    virtual void discard (FiscalMessage& message) = 0;

private:
    static std::unique_ptr<FiscalService>& installed();
};
