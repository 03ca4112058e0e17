/*
 * Sends test messages to a fiscal service on this machine and compares three accounts of each
 * exchange: what the sender throws, what its journal row holds and what the service recorded. One
 * service is shared by the suite, and the scenario set before sending picks its answer. The
 * database, settings and data are fixture members, made anew for each test. The usual order is
 * scenario, message, build, sendAndRead, then the checks; build must come first because it gives
 * the signed request that is sent.
 */
#include "FiscalTestKit.h"
#include "TestMessage.h"

#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/LocalFiscalService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/TestDatabase.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <sys/resource.h>

namespace
{
    constexpr const char* sendingFailed = "Error: Sending the message to Furs server failed!";
    constexpr const char* cannotCheck = "Error: Cannot check signature!";
    constexpr const char* invalid = "Error: Signature of reply from Furs server is INVALID!";
    constexpr const char* replyTime = "2018-02-04 12:30:00.123";

    // The service's own account of a request: every check passed.
    void expectAccepted (const juce::var& record)
    {
        // Without an object the checks below would have nothing to read. The assertion leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE (record.isObject()) << "the service has no record of the request";
        for (auto* check : {"path", "headers", "signature", "issuer_serial"})
            EXPECT_EQ (record["checks"][check].toString(), "ok") << check;
        EXPECT_TRUE (HttpsPeer::headerLines (record).contains ("SOAPAction: /invoices"));
    }
} // namespace

class FursExchange : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { service = std::make_unique<LocalFiscalService> (fiscalPki()); }
    static void TearDownTestSuite() { service.reset(); }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test tries to talk to a
    // service that did not start.
    void SetUp() override { ASSERT_TRUE (service->isRunning()) << service->getProblem(); }

    static std::unique_ptr<LocalFiscalService> service;
    TestDatabase db;
    // Reads the shared service during construction, which works because SetUpTestSuite runs before
    // the first fixture object is made.
    FiscalSettings settings{service->getUrl()};
    SQLtoXml data;
};

std::unique_ptr<LocalFiscalService> FursExchange::service;

TEST_F (FursExchange, eachAnswerOfTheServiceEndsInItsNote)
{
    // What must be on disk after the exchange; "any" means that the reply file is not checked.
    enum class File
    {
        written,
        none,
        any
    };
    struct Case
    {
        const char* scenario;
        juce::String note; // "{reply}" stands for the reply file's path
        juce::String thrown;
        File replyFile;
        int processed;
        // No value here means that the row's reply time must be NULL.
        std::optional<std::string> replyTime;
        // When set, only the beginning of the note is compared, for transfer failures whose full
        // text is not fixed here.
        bool notePrefix = false;
    };
    // Being processed and being successful are two things. The "error" answer throws, yet counts
    // as processed and keeps its reply time, because the service did give a valid answer. Where
    // the signature check or the transfer fails, processed stays 0 and no time is stored, even if
    // the reply file was written.
    const Case cases[] = {
        {"success", "OK", {}, File::written, 1, replyTime},
        {"error", juce::CharPointer_UTF8 ("Error in xml reply: S002: Sporo\xc4\x8dilo ni v skladu s shemo"),
         "Error in reply from Furs server!", File::written, 1, replyTime},
        {"no-datetime", "OK", {}, File::written, 1, std::nullopt},
        {"unsigned", "Error: start node not found in {reply}", cannotCheck, File::written, 0, std::nullopt},
        {"altered", invalid, invalid, File::written, 0, std::nullopt},
        {"foreign", "Error: signature verify", cannotCheck, File::written, 0, std::nullopt},
        {"wrapped-id", invalid, invalid, File::written, 0, std::nullopt},
        {"wrapped-same-id", invalid, invalid, File::written, 0, std::nullopt},
        {"http500", juce::String (transferFailed) + "http error code = 500", sendingFailed, File::none, 0,
         std::nullopt},
        {"empty", "Error: unable to parse file {reply}", cannotCheck, File::any, 0, std::nullopt},
        {"close", transferFailed, sendingFailed, File::none, 0, std::nullopt, true},
        {"huge", juce::String (transferFailed) + "Failed writing received data", sendingFailed, File::none, 0,
         std::nullopt, true},
        {"stall", juce::String (transferFailed) + "Timeout was reached", sendingFailed, File::none, 0, std::nullopt},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.scenario);
        service->setScenario (c.scenario);
        TestMessage message (&data);
        message.build();
        // The file is named after the message's uuid, so the path is known only now and "{reply}"
        // is filled in for each case.
        const auto replyFile = settings.replyDir.getChildFile (message.getUuid() + "_reply.xml");

        const auto outcome = sendAndRead (message, db);

        EXPECT_EQ (outcome.thrown, c.thrown);
        const auto note = c.note.replace ("{reply}", replyFile.getFullPathName());
        if (c.notePrefix)
        {
            EXPECT_TRUE (outcome.note.startsWith (note)) << outcome.note;
        }
        else
        {
            EXPECT_EQ (outcome.note, note);
        }
        EXPECT_EQ (outcome.processed, c.processed);
        EXPECT_EQ (outcome.replyTime, c.replyTime);
        if (c.replyFile == File::written)
        {
            EXPECT_EQ (message.getReplyFile(), replyFile.getFullPathName());
            EXPECT_TRUE (replyFile.existsAsFile());
            EXPECT_EQ (message.getReplyFileProblem(), "");
        }
        else if (c.replyFile == File::none)
        {
            EXPECT_FALSE (replyFile.exists());
        }
        // The sender has to give up by itself when the service stalls. The 25 seconds are a
        // ceiling for the test, not the length of the timeout.
        if (juce::String (c.scenario) == "stall")
        {
            EXPECT_LT (outcome.seconds, 25.0);
        }

        // Holds for the failing cases too: the request was in order and reached the service, so
        // the different outcomes come from the answer alone.
        expectAccepted (recordOf (service->getPeer().waitForRecords (1), message.getUuid()));
    }
}

