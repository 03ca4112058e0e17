#include "CamtWriter.h"

namespace
{
    const char* const companyBic = "LJBASI2X";

    juce::String element (const juce::String& name, const juce::String& inner)
    {
        return "<" + name + ">" + inner + "</" + name + ">";
    }

    juce::String text (const juce::String& name, const juce::String& value)
    {
        return element (name, CamtWriter::escape (value));
    }

    juce::String optionalText (const juce::String& name, const std::optional<juce::String>& value)
    {
        return value ? text (name, *value) : juce::String();
    }

    juce::String party (const juce::String& name, const std::optional<juce::String>& country,
                        const std::optional<juce::String>& street)
    {
        juce::String inner = text ("Nm", name);
        if (street)
            inner << element ("PstlAdr", text ("AdrLine", *street));
        if (country)
            inner << text ("CtryOfRes", *country);
        return inner;
    }

    juce::String account (const juce::String& iban)
    {
        return element ("Id", text ("IBAN", iban));
    }

    juce::String agent (const juce::String& bic)
    {
        return element ("FinInstnId", text ("BIC", bic));
    }

    bool isDebit (const CamtEntry& entry)
    {
        return entry.indicator && *entry.indicator == "DBIT";
    }

    juce::String defaultSummary (const CamtStatement& statement)
    {
        int debits = 0;
        for (auto& e : statement.entries)
            debits += isDebit (e) ? 1 : 0;
        const int all = (int) statement.entries.size();
        return element ("TtlNtries", text ("NbOfNtries", juce::String (all)))
               + element ("TtlCdtNtries", text ("NbOfNtries", juce::String (all - debits)))
               + element ("TtlDbtNtries", text ("NbOfNtries", juce::String (debits)));
    }
} // namespace

juce::String CamtWriter::escape (const juce::String& value)
{
    return value.replace ("&", "&amp;")
        .replace ("<", "&lt;")
        .replace (">", "&gt;")
        .replace ("\"", "&quot;")
        .replace ("'", "&apos;");
}

juce::String CamtWriter::entryXml (const CamtEntry& entry, const CamtStatement& statement)
{
    juce::String transaction = element ("Refs", text ("EndToEndId", "NOTPROVIDED"));
    if (entry.amount)
        transaction << element ("AmtDtls", element ("TxAmt", "<Amt Ccy=\"EUR\">" + escape (*entry.amount) + "</Amt>"));

    if (entry.counterParty)
    {
        const auto& other = *entry.counterParty;
        const auto them = party (other.name, other.country, other.street);
        const auto us = party (statement.companyName, {}, {});
        const bool debit = isDebit (entry);

        transaction << element ("RltdPties",
                                debit ? element ("Dbtr", us) + element ("DbtrAcct", account (statement.account))
                                            + element ("Cdtr", them) + element ("CdtrAcct", account (other.iban))
                                      : element ("Dbtr", them) + element ("DbtrAcct", account (other.iban))
                                            + element ("Cdtr", us) + element ("CdtrAcct", account (statement.account)));
        transaction << element (
            "RltdAgts", debit ? element ("DbtrAgt", agent (companyBic)) + element ("CdtrAgt", agent (other.bic))
                              : element ("DbtrAgt", agent (other.bic)) + element ("CdtrAgt", agent (companyBic)));
    }

    if (entry.remittance)
    {
        juce::String remittance;
        if (entry.reference || entry.additional)
        {
            juce::String structured;
            if (entry.reference)
                structured << element ("CdtrRefInf", element ("Tp", element ("CdOrPrtry", text ("Cd", "SCOR")))
                                                         + text ("Ref", *entry.reference));
            structured << optionalText ("AddtlRmtInf", entry.additional);
            remittance << element ("Strd", structured);
        }
        else if (entry.unstructured)
            remittance << text ("Ustrd", *entry.unstructured);
        transaction << element ("RmtInf", remittance);
    }

    juce::String inner;
    inner << text ("NtryRef", "1");
    if (entry.amount)
        inner << "<Amt Ccy=\"EUR\">" + escape (*entry.amount) + "</Amt>";
    inner << optionalText ("CdtDbtInd", entry.indicator);
    inner << text ("Sts", "BOOK");
    if (entry.valueDate)
        inner << element ("BookgDt", text ("Dt", *entry.valueDate)) << element ("ValDt", text ("Dt", *entry.valueDate));
    inner << text ("AcctSvcrRef", entry.servicerReference);
    inner << element (
        "BkTxCd",
        element ("Domn", text ("Cd", "PMNT") + element ("Fmly", text ("Cd", "RCDT") + text ("SubFmlyCd", "ESCT"))));
    inner << element ("NtryDtls", element ("TxDtls", transaction) + entry.moreTransactions);
    inner << entry.moreDetails;
    return element ("Ntry", inner);
}

juce::String CamtWriter::toXml (const CamtStatement& statement)
{
    juce::String stmt;
    stmt << text ("Id", statement.id) << text ("ElctrncSeqNb", "1");
    stmt << optionalText ("CreDtTm", statement.creationDateTime);
    if (statement.toDateTime)
        stmt << element ("FrToDt",
                         text ("FrDtTm", "2018-01-01T00:00:00.000+01:00") + text ("ToDtTm", *statement.toDateTime));
    stmt << element ("Acct", account (statement.account) + text ("Ccy", "EUR")
                                 + element ("Ownr", text ("Nm", statement.companyName)));
    if (statement.balanceDate)
        stmt << element ("Bal", element ("Tp", element ("CdOrPrtry", text ("Cd", "CLBD")))
                                    + "<Amt Ccy=\"EUR\">1000.00</Amt>" + text ("CdtDbtInd", "CRDT")
                                    + element ("Dt", text ("Dt", *statement.balanceDate)));
    if (statement.withSummary)
        stmt << element ("TxsSummry", statement.summary ? *statement.summary : defaultSummary (statement));
    for (auto& entry : statement.entries)
        stmt << "\n      " << entryXml (entry, statement);

    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "  <BkToCstmrStmt>\n"
           "    "
           + element ("GrpHdr", text ("MsgId", "MSG-" + statement.id) + text ("CreDtTm", "2018-02-01T08:15:00"))
           + "\n    <Stmt>" + stmt + "\n    </Stmt>\n  </BkToCstmrStmt>\n</Document>\n";
}

juce::File CamtWriter::writeFile (const juce::String& xml, const juce::File& folder, const juce::String& name,
                                  bool withSignature)
{
    const auto file = folder.getChildFile (name);
    juce::MemoryBlock bytes;
    if (withSignature)
        bytes.append ("\xef\xbb\xbf", 3);
    bytes.append (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
