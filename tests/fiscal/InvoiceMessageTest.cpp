/*
 * Follows an invoice record from its fields to the request, the database rows and the answer of
 * the local service. Each case starts from a fresh validRecord() and changes only what it is
 * about, so the outcome can be put down to that change. Refused records must leave neither journal
 * rows nor a filled file. Accepted ones are looked up in the request and in the newest fuinvoice
 * row, then sent, and their signed files are collected and checked against the schema together at
 * the end of the test.
 */
#include "InvoiceFixture.h"
#include "PremisesFixture.h"

#include "tests/support/FiscalSchema.h"
#include "tests/support/HttpsPeer.h"

#include <functional>

using InvoiceMessage = InvoiceFixture;

TEST_F (InvoiceMessage, aRecordThatCannotBeSentIsRefusedAndLeavesNothing)
{
    struct Case
    {
        const char* step;
        const char* field;
        std::function<void (InvoiceData&)> change;
        const char* thrown;
    };
    // Sets the number and the foreign mark together, because the rule is about the pair: exactly
    // one of them must be given. The cases below try neither, both, and a number whose last digit
    // is wrong (87654321 instead of 87654326).
    const auto operatorNumber = [] (InvoiceData& r, const char* number, bool foreign)
    {
        r.OperatorTaxNumber = number;
        r.ForeignOperator = foreign;
    };
    // The text "NULL" stands for a value that was not entered. The characters in the last cases,
    // such as 0x0c and 0xfffe, cannot occur in an XML 1.0 document, so they have to be refused
    // before a request is written. A tab is allowed in XML, yet the customer's VAT number refuses
    // it too.
    const Case cases[] = {
        {"B4", "everything", [] (auto& r) { r.init(); }, "Wrong Tax Number!"},
        {"B4", "TaxNumber", [] (auto& r) { r.TaxNumber = "87654321"; }, "Wrong CertTax Number!"},
        {"B5", "IssueDateTime", [] (auto& r) { r.IssueDateTime = 0; }, "Missing Issue Date and Time."},
        {"B6", "NumberingStructure", [] (auto& r) { r.NumberingStructure = 2; }, "Missing NumberingStructure!"},
        {"B7", "bpremid", [] (auto& r) { r.bpremid = 99; }, "Cannot retrieve BP data from database!"},
        {"B7", "premises label", [] (auto& r) { r.bpremid = 3; }, "Missing BusinessPremiseID!"},
        {"B7", "premises status", [] (auto& r) { r.bpremid = 2; }, "BP not registered!"},
        {"B7", "ElectronicDeviceID", [] (auto& r) { r.ElectronicDeviceID = "NULL"; }, "Missing ElectronicDeviceID!"},
        {"B7", "racunid without a number", [] (auto& r) { r.racunid = 11; }, "Cannot retrieve invnum from database!"},
        {"B7", "racunid of no document", [] (auto& r) { r.racunid = 99; }, "Cannot retrieve invnum from database!"},
        {"B8", "InvoiceAmount", [] (auto& r) { r.InvoiceAmount = "NULL"; }, "Missing Invoice Amount!"},
        {"B8", "PaymentAmount", [] (auto& r) { r.PaymentAmount = "NULL"; }, "Missing Payment Amount!"},
        {"B9", "SellerTaxNumber of 7",
         [] (auto& r)
         {
             // The kind of sales has to change as well: a seller's number goes into a block only
             // for invt 1 or 2, so for other kinds the short number would not reach the request.
             r.invt = 1;
             r.TaxesPerSeller[0].SellerTaxNumber = "1234567";
         },
         "Wrong Seller Tax Number!"},
        {"B9", "TaxableAmount", [] (auto& r) { r.TaxesPerSeller[0].VAT[0].TaxableAmount = "NULL"; },
         "Enter Taxable Amount!"},
        {"B9", "TaxAmount of the second entry",
         [] (auto& r) {
             // This entry has a rate, so its amount is required. An entry without a rate is
             // treated differently: it is left out without an error, as
             // optionalElementsAndTheirColumns shows.
             r.TaxesPerSeller[0].VAT[1] = {"9.50", "10.00", "NULL"};
         },
         "Enter Tax Amount!"},
        {"B9", "FlatRateTaxableAmount",
         [] (auto& r) {
             r.TaxesPerSeller[0].FlatRateCompensation = {"8.00", "NULL", "0.80"};
         },
         "Enter Flatrate Taxable Amount!"},
        {"B9", "FlatRateAmount",
         [] (auto& r) {
             r.TaxesPerSeller[0].FlatRateCompensation = {"8.00", "10.00", "NULL"};
         },
         "Enter Flatrate Amount!"},
        {"B10", "no operator number, not foreign", [&] (auto& r) { operatorNumber (r, "NULL", false); },
         "Insert the Slovenian Tax Number of the operator or mark that the operator does not have a Slovenian Tax "
         "Number."},
        {"B10", "operator number without its check digit", [&] (auto& r) { operatorNumber (r, "87654321", false); },
         "Wrong Operator Tax Number!"},
        {"B10", "operator number and foreign", [&] (auto& r) { operatorNumber (r, "87654321", true); },
         "Choose either the Slovenian Tax Number of the operator or mark that the operator does not have a Slovenian "
         "Tax Number."},
        {"B13", "both references",
         [] (auto& r)
         {
             // Each of these references is accepted when given alone, so the refusal comes from
             // having both.
             r.ReferenceInvoiceIdentifier = 100;
             r.ReferenceSBIdentifier = 1;
         },
         "Choose: electronic device reference invoice or salesbook reference invoice!"},
        {"B13", "reference of no row", [] (auto& r) { r.ReferenceInvoiceIdentifier = 999; },
         "Cannot retrieve reference invoice data from database!"},
        {"B13", "reference number with a sign", [] (auto& r) { r.ReferenceInvoiceIdentifier = 101; },
         "Wrong InvoiceNumber in reference invoice!"},
        {"B13", "sales-book serial of 11", [] (auto& r) { r.ReferenceSBIdentifier = 2; },
         "Wrong SerialNumber in reference Salesbook!"},
        {"B8", "CustomerVATNumber with a control character", [] (auto& r) { r.CustomerVATNumber = "SI1234\x1b"; },
         "Customer VAT Number contains a control character!"},
        {"B8", "CustomerVATNumber with a tab inside", [] (auto& r) { r.CustomerVATNumber = "SI1234\t5678"; },
         "Customer VAT Number contains a control character!"},
        {"B14", "SpecialNotes with a control character",
         [] (auto& r) { r.SpecialNotes = juce::String ("Opomba") + juce::String::charToString (0x0c) + "stran"; },
         "Special Notes contain a control character!"},
        {"B14", "SpecialNotes with a non-character",
         [] (auto& r) { r.SpecialNotes = juce::String ("Opomba") + juce::String::charToString (0xfffe); },
         "Special Notes contain a control character!"},
    };

    // Taken once for all cases: since no refused record may leave a row, the value must stay the
    // same through the whole loop.
    const auto before = journalRows();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.step) + " " + c.field);
        auto record = validRecord();
        c.change (record);

        const auto built = build (record);
        EXPECT_EQ (nullptr, built.message);
        EXPECT_EQ (c.thrown, built.thrown);
        // The kind tells the invoice's own refusals from an openssl error or any other exception
        // that might carry the same text.
        EXPECT_EQ ("invoice", built.kind);
        EXPECT_EQ (before, journalRows());
        EXPECT_EQ (0, filledFiles());
    }
}

