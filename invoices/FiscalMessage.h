#pragma once

#include <juce_core/juce_core.h>

/**
    What the invoice editor sees of a built fiscal invoice message: its fiscal
    number, protective mark and QR data, and after a successful send its unique
    invoice identifier. Made by FiscalService::buildInvoice or buildResend and
    owned by the caller; message thread.
*/
class FiscalMessage
{
public:
    virtual ~FiscalMessage() = default;

    /** Premises, device and invoice number joined by "-". */
    virtual juce::String getID() const = 0;

    /** The protective mark, 32 lower-case hexadecimal digits. */
    virtual juce::String getZOI() const = 0;

    /** The QR data, 60 decimal digits. */
    virtual juce::String getQR() const = 0;

    /** The unique invoice identifier, "NULL" until a reply gave one. */
    virtual juce::String getEOR() const = 0;
};