// The service has answered: a replies folder that is gone, or a disk that is
// full, must not turn its confirmation into a failure the user then repeats.
TEST_F (FursExchange, aReplyThatCannotBeKeptStillConfirmsTheMessage)
{
    struct Case
    {
        const char* what;
        std::function<void()> spoil, mend;
    };
    // The limits as they stood before the test, whatever they were, kept so that mend can put them
    // back.
    rlimit unlimited{};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &unlimited), 0);
    const Case cases[] = {
        {"a file where the replies folder was",
         [this]
         {
             settings.replyDir.deleteRecursively();
             settings.replyDir.replaceWithText ("not a folder");
         },
         [this]
         {
             settings.replyDir.deleteFile();
             settings.replyDir.createDirectory();
         }},
        {"a full disk",
         [&unlimited]
         {
             // Writes past the first bytes of a file fail as on a full disk;
             // only the soft limit, which the process may raise again.
             std::signal (SIGXFSZ, SIG_IGN);
             // With the signal ignored, a write beyond 64 bytes fails with an error instead of
             // ending the process. A longer write may still store the first 64 bytes, so a partial
             // reply file can come about and has to be removed by the sender. The hard limit stays
             // as it was; an unprivileged process could not raise it again.
             const rlimit full{64, unlimited.rlim_max};
             setrlimit (RLIMIT_FSIZE, &full);
         },
         [&unlimited]
         {
             // The limit goes up before the signal gets its default action back; in the other
             // order a write in between could end the process.
             setrlimit (RLIMIT_FSIZE, &unlimited);
             std::signal (SIGXFSZ, SIG_DFL);
         }},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        service->setScenario ("success");
        TestMessage message (&data);
        message.build();
        const auto path = settings.replyDir.getFullPathName() + "/" + message.getUuid() + "_reply.xml";

        // Only the exchange runs in the spoiled state. build has already written its files, and
        // mend comes before the checks, so they read and report under normal conditions.
        c.spoil();
        const auto outcome = sendAndRead (message, db);
        c.mend();

        EXPECT_EQ (outcome.thrown, "");
        EXPECT_EQ (outcome.note, "OK");
        EXPECT_EQ (outcome.processed, 1);
        EXPECT_EQ (outcome.replyTime, std::optional<std::string> (replyTime));
        // The lost file is reported by the message object alone; the journal note above stays
        // "OK".
        EXPECT_EQ (message.getReplyFileProblem(), "Error: cannot save reply from server to file " + path);
        EXPECT_FALSE (juce::File (path).exists());
        // In the full-disk case this shows that the bytes written before the limit was reached are
        // gone as well.
        EXPECT_EQ (settings.replyDir.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 0)
            << "no half-written file is left";
    }
}