TEST_F (InvoiceMessage, taxBlocksFollowTheKindOfSales)
{
    // The expected result for one value of invt: how many tax blocks the request has, which of
    // them (counted from 0) names a seller, and the word stored in the invt column.
    struct Case
    {
        int invt;
        int blocks;
        int blockWithSeller; // -1: none
        const char* invtColumn;
    };
    const Case cases[] = {
        {0, 1, -1, "svoj"},
        {1, 1, 0, "tuj"},
        {2, 2, 1, "oba"},
        {3, 1, -1, "noben"},
    };

    juce::Array<juce::File> requests;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("invt " + std::to_string (c.invt));
        auto record = validRecord();
        record.invt = c.invt;
        // Both sellers get a number in every case, also where none may be sent. The number of
        // blocks and the block that names a seller thus depend on invt alone: for 0 and 3 the
        // number 11111111 must not appear.
        record.TaxesPerSeller[0].SellerTaxNumber = "11111111";
        record.TaxesPerSeller[1].SellerTaxNumber = "22222222";
        // Only the second entry of the second seller is filled, so for invt 2 the block must hold
        // this one VAT element and nothing for the first entry.
        record.TaxesPerSeller[1].VAT[1] = {"9.50", "20.00", "1.90"};

        const auto built = build (record);
        ASSERT_NE (nullptr, built.message) << built.thrown;
        const auto invoice = requestInvoice (*built.message);
        ASSERT_NE (nullptr, invoice);

        juce::StringArray blocks;
        for (auto* block : invoice->getChildWithTagNameIterator ("fu:TaxesPerSeller"))
            blocks.add (outline (*block));
        // This must stop the case on failure, because blocks[0] and blocks[1] are read below.
        ASSERT_EQ (c.blocks, blocks.size()) << blocks.joinIntoString ("\n");
        // With blockWithSeller at -1 no index is equal to it, so none of the blocks may contain a
        // seller's number.
        for (int j = 0; j < blocks.size(); ++j)
            EXPECT_EQ (j == c.blockWithSeller, blocks[j].contains ("SellerTaxNumber")) << blocks[j];
        if (c.blocks == 2)
        {
            EXPECT_TRUE (blocks[0].startsWith ("TaxesPerSeller[VAT[TaxRate(22.00)")) << blocks[0];
            EXPECT_EQ ("TaxesPerSeller[SellerTaxNumber(22222222) VAT[TaxRate(9.50) TaxableAmount(20.00) "
                       "TaxAmount(1.90)]]",
                       blocks[1]);
        }

        // The highest id belongs to the message just built, since the cases add their rows one
        // after another on the same database.
        const auto row = db.rows ("SELECT invt,seller,seller2 FROM fuinvoice ORDER BY id DESC LIMIT 1")[0];
        EXPECT_EQ (c.invtColumn, row[0].value_or ("NULL"));
        ASSERT_TRUE (row[1].has_value());
        // The second seller's key is set only when there are two blocks; otherwise the column
        // stays NULL.
        EXPECT_EQ (c.blocks == 2, row[2].has_value());

        // When seller2 is NULL the list gets 0 in its place, which keeps the SQL valid; the row
        // count checked next shows that it adds no row. Ordering by id puts the rows in the order
        // of the blocks.
        const auto sellers = db.rows ("SELECT taxnumber,vattaxrateh,vattaxratel FROM fuseller WHERE id IN (" + *row[1]
                                      + "," + row[2].value_or ("0") + ") ORDER BY id");
        ASSERT_EQ ((size_t) c.blocks, sellers.size());
        for (int j = 0; j < c.blocks; ++j)
        {
            // The row must name the same seller as the block in the request: 11111111 in row 0 for
            // invt 1, 22222222 in row 1 for invt 2, and SQL NULL in the others.
            const auto expectedSeller = j == c.blockWithSeller ? (j == 0 ? "11111111" : "22222222") : "NULL";
            EXPECT_EQ (expectedSeller, sellers[(size_t) j][0].value_or ("NULL")) << "block " << j;
        }
        if (c.blocks == 2)
        {
            EXPECT_EQ ("9.50", sellers[1][2].value_or ("NULL"));
        }

        // The service checks what it received, so this also covers the signing and the sending,
        // which the filled request file read above cannot show.
        const auto record2 = sendAndRecord (*built.message);
        for (auto* check : {"signature", "schema", "mark"})
            EXPECT_EQ ("ok", record2["checks"][check].toString()) << check;
        requests.add (juce::File (built.message->getSignedFile()));
    }
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

