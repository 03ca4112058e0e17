/*
 * Turns an invoice record into the request sent to the fiscal-verification service, together with
 * the journal rows that record it. One pass over the record in buildRequest fills the XML tree and
 * the column lists side by side, with addTaxBlock and addReference doing the parts that repeat or
 * depend on another invoice. That pass only reads the database, so a record refused there leaves
 * no trace. The constructor then has journal insert the rows and writeFilledFile store and sign
 * the request, in that order. The uuid ties the three together: it is the message id in the XML, a
 * column of the message row and the name of the file.
 */
#include "Invoice.h"
#include "FursFields.h"
#include "FursIdentifiers.h"
#include "FursTime.h"
#include "FursXml.h"

#include "data/session/LockedSection.h"
#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

#include <optional>

namespace
{
    constexpr const char* invoiceTag = "Invoice::Invoice";
    // Marks a field of the record as not given. It is the four-letter text, not an SQL NULL and
    // not an empty string, so a test against it alone lets an empty text through to the checks
    // that follow.
    const juce::String none ("NULL");

    // The two operator rules; each key stays one literal, as the translation
    // files hold it.
    // clang-format off
    const char* const noOperator = NEEDS_TRANS ("Insert the Slovenian Tax Number of the operator or mark that the operator does not have a Slovenian Tax Number.");
    // The two rules are constants because the list below and the checks in buildRequest must use
    // the very same translation key.
    const char* const bothOperators = NEEDS_TRANS ("Choose either the Slovenian Tax Number of the operator or mark that the operator does not have a Slovenian Tax Number.");
    // clang-format on

    // Texts the invoice editor shows translated.
    [[maybe_unused]] const char* const invoiceShownTexts[] = {
        NEEDS_TRANS ("Wrong Tax Number!"),
        NEEDS_TRANS ("Wrong CertTax Number!"),
        NEEDS_TRANS ("Missing Issue Date and Time."),
        NEEDS_TRANS ("Missing NumberingStructure!"),
        NEEDS_TRANS ("Cannot retrieve BP data from database!"),
        NEEDS_TRANS ("Missing BusinessPremiseID!"),
        NEEDS_TRANS ("BP not registered!"),
        NEEDS_TRANS ("Missing ElectronicDeviceID!"),
        NEEDS_TRANS ("Cannot retrieve invnum from database!"),
        NEEDS_TRANS ("Missing Invoice Amount!"),
        NEEDS_TRANS ("Missing Payment Amount!"),
        NEEDS_TRANS ("Wrong Seller Tax Number!"),
        NEEDS_TRANS ("Enter Taxable Amount!"),
        NEEDS_TRANS ("Enter Tax Amount!"),
        NEEDS_TRANS ("Enter Flatrate Taxable Amount!"),
        NEEDS_TRANS ("Enter Flatrate Amount!"),
        noOperator,
        bothOperators,
        NEEDS_TRANS ("Choose: electronic device reference invoice or salesbook reference invoice!"),
        NEEDS_TRANS ("Cannot retrieve reference invoice data from database!"),
        NEEDS_TRANS ("Missing BusinessPremiseID in reference invoice!"),
        NEEDS_TRANS ("Missing ElectronicDeviceID in reference invoice!"),
        NEEDS_TRANS ("Wrong InvoiceNumber in reference invoice!"),
        NEEDS_TRANS ("Missing Issue Date and Time in reference invoice."),
        NEEDS_TRANS ("Cannot retreive reference salesbook invoice data from database."),
        NEEDS_TRANS ("Wrong InvoiceNumber in reference Salesbook!"),
        NEEDS_TRANS ("Wrong SetNumber in reference Salesbook!"),
        NEEDS_TRANS ("Wrong SerialNumber in reference Salesbook!"),
        NEEDS_TRANS ("Wrong BusinessPremiseID!"),
        NEEDS_TRANS ("Wrong ElectronicDeviceID!"),
        NEEDS_TRANS ("Wrong InvoiceNumber!"),
        NEEDS_TRANS ("Wrong Customer VAT Number!"),
        NEEDS_TRANS ("Wrong Operator Tax Number!"),
        NEEDS_TRANS ("Wrong BusinessPremiseID in reference invoice!"),
        NEEDS_TRANS ("Wrong ElectronicDeviceID in reference invoice!"),
        NEEDS_TRANS ("Missing Issue Date in reference Salesbook!"),
        NEEDS_TRANS ("Special Notes longer than 1000 characters!"),
        NEEDS_TRANS ("Special Notes contain a control character!"),
        NEEDS_TRANS ("Customer VAT Number contains a control character!"),
        NEEDS_TRANS ("Cannot create ZOI!"),
        NEEDS_TRANS ("Cannot write message to databse!"),
        NEEDS_TRANS ("Cannot retrieve message ID from database!"),
        NEEDS_TRANS ("Cannot write taxes info to database!"),
        NEEDS_TRANS ("Cannot retrieve taxes ID from database!"),
        NEEDS_TRANS ("Cannot write Invoice to database!"),
        NEEDS_TRANS ("Cannot retrieve invoice ID from database!"),
        NEEDS_TRANS ("Error writing filled file!"),
    };

