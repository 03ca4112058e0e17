/*
 * Loads the VAT breakdown in the constructor and the fiscal codes on the first call of a getter.
 * The three getters share one query through readFiscalCodes() and return references to members, so
 * these last only as long as the object.
 */
#include "DocumentPrintValues.h"

#include "data/session/SQLtoXml.h"
#include "invoices/PregledRacuniDDV.h"

namespace
{
    // A document sent again has several messages; the print shows the last one's codes.
    juce::String fiscalCodesQuery (int documentId)
    {
        return "SELECT f.ZOI,f.EOR,f.QR FROM fuinvoice AS f INNER JOIN (SELECT MAX(id) AS maxid FROM fuinvoice "
               "GROUP BY racunid) AS inv ON inv.maxid = f.id WHERE f.racunid="
               + juce::String (documentId);
    }
} // namespace

DocumentPrintValues::DocumentPrintValues (int id)
    : documentId (id), vatBreakdown (std::make_unique<PregledRacuniDDV> ("WHERE p.racun=" + juce::String (id)))
{
}

// Defined here, where PregledRacuniDDV is a complete type, because the unique_ptr has to delete
// it.
DocumentPrintValues::~DocumentPrintValues() = default;

void DocumentPrintValues::readFiscalCodes()
{
    if (fiscalCodesRead)
        return;
    // Set before the query, so a document without a row is not queried again by the next getter;
    // its codes stay empty.
    fiscalCodesRead = true;
    SQLtoXml data;
    juce::StringArray fields;
    if (data.sqlFetchFirstRow (fiscalCodesQuery (documentId), fields) && fields.size() >= 3)
    {
        protectiveCode = fields[0];
        uniqueInvoiceId = fields[1];
        qrCode = fields[2];
    }
}

const juce::String& DocumentPrintValues::getProtectiveCode()
{
    readFiscalCodes();
    return protectiveCode;
}

const juce::String& DocumentPrintValues::getUniqueInvoiceId()
{
    readFiscalCodes();
    return uniqueInvoiceId;
}

const juce::String& DocumentPrintValues::getQrCode()
{
    readFiscalCodes();
    return qrCode;
}