TEST_F (FursExchange, aStoppedServiceRefusesTheConnection)
{
    // A service of its own, so that the shared one keeps running for the other tests. It is
    // started first to get a real address, and once it has stopped nothing listens there, so the
    // connection is refused at once instead of timing out.
    LocalFiscalService stopped (fiscalPki());
    ASSERT_TRUE (stopped.isRunning()) << stopped.getProblem();
    stopped.stop();
    SettingsStore::current().setValue (FiscalSettingKeys::fursUrl, stopped.getUrl());

    TestMessage message (&data);
    message.build();
    const auto outcome = sendAndRead (message, db);

    EXPECT_EQ (outcome.thrown, sendingFailed);
    EXPECT_EQ (outcome.note, juce::String (transferFailed) + "Couldn't connect to server");
    EXPECT_EQ (outcome.processed, 0);
}

// A reply may name any local file as an entity; reading it must not pull the
// file's text into the journal or the log.
TEST_F (FursExchange, aReplyWithADocumentTypeIsRefusedUnread)
{
    // A text found nowhere else, so that meeting it in the log or a table can only mean that the
    // entity was read.
    const juce::String secret = "TAJNO-besedilo-iz-lokalne-datoteke-4711";
    const auto secretFile = settings.folder.getChildFile ("secret.txt");
    secretFile.replaceWithText (secret);
    juce::StringPairArray parameters;
    parameters.set ("entity_file", secretFile.getFullPathName());
    service->setScenario ("doctype", parameters);

    LogCapture log;
    TestMessage message (&data);
    message.build();
    const auto outcome = sendAndRead (message, db);

    EXPECT_EQ (outcome.thrown, cannotCheck);
    EXPECT_EQ (outcome.note, "Error: document type declaration in reply file " + message.getReplyFile());
    EXPECT_EQ (outcome.processed, 0);
    // Proves that the answer really carried the declaration; without it the searches below would
    // pass with nothing to find.
    ASSERT_TRUE (juce::File (message.getReplyFile()).loadFileAsString().contains ("<!DOCTYPE"));

    // Nor does the message's own reading of the reply take it in.
    EXPECT_THROW (message.checkErrors(), myexceptions::FursException);
    // checkErrors writes its own note over the one the exchange left, so the row is read a second
    // time.
    EXPECT_EQ (db.value ("SELECT opomba FROM fumessage WHERE id=" + std::to_string (message.getMessageID())),
               "error getting xml from file: document type declaration");

    EXPECT_FALSE (log.contains (secret));
    // Looks through each column of each table, since the text could be kept elsewhere than in the
    // note. NULL fields hold no text and pass.
    for (auto& table : db.rows ("SHOW TABLES"))
        for (auto& row : db.rows ("SELECT * FROM `" + *table[0] + "`"))
            for (auto& field : row)
                EXPECT_FALSE (field && juce::String (*field).contains (secret)) << *table[0];
}

TEST_F (FursExchange, theReadingOfAReplyNamesWhatIsMissing)
{
    // Declares both prefixes on the envelope, so that a body parses and lacks only what its case
    // is about.
    const auto reply = [] (const juce::String& body)
    {
        return "<?xml version=\"1.0\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:fu=\"http://www.fu.gov.si/\">"
               + body + "</soapenv:Envelope>";
    };
    TestMessage message (&data);
    message.build();
    const juce::String header = "<fu:Header><fu:MessageID>" + message.getUuid()
                                + "</fu:MessageID><fu:DateTime>2018-02-04T12:30:00</fu:DateTime></fu:Header>";
    // Each of the first five cases gets one step further than the one before: no Body, no element
    // in it, no fu:Header, no code, no error message. The last text is not well-formed, so parsing
    // already fails and only the beginning of its note is given.
    const std::pair<juce::String, juce::String> cases[] = {
        {reply ("<soapenv:Header/>"), "error getting xml from file: soapenv:Body"},
        {reply ("<soapenv:Body>text only</soapenv:Body>"), "error getting xml from file: response element"},
        {reply ("<soapenv:Body><fu:R Id=\"data\"><fu:Other/></fu:R></soapenv:Body>"),
         "error getting xml from file: fu:Header"},
        {reply ("<soapenv:Body><fu:R>" + header + "<fu:Error><fu:ErrorMessage>m</fu:ErrorMessage></fu:Error></fu:R>"
                + "</soapenv:Body>"),
         "error getting xml from file: fu:ErrorCode"},
        {reply ("<soapenv:Body><fu:R>" + header + "<fu:Error><fu:ErrorCode>S001</fu:ErrorCode></fu:Error></fu:R>"
                + "</soapenv:Body>"),
         "error getting xml from file: fu:ErrorMessage"},
        {"<soapenv:Envelope>", "error getting xml from file: "},
    };

    for (auto& [text, note] : cases)
    {
        SCOPED_TRACE (note);
        // Puts the text in the place of a received reply, so nothing is sent. One message serves
        // all cases because each reading replaces the note in its row.
        message.setReply (text);
        EXPECT_THROW (message.checkErrors(), myexceptions::FursException);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the stored note begins with the expected one.
        EXPECT_TRUE (db.value ("SELECT opomba FROM fumessage WHERE id=" + std::to_string (message.getMessageID()))
                         .rfind (note.toStdString(), 0)
                     == 0);
    }
}