    // The first row of a query, or null when the query failed or found none.
    const juce::XmlElement* firstRowOf (const juce::XmlElement* tree)
    {
        // A failed query and an absent row end in the same null, so callers need one test. The
        // pointer returned lies inside the tree, and the caller must keep the tree alive while
        // using it.
        if (tree == nullptr)
            return nullptr;
        const auto* rows = tree->getChildByName ("DATA");
        return rows != nullptr ? rows->getChildByName ("ITEM") : nullptr;
    }

    // Gives the journal's word for the seller kind: 0 to 3 pick from the table, so 2 gives "oba",
    // while -1 or 4 gives an empty text and buildRequest then leaves the column out.
    juce::String invtText (int invt)
    {
        static const char* const texts[] = {"svoj", "tuj", "oba", "noben"};
        return juce::isPositiveAndBelow (invt, 4) ? juce::String (texts[invt]) : juce::String();
    }
} // namespace

// Because it never returns, the checks can stand one after another without else branches, and code
// below a check may rely on what it tested. The text doubles as the translation key, so it is
// passed on in English.
void Invoice::fail (const juce::String& text)
{
    MostrelLog::write (invoiceTag, "ERROR: " + text);
    throw myexceptions::InvoiceException (text);
}

void Invoice::Row::add (const juce::String& column, const juce::String& value)
{
    // Columns and values are parallel lists: entry n of one belongs to entry n of the other, so
    // nothing may be added to just one of them.
    columns.add (column);
    // Values must arrive raw, since escaping and quoting happen here; escaping earlier would store
    // the escape characters. The "NULL" marker would be stored as a four-letter text, which is why
    // callers leave out the column of a missing value. Column names are not escaped and are
    // literals of the code.
    values.add ("'" + MySQLtoXml::escapeString (value) + "'");
}

// With taxnumber and vattaxrateh added for table fuseller, the result reads INSERT INTO
// fuseller(taxnumber,vattaxrateh) VALUES('...','...'). A row without columns still gives a
// statement, so journal tests isEmpty before it runs one for a seller.
juce::String Invoice::Row::insertInto (const char* table) const
{
    return juce::String ("INSERT INTO ") + table + "(" + columns.joinIntoString (",") + ") VALUES("
           + values.joinIntoString (",") + ")";
}