TEST_F (InvoiceMessage, optionalElementsAndTheirColumns)
{
    // One optional part of the invoice, seen from both sides: the element that must or must not be
    // in the request, and the value that its column must hold. Both matter, because a resend later
    // works from the stored request while lists and reports can read the row.
    struct Case
    {
        const char* what;
        std::function<void (InvoiceData&)> change;
        const char* presentElement; // in the request, or null
        const char* absentElement;  // not in the request, or null
        const char* column;         // fuinvoice or fuseller column "table.column"
        const char* columnValue;    // "NULL" for SQL NULL
    };
    const Case cases[] = {
        {"a VAT entry without rate but with amounts",
         [] (auto& r) {
             // Without a rate the amounts have nothing to belong to, so the whole entry is
             // dropped: neither the request nor the row may hold the 50.00.
             r.TaxesPerSeller[0].VAT[1] = {"NULL", "50.00", "4.75"};
         },
         nullptr, nullptr, "fuseller.vattaxableamountl", "NULL"},
        {"foreign operator without number",
         [] (auto& r)
         {
             // A foreign operator is the one case in which the number may be missing; the element
             // ForeignOperator then takes the place of OperatorTaxNumber.
             r.OperatorTaxNumber = "NULL";
             r.ForeignOperator = true;
         },
         "fu:ForeignOperator", "fu:OperatorTaxNumber", "fuinvoice.ForeignOperator", "1"},
        {"operator with a number", [] (auto&) {}, "fu:OperatorTaxNumber", "fu:ForeignOperator",
         "fuinvoice.ForeignOperator", "0"},
        {"not a subsequent submission", [] (auto&) {}, nullptr, "fu:SubsequentSubmit", "fuinvoice.SubsequentSubmit",
         "0"},
        {"a subsequent submission", [] (auto& r) { r.SubsequentSubmit = true; }, "fu:SubsequentSubmit", nullptr,
         "fuinvoice.SubsequentSubmit", "1"},
        {"no notes", [] (auto&) {}, nullptr, "fu:SpecialNotes", "fuinvoice.opombe", "NULL"},
        {"empty notes", [] (auto& r) { r.SpecialNotes = ""; }, nullptr, "fu:SpecialNotes", "fuinvoice.opombe", "NULL"},
        {"notes", [] (auto& r) { r.SpecialNotes = juce::String::fromUTF8 ("Oproščeno po 1. odstavku"); },
         "fu:SpecialNotes", nullptr, "fuinvoice.opombe", "Oproščeno po 1. odstavku"},
        {"returns", [] (auto& r) { r.ReturnsAmount = "-5.00"; }, "fu:ReturnsAmount", nullptr, "fuinvoice.povracila",
         "-5.00"},
        {"numbering by device", [] (auto& r) { r.NumberingStructure = 0; }, "fu:NumberingStructure", nullptr,
         "fuinvoice.numbstruct", "C"},
        {"reference to an invoice", [] (auto& r) { r.ReferenceInvoiceIdentifier = 100; }, "fu:ReferenceInvoice",
         "fu:ReferenceSalesBook", "fuinvoice.ReferenceInvoiceIdentifier", "100"},
        {"reference to a sales-book invoice", [] (auto& r) { r.ReferenceSBIdentifier = 1; }, "fu:ReferenceSalesBook",
         "fu:ReferenceInvoice", "fuinvoice.ReferenceSBIdentifier", "1"},
        {"exempt amount", [] (auto& r) { r.TaxesPerSeller[0].ExemptVATTaxableAmount = "30.00"; },
         "fu:ExemptVATTaxableAmount", nullptr, "fuseller.ExemptVATTaxableAmount", "30.00"},
    };

    juce::Array<juce::File> requests;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto record = validRecord();
        c.change (record);

        const auto built = build (record);
        ASSERT_NE (nullptr, built.message) << built.thrown;
        const auto invoice = requestInvoice (*built.message);
        ASSERT_NE (nullptr, invoice);
        const auto request = outline (*invoice);
        // A null pointer means that the case makes no claim about that side, so it is skipped.
        if (c.presentElement != nullptr)
        {
            EXPECT_NE (nullptr, findElement (*invoice, c.presentElement)) << request;
        }
        if (c.absentElement != nullptr)
        {
            EXPECT_EQ (nullptr, findElement (*invoice, c.absentElement)) << request;
        }
        // Tied to the beginning of the case's label, so the label and this test must be changed
        // together. The outline holds the values too, which is why a search for the amount is
        // enough.
        if (juce::String (c.what).startsWith ("a VAT entry"))
        {
            EXPECT_FALSE (request.contains ("50.00")) << request;
        }

        // Splits "fuseller.vattaxableamountl" at the dot into the table and the column for the
        // query.
        const auto [table, column] = std::pair (juce::String (c.column).upToFirstOccurrenceOf (".", false, false),
                                                juce::String (c.column).fromFirstOccurrenceOf (".", false, false));
        // A fuseller row is reached through the seller key of the newest invoice, which also
        // proves that the invoice points at its own tax row.
        const auto where = table == "fuinvoice" ? juce::String ("ORDER BY id DESC LIMIT 1")
                                                : juce::String ("WHERE id=(SELECT seller FROM fuinvoice ORDER BY id "
                                                                "DESC LIMIT 1)");
        const auto value = db.rows (("SELECT " + column + " FROM " + table + " " + where).toStdString());
        ASSERT_EQ (1u, value.size());
        // SQL NULL is turned into the text "NULL", so that one comparison serves both kinds of
        // expectation.
        EXPECT_EQ (c.columnValue, value[0][0].value_or ("NULL"));

        const auto sent = sendAndRecord (*built.message);
        for (auto* check : {"signature", "schema", "mark"})
            EXPECT_EQ ("ok", sent["checks"][check].toString()) << check;
        requests.add (juce::File (built.message->getSignedFile()));
    }
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

