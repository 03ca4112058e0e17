/*
 * Refuses each request in the form its caller expects: building, sending and writing throw, while
 * the resend returns a failed Result.
 */
#include "FiscalServiceUnavailable.h"

#include "data/system/MyExceptions.h"

namespace
{
    // NEEDS_TRANS only marks the text for translation, so buildResend() has to translate it before
    // returning it.
    constexpr const char* noFiscalClient = NEEDS_TRANS ("Davcno potrjevanje ni na voljo");
}

std::unique_ptr<FiscalMessage> FiscalServiceUnavailable::buildInvoice (const InvoiceData&, SQLtoXml&)
{
    throw myexceptions::InvoiceException (noFiscalClient);
}

void FiscalServiceUnavailable::sendMessage (FiscalMessage&)
{
    throw myexceptions::InvoiceException (noFiscalClient);
}

juce::Result FiscalServiceUnavailable::buildResend (const juce::String&, const juce::String&, SQLtoXml&,
                                                    std::unique_ptr<FiscalMessage>& message)
{
    // Drops whatever the caller's pointer still held, as a failure must leave it null.
    message.reset();
    return juce::Result::fail (myexceptions::myException::translateMessage (noFiscalClient));
}

void FiscalServiceUnavailable::writeEInvoice (const ERacunPodatki&)
{
    throw myexceptions::ERacunException (NEEDS_TRANS ("ERacun ni na voljo"));
}