// All checks of the record run inside buildRequest, before the first insert. The object is usable
// for sending only once the constructor has come to its end, with the request signed and the
// section committed.
Invoice::Invoice (const InvoiceData& record, SQLtoXml* dataObject) : Invoice_base (dataObject)
{
    MostrelLog::write (invoiceTag, "inside");
    soapAction = "SOAPAction: /invoices";
    // Must be set before buildRequest, which writes it into the header; journal and
    // writeFilledFile use the same value later.
    uuid = createUUID();

    // Filled by buildRequest, used by journal. The invoice row is still incomplete in between:
    // journal adds the keys of the seller rows and of the message, which exist only after their
    // inserts.
    Row invoice;
    std::array<Row, 2> sellers;
    const auto envelope = buildRequest (record, invoice, sellers);
    // Has to agree with the number of tax blocks buildRequest makes. Were it 2 for an invoice with
    // one block, journal would meet an empty second row and refuse the invoice.
    const int blocks = record.invt == 2 ? 2 : 1;

    // The journal rows belong to the issue's section: a refused issue must
    // leave no rows of a message that will never be sent, so the rows written
    // so far go back with the issue's section.
    std::optional<LockedSection> issue;
    // Opened only when the caller already holds a section, hence the empty lock list: it names no
    // tables of its own. Otherwise issue stays empty, and both the catch and the commit below pass
    // it by.
    if (data != nullptr && data->isInLockedSection())
        issue.emplace (*data, TableLocks());

    try
    {
        // The rows come first and the file second; writeFilledFile also signs, so a failed
        // signature still meets uncommitted rows.
        journal (invoice, sellers, blocks);
        writeFilledFile (*envelope);
    }
    catch (const myexceptions::myException&)
    {
        // This branch only logs. The uncommitted section ends when issue is destroyed as the
        // exception leaves the constructor.
        if (issue && issue->isLocked())
            MostrelLog::write (invoiceTag, "the journal rows of the failed message were rolled back");
        throw;
    }
    if (issue)
        issue->commit();

    MostrelLog::write (invoiceTag, "data set");
}

Invoice::~Invoice() = default;

// MySQL lets a session that holds table locks use only the tables it has locked. Tables that are
// merely read here, such as fubprem and glavna, must therefore be listed too, and a new query on
// another table needs its name added.
void Invoice::addLockTables (TableLocks& tables)
{
    Furs::addLockTables (tables);
    for (const auto* table : {"fuinvoice", "fubprem", "fuSBinvoice", "fuseller", "racun", "glavna"})
        tables.addWriteLock (table);
}

