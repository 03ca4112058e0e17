#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** A party of an entry: the account holder, the account and the holder's bank.
    The country is CtryOfRes; street is the first AdrLine of PstlAdr, more lines
    follow it; the structured fields (StrtNm, BldgNb, PstCd, TwnNm, Ctry) are
    written when they are not empty. */
struct CamtParty
{
    juce::String name, iban, bic;
    std::optional<juce::String> country, street;
    juce::StringArray moreLines = {};
    juce::String streetName = {}, buildingNumber = {}, postCode = {}, townName = {}, addressCountry = {};
    /** Id/OrgId/Othr of scheme TXID, when not empty. */
    juce::String taxNumber = {};
};

/**
    One entry (Ntry) of a statement. An absent optional leaves its element out.
    The counter-party stands where the message puts it: as debtor of a credit,
    as creditor of a debit, the statement's own company on the other side.
*/
struct CamtEntry
{
    std::optional<juce::String> amount = juce::String ("10.00");
    std::optional<juce::String> indicator = juce::String ("CRDT");
    /** Sts: its text in .02, its Cd in .08. */
    std::optional<juce::String> status = juce::String ("BOOK");
    /** RvslInd, after CdtDbtInd; a reversal's parties stand as in the
        payment it takes back. */
    std::optional<juce::String> reversal;
    /** ValDt and BookgDt, each as Dt, or as DtTm when the text holds a "T". */
    std::optional<juce::String> valueDate = juce::String ("2018-01-15");
    std::optional<juce::String> bookingDate = juce::String ("2018-01-15");
    /** The Ccy of the entry's amounts; the statement's when not given. */
    std::optional<juce::String> currency;
    juce::String servicerReference = "REF-1";
    /** NtryRef, which many banks number anew in every statement. */
    std::optional<juce::String> entryReference = juce::String ("1");
    /** Refs/EndToEndId of the first TxDtls: the payer's own text. */
    juce::String endToEndId = "NOTPROVIDED";

    /** RmtInf of the first TxDtls: Strd when a reference or an additional text
        is given, Ustrd when an unstructured text is given, an empty RmtInf
        when none of them, no RmtInf without remittance. */
    bool remittance = true;
    std::optional<juce::String> reference, additional, unstructured;

    /** RltdPties (and RltdAgts) of the first TxDtls, when given. */
    std::optional<CamtParty> counterParty;

    /** Written verbatim after the first TxDtls inside NtryDtls, and after
        the first NtryDtls inside the entry. */
    juce::String moreTransactions, moreDetails;

    /** A batch: when given, NtryDtls holds a Btch and one TxDtls per element
        in place of the TxDtls above, each written from the element's amount
        (as AmtDtls/TxAmt/Amt, or as TxDtls/Amt when amountInTxAmt is false),
        remittance and counter-party. */
    std::vector<CamtEntry> batch = {};
    bool amountInTxAmt = true;
};

/** A statement (Stmt) of a camt.053 message. */
struct CamtStatement
{
    /** camt.053.001.08: Sts/Cd, parties in Pty, agents by BICFI; else .02. */
    bool version08 = false;
    juce::String id = "IZP-2018-001";
    juce::String account = "SI56 1910 0000 0123 438";
    juce::String companyName = "Vinska klet Mostrel d.o.o.";
    /** Acct/Ccy and the Ccy of every amount. */
    juce::String currency = "EUR";
    /** An opening balance of that day before the closing one, when given:
        OPBD, or the type given (PRCD, the previous day's closing balance). */
    std::optional<juce::String> openingDate;
    juce::String openingType = "OPBD";
    /** FrToDt/FrDtTm, written with ToDtTm. */
    juce::String fromDateTime = "2018-01-01T00:00:00.000+01:00";
    /** StmtPgntn: the page's number, and whether it is the last. */
    std::optional<int> page;
    bool lastPage = true;
    std::optional<juce::String> balanceDate = juce::String ("2018-01-31");
    std::optional<juce::String> toDateTime = juce::String ("2018-01-31T23:59:59.000+01:00");
    std::optional<juce::String> creationDateTime = juce::String ("2018-02-01T08:15:00.000+01:00");

    /** The inner XML of TxsSummry; by default the three counts of the
        entries. No TxsSummry when withSummary is false. */
    std::optional<juce::String> summary;
    bool withSummary = true;

    std::vector<CamtEntry> entries{CamtEntry()};
};

/**
    Writes bank-to-customer statements as ISO 20022 camt.053.001.02 (or .08)
    messages:
    a Document in the message's namespace (as default namespace) holding
    GrpHdr and the Stmt elements, in the order of the message definition.
*/
class CamtWriter
{
public:
    /** The message of one statement as text, with an XML declaration naming UTF-8. */
    static juce::String toXml (const CamtStatement& statement);

    /** One message holding the statements in their order. */
    static juce::String toXml (const std::vector<CamtStatement>& statements);

    /** One Ntry element. */
    static juce::String entryXml (const CamtEntry& entry, const CamtStatement& statement);

    /** Text with the five XML characters escaped. */
    static juce::String escape (const juce::String& text);

    /** Writes the text as UTF-8 bytes (after a UTF-8 signature when asked)
        into a file of that name in the folder; returns the file. */
    static juce::File writeFile (const juce::String& text, const juce::File& folder, const juce::String& name,
                                 bool withSignature = false);
};
