/*
 * Builds invoice requests from a valid record changed case by case, and validates the signed files
 * against the fiscal schema. The first test issues and sends one request for each kind of invoice,
 * then reads two of the files back to check a sales-book reference and the sum of mixed amounts.
 * The second takes fields to their limit, where the request must be confirmed, and past it, where
 * build must refuse and leave the journal and the filled files as they were. Signed files are
 * gathered in the loops and validated together at the end of each test.
 */
#include "ConfirmationFixture.h"
#include "PremisesFixture.h"

#include "data/values/Decimal.h"
#include "tests/support/FiscalSchema.h"
#include "tests/support/TestDocument.h"

#include <functional>

// The requests held against the schema that the tax administration publishes
// for the service, in the test itself: the local service's own schema is the
// test kit's, and a request that it takes may still be one the real service
// refuses.
using RequestSchema = ConfirmationFixture;

namespace
{
    // The bytes are decoded before repeating, so the count is in characters: a two-byte letter
    // repeated 1000 times gives 1000 characters and 2000 bytes.
    juce::String repeated (const char* utf8, int times)
    {
        return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times);
    }
} // namespace

// The request carries no means of payment: a receipt paid in cash and an
// invoice paid by card differ in what the editor fills in, as below.
TEST_F (RequestSchema, everyKindOfInvoiceRequestIsValidAndConfirmed)
{
    struct Case
    {
        const char* what;
        std::function<void (InvoiceData&)> change;
    };
    const auto creditNote = [] (InvoiceData& r)
    {
        r.InvoiceAmount = r.PaymentAmount = "-122.00";
        // The entry holds rate, taxable amount and tax. The rate stays positive while both amounts
        // turn negative: -100.00 and -22.00 make the -122.00 of the invoice.
        r.TaxesPerSeller[0].VAT[0] = {"22.00", "-100.00", "-22.00"};
    };
    const Case cases[] = {
        {"a receipt paid in cash, numbered by the device", [] (auto& r) { r.NumberingStructure = 1; }},
        {"an invoice paid by card to a buyer with a VAT number, at two rates, numbered by the premises",
         [] (auto& r)
         {
             r.NumberingStructure = 0;
             r.CustomerVATNumber = "SI87654321";
             r.InvoiceAmount = r.PaymentAmount = "131.50";
             // This second entry brings 8.68 + 0.82 = 9.50, which leaves 122.00 of the 131.50 for
             // the first one.
             r.TaxesPerSeller[0].VAT[1] = {"9.50", "8.68", "0.82"};
         }},
        {"a credit note of an invoice",
         [&] (auto& r)
         {
             creditNote (r);
             r.ReferenceInvoiceIdentifier = 100;
         }},
        {"a credit note of a sales-book invoice",
         [&] (auto& r)
         {
             creditNote (r);
             // This is the id of a sales-book row, not a printed invoice number; the reference
             // read back below shows invoice 7 of set 01 for it.
             r.ReferenceSBIdentifier = 1;
         }},
        {"sent late, with special notes",
         [] (auto& r)
         {
             r.SubsequentSubmit = true;
             r.SpecialNotes = juce::String::fromUTF8 ("Izdano ob izpadu povezave; ra\xc4\x8dun \xc5\xa1t. 7");
         }},
        {"a flat-rate compensation",
         [] (auto& r)
         {
             r.InvoiceAmount = r.PaymentAmount = "108.00";
             // The text NULL in all three places leaves the VAT entry out, so the 108.00 consists
             // of the compensation alone: 100.00 taxable and 8.00 on top.
             r.TaxesPerSeller[0].VAT[0] = {"NULL", "NULL", "NULL"};
             r.TaxesPerSeller[0].FlatRateCompensation = {"8.00", "100.00", "8.00"};
         }},
        {"exempt and by a foreign operator",
         [] (auto& r)
         {
             r.InvoiceAmount = r.PaymentAmount = "100.00";
             r.TaxesPerSeller[0].VAT[0] = {"NULL", "NULL", "NULL"};
             r.TaxesPerSeller[0].ExemptVATTaxableAmount = "100.00";
             // The tax number is withdrawn together with setting the flag, so the operator is
             // described by the flag alone.
             r.OperatorTaxNumber = "NULL";
             r.ForeignOperator = true;
         }},
        {"taxed lines beside exempt ones and a self-taxed supply",
         [] (auto& r)
         {
             // The total is the sum of all parts: 121.22 + 26.67 = 147.89, 43.50 + 4.13 = 47.63,
             // and with 47.69 exempt and 120.00 self-taxed that makes 363.21. Changing one amount
             // means changing the total too.
             r.InvoiceAmount = r.PaymentAmount = "363.21";
             r.TaxesPerSeller[0].VAT[0] = {"22.00", "121.22", "26.67"};
             r.TaxesPerSeller[0].VAT[1] = {"9.50", "43.50", "4.13"};
             r.TaxesPerSeller[0].ExemptVATTaxableAmount = "47.69";
             r.TaxesPerSeller[0].ReverseVATTaxableAmount = "120.00";
         }},
    };

    juce::Array<juce::File> requests;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto record = validRecord();
        c.change (record);
        const auto issued = issue (record);
        ASSERT_NE (nullptr, issued.message) << issued.thrown;
        // One file is added for each case, in the order of the table, and the lookups after the
        // loop rely on that.
        requests.add (juce::File (issued.invoice().getSignedFile()));
        EXPECT_EQ ("", send (*issued.message));
        EXPECT_EQ ("OK", noteOf (issued.invoice().getMessageID()));
    }

    // Index 3 is the fourth case, the credit note of a sales-book invoice. A case inserted before
    // it would shift the index, and one appended at the end would take the place of the mixed
    // invoice fetched with getLast.
    const auto salesBookNote = juce::parseXML (requests[3]);
    ASSERT_NE (nullptr, salesBookNote);
    const auto* reference = findElement (*salesBookNote, "fu:ReferenceSalesBook");
    ASSERT_NE (nullptr, reference);
    EXPECT_EQ ("ReferenceSalesBook[ReferenceSalesBookIdentifier[InvoiceNumber(7) SetNumber(01) "
               "SerialNumber(123456789012)] ReferenceSalesBookIssueDate(2016-03-01)]",
               outline (*reference));

    // The mixed invoice's amounts stand beside its VAT entries and add up to its total.
    const auto mixed = juce::parseXML (requests.getLast());
    ASSERT_NE (nullptr, mixed);
    const auto* taxes = findElement (*mixed, "fu:TaxesPerSeller");
    ASSERT_NE (nullptr, taxes);
    EXPECT_EQ (childNames (*taxes),
               juce::StringArray ("VAT", "VAT", "ExemptVATTaxableAmount", "ReverseVATTaxableAmount"));
    // Adds up the texts that were really sent, as decimals. A VAT entry counts with its taxable
    // amount and its tax but not its rate; any other child is a single amount, so its whole text
    // is taken.
    Decimal parts;
    for (auto* child : taxes->getChildIterator())
    {
        if (child->getTagName() == "fu:VAT")
            parts += Decimal::fromText (textIn (*child, "fu:TaxableAmount"))
                     + Decimal::fromText (textIn (*child, "fu:TaxAmount"));
        else
            parts += Decimal::fromText (child->getAllSubText());
    }
    EXPECT_EQ (parts.toString2(), textIn (*mixed, "fu:InvoiceAmount"));

    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