// Writes each value to the XML and, where the journal has a column for it, to the row in the same
// step, so the two cannot drift apart. The order of the calls is the order of the elements in the
// message. A refused field throws, and the half-built tree is freed with the unique_ptr.
std::unique_ptr<juce::XmlElement> Invoice::buildRequest (const InvoiceData& record, Row& row,
                                                         std::array<Row, 2>& sellers)
{
    auto envelope = std::make_unique<juce::XmlElement> ("soapenv:Envelope");
    envelope->setAttribute ("xmlns:soapenv", "http://schemas.xmlsoap.org/soap/envelope/");
    // JUCE keeps prefix and name together as one tag name. A resend looks up "fu:Header" and its
    // like in stored requests by that full text, so a changed prefix would make earlier files
    // unreadable to it.
    envelope->setAttribute ("xmlns:fu", "http://www.fu.gov.si/");
    envelope->setAttribute ("xmlns:xd", "http://www.w3.org/2000/09/xmldsig#");
    envelope->setAttribute ("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");

    auto* request = envelope->createNewChildElement ("soapenv:Body")->createNewChildElement ("fu:InvoiceRequest");
    request->setAttribute ("Id", "data");

    auto* header = request->createNewChildElement ("fu:Header");
    FursXml::addText (*header, "fu:MessageID", uuid);
    FursXml::addText (*header, "fu:DateTime", getNowStr (*this));

    auto* invoice = request->createNewChildElement ("fu:Invoice");
    if (!FursFields::isTaxNumber (record.TaxNumber))
        fail ("Wrong Tax Number!");
    // A well-formed number is not enough: it must also equal the taxNumber held by the base class,
    // or the request would be made out for another taxpayer than the one this object works for.
    if (record.TaxNumber != taxNumber)
        fail ("Wrong CertTax Number!");
    FursXml::addText (*invoice, "fu:TaxNumber", record.TaxNumber);
    row.add ("taxnumber", record.TaxNumber);

    // Zero stands for a time that was not set.
    if (record.IssueDateTime == 0)
        fail ("Missing Issue Date and Time.");
    FursXml::addText (*invoice, "fu:IssueDateTime", getIssueDateTimeStr (record.IssueDateTime));

    auto& structure = *invoice->createNewChildElement ("fu:NumberingStructure");
    // The value 2 means that no choice was made and is refused; 0 goes out as "C" and 1 as "B",
    // and the journal stores the same letter.
    if (record.NumberingStructure == 2)
        fail ("Missing NumberingStructure!");
    if (record.NumberingStructure == 0 || record.NumberingStructure == 1)
    {
        const juce::String code (record.NumberingStructure == 0 ? "C" : "B");
        structure.addTextElement (code);
        row.add ("numbstruct", code);
    }

    auto* identifier = invoice->createNewChildElement ("fu:InvoiceIdentifier");
    // A null data object ends as a missing row and is refused just below, so later code can use
    // data without a test. The tree has to stay in this variable because premisesRow points into
    // it.
    const auto premises =
        data != nullptr
            ? data->sqlFetch ("SELECT oznakapp,status FROM fubprem WHERE id=" + juce::String (record.bpremid) + ";")
            : nullptr;
    const auto* premisesRow = firstRowOf (premises.get());
    if (premisesRow == nullptr)
        fail ("Cannot retrieve BP data from database!");
    const auto label = premisesRow->getStringAttribute ("oznakapp");
    if (label.isEmpty())
        fail ("Missing BusinessPremiseID!");
    if (!FursFields::isLabel (label))
        fail ("Wrong BusinessPremiseID!");
    // Attributes are text, so the status is compared with "1" as a text. A premises with another
    // status, or none, is refused.
    if (premisesRow->getStringAttribute ("status") != "1")
        fail ("BP not registered!");
    FursXml::addText (*identifier, "fu:BusinessPremiseID", label);
    // The journal keeps the key of the premises while the message carries its label; the label
    // enters the journal only as part of fuID.
    row.add ("bpremid", juce::String (record.bpremid));

    if (record.ElectronicDeviceID == none)
        fail ("Missing ElectronicDeviceID!");
    if (!FursFields::isLabel (record.ElectronicDeviceID))
        fail ("Wrong ElectronicDeviceID!");
    FursXml::addText (*identifier, "fu:ElectronicDeviceID", record.ElectronicDeviceID);
    row.add ("edid", record.ElectronicDeviceID);

    // The number is read from the racun row, not taken from the record, so the message carries the
    // number stored for the invoice.
    const auto number =
        data->sqlQueryOneString ("SELECT zaporedna FROM racun WHERE id=" + juce::String (record.racunid));
    if (number.isEmpty())
        fail ("Cannot retrieve invnum from database!");
    if (!FursFields::isInvoiceNumber (number))
        fail ("Wrong InvoiceNumber!");
    FursXml::addText (*identifier, "fu:InvoiceNumber", number);
    row.add ("racunid", juce::String (record.racunid));
    // Label "PP1", device "E1" and number "25" give "PP1-E1-25". A resend joins the same three
    // elements of the stored request and compares the result with this column, so the order and
    // the separator must stay as they are.
    fuID = label + "-" + record.ElectronicDeviceID + "-" + number;
    row.add ("fuID", fuID);

    // Optional, and sent only in the message: no column of the row receives it. The length is
    // tested before the characters, so a text with both faults is reported as too long or wrong.
    if (record.CustomerVATNumber != none)
    {
        if (!FursFields::fits (record.CustomerVATNumber, FursFields::numberLength))
            fail ("Wrong Customer VAT Number!");
        if (!FursFields::isLineText (record.CustomerVATNumber))
            fail ("Customer VAT Number contains a control character!");
        FursXml::addText (*invoice, "fu:CustomerVATNumber", record.CustomerVATNumber);
    }
    if (record.InvoiceAmount == none)
        fail ("Missing Invoice Amount!");
    FursXml::addText (*invoice, "fu:InvoiceAmount", record.InvoiceAmount);
    row.add ("skupniznesek", record.InvoiceAmount);
    // The amount of returns is optional, unlike the total and the payment around it; when missing,
    // both the element and the column are left out.
    if (record.ReturnsAmount != none)
    {
        FursXml::addText (*invoice, "fu:ReturnsAmount", record.ReturnsAmount);
        row.add ("povracila", record.ReturnsAmount);
    }
    if (record.PaymentAmount == none)
        fail ("Missing Payment Amount!");
    FursXml::addText (*invoice, "fu:PaymentAmount", record.PaymentAmount);
    row.add ("placilo", record.PaymentAmount);
    if (const auto kind = invtText (record.invt); kind.isNotEmpty())
        row.add ("invt", kind);

    // Two tax blocks are made for kind 2 and one for the others; the constructor works out the
    // same count for journal.
    const int blocks = record.invt == 2 ? 2 : 1;
    for (int j = 0; j < blocks; ++j)
    {
        auto* block = invoice->createNewChildElement ("fu:TaxesPerSeller");
        const auto& taxes = record.TaxesPerSeller[(size_t) j];
        // The seller's number belongs to the last block of kinds 1 and 2. For kind 1 that is block
        // 0, the only one; for kind 2 it is block 1, and block 0 stays without a number. Kinds 0
        // and 3 have one block and no number.
        if (j == blocks - 1 && (record.invt == 1 || record.invt == 2))
        {
            if (!FursFields::isTaxNumber (taxes.SellerTaxNumber))
                fail ("Wrong Seller Tax Number!");
            FursXml::addText (*block, "fu:SellerTaxNumber", taxes.SellerTaxNumber);
            sellers[(size_t) j].add ("taxnumber", taxes.SellerTaxNumber);
        }
        addTaxBlock (*block, taxes, sellers[(size_t) j]);
    }

    // Together the two tests let exactly one case through: a number without the mark, or the mark
    // without a number.
    if (record.OperatorTaxNumber == none && !record.ForeignOperator)
        fail (noOperator);
    if (record.OperatorTaxNumber != none && record.ForeignOperator)
        fail (bothOperators);
    if (record.OperatorTaxNumber != none)
    {
        if (!FursFields::isCheckedTaxNumber (record.OperatorTaxNumber))
            fail ("Wrong Operator Tax Number!");
        FursXml::addText (*invoice, "fu:OperatorTaxNumber", record.OperatorTaxNumber);
        row.add ("OperatorTaxNumber", record.OperatorTaxNumber);
    }
    // A mark that is not set has no element in the message, whereas the journal stores "0". The
    // flag for a subsequent submission below works the same way.
    if (record.ForeignOperator)
        FursXml::addText (*invoice, "fu:ForeignOperator", "1");
    row.add ("ForeignOperator", record.ForeignOperator ? "1" : "0");

    // Needs the invoice number and premises label read above, and must come before the two lines
    // that use ZOI and QR. It throws when the mark cannot be made, which is still ahead of any
    // insert.
    createZOI (record, number, label);
    FursXml::addText (*invoice, "fu:ProtectedID", ZOI);
    row.add ("ZOI", ZOI);
    row.add ("QR", QR);

    // Placed straight after the mark; the resend inserts the element at the same place when a
    // stored request lacks it.
    if (record.SubsequentSubmit)
        FursXml::addText (*invoice, "fu:SubsequentSubmit", "1");
    row.add ("SubsequentSubmit", record.SubsequentSubmit ? "1" : "0");

    addReference (*invoice, record, row);

    // An empty note says nothing, and the schema has no empty notes: it is left out.
    if (record.SpecialNotes != none && record.SpecialNotes.isNotEmpty())
    {
        // Refused, not cut: the notes are the invoice's own text (its VAT
        // clauses among them), and the confirmed record must say what the
        // printed invoice says. The user shortens the note.
        if (!FursFields::fits (record.SpecialNotes, FursFields::notesLength))
            fail ("Special Notes longer than 1000 characters!");
        // Checked before the journal and the file: the signing would refuse
        // the written request without saying which text is at fault.
        if (!FursFields::isXmlText (record.SpecialNotes))
            fail ("Special Notes contain a control character!");
        FursXml::addText (*invoice, "fu:SpecialNotes", record.SpecialNotes);
        row.add ("opombe", record.SpecialNotes);
    }

    return envelope;
}

