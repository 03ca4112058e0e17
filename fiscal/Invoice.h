#pragma once

#include "Invoice_base.h"
#include "data/session/TableLocks.h"

#include "invoices/InvoiceData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

/**
    The invoice registration message: an issued invoice as one signed request
    to the fiscal-verification service, with its protective mark (ZOI) and QR
    data.

    The constructor checks the record field by field, builds the request,
    computes the mark, journals the message (`fumessage`, one `fuseller` row
    per tax block, `fuinvoice`), writes the filled request and signs it; the
    caller then sends it with sendMessage. Every statement runs on the caller's
    data object inside the caller's locked section (addLockTables): when the
    constructor throws after it has journalled, it rolls that section back, so
    no row of a message that does not exist stays behind. Message thread.
*/
class Invoice : public Invoice_base
{
public:
    /** Builds, checks, journals, writes and signs the request of the record.
        Every text goes out in the form and length the service's schema gives
        it; one that does not fit is refused, naming the field, before anything
        is journalled. Throws myexceptions::InvoiceException for a record that
        cannot be sent and for the journal and file steps, openSSLException
        "Cannot create ZOI!" when the mark cannot be made, and whatever
        Furs::Furs and the signing throw. */
    Invoice (const InvoiceData& record, SQLtoXml* data);

    /** The resend form: the filled request of the earlier message earlierUuid
        (`fumessage.uuid`) of the invoice whose current `fuinvoice` row is
        invoiceID, sent again as a subsequent submission. The request keeps its
        issue time, protective mark and amounts and gets a new message id and
        time; a new `fumessage` row and a copy of the `fuinvoice` row (with the
        new `mesid` and `SubsequentSubmit` 1, sharing its `fuseller` rows) are
        journalled in one locked section that this constructor takes and ends
        on the data object, which must not be in one. Then the new request is
        written and signed; the caller sends it with sendMessage.

        A stored request that no longer matches the row (tax number, fiscal
        number, amount, protective mark) is refused before anything is
        journalled, and so is an earlier uuid that is not a message uuid.
        Throws myexceptions::FursException for the earlier request ("error
        getting xml from file: ...", "Cannot set new message ID!", "Cannot set
        new DateTime!") and myexceptions::InvoiceException for the comparison
        and the journal and file steps; a failure leaves no journal row. */
    Invoice (const juce::String& earlierUuid, const juce::String& invoiceID, SQLtoXml* data);

    /** The resend form's build as a result: ok with the message in message,
        or a failure whose text is what the user is shown (the refusal
        translated), message null and no journal row left. */
    static juce::Result resend (const juce::String& earlierUuid, const juce::String& invoiceID, SQLtoXml& data,
                                std::unique_ptr<Invoice>& message);

    ~Invoice() override;

    /** Adds the write locks the message needs: "fumessage", "fuinvoice",
        "fubprem", "fuSBinvoice", "fuseller", "racun" and "glavna". */
    static void addLockTables (TableLocks& tables);

    juce::String getEOR() const override { return EOR; }
    /** The protective mark, 32 lower-case hexadecimal digits. */
    juce::String getZOI() const override { return ZOI; }
    /** Premises label, device and invoice number joined by "-". */
    juce::String getID() const override { return fuID; }
    /** The QR data, 60 decimal digits. */
    juce::String getQR() const override { return QR; }

    /** The QR data as receipt rows and as a drawable (FiscalQr). */
    static juce::String createQRString (const juce::String& data);
    static std::unique_ptr<juce::DrawableComposite> createQRplot (const juce::String& data);

    /** "%d.%m.%Y %H:%M:%S" in local time: the issue time in the signed text. */
    static juce::String getZOIDateStr (std::int64_t secondsSince1970);
    /** "%y%m%d%H%M%S" in local time: the issue time in the QR data. */
    static juce::String getQRDateStr (std::int64_t secondsSince1970);
    /** The sum of the digits modulo 10, as one digit. */
    static juce::String getControlDigit (const juce::String& digits);
    /** Two lower-case hexadecimal digits. */
    static juce::String toHex (unsigned char byte);

private:
    /** The journal's `tip2` of an invoice message. */
    static constexpr int invoiceMessage = 2;

    /** Logs "ERROR: " and the text under "Invoice::Invoice" and throws
        myexceptions::InvoiceException with the text. */
    [[noreturn]] static void fail (const juce::String& text);

    /** Signs the record's key data with the company key and sets ZOI and QR;
        throws myexceptions::openSSLException "Cannot create ZOI!" and leaves
        both as they were. */
    void createZOI (const InvoiceData& record, const juce::String& invoiceNumber, const juce::String& premisesLabel);

    /** The columns and quoted, escaped values of one journal row, in order. */
    struct Row
    {
        void add (const juce::String& column, const juce::String& value);
        juce::String insertInto (const char* table) const;
        bool isEmpty() const noexcept { return columns.isEmpty(); }

        juce::StringArray columns, values;
    };

    std::unique_ptr<juce::XmlElement> buildRequest (const InvoiceData& record, Row& invoice,
                                                    std::array<Row, 2>& sellers);
    void addTaxBlock (juce::XmlElement& block, const TaxesPerSellerData& taxes, Row& seller);
    void addReference (juce::XmlElement& invoice, const InvoiceData& record, Row& row);
    void journal (Row& invoice, std::array<Row, 2>& sellers, int blocks);
    void writeFilledFile (const juce::XmlElement& envelope);
    std::unique_ptr<juce::XmlElement> readEarlierRequest (const juce::String& earlierUuid);
    void checkAgainstRow (const juce::XmlElement& invoice, const juce::XmlElement& row);
    static void checkStoredTexts (const juce::XmlElement& invoice);
    void journalResend (int earlierRow);
    [[noreturn]] void failAfterJournal (const char* text);

    juce::String ZOI{"NULL"};
    juce::String fuID;
    juce::String QR{"NULL"};
};
