/*
 * Runs invoices through issue, send and resend against a local fiscal service, and compares the
 * service's own record of each request with the database rows, the files on disk and the message
 * object. issue and build make a message, send transfers it and gives the thrown text, and resend
 * makes a second message from an earlier one. The scenario and the service address are shared
 * state that outlasts a single send, so a test that makes the service fail sets them back before
 * the next send that must succeed.
 */
#include "ConfirmationFixture.h"
#include "PremisesFixture.h"

#include "data/session/LockedSection.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/FileModeWatcher.h"
#include "tests/support/PostingRollback.h"

#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <sys/stat.h>

using InvoiceConfirmation = ConfirmationFixture;

namespace
{
    /** Whether this user's new folders get the user's own private group, as
        on a usual desktop, where a group-writable folder is still the user's. */
    bool folderGroupIsPrivate()
    {
        // The two lookups keep their results in separate static storage, so both pointers are
        // still good in the comparison. Either is null when the id has no entry, which counts as
        // not private.
        const auto* user = ::getpwuid (::geteuid());
        const auto* group = ::getgrgid (::getegid());
        return user != nullptr && group != nullptr && std::strcmp (user->pw_name, group->gr_name) == 0;
    }

    // Several failures share this thrown text; only the note stored with the message tells them
    // apart.
    constexpr const char* sendFailed = "Error: Sending the message to Furs server failed!";
} // namespace

TEST_F (InvoiceConfirmation, theIdentifierOfTheReplyIsStoredInTheMessagesOwnRow)
{
    const auto issued = issue (validRecord());
    ASSERT_NE (nullptr, issued.message) << issued.thrown;
    auto& invoice = issued.invoice();
    const int row = invoice.getRecordID();
    // The id is the key of every later row lookup, so the test stops here if the invoice got none.
    ASSERT_GT (row, 0);

    EXPECT_EQ ("", send (*issued.message));

    const auto record = recordOfMessage (invoice);
    for (auto* check : {"signature", "schema", "mark"})
        EXPECT_EQ ("ok", record["checks"][check].toString()) << check;
    // The identifier comes from the service's record, so the row and the message are each held to
    // what was really answered and not just to one another. The length check keeps an empty
    // identifier from matching an empty column.
    const auto eor = record["eor"].toString();
    ASSERT_EQ (36, eor.length());

    EXPECT_EQ (eor.toStdString(), eorOf (row).value_or ("NULL"));
    EXPECT_EQ (eor, issued.message->getEOR());
    EXPECT_EQ ("OK", noteOf (invoice.getMessageID()));
    EXPECT_TRUE (juce::File (invoice.getReplyFile()).existsAsFile());
    // The request and the reply name the buyer and the amounts: the user's alone.
    for (const auto& path : {invoice.getFilledFile(), invoice.getSignedFile(), invoice.getReplyFile()})
    {
        // st_mode also carries the file type, so the mask 0777 leaves the permission bits alone:
        // 0100600 becomes 0600.
        struct stat info = {};
        ASSERT_EQ (::stat (juce::File (path).getFullPathName().toRawUTF8(), &info), 0) << path;
        EXPECT_EQ (info.st_mode & 0777, 0600u) << path;
    }
    // Row 100 is seeded for document 10, the same document this invoice is issued for. An update
    // that looked for the document instead of the message's own row would show up here.
    EXPECT_FALSE (eorOf (100).has_value()) << "another invoice's row took the identifier";
    EXPECT_TRUE (log.contains ("EOR koda je " + eor));
}

