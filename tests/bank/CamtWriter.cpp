/*
 * Builds camt.053 messages as text by nesting small string helpers, from the leaves outwards.
 * Control runs from toXml for the message and its statements through entryXml for an entry to
 * transactionXml for one payment, and each level wraps what the level below returns. The elements
 * appear in the order of the appends, which has to follow the message definition, so a new element
 * must be inserted at its proper place. Values are escaped where they become leaf text, while
 * ready-made XML passes through unchanged. Nothing is shared between calls, and values are not
 * validated, so unusual content can be written on purpose.
 */
#include "CamtWriter.h"

namespace
{
    // Written as the company's bank for every statement, whichever account the statement names.
    const char* const companyBic = "LJBASI2X";

    // The inner text is taken as finished XML and is not escaped; plain values have to go through
    // text instead. An empty inner still gives a start and an end tag.
    juce::String element (const juce::String& name, const juce::String& inner)
    {
        return "<" + name + ">" + inner + "</" + name + ">";
    }

    // The one step that escapes element content. Passing text that is already escaped would double
    // it, turning "&amp;" into "&amp;amp;".
    juce::String text (const juce::String& name, const juce::String& value)
    {
        return element (name, CamtWriter::escape (value));
    }

    // Absent and empty differ: an absent value writes nothing, an empty one writes an empty
    // element.
    juce::String optionalText (const juce::String& name, const std::optional<juce::String>& value)
    {
        return value ? text (name, *value) : juce::String();
    }

    // The company's own side, which carries a name only; the overload below writes a full party.
    juce::String party (const juce::String& name, bool version08)
    {
        return version08 ? element ("Pty", text ("Nm", name)) : text ("Nm", name);
    }

    juce::String party (const CamtParty& p, bool version08)
    {
        juce::String address;
        // The structured fields come before the address lines. Both forms may be given together,
        // and each empty structured field is left out on its own.
        for (auto [name, value] :
             {std::pair{"StrtNm", p.streetName}, std::pair{"BldgNb", p.buildingNumber}, std::pair{"PstCd", p.postCode},
              std::pair{"TwnNm", p.townName}, std::pair{"Ctry", p.addressCountry}})
            if (value.isNotEmpty())
                address << text (name, value);
        if (p.street)
            address << text ("AdrLine", *p.street);
        for (auto& line : p.moreLines)
            address << text ("AdrLine", line);

        juce::String inner = text ("Nm", p.name);
        // Without any address part the whole PstlAdr is missing, not present and empty.
        if (address.isNotEmpty())
            inner << element ("PstlAdr", address);
        if (p.taxNumber.isNotEmpty())
            inner << element (
                "Id", element ("OrgId",
                               element ("Othr", text ("Id", p.taxNumber) + element ("SchmeNm", text ("Cd", "TXID")))));
        if (p.country)
            inner << text ("CtryOfRes", *p.country);
        return version08 ? element ("Pty", inner) : inner;
    }

    // The amount is text and stays as given, so "440" reaches the file without decimals.
    juce::String amount (const juce::String& value, const juce::String& currency)
    {
        return "<Amt Ccy=\"" + CamtWriter::escape (currency) + "\">" + CamtWriter::escape (value) + "</Amt>";
    }

    /** Dt, or DtTm for a text with a time. */
    juce::String date (const juce::String& name, const std::optional<juce::String>& value)
    {
        if (!value)
            return {};
        return element (name, text (value->containsChar ('T') ? "DtTm" : "Dt", *value));
    }

    // The account is written with the blanks it is given, as in "SI56 0510 0801 0000 111", so a
    // reader of the file has to cope with them.
    juce::String account (const juce::String& iban)
    {
        return element ("Id", text ("IBAN", iban));
    }

    juce::String agent (const juce::String& bic, bool version08)
    {
        return element ("FinInstnId", text (version08 ? "BICFI" : "BIC", bic));
    }

    // A missing indicator, or any text other than DBIT, counts as a credit.
    bool isDebit (const CamtEntry& entry)
    {
        return entry.indicator && *entry.indicator == "DBIT";
    }

