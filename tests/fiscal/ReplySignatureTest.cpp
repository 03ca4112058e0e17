/*
 * Sends invoices and business premises to a local service whose scenario decides the answer, and
 * checks which replies confirm a message. In each pass the scenario is set first, then issue
 * builds an invoice message, send delivers it and gives back the thrown text, and the journal note
 * and the stored EOR are compared with what the scenario calls for. A premises message is sent
 * with sendMessage directly, so its exception is caught in the test or asserted not to come. Later
 * tests add earlier confirmed messages to be replayed, and a replies folder that cannot be made.
 */
#include "ConfirmationFixture.h"
#include "PremisesFixture.h"

#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/BusinessPremise.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/ScriptedDialogs.h"

using ReplySignature = ConfirmationFixture;

// Only a reply whose signing certificate chains to the configured authority
// confirms a message; a key that the reply brings along proves nothing.
TEST_F (ReplySignature, onlyTheAuthoritysCertificateConfirmsAnInvoiceOrAPremises)
{
    struct Case
    {
        const char* scenario;
        bool confirms;
    };
    const Case cases[] = {
        {"success", true},  {"key-value", false},   {"key-value-foreign-cert", false},
        {"foreign", false}, {"no-key-info", false},
    };
    // Either text counts as a refusal; the table does not pin which of them a scenario gives.
    const juce::StringArray refusals{"Error: Cannot check signature!",
                                     "Error: Signature of reply from Furs server is INVALID!"};

    SettingsStore::current().setValue (FiscalSettingKeys::fursSoftwareSupplier, softwareSupplier);
    // A refused exchange must leave all three of its files on disk. Relative paths are resolved
    // from the working directory, and getChildFile takes an absolute path as it stands.
    const auto expectFilesKept = [] (const Furs& message)
    {
        for (const auto& path : {message.getFilledFile(), message.getSignedFile(), message.getReplyFile()})
            EXPECT_TRUE (juce::File::getCurrentWorkingDirectory().getChildFile (path).existsAsFile()) << path;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scenario);
        // Set before anything is sent and left alone for the whole pass, so the invoice and the
        // premises meet the same kind of answer.
        service->setScenario (c.scenario);

        const auto issued = issue (validRecord());
        // The lines below use the message, so the test stops here and shows the thrown text if
        // none was built.
        ASSERT_NE (nullptr, issued.message) << issued.thrown;
        auto& invoice = issued.invoice();
        const auto thrown = send (invoice);
        if (c.confirms)
        {
            EXPECT_EQ ("", thrown);
            EXPECT_EQ ("OK", noteOf (invoice.getMessageID()));
            EXPECT_TRUE (eorOf (invoice.getRecordID()).has_value());
        }
        else
        {
            EXPECT_TRUE (refusals.contains (thrown)) << thrown;
            EXPECT_NE ("OK", noteOf (invoice.getMessageID()));
            EXPECT_FALSE (eorOf (invoice.getRecordID()).has_value());
            // An invoice message without an identifier holds the text NULL, not an empty string.
            EXPECT_EQ ("NULL", invoice.getEOR());
            expectFilesKept (invoice);
        }

        BusinessPremise premises (immovable(), &data);
        // Stays empty when nothing is thrown, which is how the confirming case is told from a
        // refusal. Only myException is turned into text; another type would end the test as a
        // failure.
        juce::String premisesThrown;
        try
        {
            premises.sendMessage();
        }
        catch (const myexceptions::myException& e)
        {
            premisesThrown = juce::String::fromUTF8 (e.what());
        }
        if (c.confirms)
        {
            EXPECT_EQ ("", premisesThrown);
            EXPECT_EQ ("OK", noteOf (premises.getMessageID()));
        }
        else
        {
            EXPECT_TRUE (refusals.contains (premisesThrown)) << premisesThrown;
            EXPECT_NE ("OK", noteOf (premises.getMessageID()));
            expectFilesKept (premises);
        }
    }
}

