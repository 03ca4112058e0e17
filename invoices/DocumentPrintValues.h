#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class PregledRacuniDDV;

/**
    What a stored document's print shows beside its head and lines: its VAT
    breakdown by rate and, for a confirmed document, its fiscal codes. Read from
    the database once for a whole print, however many pages and passes its
    layout takes, instead of once for every block that shows them.

    The breakdown is read when the object is made; the fiscal codes, which only
    a confirmed document prints, in one statement when first asked for. Message
    thread only; the print that makes it owns it.
*/
class DocumentPrintValues
{
public:
    explicit DocumentPrintValues (int documentId);
    ~DocumentPrintValues();

    /** The breakdown table, one row per rate; no rows when the document has no lines. */
    PregledRacuniDDV& getVatBreakdown() noexcept { return *vatBreakdown; }

    /** The protective mark (ZOI) of the document's last fiscal message; empty when it has none. */
    const juce::String& getProtectiveCode();

    /** The unique invoice id (EOR) the tax administration returned; empty when none. */
    const juce::String& getUniqueInvoiceId();

    /** The text of the document's QR code; empty when none. */
    const juce::String& getQrCode();

private:
    void readFiscalCodes();

    const int documentId;
    std::unique_ptr<PregledRacuniDDV> vatBreakdown;
    bool fiscalCodesRead = false;
    juce::String protectiveCode, uniqueInvoiceId, qrCode;

    JUCE_DECLARE_NON_COPYABLE (DocumentPrintValues)
};