// Fills one tax block and its fuseller row. A block in which every value is missing, and which has
// no seller number, leaves the row empty, and journal then refuses the invoice.
void Invoice::addTaxBlock (juce::XmlElement& block, const TaxesPerSellerData& taxes, Row& seller)
{
    // Indexed like taxes.VAT, so entry 0 goes to the columns ending in h and entry 1 to those
    // ending in l. There must be a suffix for each VAT entry.
    static const char* const suffixes[] = {"h", "l"};
    for (size_t i = 0; i < taxes.VAT.size(); ++i)
    {
        const auto& vat = taxes.VAT[i];
        // A missing rate means that the entry is not used, and its amounts are ignored. The index
        // still counts on: when entry 0 is skipped, entry 1 goes to vattaxratel all the same.
        if (vat.TaxRate == none)
            continue;
        // Once a rate is given, both of its amounts are required. The element is created only
        // after these two tests.
        if (vat.TaxableAmount == none)
            fail ("Enter Taxable Amount!");
        if (vat.TaxAmount == none)
            fail ("Enter Tax Amount!");

        auto* element = block.createNewChildElement ("fu:VAT");
        FursXml::addText (*element, "fu:TaxRate", vat.TaxRate);
        FursXml::addText (*element, "fu:TaxableAmount", vat.TaxableAmount);
        FursXml::addText (*element, "fu:TaxAmount", vat.TaxAmount);
        seller.add (juce::String ("vattaxrate") + suffixes[i], vat.TaxRate);
        seller.add (juce::String ("vattaxableamount") + suffixes[i], vat.TaxableAmount);
        seller.add (juce::String ("vattaxamount") + suffixes[i], vat.TaxAmount);
    }

    // The same rule as for VAT: no rate skips the whole group, a rate makes both amounts
    // compulsory.
    if (const auto& flat = taxes.FlatRateCompensation; flat.TaxRate != none)
    {
        if (flat.TaxableAmount == none)
            fail ("Enter Flatrate Taxable Amount!");
        if (flat.TaxAmount == none)
            fail ("Enter Flatrate Amount!");

        auto* element = block.createNewChildElement ("fu:FlatRateCompensation");
        FursXml::addText (*element, "fu:FlatRateRate", flat.TaxRate);
        FursXml::addText (*element, "fu:FlatRateTaxableAmount", flat.TaxableAmount);
        FursXml::addText (*element, "fu:FlatRateAmount", flat.TaxAmount);
        seller.add ("flatraterate", flat.TaxRate);
        seller.add ("flatratetaxableamount", flat.TaxableAmount);
        seller.add ("flatrateamount", flat.TaxAmount);
    }

    // Each name serves twice, as the column and, with "fu:" in front, as the element, so renaming
    // an entry changes both. The order of the table is the order in the message. The pointers
    // refer to taxes, which outlives the loop.
    const std::pair<const char*, const juce::String*> amounts[] = {
        {"OtherTaxesAmount", &taxes.OtherTaxesAmount},
        {"ExemptVATTaxableAmount", &taxes.ExemptVATTaxableAmount},
        {"ReverseVATTaxableAmount", &taxes.ReverseVATTaxableAmount},
        {"NontaxableAmount", &taxes.NontaxableAmount},
        {"SpecialTaxRulesAmount", &taxes.SpecialTaxRulesAmount},
    };
    for (const auto& [name, amount] : amounts)
    {
        if (*amount == none)
            continue;
        // The joined name is a temporary that lives until the end of this statement, long enough
        // for the call that reads its raw text.
        FursXml::addText (block, (juce::String ("fu:") + name).toRawUTF8(), *amount);
        seller.add (name, *amount);
    }
}