// A reply confirms only the message it answers: the service's genuine reply to
// another request (a replay of what it signed then) and a reply that names no
// message leave the message unconfirmed, as a reply reporting an error does.
TEST_F (ReplySignature, onlyTheReplyToTheMessageItselfConfirmsIt)
{
    const auto expectFilesKept = [] (const Furs& message)
    {
        for (const auto& path : {message.getFilledFile(), message.getSignedFile(), message.getReplyFile()})
            EXPECT_TRUE (juce::File::getCurrentWorkingDirectory().getChildFile (path).existsAsFile()) << path;
    };
    SettingsStore::current().setValue (FiscalSettingKeys::fursSoftwareSupplier, softwareSupplier);
    // Both earlier messages must be confirmed before the loop, because the replay cases need a
    // genuine reply that belongs to another request.
    service->setScenario ("success");
    const auto earlierInvoice = issue (validRecord());
    ASSERT_NE (nullptr, earlierInvoice.message) << earlierInvoice.thrown;
    ASSERT_EQ ("", send (*earlierInvoice.message));
    // Kept to show later that a refused reply did not alter the invoice it really belonged to.
    const auto earlierEor = eorOf (earlierInvoice.invoice().getRecordID());
    BusinessPremise earlierPremises (immovable(), &data);
    ASSERT_NO_THROW (earlierPremises.sendMessage());

    struct Case
    {
        const char* what;
        const char* scenario;
        bool invoiceOnly;
        const char* thrown; // empty: the reply confirms
        const char* note;   // its beginning
    };
    // The upper-case rows belong together: letter case alone must not refuse a reply to this
    // message, and tolerating it must not let another message's id through.
    const Case cases[] = {
        {"the genuine reply", "success", false, "", "OK"},
        {"the genuine reply naming the message in upper case", "upper-message-id", false, "", "OK"},
        {"a reply naming another message in upper case", "upper-other-id", false, "Error in reply from Furs server!",
         "Reply to another message: "},
        {"the genuine reply of another request", "reply-of", false, "Error in reply from Furs server!",
         "Reply to another message: "},
        {"a reply without a message id", "no-message-id", false, "Error in reply from Furs server!",
         "Reply without MessageID"},
        {"a reply with an empty message id", "empty-message-id", false, "Error in reply from Furs server!",
         "Reply without MessageID"},
        {"an identifier that is no UUID", "bad-eor", true, "Cannot find EOR code in reply from server!",
         "Cannot find EOR code in reply from server!"},
    };

    const auto replyTimeOf = [this] (const Furs& message)
    {
        // A missing reply time becomes the text none, so it can be compared like any other value.
        return db.value ("SELECT IFNULL(datetime_r,'none') FROM fumessage WHERE id="
                         + std::to_string (message.getMessageID()));
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The empty text in the thrown column drives all the expectations below, so a new
        // confirming case needs no flag of its own.
        const bool confirms = juce::String (c.thrown).isEmpty();

        juce::StringPairArray answering;
        // Names the earlier invoice as the message to answer for. It is passed in every case,
        // whether or not the reply is meant to be a replay.
        answering.set ("message_id", earlierInvoice.invoice().getUuid());
        service->setScenario (c.scenario, answering);
        const auto issued = issue (validRecord());
        ASSERT_NE (nullptr, issued.message) << issued.thrown;
        auto& invoice = issued.invoice();
        EXPECT_EQ (juce::String (c.thrown), send (invoice));
        // Searching backwards from position 0 can match only at the start, so the result is 0 when
        // the note begins with the expected text and npos otherwise. The rest of the note, such as
        // what follows "Reply to another message: ", is left open.
        EXPECT_EQ (0u, noteOf (invoice.getMessageID()).rfind (c.note, 0)) << noteOf (invoice.getMessageID());
        EXPECT_EQ (confirms, eorOf (invoice.getRecordID()).has_value());
        // The database and the message object must agree: both have an identifier, or neither has.
        EXPECT_EQ (confirms, invoice.getEOR() != "NULL") << invoice.getEOR();
        if (confirms)
        {
            // An identifier being present is not enough; it must be the one recorded for this very
            // message.
            EXPECT_EQ (recordOfMessage (invoice)["eor"].toString().toStdString(), eorOf (invoice.getRecordID()));
        }
        else
        {
            EXPECT_EQ (earlierEor, eorOf (earlierInvoice.invoice().getRecordID()));
            // The bad-eor reply does answer this message and only its identifier is unusable, so
            // its time is not held to be absent.
            if (juce::String (c.scenario) != "bad-eor")
            {
                EXPECT_EQ ("none", replyTimeOf (invoice)) << "the time of another message's reply was kept";
            }
            expectFilesKept (invoice);
        }

        if (c.invoiceOnly)
            continue;
        // Replaces the invoice's UUID under the same key, so the premises are answered with the
        // reply to an earlier premises message and not to an invoice.
        answering.set ("message_id", earlierPremises.getUuid());
        service->setScenario (c.scenario, answering);
        BusinessPremise premises (immovable(), &data);
        juce::String thrown;
        try
        {
            premises.sendMessage();
        }
        catch (const myexceptions::myException& e)
        {
            thrown = juce::String::fromUTF8 (e.what());
        }
        EXPECT_EQ (juce::String (c.thrown), thrown);
        EXPECT_EQ (0u, noteOf (premises.getMessageID()).rfind (c.note, 0)) << noteOf (premises.getMessageID());
        if (!confirms)
        {
            EXPECT_EQ ("none", replyTimeOf (premises));
            expectFilesKept (premises);
        }
    }
}