TEST_F (InvoiceMessage, aValidInvoiceIsSignedAndAcceptedByTheService)
{
    const auto built = build (validRecord());
    ASSERT_NE (nullptr, built.message) << built.thrown;
    EXPECT_TRUE (built.unlocked);
    EXPECT_EQ ("PP1-B1-7", built.message->getID());
    // The service gives the EOR only in its reply, so before sending it is still the text "NULL".
    EXPECT_EQ ("NULL", built.message->getEOR());

    const auto message = std::to_string (built.message->getMessageID());
    // The journal row says "NI ok" from the moment the message is built; the reply to the sending
    // below changes it to "OK".
    EXPECT_EQ ("2/NI ok", db.value ("SELECT CONCAT_WS('/',tip2,opomba) FROM fumessage WHERE id=" + message));
    EXPECT_EQ (built.message->getUuid().toStdString(), db.value ("SELECT uuid FROM fumessage WHERE id=" + message));
    // CONCAT_WS leaves out NULL values together with their separator, so a column that was not
    // written shortens the text and the comparison fails.
    EXPECT_EQ ("12345678/B/1/B1/10/PP1-B1-7/122.00/122.00/87654326/" + message,
               db.value ("SELECT CONCAT_WS('/',taxnumber,numbstruct,bpremid,edid,racunid,fuID,skupniznesek,placilo,"
                         "OperatorTaxNumber,mesid) FROM fuinvoice WHERE mesid="
                         + message));

    // The signed request, checked by xmlsec1 here as the service checks it.
    juce::ChildProcess xmlsec;
    // The option --id-attr names the attribute and the element that the signature's reference
    // points to; without it xmlsec1 would not know that Id is an identifier and could not find the
    // signed part.
    ASSERT_TRUE (xmlsec.start (
        juce::StringArray{"xmlsec1", "--verify", "--pubkey-cert-pem",
                          fiscalPki().companyCertificate (TestPki::Company::standard).getFullPathName(), "--id-attr:Id",
                          "http://www.fu.gov.si/:InvoiceRequest", built.message->getSignedFile()},
        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = xmlsec.readAllProcessOutput();
    // The output ends before the exit code is known; a running process reads as 0.
    ASSERT_TRUE (xmlsec.waitForProcessToFinish (60000));
    EXPECT_EQ (0u, xmlsec.getExitCode()) << output;

    // Sending comes after the checks of the unsent state, because it changes the journal row.
    const auto sent = sendAndRecord (*built.message);
    for (auto* name : {"path", "headers", "signature", "issuer_serial", "schema", "mark"})
        EXPECT_EQ ("ok", sent["checks"][name].toString()) << name;
    EXPECT_TRUE (HttpsPeer::headerLines (sent).contains ("SOAPAction: /invoices"));
    EXPECT_EQ ("OK", db.value ("SELECT opomba FROM fumessage WHERE id=" + message));
    EXPECT_VALID_FISCAL_MESSAGES (juce::Array<juce::File>{juce::File (built.message->getSignedFile())});
}
