/*
 * Turns an invoice into a record for the fiscal service and gets it confirmed in two steps.
 * davcno_preveri checks the source invoice when one is required, has fillFiscalRecord copy the
 * invoice, settings and VAT rows into a record, and lets the service build a message from it.
 * davcno_potrdi sends that message and keeps the EOR, so it has to follow a successful
 * davcno_preveri. fiscalMessage carries the result of the first step to the second, and a refusal
 * by the service at either step drops it together with the QR code.
 */
#include "Racun.h"

#include "FiscalService.h"
#include "PregledBazePostavka.h"

#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "data/values/Decimal.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "print/FiscalQr.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    // The text "NULL" in znesek marks a VAT row as unused. Other text counts as an amount, "0.00"
    // included, so a row with a base but no tax still reaches the record.
    bool hasAmount (const DDVVrstica& row)
    {
        return row.znesek != "NULL";
    }

    VATData toVatData (const DDVVrstica& row)
    {
        return {row.stopnja, row.osnova, row.znesek};
    }

    /** Shows the service's refusal, then what it means for the issue; returns the refusal as shown. */
    juce::String showRefusal (const char* tag, const myexceptions::myException& e, const char* consequence,
                              juce::Component* over)
    {
        // The exception text is decoded as UTF-8 before the lookup, so letters outside ASCII
        // survive into the log and the dialog.
        const auto message = myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what()));
        MostrelLog::write (tag, message);
        showMessage (2, TRANS ("Error"), message, over);
        // The translation lookup happens here, so callers pass the untranslated English key.
        showMessage (2, TRANS ("Error"), TRANS (consequence), over);
        return message;
    }
} // namespace

void Racun::fillFiscalRecord (InvoiceData& record) const
{
    auto& settings = SettingsStore::current();
    // A reference, so the writes below land in the record itself. The whole invoice goes under the
    // first seller entry.
    auto& block = record.TaxesPerSeller[0];

    record.TaxNumber = stranka::stripVatPrefix (CompanyRecord::getPodjetje().facts.davcna);
    // Integer division gives whole seconds and drops the rest: 1999 ms becomes 1.
    record.IssueDateTime = issueTime.time.toMilliseconds() / 1000;
    record.NumberingStructure = 1;
    record.racunid = head.id;
    record.bpremid = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    record.ElectronicDeviceID = settings.getValue (InvoiceSettingKeys::blagajna);
    // Net after discount plus its VAT, added as decimals: 100.00 and 13.20 give 113.20.
    const auto final = Decimal::fromText (vsotaPopust.toString()) + Decimal::fromText (vsotaPopustDDV.toString());
    record.InvoiceAmount = final.toString2();
    record.PaymentAmount = record.InvoiceAmount;
    // Without this setting the field keeps the value that init() gave it.
    if (const auto tax = settings.getValue (PartnerSettingKeys::uporabnikTax); tax.isNotEmpty())
        record.OperatorTaxNumber = tax;
    record.invt = 0;

    // What the buyer is charged without VAT is the net after the document
    // discount less the bases taxed: of it the self-taxed supplies, whose VAT
    // the buyer pays, and the exempt rest (supplies at the exempt rate, to
    // another member state, out of the EU). So the record's parts add up to
    // the net and its VAT.
    auto untaxed = Decimal::fromText (vsotaPopust.toString());
    if (hasAmount (ddvVrstica1))
    {
        block.VAT[0] = toVatData (ddvVrstica1);
        untaxed -= Decimal::fromText (ddvVrstica1.osnova);
    }
    if (hasAmount (ddvVrstica2))
    {
        block.VAT[1] = toVatData (ddvVrstica2);
        untaxed -= Decimal::fromText (ddvVrstica2.osnova);
    }
    if (hasAmount (ddvVrstica3))
    {
        block.FlatRateCompensation = toVatData (ddvVrstica3);
        untaxed -= Decimal::fromText (ddvVrstica3.osnova);
    }
    // Without an item table the self-taxed part is zero, and the whole untaxed remainder is
    // reported as exempt.
    const auto reverseCharge = tableitems != nullptr ? tableitems->getReverseChargeNet() : Decimal();
    if (!reverseCharge.isZero())
        block.ReverseVATTaxableAmount = reverseCharge.toString2();
    // With a net of 100, taxed bases of 60 and self-taxed supplies of 30, untaxed is 40 by now and
    // 10 is exempt. Only an exact zero is left out; a negative remainder is written with its sign.
    if (const auto exempt = untaxed - reverseCharge; !exempt.isZero())
        block.ExemptVATTaxableAmount = exempt.toString2();

    if (const auto notes = besedilo.toString(); notes.isNotEmpty())
        record.SpecialNotes = notes;
}