TEST_F (RequestSchema, aTextAtItsLimitIsSentAndOnePastItIsRefusedBeforeAnythingIsJournalled)
{
    // Premises labelled with 20 and 21 characters, and with a letter outside
    // the schema's; a document without an issue date in the sales book; a
    // fiscal row whose device label is too long to be referred to.
    db.exec ("INSERT INTO fubprem(id,oznakapp,status) VALUES(5,'" + repeated ("P", 20).toStdString() + "',1),(6,'"
             + repeated ("P", 21).toStdString() + "',1)");
    // Document 14 has no date, and sales-book row 3 below points to it, so referring to that row
    // runs into the missing issue date.
    TestDocument (db).id (14).zaporedna (9).glavna (900).sql ("datum", "NULL").insert();
    db.exec ("INSERT INTO fuSBinvoice(id,SetNumber,SerialNumber,racunid) VALUES(3,'01','123456789012',14)");
    // The label of 21 characters sits on the row being referred to, so the new invoice's own
    // device label stays valid and only the reference can be refused.
    db.exec ("INSERT INTO fuinvoice(id,bpremid,edid,racunid) VALUES(102,1,'" + repeated ("B", 21).toStdString()
             + "',10)");

    struct Case
    {
        const char* field;
        std::function<void (InvoiceData&)> fits;    // null: only the refusal is shown
        std::function<void (InvoiceData&)> exceeds; // past the length, or outside the pattern
        const char* refusal;
    };
    // The pairs sit right at the edge: SI and 18 digits make 20 characters, one digit more makes
    // 21. The notes use a two-byte letter, so a limit counted in bytes would already refuse the
    // 1000 that must pass. Premises 5 and 6 are the rows inserted above with 20 and 21 characters.
    const Case cases[] = {
        {"SpecialNotes, 1000 characters of two bytes each",
         [] (auto& r) { r.SpecialNotes = repeated ("\xc4\x8d", 1000); },
         [] (auto& r) { r.SpecialNotes = repeated ("\xc4\x8d", 1001); }, "Special Notes longer than 1000 characters!"},
        {"CustomerVATNumber of 20", [] (auto& r) { r.CustomerVATNumber = "SI" + repeated ("1", 18); },
         [] (auto& r) { r.CustomerVATNumber = "SI" + repeated ("1", 19); }, "Wrong Customer VAT Number!"},
        {"CustomerVATNumber empty", nullptr, [] (auto& r) { r.CustomerVATNumber = ""; }, "Wrong Customer VAT Number!"},
        {"ElectronicDeviceID of 20", [] (auto& r) { r.ElectronicDeviceID = repeated ("B", 20); },
         [] (auto& r) { r.ElectronicDeviceID = repeated ("B", 21); }, "Wrong ElectronicDeviceID!"},
        {"ElectronicDeviceID with a hyphen", nullptr, [] (auto& r) { r.ElectronicDeviceID = "B-1"; },
         "Wrong ElectronicDeviceID!"},
        {"BusinessPremiseID of 20", [] (auto& r) { r.bpremid = 5; }, [] (auto& r) { r.bpremid = 6; },
         "Wrong BusinessPremiseID!"},
        {"BusinessPremiseID with a Slovenian letter", nullptr, [] (auto& r) { r.bpremid = 4; },
         "Wrong BusinessPremiseID!"},
        {"InvoiceNumber with a sign", nullptr, [] (auto& r) { r.racunid = 12; }, "Wrong InvoiceNumber!"},
        {"OperatorTaxNumber of 7", nullptr, [] (auto& r) { r.OperatorTaxNumber = "8765432"; },
         "Wrong Operator Tax Number!"},
        {"SellerTaxNumber of zeros", nullptr,
         [] (auto& r)
         {
             r.invt = 1;
             r.TaxesPerSeller[0].SellerTaxNumber = "00000000";
         },
         "Wrong Seller Tax Number!"},
        {"ElectronicDeviceID of the referred invoice", nullptr, [] (auto& r) { r.ReferenceInvoiceIdentifier = 102; },
         "Wrong ElectronicDeviceID in reference invoice!"},
        {"ReferenceSalesBookIssueDate", nullptr, [] (auto& r) { r.ReferenceSBIdentifier = 3; },
         "Missing Issue Date in reference Salesbook!"},
    };

    juce::Array<juce::File> requests;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        // A case without a fitting value holds an empty function, and calling that would throw.
        if (c.fits != nullptr)
        {
            auto record = validRecord();
            c.fits (record);
            const auto issued = issue (record);
            ASSERT_NE (nullptr, issued.message) << issued.thrown;
            requests.add (juce::File (issued.invoice().getSignedFile()));
            EXPECT_EQ ("", send (*issued.message));
            EXPECT_EQ ("OK", noteOf (issued.invoice().getMessageID()));
        }

        // Starts again from a valid record, so the refusal comes from the one field changed here
        // and not from the fitting value before it.
        auto record = validRecord();
        c.exceeds (record);
        // Taken after the fitting request has been issued, since that one leaves its own traces;
        // only what build adds from here on would show as a difference.
        const auto before = journalRows();
        const auto files = filledFiles();
        // Only built, never sent: the refusal has to come before the service is involved.
        const auto built = build (record);
        EXPECT_EQ (nullptr, built.message);
        EXPECT_EQ (juce::String (c.refusal), built.thrown);
        EXPECT_EQ ("invoice", built.kind);
        EXPECT_EQ (before, journalRows());
        EXPECT_EQ (files, filledFiles());
    }

    // Holds just the requests at the limit, as a refused record never reaches a signed file.
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}