// At most one kind of reference is allowed, and a key of 0 means none; with both at 0 the message
// gets no reference element. Each branch checks what it read before it creates elements, and
// stores only the key in the row.
void Invoice::addReference (juce::XmlElement& invoice, const InvoiceData& record, Row& row)
{
    if (record.ReferenceInvoiceIdentifier != 0 && record.ReferenceSBIdentifier != 0)
        fail ("Choose: electronic device reference invoice or salesbook reference invoice!");

    if (record.ReferenceInvoiceIdentifier != 0)
    {
        // This is a key of fuinvoice, not of racun. The inner joins also need the premises and the
        // racun row, so a missing one gives no row and the same refusal.
        const auto id = juce::String (record.ReferenceInvoiceIdentifier);
        const auto found = data->sqlFetch (
            "SELECT fubprem.oznakapp AS bpid, fuinvoice.edid AS edid, racun.zaporedna AS invn, racun.glavna AS glavna "
            "FROM fuinvoice INNER JOIN fubprem ON fuinvoice.bpremid = fubprem.id INNER JOIN racun ON "
            "fuinvoice.racunid = racun.id WHERE fuinvoice.id = "
            + id);
        const auto* referenced = firstRowOf (found.get());
        if (referenced == nullptr)
            fail ("Cannot retrieve reference invoice data from database!");

        // SQL NULL reads as empty here; both mean the value is missing.
        const auto bpid = referenced->getStringAttribute ("bpid");
        const auto edid = referenced->getStringAttribute ("edid");
        const auto invn = referenced->getStringAttribute ("invn");
        if (bpid.isEmpty() || bpid == none)
            fail ("Missing BusinessPremiseID in reference invoice!");
        if (edid.isEmpty() || edid == none)
            fail ("Missing ElectronicDeviceID in reference invoice!");
        if (!FursFields::isLabel (bpid))
            fail ("Wrong BusinessPremiseID in reference invoice!");
        if (!FursFields::isLabel (edid))
            fail ("Wrong ElectronicDeviceID in reference invoice!");
        if (!FursFields::isInvoiceNumber (invn))
            fail ("Wrong InvoiceNumber in reference invoice!");

        // The issue time is held in glavna, reached through the key that the racun row carries. A
        // key that is missing reads as 0.
        const auto issued = data->sqlQueryOneString ("SELECT datum FROM glavna WHERE id="
                                                     + juce::String (referenced->getIntAttribute ("glavna")));
        if (issued.isEmpty() || issued == none)
            fail ("Missing Issue Date and Time in reference invoice.");

        auto* reference = invoice.createNewChildElement ("fu:ReferenceInvoice");
        auto* identifier = reference->createNewChildElement ("fu:ReferenceInvoiceIdentifier");
        FursXml::addText (*identifier, "fu:BusinessPremiseID", bpid);
        FursXml::addText (*identifier, "fu:ElectronicDeviceID", edid);
        FursXml::addText (*identifier, "fu:InvoiceNumber", invn);
        // The whole date and time is sent here, unlike the sales-book branch, which sends only the
        // day.
        FursXml::addText (*reference, "fu:ReferenceInvoiceIssueDateTime", parseDateTime (issued));
        row.add ("ReferenceInvoiceIdentifier", id);
    }
    else if (record.ReferenceSBIdentifier != 0)
    {
        const auto id = juce::String (record.ReferenceSBIdentifier);
        const auto found = data->sqlFetch (
            "SELECT racun.zaporedna AS invn, fuSBinvoice.SetNumber AS setn, fuSBinvoice.SerialNumber AS sern, "
            "racun.datum AS issueDT FROM fuSBinvoice INNER JOIN racun ON fuSBinvoice.racunid = racun.id WHERE "
            "fuSBinvoice.id = "
            + id);
        const auto* referenced = firstRowOf (found.get());
        if (referenced == nullptr)
            fail ("Cannot retreive reference salesbook invoice data from database.");

        const auto invn = referenced->getStringAttribute ("invn");
        const auto setn = referenced->getStringAttribute ("setn");
        const auto sern = referenced->getStringAttribute ("sern");
        // The marker and an over-long number are both refused here; the set and serial numbers
        // below need exactly 2 and 12 characters, so an empty value fails there as well.
        if (invn == none || !FursFields::fits (invn, FursFields::numberLength))
            fail ("Wrong InvoiceNumber in reference Salesbook!");
        if (setn.length() != 2)
            fail ("Wrong SetNumber in reference Salesbook!");
        if (sern.length() != 12)
            fail ("Wrong SerialNumber in reference Salesbook!");
        // The service takes the sales-book invoice's day alone, and insists on it.
        const auto issued =
            parseDateTime (referenced->getStringAttribute ("issueDT").trim()).upToFirstOccurrenceOf ("T", false, false);
        // Cutting at "T" turns a day followed by T10:20:30 into the day alone. A text without a
        // "T" is left whole by the cut, so this test decides on it, and an unusable date is
        // refused.
        if (!FursFields::isDate (issued))
            fail ("Missing Issue Date in reference Salesbook!");

        auto* reference = invoice.createNewChildElement ("fu:ReferenceSalesBook");
        auto* identifier = reference->createNewChildElement ("fu:ReferenceSalesBookIdentifier");
        FursXml::addText (*identifier, "fu:InvoiceNumber", invn);
        FursXml::addText (*identifier, "fu:SetNumber", setn);
        FursXml::addText (*identifier, "fu:SerialNumber", sern);
        FursXml::addText (*reference, "fu:ReferenceSalesBookIssueDate", issued);
        row.add ("ReferenceSBIdentifier", id);
    }
}