TEST_F (InvoiceConfirmation, theRequestAndTheReplyAreTheUsersAloneFromTheirFirstByte)
{
    // Seen from beside the program while it writes them, whatever the umask.
    const auto previousMask = ::umask (022);
    // A set, so that settings naming the same folder share one watcher and its files are not
    // counted twice in seen.
    std::set<juce::String> folders;
    for (const auto& key :
         {FiscalSettingKeys::xmlFilledDir, FiscalSettingKeys::xmlSignedDir, FiscalSettingKeys::xmlReplyDir})
        folders.insert (SettingsStore::current().getValue (key));
    // The watchers have to exist before the issue, which already writes the request and its signed
    // form; only the reply comes with the send.
    std::vector<std::unique_ptr<FileModeWatcher>> watchers;
    for (const auto& folder : folders)
        watchers.push_back (std::make_unique<FileModeWatcher> (juce::File (folder)));

    const auto issued = issue (validRecord());
    ASSERT_NE (nullptr, issued.message) << issued.thrown;
    EXPECT_EQ ("", send (*issued.message));
    ::umask (previousMask);

    size_t seen = 0;
    for (auto& watcher : watchers)
    {
        const auto sights = watcher->finish();
        seen += sights.size();
        EXPECT_EQ (FileModeWatcher::notPrivate (sights), "");
    }
    // The check of each folder says nothing about whether a file was noticed at all. One sight
    // each of request, signed form and reply makes the minimum of three.
    EXPECT_GE (seen, 3u) << "the request, its signed form and the reply were seen";
}

