/*
 * Checks that an invoice can be sent again from its stored request file, and that a resend is
 * refused when the file no longer fits the invoice. Each case issues an invoice, disturbs the file
 * or the database, and then calls resend() with the earlier uuid and record. A refusal must leave
 * the journal and the folder as they were. An accepted resend must carry the same mark and number,
 * marked as subsequent. The second test repeats this while another connection keeps inserting into
 * the same tables.
 */
#include "ConfirmationFixture.h"
#include "PremisesFixture.h"

#include "data/system/MyExceptions.h"
#include "tests/support/FiscalSchema.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <regex>
#include <thread>

using InvoiceResend = ConfirmationFixture;

namespace
{
    // Replaces the first match in the stored request of a message.
    void editStored (const Invoice& message, const std::string& pattern, const std::string& replacement)
    {
        const juce::File file (message.getFilledFile());
        const auto text = file.loadFileAsString().toStdString();
        const auto edited =
            std::regex_replace (text, std::regex (pattern), replacement, std::regex_constants::format_first_only);
        // A pattern that finds nothing would leave the file as issued, and the case would then
        // test something other than its label says.
        ASSERT_NE (text, edited) << pattern;
        file.replaceWithText (juce::String (edited));
    }
} // namespace

TEST_F (InvoiceResend, theStoredRequestIsResentAsASubsequentSubmissionOrRefused)
{
    struct Case
    {
        const char* what;
        // Works on the record before it is issued, whereas arrange works on what the issued
        // invoice left behind.
        std::function<void (InvoiceData&)> change;
        // Changes what the resend finds; returns the earlier uuid it is given.
        std::function<juce::String (const Invoice&)> arrange;
        const char* thrown; // its beginning; null when the resend is built
    };
    const auto asIssued = [] (const Invoice& first) { return first.getUuid(); };
    const auto unchanged = [] (InvoiceData&) {};
    // Makes a step that puts a refusing trigger on fuinvoice. The trigger can be created only
    // after the first invoice is issued, because that one inserts its own row there. Both uses
    // share one trigger name, so it has to be dropped before the next case.
    const auto trigger = [this] (const char* when)
    {
        return [this, when] (const Invoice& first)
        {
            db.exec (std::string ("CREATE TRIGGER refuse_resend ") + when
                     + " ON fuinvoice FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'");
            return first.getUuid();
        };
    };
    const Case cases[] = {
        {"special notes", [] (auto& r) { r.SpecialNotes = "Opomba"; }, asIssued, nullptr},
        {"a reference", [] (auto& r) { r.ReferenceInvoiceIdentifier = 100; }, asIssued, nullptr},
        {"a subsequent submission already",
         [] (auto& r)
         {
             // The first request already has the element SubsequentSubmit, and the edit sets it to
             // 0. The resend must change the existing element back to 1 and not add a second one.
             r.SubsequentSubmit = true;
             r.SpecialNotes = "Opomba";
         },
         [] (const Invoice& first)
         {
             editStored (first, "<fu:SubsequentSubmit>1<", "<fu:SubsequentSubmit>0<");
             return first.getUuid();
         },
         nullptr},
        {"an amount in another form", unchanged,
         [] (const Invoice& first)
         {
             // 122.0 is the same amount as 122.00, so the stored request still matches the
             // invoice. The later case with 12.20 changes the value and is refused.
             editStored (first, "<fu:InvoiceAmount>122.00<", "<fu:InvoiceAmount>122.0<");
             return first.getUuid();
         },
         nullptr},
        {"no earlier file", unchanged,
         [] (const Invoice& first)
         {
             juce::File (first.getFilledFile()).deleteFile();
             return first.getUuid();
         },
         "error getting xml from file: "},
        {"an earlier file that is no XML", unchanged,
         [] (const Invoice& first)
         {
             // Two elements are opened and never closed, so the parser gives no document.
             juce::File (first.getFilledFile()).replaceWithText ("<soapenv:Envelope><soapenv:Body>");
             return first.getUuid();
         },
         "error getting xml from file: "},
        {"an earlier file with a document type", unchanged,
         [] (const Invoice& first)
         {
             // The rest of the file stays as it was and the entity is never used, so the document
             // type alone is the reason for the refusal.
             editStored (first, "<soapenv:Envelope",
                         "<!DOCTYPE soapenv:Envelope [<!ENTITY amount \"12.20\">]>\n<soapenv:Envelope");
             return first.getUuid();
         },
         "error getting xml from file: "},
        {"no fu:MessageID", unchanged,
         [] (const Invoice& first)
         {
             editStored (first, "<fu:MessageID>[^<]*</fu:MessageID>", "");
             return first.getUuid();
         },
         "Cannot set new message ID!"},
        {"no fu:DateTime", unchanged,
         [] (const Invoice& first)
         {
             editStored (first, "<fu:DateTime>[^<]*</fu:DateTime>", "");
             return first.getUuid();
         },
         "Cannot set new DateTime!"},
        {"an amount edited in the stored file", unchanged,
         [] (const Invoice& first)
         {
             editStored (first, "<fu:InvoiceAmount>122.00<", "<fu:InvoiceAmount>12.20<");
             return first.getUuid();
         },
         "Stored request does not match the invoice!"},
        {"a protective mark edited in the stored file", unchanged,
         [] (const Invoice& first)
         {
             // Replaces just the first digit of the mark. The length stays 32, and since x is not
             // a hexadecimal digit the text differs whatever the digit was.
             editStored (first, "<fu:ProtectedID>[0-9a-f]", "<fu:ProtectedID>x");
             return first.getUuid();
         },
         "Stored request does not match the invoice!"},
        {"another invoice number in the stored file", unchanged,
         [] (const Invoice& first)
         {
             editStored (first, "<fu:InvoiceNumber>7<", "<fu:InvoiceNumber>8<");
             return first.getUuid();
         },
         "Stored request does not match the invoice!"},
        {"stored notes over the limit", [] (auto& r) { r.SpecialNotes = "Opomba"; },
         [] (const Invoice& first)
         {
             // 1001 characters is one more than the limit.
             editStored (first, "<fu:SpecialNotes>Opomba<", "<fu:SpecialNotes>" + std::string (1001, 'x') + "<");
             return first.getUuid();
         },
         "Stored request cannot be sent again:*Special Notes longer than 1000 characters!"},
        {"a control character in the stored notes", [] (auto& r) { r.SpecialNotes = "Opomba"; },
         [] (const Invoice& first)
         {
             // The character is written as a reference, so the file itself holds only printable
             // text; the refusal shows that the notes are checked as parsed.
             editStored (first, "<fu:SpecialNotes>Opomba<", "<fu:SpecialNotes>Opomba&#x7;<");
             return first.getUuid();
         },
         "Stored request cannot be sent again:*Special Notes contain a control character!"},
        // An earlier version stored the operator's number as the user typed it.
        {"a stored operator number with its SI", unchanged,
         [] (const Invoice& first)
         {
             editStored (first, "<fu:OperatorTaxNumber>87654326<", "<fu:OperatorTaxNumber>SI87654321<");
             return first.getUuid();
         },
         "Stored request cannot be sent again:*Wrong Operator Tax Number!"},
        {"a stored operator number without its check digit", unchanged,
         [] (const Invoice& first)
         {
             // Only the last digit changes, from 6 to 1, so the length and the digits alone would
             // pass.
             editStored (first, "<fu:OperatorTaxNumber>87654326<", "<fu:OperatorTaxNumber>87654321<");
             return first.getUuid();
         },
         "Stored request cannot be sent again:*Wrong Operator Tax Number!"},
        {"a stored sales-book reference with its time", [] (auto& r) { r.ReferenceSBIdentifier = 1; },
         [] (const Invoice& first)
         {
             // $1 puts the stored date back and a time is added to it, where a plain date is
             // expected.
             editStored (first, "<fu:ReferenceSalesBookIssueDate>([0-9-]*)<",
                         "<fu:ReferenceSalesBookIssueDate>$1T10:00:00<");
             return first.getUuid();
         },
         "Stored request cannot be sent again:*Missing Issue Date in reference Salesbook!"},
        {"a uuid of another form", unchanged,
         [] (const Invoice& first) {
             // This text leads out of the folder and back into the same one, to the invoice's own
             // uuid, so it must be turned down for its form.
             return "../" + juce::File (first.getFilledFile()).getParentDirectory().getFileName() + "/"
                    + first.getUuid();
         },
         "error getting xml from file: "},
        {"the copy refused", unchanged, trigger ("BEFORE INSERT"), "Cannot duplicate fuinvoice!"},
        {"the correction refused", unchanged, trigger ("BEFORE UPDATE"),
         "Cannot correct duplicated record of fuinvoice!"},
    };

    juce::Array<juce::File> requests;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto record = validRecord();
        c.change (record);
        const auto issued = issue (record);
        ASSERT_NE (nullptr, issued.message) << issued.thrown;
        const auto& first = issued.invoice();
        const auto earlier = c.arrange (first);
        // Both counts are taken after issue() and arrange(), because the first invoice adds its
        // own rows and files and one case deletes a file.
        const auto before = journalRows();
        const auto files = filledFiles();

        const auto again = resend (earlier, first.getRecordID());
        // Dropped before any check, since the branch for refusals leaves the loop body early and
        // the next case must be able to issue its invoice.
        db.exec ("DROP TRIGGER IF EXISTS refuse_resend");

        if (c.thrown != nullptr)
        {
            EXPECT_EQ (nullptr, again.message);
            // Only the beginning is compared, after the same translation that the program applies,
            // because details such as a file name can follow it.
            EXPECT_TRUE (again.thrown.startsWith (myexceptions::myException::translateMessage (c.thrown)))
                << again.thrown;
            EXPECT_EQ (before, journalRows()) << "the refused resend journalled";
            EXPECT_EQ (files, filledFiles());
            continue;
        }

        ASSERT_NE (nullptr, again.message) << again.thrown;
        const auto& second = again.invoice();
        const auto stored = juce::parseXML (juce::File (second.getFilledFile()));
        ASSERT_NE (nullptr, stored);
        const auto* invoice = findElement (*stored, "fu:Invoice");
        ASSERT_NE (nullptr, invoice);
        const auto names = childNames (*invoice);
        // The element has a fixed place in the request, directly after ProtectedID, and the order
        // matters to the schema.
        EXPECT_EQ (names.indexOf ("ProtectedID") + 1, names.indexOf ("SubsequentSubmit")) << names.joinIntoString (" ");
        EXPECT_EQ (1, std::count (names.begin(), names.end(), juce::String ("SubsequentSubmit")));
        EXPECT_EQ ("1", textIn (*invoice, "fu:SubsequentSubmit"));
        // The two elements are optional, so their order is checked only where the case has them.
        for (auto* following : {"ReferenceInvoice", "SpecialNotes"})
            if (names.contains (following))
            {
                EXPECT_LT (names.indexOf ("SubsequentSubmit"), names.indexOf (following)) << following;
            }
        EXPECT_EQ (first.getZOI(), second.getZOI());
        EXPECT_EQ (first.getID(), second.getID());

        // Added before the branch below, so that the request which is not sent is still checked
        // against the schema.
        requests.add (juce::File (second.getSignedFile()));
        if (juce::String (c.what).contains ("another form"))
            continue; // the service recomputes the mark over the amount's text
        EXPECT_EQ ("", send (*again.message));
        const auto sent = recordOfMessage (second);
        for (auto* check : {"signature", "schema", "mark", "subsequent"})
            EXPECT_EQ ("ok", sent["checks"][check].toString()) << check;
    }
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