// The service has confirmed: a replies folder that cannot be made (a file
// stands in its place) must not cost the invoice its identifier, nor the
// premises its registration, and the user learns that only the file is
// missing (and must not issue the sale again).
TEST_F (ReplySignature, aConfirmationWhoseReplyFileCannotBeKeptStandsAndSaysSo)
{
    SettingsStore::current().setValue (FiscalSettingKeys::fursSoftwareSupplier, softwareSupplier);
    service->setScenario ("success");
    // The folder has to go first, since a text file cannot take the path of an existing directory.
    settings.replyDir.deleteRecursively();
    settings.replyDir.replaceWithText ("not a folder");
    ScriptedDialogs dialogs;

    const auto issued = issue (validRecord());
    ASSERT_NE (nullptr, issued.message) << issued.thrown;
    auto& invoice = issued.invoice();
    EXPECT_EQ ("", send (invoice));
    EXPECT_EQ ("OK", noteOf (invoice.getMessageID()));
    EXPECT_EQ (recordOfMessage (invoice)["eor"].toString().toStdString(), eorOf (invoice.getRecordID()));
    EXPECT_EQ (invoice.getEOR(), recordOfMessage (invoice)["eor"].toString());
    EXPECT_FALSE (juce::File (invoice.getReplyFile()).exists());
    // Asserted before the first dialog is read, which would be out of range if none had been
    // shown.
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text,
               TRANS ("furs_reply_not_kept_invoice").replace ("%s", invoice.getReplyFile()));

    BusinessPremise premises (immovable(), &data);
    ASSERT_NO_THROW (premises.sendMessage());
    EXPECT_EQ ("OK", noteOf (premises.getMessageID()));
    // For premises the problem is read from the message itself; the dialog count at the end shows
    // that no dialog was added for it.
    EXPECT_TRUE (premises.getReplyFileProblem().isNotEmpty());

    // With the folder back, a confirmation says nothing more.
    settings.replyDir.deleteFile();
    // Works only once the file standing at this path has been deleted.
    settings.replyDir.createDirectory();
    const auto next = issue (validRecord());
    ASSERT_NE (nullptr, next.message) << next.thrown;
    EXPECT_EQ ("", send (*next.message));
    // Still the one dialog from the first invoice: neither the premises nor this invoice added
    // another.
    EXPECT_EQ (dialogs.getShown().size(), 1u);
}