// The libraries' global state is set up once per process: a message ending,
// or another user of libxml2 in between, must not pull it from under another.
TEST_F (FursExchange, messagesWithOverlappingLivesAndAnotherXmlUser)
{
    service->setScenario ("success");
    auto first = std::make_unique<TestMessage> (&data);
    first->build();
    auto second = std::make_unique<TestMessage> (&data);
    second->build();

    EXPECT_EQ (sendAndRead (*first, db).note, "OK");
    // Ends the first message while the second is built but not yet sent, so the second still needs
    // the libraries' state.
    first.reset();

    const char page[] = "<html><body><p>Poslovni register <b>AJPES</p></body></html>";
    // sizeof counts the closing zero, which is not part of the page, hence the -1. The options
    // keep the parser from reporting the unclosed element and from using the network.
    auto* html = htmlReadMemory (page, (int) sizeof (page) - 1, "page.html", "UTF-8",
                                 HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    ASSERT_NE (html, nullptr);
    // Frees this document only. xmlCleanupParser would take down the global state that the second
    // message still relies on.
    xmlFreeDoc (html);

    auto third = std::make_unique<TestMessage> (&data);
    third->build();
    EXPECT_EQ (sendAndRead (*second, db).note, "OK");
    EXPECT_EQ (sendAndRead (*third, db).note, "OK");
    expectAccepted (recordOf (service->getPeer().getRecords(), third->getUuid()));
}

TEST_F (FursExchange, thePasswordIsWrittenNowhere)
{
    service->setScenario ("success");
    const juce::String password = TestPki::password;
    LogCapture log;
    {
        // The message lives in a block inside the capture's own, so whatever its destructor writes
        // to standard error is caught too.
        StandardErrorCapture errors;
        {
            TestMessage message (&data);
            message.build();
            // Shows that the message did hold the password; otherwise finding it nowhere would
            // prove nothing.
            EXPECT_EQ (message.getPassword(), password);
            EXPECT_EQ (sendAndRead (message, db).note, "OK");
        }

        // A wrong password is not logged either.
        SettingsStore::current().setValue (FiscalSettingKeys::fursPassword, password + "-wrong");
        // The wrong password begins with the right one, so the searches for the right one would
        // find it as well.
        EXPECT_THROW (TestMessage message (&data), myexceptions::openSSLException);
        // The store holds the real password again when it is saved below, so its absence from the
        // file means something.
        SettingsStore::current().setValue (FiscalSettingKeys::fursPassword, password);

        const auto standardError = errors.getText();
        EXPECT_TRUE (standardError.contains ("curl_easy_perform(): 0 No error")) << "the capture caught nothing";
        EXPECT_FALSE (standardError.contains (password));
    }
    EXPECT_FALSE (log.contains (password));
    // Shows that the log was being captured, so the missing password is not due to an empty log.
    EXPECT_TRUE (log.contains ("p12_file:"));

    // Writes the settings out first, so that the file read next reflects what the store now holds.
    ASSERT_TRUE (SettingsStore::current().saveIfNeeded());
    EXPECT_FALSE (juce::File (SettingsStore::current().getFile()).loadFileAsString().contains (password));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM fumessage WHERE opomba LIKE '%" + password.toStdString() + "%'"), "0");
}