// The resend's keys are its own connection's: rows that another workstation
// inserts meanwhile are neither corrected nor confirmed by it.
TEST_F (InvoiceResend, anotherWorkstationsRowsStayTheirs)
{
    const auto issued = issue (validRecord());
    ASSERT_NE (nullptr, issued.message) << issued.thrown;
    // The first sending gets an answer without an EOR, so the invoice stays unconfirmed, as before
    // a real resend. The scenario is set back at once because the second sending needs a normal
    // reply.
    service->setScenario ("no-eor");
    EXPECT_NE ("", send (*issued.message));
    service->setScenario ("success");

    SQLtoXml other;
    ASSERT_TRUE (other.checkconnection());
    // Adds a message and an invoice that are both recognisable as 'other', with mesid 0, so that
    // any later change to them can be seen.
    const auto insertOthers = [&other]
    {
        return other.sqlQueryNA ("INSERT INTO fumessage(uuid,tip2,opomba) VALUES('other',2,'NI ok')", false)
               && other.sqlQueryNA ("INSERT INTO fuinvoice(racunid,mesid,fuID) VALUES(12,0,'other')", false);
    };

    std::atomic<bool> done{false};
    std::atomic<int> inserted{0};
    // Inserts without pause, so that new keys of the other connection fall before, between and
    // after the steps of the resend.
    std::thread workstation (
        [&]
        {
            while (!done)
                if (insertOthers())
                    ++inserted;
        });
    const auto again = resend (issued.invoice().getUuid(), issued.invoice().getRecordID());
    // The flag must be set before join(), or the loop would not end. The thread is joined before
    // the ASSERT, which could otherwise return with it still running.
    done = true;
    workstation.join();
    ASSERT_NE (nullptr, again.message) << again.thrown;
    // Without a single insert during the resend the test would have proved nothing.
    EXPECT_GT (inserted.load(), 0);
    // The last rows of both tables are the other workstation's when the reply comes.
    ASSERT_TRUE (insertOthers());

    EXPECT_EQ ("", send (*again.message));
    const auto& second = again.invoice();
    const auto copy = fiscalRow (second.getRecordID());
    EXPECT_EQ ("10", copy.at ("racunid"));
    EXPECT_EQ ("PP1-B1-7", copy.at ("fuID"));
    EXPECT_EQ (std::to_string (second.getMessageID()), copy.at ("mesid"));
    EXPECT_EQ ("1", copy.at ("SubsequentSubmit"));
    EXPECT_EQ (recordOfMessage (second)["eor"].toString().toStdString(), copy.at ("EOR"));
    EXPECT_EQ (second.getUuid().toStdString(),
               db.value ("SELECT uuid FROM fumessage WHERE id=" + std::to_string (second.getMessageID())));

    // The one more is the pair inserted after the thread had ended. The sum counts rows of the
    // other workstation that were given a message, a subsequent mark or an EOR, and must be 0.
    EXPECT_EQ (std::to_string (inserted + 1) + "/0",
               db.value ("SELECT CONCAT(COUNT(*),'/',SUM(mesid<>0 OR SubsequentSubmit<>0 OR EOR IS NOT NULL)) "
                         "FROM fuinvoice WHERE fuID='other'"));
    // The journal rows must all still say 'NI ok'; a confirmation written to the newest row would
    // have changed one of them.
    EXPECT_EQ (std::to_string (inserted + 1) + "/0",
               db.value ("SELECT CONCAT(COUNT(*),'/',SUM(opomba<>'NI ok')) FROM fumessage WHERE uuid='other'"));
}
