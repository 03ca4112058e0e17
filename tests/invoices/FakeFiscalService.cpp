/*
 * Plays the fiscal service for tests with the database alone, without a network. buildInvoice()
 * records its input, derives the identifiers and writes the message, seller and invoice rows;
 * sendMessage() then gives the invoice row its EOR. buildResend() restores a message from a stored
 * row so that it can go through sendMessage() again. A text in failBuild, failSend or failEInvoice
 * makes that step throw it, and the counters and lists also record the attempts that failed this
 * way.
 */
#include "FakeFiscalService.h"

#include "data/system/MyExceptions.h"
#include "data/session/SQLtoXml.h"

namespace
{
    class FakeMessage : public FiscalMessage
    {
    public:
        juce::String getID() const override { return id; }
        juce::String getZOI() const override { return zoi; }
        juce::String getQR() const override { return qr; }
        juce::String getEOR() const override { return eor; }

        // The text "NULL" stands for an EOR not yet given; sendMessage() replaces it.
        juce::String id, zoi, qr, eor{"NULL"};
        // Id of the fuinvoice row that sendMessage() updates, set by whichever method made the
        // message.
        int invoiceRow = 0;
    };

    // The text "NULL" goes out without quotes and becomes an SQL null. Other texts are escaped and
    // quoted, and an empty one becomes ''.
    juce::String quoted (const juce::String& text)
    {
        return text == "NULL" ? text : "'" + MySQLtoXml::escapeString (text) + "'";
    }

    /** 39 digits of the mark, the tax number, the issue time and a check digit. */
    juce::String qrData (const juce::String& zoi, const InvoiceData& record)
    {
        // 32 hex digits are 128 bits, too many for a 64-bit integer. In decimal they take at most
        // 39 digits, so the padding gives a fixed length.
        juce::BigInteger mark;
        mark.parseString (zoi, 16);
        // 39 + 8 + 12 digits, and with the check digit 60. The tax number loses its letters and is
        // padded to eight, so SI123 becomes 00000123. The issue time is in seconds, while
        // juce::Time expects milliseconds.
        auto digits = mark.toString (10).paddedLeft ('0', 39)
                      + record.TaxNumber.retainCharacters ("0123456789").paddedLeft ('0', 8).substring (0, 8)
                      + juce::Time (record.IssueDateTime * 1000).formatted ("%y%m%d%H%M%S");
        // The check digit is the last digit of the digit sum: a sum of 247 gives 7.
        int sum = 0;
        for (auto c : digits)
            sum += c - '0';
        return digits + juce::String (sum % 10);
    }

    // Turns a failed statement into an exception, so that buildInvoice() stops before it uses the
    // id of a row that was not written.
    void run (SQLtoXml& data, const juce::String& sql)
    {
        if (!data.sqlQueryNA (sql, true))
            throw myexceptions::InvoiceException ("Napaka pri zapisu v bazo");
    }
} // namespace