// Returns true once a message is ready to send. On false, fiscalRefusal holds the reason for the
// caller; the two checks of the source invoice only log and store it, while a refusal by the
// service is also shown in dialogs. tableitems must exist, because the queries and the message
// building use it.
bool Racun::davcno_preveri (bool referenceRequired)
{
    constexpr const char* tag = "Racun::davcno_preveri";
    MostrelLog::write (tag, "inside");

    InvoiceData record;
    record.init();
    fiscalRefusal.clear();

    if (referenceRequired)
    {
        // The newest confirmation wins: with rows 4 and 9 for the source invoice the reference is
        // 9. A result of 0 is treated as no confirmation.
        const int reference = tableitems->sqlQueryOneInt (
            "SELECT id FROM fuinvoice WHERE racunid =" + juce::String (sourceId) + " ORDER BY id DESC LIMIT 1");
        if (reference == 0)
        {
            MostrelLog::write (tag, "ERROR: izvorni racun " + juce::String (sourceId) + " ni davcno potrjen");
            fiscalRefusal = TRANS ("izvorni racun ni davcno potrjen");
            return false;
        }
        // Under the issue's locks: another workstation may have cancelled the
        // same invoice since this storno was asked for.
        if (const auto note = creditNoteOf (sourceId, *tableitems); note.isNotEmpty())
        {
            MostrelLog::write (tag, "ERROR: izvorni racun " + juce::String (sourceId) + " ima dobropis " + note);
            fiscalRefusal = TRANS ("Racun ze storniran").replace ("%s", note);
            return false;
        }
        record.ReferenceInvoiceIdentifier = reference;
    }

    fillFiscalRecord (record);
    const auto& block = record.TaxesPerSeller[0];
    for (const auto& vat : block.VAT)
        MostrelLog::write (tag, "stopnja=" + vat.TaxRate + " osnova=" + vat.TaxableAmount
                                    + " znesek davka=" + vat.TaxAmount);
    MostrelLog::write (tag, "ExemptVATTaxableAmount=" + block.ExemptVATTaxableAmount);

    // An earlier message goes before the new one is built, so an exception of a type not caught
    // below cannot leave the old one to be sent.
    fiscalMessage.reset();
    try
    {
        fiscalMessage = FiscalService::get().buildInvoice (record, *tableitems);
        // The number, ZOI and QR code are stored in the window because davcno_potrdi discards the
        // message once it is sent.
        fiscalId = fiscalMessage->getID();
        zoi = fiscalMessage->getZOI();
        qrCode = FiscalQr::createQRplot (fiscalMessage->getQR());
        repaint();
    }
    catch (const myexceptions::myException& e)
    {
        qrCode.reset();
        fiscalMessage.reset();
        fiscalRefusal = showRefusal (tag, e, "Izdaja NOT successful!", this);
        return false;
    }
    return true;
}

// Sends the message once. Success and refusal both discard it, so a second call returns false
// until davcno_preveri has built another.
bool Racun::davcno_potrdi()
{
    constexpr const char* tag = "Racun::davcno_potrdi";
    MostrelLog::write (tag, "inside");

    // Without a message nothing was confirmed, whatever EOR an earlier issue left.
    if (fiscalMessage == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni sporocila za potrditev");
        return false;
    }

    try
    {
        FiscalService::get().sendMessage (*fiscalMessage);
        eor = fiscalMessage->getEOR();
        setErrorMessage ("EOR = " + eor);
        showMessage (3, TRANS ("Message"), TRANS ("Fiscalisation successful:") + " EOR = " + eor + ".", this);
    }
    catch (const myexceptions::myException& e)
    {
        // The code belongs to a message that was not confirmed, so paint must stop drawing it.
        qrCode.reset();
        fiscalMessage.reset();
        showRefusal (tag, e, "Fiscalisation NOT successful!", this);
        return false;
    }

    fiscalMessage.reset();
    return true;
}