    /** Whose money moved: a reversal keeps the parties of the payment it
        takes back, so a reversed credit still names its payer as debtor. */
    bool partiesOfDebit (const CamtEntry& entry)
    {
        // The two spellings of true in an XML boolean; any other text counts as no reversal.
        const bool reversal = entry.reversal && (*entry.reversal == "true" || *entry.reversal == "1");
        // The two flags cancel out: DBIT with a reversal gives false, so the parties stand as in a
        // credit, and CRDT with a reversal gives true. Without a reversal the indicator decides
        // alone.
        return isDebit (entry) != reversal;
    }

    juce::String defaultSummary (const CamtStatement& statement)
    {
        // Counts by the indicator as written, not by the side of the parties, so a reversal counts
        // under its own indicator. A batch is one entry: one credit batch and one debit batch give
        // 2, 1 and 1.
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
    // The ampersand has to be replaced first. Done later, it would also change the ampersands of
    // the other replacements, and "<" would end as "&amp;lt;".
    return value.replace ("&", "&amp;")
        .replace ("<", "&lt;")
        .replace (">", "&gt;")
        .replace ("\"", "&quot;")
        .replace ("'", "&apos;");
}

namespace
{
    /** One TxDtls of the entry's amount, counter-party and remittance. */
    juce::String transactionXml (const CamtEntry& entry, bool debit, const juce::String& currency,
                                 const CamtStatement& statement, bool amountInTxAmt)
    {
        juce::String transaction = element ("Refs", text ("EndToEndId", entry.endToEndId));
        // At most one of these two blocks writes the amount, either directly or inside AmtDtls.
        // The flag comes from the caller, not from this entry, because a batch decides it for all
        // its payments.
        if (entry.amount && !amountInTxAmt)
            transaction << amount (*entry.amount, currency);
        if (entry.amount && amountInTxAmt)
            transaction << element ("AmtDtls", element ("TxAmt", amount (*entry.amount, currency)));

        if (entry.counterParty)
        {
            const auto& other = *entry.counterParty;
            const bool v08 = statement.version08;
            const auto them = party (other, v08);
            const auto us = party (statement.companyName, v08);

            // The debtor always comes first; only who fills the role changes. In a debit the
            // company is debtor and the other party creditor, in a credit the reverse, and the
            // agents below have to follow the same choice.
            transaction << element (
                "RltdPties", debit ? element ("Dbtr", us) + element ("DbtrAcct", account (statement.account))
                                         + element ("Cdtr", them) + element ("CdtrAcct", account (other.iban))
                                   : element ("Dbtr", them) + element ("DbtrAcct", account (other.iban))
                                         + element ("Cdtr", us) + element ("CdtrAcct", account (statement.account)));
            transaction << element (
                "RltdAgts",
                debit ? element ("DbtrAgt", agent (companyBic, v08)) + element ("CdtrAgt", agent (other.bic, v08))
                      : element ("DbtrAgt", agent (other.bic, v08)) + element ("CdtrAgt", agent (companyBic, v08)));
        }

        if (entry.remittance)
        {
            juce::String remittance;
            // A reference or an additional text selects the structured form, and an unstructured
            // text given with them is then not written. With none of the three, RmtInf is written
            // empty.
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
        return element ("TxDtls", transaction);
    }
} // namespace

juce::String CamtWriter::entryXml (const CamtEntry& entry, const CamtStatement& statement)
{
    // The fallback is resolved once per entry. Payments of a batch are written in this currency
    // too; a currency set on a part is not read.
    const auto currency = entry.currency.value_or (statement.currency);
    const bool debit = partiesOfDebit (entry);

    juce::String details;
    // Only the single form appends moreTransactions and always puts the amount into AmtDtls;
    // amountInTxAmt matters for batches alone.
    if (entry.batch.empty())
        details = transactionXml (entry, debit, currency, statement, true) + entry.moreTransactions;
    else
    {
        details = element ("Btch", text ("NbOfTxs", juce::String ((int) entry.batch.size())));
        // Each part supplies its amount, remittance, counter-party and EndToEndId. The direction
        // comes from the outer entry, so a debit batch names the company as debtor in every
        // payment.
        for (auto& part : entry.batch)
            details << transactionXml (part, debit, currency, statement, entry.amountInTxAmt);
    }

    juce::String inner;
    inner << optionalText ("NtryRef", entry.entryReference);
    if (entry.amount)
        inner << amount (*entry.amount, currency);
    inner << optionalText ("CdtDbtInd", entry.indicator);
    inner << optionalText ("RvslInd", entry.reversal);
    if (entry.status)
        inner << (statement.version08 ? element ("Sts", text ("Cd", *entry.status)) : text ("Sts", *entry.status));
    inner << date ("BookgDt", entry.bookingDate) << date ("ValDt", entry.valueDate);
    inner << text ("AcctSvcrRef", entry.servicerReference);
    // The same transaction code is written for debits and credits, so it says nothing about the
    // direction; that stands in CdtDbtInd.
    inner << element (
        "BkTxCd",
        element ("Domn", text ("Cd", "PMNT") + element ("Fmly", text ("Cd", "RCDT") + text ("SubFmlyCd", "ESCT"))));
    inner << element ("NtryDtls", details);
    inner << entry.moreDetails;
    return element ("Ntry", inner);
}

juce::String CamtWriter::toXml (const CamtStatement& statement)
{
    return toXml (std::vector<CamtStatement>{statement});
}

juce::String CamtWriter::toXml (const std::vector<CamtStatement>& statements)
{
    juce::String all;
    for (auto& statement : statements)
    {
        juce::String stmt;
        stmt << text ("Id", statement.id);
        if (statement.page)
            stmt << element ("StmtPgntn", text ("PgNb", juce::String (*statement.page))
                                              + text ("LastPgInd", statement.lastPage ? "true" : "false"));
        stmt << text ("ElctrncSeqNb", "1");
        stmt << optionalText ("CreDtTm", statement.creationDateTime);
        // The end of the period decides for both: without it the start is not written either.
        if (statement.toDateTime)
            stmt << element ("FrToDt",
                             text ("FrDtTm", statement.fromDateTime) + text ("ToDtTm", *statement.toDateTime));
        stmt << element ("Acct", account (statement.account) + text ("Ccy", statement.currency)
                                     + element ("Ownr", text ("Nm", statement.companyName)));
        // The balance amounts, 900.00 here and 1000.00 below, are fixed and not derived from the
        // entries, so they need not add up with them.
        if (statement.openingDate)
            stmt << element ("Bal", element ("Tp", element ("CdOrPrtry", text ("Cd", statement.openingType)))
                                        + amount ("900.00", statement.currency) + text ("CdtDbtInd", "CRDT")
                                        + element ("Dt", text ("Dt", *statement.openingDate)));
        if (statement.balanceDate)
            stmt << element ("Bal", element ("Tp", element ("CdOrPrtry", text ("Cd", "CLBD")))
                                        + amount ("1000.00", statement.currency) + text ("CdtDbtInd", "CRDT")
                                        + element ("Dt", text ("Dt", *statement.balanceDate)));
        // A given summary goes in verbatim and may contradict the entries; only the default is
        // counted from them.
        if (statement.withSummary)
            stmt << element ("TxsSummry", statement.summary ? *statement.summary : defaultSummary (statement));
        for (auto& entry : statement.entries)
            stmt << "\n      " << entryXml (entry, statement);
        all << "\n    <Stmt>" << stmt << "\n    </Stmt>";
    }

    // An empty list is allowed and gives a message with a header and no Stmt; front may only be
    // called when there is a statement.
    const auto id = statements.empty() ? juce::String() : statements.front().id;
    // The first statement chooses the namespace for the whole message, while each statement shapes
    // its own elements by its own version. Statements of one message should therefore share the
    // version.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001."
           + juce::String (!statements.empty() && statements.front().version08 ? "08" : "02")
           + "\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
             "  <BkToCstmrStmt>\n"
             "    "
           + element ("GrpHdr", text ("MsgId", "MSG-" + id) + text ("CreDtTm", "2018-02-01T08:15:00")) + all
           + "\n  </BkToCstmrStmt>\n</Document>\n";
}

juce::File CamtWriter::writeFile (const juce::String& xml, const juce::File& folder, const juce::String& name,
                                  bool withSignature)
{
    const auto file = folder.getChildFile (name);
    juce::MemoryBlock bytes;
    if (withSignature)
        bytes.append ("\xef\xbb\xbf", 3);
    // The byte count leaves out the terminating zero, which must not end up in the file. Writing
    // bytes rather than text keeps line ends and encoding exactly as built.
    bytes.append (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