std::unique_ptr<FiscalMessage> FakeFiscalService::buildInvoice (const InvoiceData& record, SQLtoXml& data)
{
    // Recorded before the first check, so a test can look at the input of a refused build too.
    built.push_back (record);
    if (failBuild.isNotEmpty())
        throw myexceptions::InvoiceException (failBuild);
    // An operator needs either a tax number or the mark for a foreign operator; the text "NULL"
    // counts as no number.
    if (record.OperatorTaxNumber == "NULL" && !record.ForeignOperator)
        throw myexceptions::InvoiceException ("Insert the Slovenian Tax Number of the operator or mark that the "
                                              "operator does not have a Slovenian Tax Number.");

    auto message = std::make_unique<FakeMessage>();
    const auto premises =
        data.sqlQueryOneValue ("SELECT oznakapp FROM fubprem WHERE id=" + juce::String (record.bpremid), true);
    const auto number = data.sqlQueryOneInt ("SELECT zaporedna FROM racun WHERE id=" + juce::String (record.racunid));
    message->id = premises + "-" + record.ElectronicDeviceID + "-" + juce::String (number);
    // The mark depends only on the identifier, the amount and the issue time, so equal input gives
    // an equal mark. Two hashes of 16 hex digits each, the second over the text with "#" added,
    // fill its 32 digits.
    const auto signedText = message->id + record.InvoiceAmount + juce::String (record.IssueDateTime);
    message->zoi = juce::String::toHexString (signedText.hashCode64()).paddedLeft ('0', 16)
                   + juce::String::toHexString ((signedText + "#").hashCode64()).paddedLeft ('0', 16);
    message->qr = qrData (message->zoi, record);

    run (data, "INSERT INTO fumessage (uuid, datetime, tip2, opomba) VALUES ('" + juce::Uuid().toDashedString()
                   + "', NOW(), 2, 'NI ok')");
    // Read before the next insert, which would replace it. The message and the seller come first
    // because the invoice row refers to both ids.
    const int mesid = data.lastInsertedID();
    // Only the first seller block is stored, so the record must have at least one block with two
    // VAT entries.
    const auto& block = record.TaxesPerSeller[0];
    run (data,
         "INSERT INTO fuseller (vattaxrateh, vattaxableamounth, vattaxamounth, vattaxratel, vattaxableamountl, "
         "vattaxamountl, flatraterate, flatratetaxableamount, flatrateamount, ExemptVATTaxableAmount) VALUES ("
             + juce::StringArray (
                   quoted (block.VAT[0].TaxRate), quoted (block.VAT[0].TaxableAmount), quoted (block.VAT[0].TaxAmount),
                   quoted (block.VAT[1].TaxRate), quoted (block.VAT[1].TaxableAmount), quoted (block.VAT[1].TaxAmount),
                   quoted (block.FlatRateCompensation.TaxRate), quoted (block.FlatRateCompensation.TaxableAmount),
                   quoted (block.FlatRateCompensation.TaxAmount), quoted (block.ExemptVATTaxableAmount))
                   .joinIntoString (",")
             + ")");
    const int seller = data.lastInsertedID();
    run (data,
         "INSERT INTO fuinvoice (taxnumber, numbstruct, bpremid, edid, racunid, fuID, skupniznesek, placilo, invt, "
         "seller, OperatorTaxNumber, ZOI, QR, ReferenceInvoiceIdentifier, opombe, mesid) VALUES ("
             + juce::StringArray (
                   quoted (record.TaxNumber), "'B'", juce::String (record.bpremid), quoted (record.ElectronicDeviceID),
                   juce::String (record.racunid), quoted (message->id), quoted (record.InvoiceAmount),
                   quoted (record.PaymentAmount), "'svoj'", juce::String (seller), quoted (record.OperatorTaxNumber),
                   quoted (message->zoi), quoted (message->qr), juce::String (record.ReferenceInvoiceIdentifier),
                   quoted (record.SpecialNotes), juce::String (mesid))
                   .joinIntoString (",")
             + ")");
    // Links the message to its row; sendMessage() needs this id for its update.
    message->invoiceRow = data.lastInsertedID();
    return message;
}

void FakeFiscalService::sendMessage (FiscalMessage& message)
{
    // Counted before the possible failure, which leaves the stored row without an EOR, ready to be
    // sent again through buildResend().
    ++sent;
    if (failSend.isNotEmpty())
        throw myexceptions::curlException (failSend);

    // A cast to a reference throws std::bad_cast for a message of another class, so only messages
    // made here can be sent.
    auto& fake = dynamic_cast<FakeMessage&> (message);
    fake.eor = juce::Uuid().toDashedString();
    SQLtoXml data;
    if (!data.sqlQueryNA ("UPDATE fuinvoice SET EOR='" + fake.eor + "' WHERE id=" + juce::String (fake.invoiceRow),
                          true))
        throw myexceptions::InvoiceException ("Napaka pri zapisu v bazo");
}

// Writes nothing and reports a missing row through the result instead of an exception. The id is
// converted to a number, so text without digits looks for row 0.
juce::Result FakeFiscalService::buildResend (const juce::String&, const juce::String& invoiceID, SQLtoXml& data,
                                             std::unique_ptr<FiscalMessage>& message)
{
    // Emptied first, so that after a failure the caller does not hold an older message.
    message.reset();
    const auto row =
        data.sqlFetch ("SELECT fuID, ZOI, QR FROM fuinvoice WHERE id=" + juce::String (invoiceID.getIntValue()));
    // A missing result, DATA element or ITEM element all count as no row found.
    auto* item = row != nullptr && row->getChildByName ("DATA") != nullptr
                     ? row->getChildByName ("DATA")->getChildByName ("ITEM")
                     : nullptr;
    if (item == nullptr)
        return juce::Result::fail ("no fiscal row " + invoiceID);

    // The EOR starts as "NULL" again, even if the row already has one; sendMessage() writes a new
    // one to the same row.
    auto resent = std::make_unique<FakeMessage>();
    resent->id = item->getStringAttribute ("fuID");
    resent->zoi = item->getStringAttribute ("ZOI");
    resent->qr = item->getStringAttribute ("QR");
    resent->invoiceRow = invoiceID.getIntValue();
    message = std::move (resent);
    return juce::Result::ok();
}

void FakeFiscalService::writeEInvoice (const ERacunPodatki& record)
{
    // Kept before the possible exception, so the record of a failed attempt can be checked as
    // well.
    eInvoices.push_back (record);
    if (failEInvoice.isNotEmpty())
        throw myexceptions::ERacunException (failEInvoice);
}

// Only counts the call. The message stays with its owner, and the rows written for it are left in
// place.
void FakeFiscalService::discard (FiscalMessage&)
{
    ++discarded;
}