// After a successful issue the service fails in every way it can: the
// invoice then stays issued and unconfirmed, with its request on disk, and a
// resend to a live service confirms it in a row of its own.
TEST_F (InvoiceConfirmation, aFailedConfirmationLosesNothingAndAResendConfirmsIt)
{
    LocalFiscalService stopped (fiscalPki());
    stopped.stop();
    // This one must really be running: a refused connection gives the same thrown text and the
    // same start of the note as an untrusted certificate, so the case would pass for the wrong
    // reason.
    LocalFiscalService foreign (fiscalPki(), TestPki::Server::foreignCa);
    ASSERT_TRUE (foreign.isRunning()) << foreign.getProblem();

    struct Case
    {
        const char* what;
        // Runs after the live service and the success scenario have been set again, so it makes
        // only the one change its case is about.
        std::function<void()> arrange;
        const char* thrown;
        std::string note; // its beginning
    };
    const auto useService = [] (const juce::String& url)
    { SettingsStore::current().setValue (FiscalSettingKeys::fursUrl, url); };
    // The name is captured by value because the returned lambda is called long after this one has
    // returned.
    const auto scenario = [this] (const char* name) { return [this, name] { service->setScenario (name); }; };
    // In the first four cases the transfer itself fails. In the other four a reply arrives, and
    // the failure lies in its content or in storing the identifier.
    const Case cases[] = {
        {"stopped service", [&] { useService (stopped.getUrl()); }, sendFailed, transferFailed},
        {"stall past 20 s", scenario ("stall"), sendFailed, std::string (transferFailed) + "Timeout was reached"},
        {"service certificate of another CA", [&] { useService (foreign.getUrl()); }, sendFailed, transferFailed},
        {"HTTP 500", scenario ("http500"), sendFailed, std::string (transferFailed) + "http error code = 500"},
        {"fu:Error", scenario ("error"), "Error in reply from Furs server!", "Error in xml reply: S002: "},
        {"unsigned reply", scenario ("unsigned"), "Error: Cannot check signature!", "Error: start node not found"},
        {"reply without identifier", scenario ("no-eor"), "Cannot find EOR code in reply from server!",
         "Cannot find EOR code in reply from server!"},
        {"identifier refused by the database",
         [&]
         {
             // Only an update that sets EOR is refused, so the issue can still insert its row and
             // the failure falls on storing the identifier alone. The trigger has to be dropped
             // before the resend, which stores one too.
             db.exec ("CREATE TRIGGER refuse_eor BEFORE UPDATE ON fuinvoice FOR EACH ROW IF NEW.EOR IS NOT NULL "
                      "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'; END IF");
         },
         "Cannot store EOR in database!", "Cannot store EOR in database!"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        useService (service->getUrl());
        service->setScenario ("success");
        c.arrange();

        // The issue comes after the arrangement and must succeed in every case, since the faults
        // concern only the sending.
        const auto issued = issue (validRecord());
        ASSERT_NE (nullptr, issued.message) << issued.thrown;
        auto& first = issued.invoice();
        const int row = first.getRecordID();
        // Taken between issue and send, so it holds all that the issue wrote; the failed send must
        // leave both the row and the document exactly like this.
        const auto rowBefore = fiscalRow (row);
        const auto documentBefore = db.rows ("SELECT * FROM racun WHERE id=10");

        EXPECT_EQ (c.thrown, send (*issued.message));
        const auto note = noteOf (first.getMessageID());
        // A search with rfind from position 0 can match only at the very start, so a result of 0
        // means that the note begins with the expected text.
        EXPECT_EQ (0u, note.rfind (c.note, 0)) << note;
        EXPECT_NE ("OK", note);
        // The message reports a missing identifier as the text NULL, while eorOf gives an empty
        // optional for the column.
        EXPECT_EQ ("NULL", issued.message->getEOR());
        EXPECT_FALSE (eorOf (row).has_value());
        EXPECT_TRUE (juce::File (first.getFilledFile()).existsAsFile());
        EXPECT_TRUE (juce::File (first.getSignedFile()).existsAsFile());
        EXPECT_EQ (rowBefore, fiscalRow (row));
        EXPECT_EQ (documentBefore, db.rows ("SELECT * FROM racun WHERE id=10"));

        // The resend, as the document browser makes it, to a live service.
        db.exec ("DROP TRIGGER IF EXISTS refuse_eor");
        useService (service->getUrl());
        service->setScenario ("success");
        // Both counts are taken after the failed send, so the resend has to account for exactly
        // one new row in each table.
        const auto messages = std::stoi (db.value ("SELECT COUNT(*) FROM fumessage"));
        const auto copies = std::stoi (db.value ("SELECT COUNT(*) FROM fuinvoice"));

        const auto again = resend (first.getUuid(), row);
        ASSERT_NE (nullptr, again.message) << again.thrown;
        auto& second = again.invoice();
        EXPECT_EQ ("", send (*again.message));

        EXPECT_EQ (messages + 1, std::stoi (db.value ("SELECT COUNT(*) FROM fumessage")));
        EXPECT_EQ (copies + 1, std::stoi (db.value ("SELECT COUNT(*) FROM fuinvoice")));
        const auto message = std::to_string (second.getMessageID());
        // CONCAT_WS leaves out NULL arguments, so a column that was not filled shortens the text
        // and fails the comparison.
        EXPECT_EQ ("2/OK/" + second.getUuid().toStdString(),
                   db.value ("SELECT CONCAT_WS('/',tip2,opomba,uuid) FROM fumessage WHERE id=" + message));

        const auto record = recordOfMessage (second);
        for (auto* check : {"signature", "schema", "mark", "subsequent"})
            EXPECT_EQ ("ok", record["checks"][check].toString()) << check;
        const auto eor = record["eor"].toString().toStdString();

        // The resend's row is the first row with three columns replaced. Comparing whole rows
        // holds every other column fiscalRow returns to its first value, without naming them here.
        auto expected = rowBefore;
        expected["mesid"] = message;
        expected["SubsequentSubmit"] = "1";
        expected["EOR"] = eor;
        EXPECT_EQ (expected, fiscalRow (second.getRecordID()));
        EXPECT_EQ (eor, again.message->getEOR().toStdString());
        // The identifier belongs to the resend's row only; the first row stays unconfirmed and its
        // message keeps the note of the failure.
        EXPECT_EQ (rowBefore, fiscalRow (row)) << "the earlier row changed";
        EXPECT_EQ (note, noteOf (first.getMessageID()));

        // What the service received on the resend is set against the request file of the first
        // attempt, so the values are compared as sent and not as the program remembers them.
        const auto sent = juce::parseXML (record["body"].toString());
        const auto stored = juce::parseXML (juce::File (first.getFilledFile()));
        ASSERT_NE (nullptr, sent);
        ASSERT_NE (nullptr, stored);
        for (auto* kept : {"fu:IssueDateTime", "fu:ProtectedID", "fu:InvoiceAmount", "fu:PaymentAmount",
                           "fu:InvoiceNumber", "fu:TaxableAmount"})
            EXPECT_EQ (textIn (*stored, kept), textIn (*sent, kept)) << kept;
        EXPECT_EQ (second.getUuid(), textIn (*sent, "fu:MessageID"));
        EXPECT_NE (first.getUuid(), second.getUuid());
        // The database puts a space between date and time where the XML has a T: 2016-03-01
        // 08:15:00 becomes 2016-03-01T08:15:00.
        EXPECT_EQ (juce::String (db.value ("SELECT datetime FROM fumessage WHERE id=" + message)).replace (" ", "T"),
                   textIn (*sent, "fu:DateTime"));
        EXPECT_EQ ("1", textIn (*sent, "fu:SubsequentSubmit"));
    }
}

TEST_F (InvoiceConfirmation, twoInvoicesKeepTheirIdentifiersInTheirOwnRows)
{
    auto record = validRecord();
    const auto a = issue (record);
    record.racunid = 13;
    const auto b = issue (record);
    ASSERT_NE (nullptr, a.message) << a.thrown;
    ASSERT_NE (nullptr, b.message) << b.thrown;

    EXPECT_EQ ("", send (*a.message));
    service->setScenario ("no-eor");
    EXPECT_NE ("", send (*b.message));
    service->setScenario ("success");

    // Both resends are built before either is sent, and b goes before a, the reverse of the issue.
    // An identifier stored by recency instead of by the message's own row would land in the wrong
    // place.
    const auto resentB = resend (b.invoice().getUuid(), b.invoice().getRecordID());
    const auto resentA = resend (a.invoice().getUuid(), a.invoice().getRecordID());
    ASSERT_NE (nullptr, resentB.message) << resentB.thrown;
    ASSERT_NE (nullptr, resentA.message) << resentA.thrown;
    EXPECT_EQ ("", send (*resentB.message));
    EXPECT_EQ ("", send (*resentA.message));

    struct Expectation
    {
        // It has to stay a reference: the loop recognises b by its address, which a copy would not
        // share.
        const Issued& issued;
        std::string racun;
    };
    const Expectation rows[] = {{a, "10"}, {b, "13"}, {resentA, "10"}, {resentB, "13"}};
    std::set<std::string> identifiers;
    for (const auto& r : rows)
    {
        const auto& invoice = r.issued.invoice();
        const auto row = fiscalRow (invoice.getRecordID());
        EXPECT_EQ (r.racun, row.at ("racunid"));
        EXPECT_EQ (std::to_string (invoice.getMessageID()), row.at ("mesid"));
        const auto eor = recordOfMessage (invoice)["eor"].toString().toStdString();
        if (&r.issued == &b)
        {
            EXPECT_EQ ("NULL", row.at ("EOR")) << "the unconfirmed first send of b";
            continue;
        }
        EXPECT_EQ (eor, row.at ("EOR"));
        identifiers.insert (eor);
    }
    // Three of the four messages were confirmed, a and both resends. Document 10 was confirmed
    // twice and still has a different identifier each time.
    EXPECT_EQ (3u, identifiers.size());
}

TEST_F (InvoiceConfirmation, theInstalledServiceDiscardsARolledBackIssueAndShowsItsRow)
{
    const auto before = journalRows();
    TableLocks tables;
    fiscal.addLockTables (tables);
    // The section stays open from the build to the commit, so the invoice's rows and the failing
    // statement below share one fate.
    LockedSection section (data, tables);
    ASSERT_TRUE (section.isLocked());
    std::unique_ptr<FiscalMessage> message;
    try
    {
        message = fiscal.buildInvoice (validRecord(), data);
    }
    catch (const myexceptions::myException& e)
    {
        FAIL() << e.what();
    }
    // The files are on disk before the section is committed, and a database rollback cannot take
    // them away.
    ASSERT_EQ (1, filledFiles());
    ASSERT_EQ (1, settings.signedDir.getNumberOfChildFiles (juce::File::findFiles));
    // A later step of the issue fails: the section goes back, and so must the request.
    EXPECT_FALSE (data.sqlQueryNA ("INSERT INTO no_such_table VALUES(1)", true));
    EXPECT_FALSE (section.commit());
    // The failed commit has undone the rows; discard removes the request and its signed form. The
    // checks below need both halves.
    fiscal.discard (*message);
    EXPECT_EQ (before, journalRows());
    EXPECT_EQ (0, filledFiles());
    EXPECT_EQ (0, settings.signedDir.getNumberOfChildFiles (juce::File::findFiles));

    // A fresh issue after the discarded one must go through, and what the message shows must agree
    // with its stored row.
    const auto issued = issue (validRecord());
    ASSERT_NE (nullptr, issued.message) << issued.thrown;
    EXPECT_EQ ("", send (*issued.message));
    const auto row = fiscalRow (issued.invoice().getRecordID());
    EXPECT_EQ (row.at ("ZOI"), issued.message->getZOI().toStdString());
    EXPECT_EQ (row.at ("QR"), issued.message->getQR().toStdString());
    EXPECT_EQ (row.at ("EOR"), issued.message->getEOR().toStdString());
    EXPECT_EQ (row.at ("fuID"), issued.message->getID().toStdString());
}

// The journal of the request that gets an invoice confirmed, written in the
// issue's section, and the journal of its resend, in a section of its own:
// refused at their first, middle and last row and stopped before their
// commit, they leave the fiscal tables as they were.
TEST_F (InvoiceConfirmation, theRequestAndItsResendAreJournalledWholeOrNotAtAll)
{
    TableLocks tables;
    fiscal.addLockTables (tables);
    const auto written = PostingRollback::written (tables);

    // These live outside the lambdas because one step leaves its result for another: the second
    // case resends what its preparation issued, and the last checks read the resent message.
    std::unique_ptr<FiscalMessage> built;
    Issued unconfirmed, resent;
    // In each case the first lambda prepares and the second is the step under test. The latter
    // reports a refusal as a failed Result instead of letting the exception out.
    const PostingRollback::Case cases[] = {
        {"the request journalled in the issue's section", written, [] {},
         [&]
         {
             LockedSection section (data, tables);
             try
             {
                 built = fiscal.buildInvoice (validRecord(), data);
             }
             catch (const myexceptions::myException& e)
             {
                 return juce::Result::fail (juce::String::fromUTF8 (e.what()));
             }
             return section.commit() ? juce::Result::ok() : juce::Result::fail ("the issue was not committed");
         }},
        {"the resend of an unconfirmed request", written,
         [&]
         {
             unconfirmed = issue (validRecord());
             // ASSERT leaves only this lambda, and it compiles here because the lambda returns
             // nothing; the step below returns a Result and has to report failure through it.
             ASSERT_NE (nullptr, unconfirmed.message) << unconfirmed.thrown;
             // A reply without an identifier leaves the request unconfirmed, which is the state
             // the resend starts from. The scenario goes back to success at once.
             service->setScenario ("no-eor");
             EXPECT_NE ("", send (*unconfirmed.message));
             service->setScenario ("success");
         },
         [&]
         {
             // The message goes before the data object it uses.
             resent.message.reset();
             resent = resend (unconfirmed.invoice().getUuid(), unconfirmed.invoice().getRecordID());
             return resent.message != nullptr ? juce::Result::ok() : juce::Result::fail (resent.thrown);
         }},
    };
    for (auto& c : cases)
        PostingRollback::check (db, c);

    ASSERT_NE (nullptr, resent.message);
    EXPECT_EQ ("1", fiscalRow (dynamic_cast<Invoice&> (*resent.message).getRecordID()).at ("SubsequentSubmit"));
}

// The request, signed and reply folders as a user leaves them: each one
// missing is made again, one of the user's own (the user's private group may
// write) takes the files, one others can write to or another user's is named
// with what to do, and neither is ever told as a signing fault.
TEST_F (InvoiceConfirmation, eachFolderOfTheMessageIsMadeAgainUsedOrRefusedByName)
{
    struct Case
    {
        const char* what;
        int mode; // 0: removed
        // For the reply folder, confirmed tells only whether the reply file is kept, since the
        // invoice is confirmed in any case.
        bool anotherOwner, confirmed;
    };
    const Case cases[] = {
        {"removed", 0, false, true},  {"0700", 0700, false, true},   {"0750", 0750, false, true},
        {"0770", 0770, false, true},  {"0775", 0775, false, true},   {"2775", 02775, false, true},
        {"0777", 0777, false, false}, {"1777", 01777, false, false}, {"another user's", 0700, true, false},
    };
    // Three folders with nine cases each make 27 rounds, less those this user cannot arrange.
    for (auto* which : {&settings.filledDir, &settings.signedDir, &settings.replyDir})
        for (const auto& c : cases)
        {
            const auto folder = which->getFullPathName();
            SCOPED_TRACE (folder + " " + c.what);
            // Giving a folder to another user takes root.
            if (c.anotherOwner && ::geteuid() != 0)
                continue;
            // 020 is the group's write bit. Where the group is shared, 0770 would rightly be
            // refused, so the case is left out; 0777 has the bit too but expects refusal and still
            // runs.
            if ((c.mode & 020) != 0 && c.confirmed && !folderGroupIsPrivate())
                continue;
            which->deleteRecursively();
            if (c.mode != 0)
            {
                ASSERT_EQ (::mkdir (folder.toRawUTF8(), 0700), 0);
                // mkdir passes its mode through the umask, so chmod sets the exact bits, including
                // the set-group-ID bit of 2775.
                ASSERT_EQ (::chmod (folder.toRawUTF8(), (mode_t) c.mode), 0);
                if (c.anotherOwner)
                {
                    ASSERT_EQ (::chown (folder.toRawUTF8(), 65534, 65534), 0);
                }
            }

            service->setScenario ("success");
            // A refused request or signed folder already shows here, as a thrown text and no
            // message. A refused reply folder can matter only once the message is sent.
            auto issued = build (validRecord());
            auto thrown = issued.thrown;
            if (issued.message != nullptr)
            {
                try
                {
                    issued.message->sendMessage();
                }
                catch (const myexceptions::myException& e)
                {
                    thrown = juce::String::fromUTF8 (e.what());
                }
            }
            const bool reply = which == &settings.replyDir;
            if (c.confirmed || reply)
            {
                // A reply folder others can write to keeps no reply, and the
                // confirmation stands all the same.
                EXPECT_EQ (thrown, "");
                ASSERT_NE (issued.message, nullptr);
                EXPECT_EQ (juce::File (issued.message->getReplyFile()).existsAsFile(), c.confirmed);
                if (c.mode == 0)
                {
                    // The mask 07777 takes in the set-ID and sticky bits as well, so a folder made
                    // again must be exactly 0700.
                    struct stat info = {};
                    ASSERT_EQ (::stat (folder.toRawUTF8(), &info), 0);
                    EXPECT_EQ (info.st_mode & 07777, 0700u);
                }
            }
            else
            {
                EXPECT_EQ (issued.message, nullptr);
                EXPECT_TRUE (thrown.startsWith ("Fiscal folder refused*" + folder)) << thrown;
                EXPECT_TRUE (thrown.endsWith ("*Fiscal folder advice")) << thrown;
                EXPECT_FALSE (thrown.containsIgnoreCase ("sign outgoing")) << thrown;
            }

            // The folder is made usable again at the end of the round. Otherwise the last case
            // would leave a refused folder behind, and every case of the next folder would fail
            // because of it.
            if (c.anotherOwner)
                ::chown (folder.toRawUTF8(), ::geteuid(), ::getegid());
            ::chmod (folder.toRawUTF8(), 0700);
        }
}
