/*
 * Checks the parts of start-up inside the test process: the log file, the single-instance lock,
 * the update feed, the facts of a local database server and the settings given on the command
 * line. Many of the tests build a small world in a temporary folder, call one part and then look
 * both at its answer and at what it left on disk. File modes are set by hand where the outcome
 * depends on who else may read or write a path. Results that arrive later are waited for by
 * running the JUCE message loop in pumpUntil. The tests of the local server and of the command
 * line share SettingsStore::current(), so they put the keys they depend on into a known state
 * first.
 */
#include "app/CompanySettingOption.h"
#include "app/LocalServerSettings.h"
#include "app/ProgramLogger.h"
#include "app/SingleInstance.h"
#include "app/UpdateCheck.h"
#include "data/settings/DataSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FeedServer.h"
#include "data/system/MostrelPaths.h"
#include "tests/support/FileModeWatcher.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <juce_events/juce_events.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // createTempFile only picks an unused name, so the constructor has to make the folder itself.
    // Declared first in a test, it is destroyed last, after the loggers and locks that use files
    // in it.
    struct TempFolder
    {
        TempFolder() : folder (juce::File::createTempFile ("mostrel-parts")) { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
        juce::File folder;
    };

    // Runs the message loop in slices of 20 ms and asks done() between them, so callbacks posted
    // to the message thread get their turn. Reaching the time limit is not reported: the caller
    // has to check the outcome itself afterwards.
    void pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (!done() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
} // namespace

//==============================================================================
TEST (ProgramLog, modeTwoKeepsTheLast128KilobytesOfTheOldLog)
{
    TempFolder temp;
    const auto file = ProgramLogger::singleFile (temp.folder);
    juce::MemoryOutputStream lines;
    // Numbered lines up to just over 1 MiB, eight times the 128 KB that may stay: the first line
    // has to fall out and the last one has to survive.
    for (int i = 0; lines.getDataSize() < 1024 * 1024; ++i)
        lines << "old line " << i << "\n";
    const auto old = lines.toString();
    file.replaceWithText (old);

    // The cut log is the user's alone while it is written, as the log itself.
    const auto previousMask = ::umask (022);
    // With the mask at 022 a file created as 0666 would come out as 0644, so a private mode has to
    // come from the logger itself. The watcher starts before create() and ends after it, so that a
    // file which is open to others only for a moment can be seen too.
    FileModeWatcher watcher (temp.folder);
    auto logger = ProgramLogger::create (2, temp.folder, "Zaganjam Mostrel");
    const auto sights = watcher.finish();
    ::umask (previousMask);
    ASSERT_NE (logger, nullptr);
    EXPECT_EQ (logger->getLogFile(), file);
    // Without a single sighting the check of the modes below would have nothing to judge.
    EXPECT_FALSE (sights.empty());
    EXPECT_EQ (FileModeWatcher::notPrivate (sights), "");

    const auto text = file.loadFileAsString();
    // The 200 bytes on top are room for what the new start writes after the kept part.
    EXPECT_LE (file.getSize(), ProgramLogger::maxInitialBytes + 200);
    EXPECT_TRUE (text.contains (old.fromLastOccurrenceOf ("old line", true, false).trim()));
    EXPECT_FALSE (text.contains ("old line 0\n"));
    // fromFirstOccurrenceOf gives an empty string when the stars are missing, so this asks for the
    // marker as well as for the title after it.
    EXPECT_TRUE (text.fromFirstOccurrenceOf ("****", false, false).contains ("Zaganjam Mostrel"));
    EXPECT_TRUE (text.contains ("Log started: "));
}

// The log names customers and amounts: its file and folder are the user's
// alone, also where an older run left them open to others.
TEST (ProgramLog, theLogFileAndItsFolderAreTheUsersAlone)
{
    // Gives the permission bits alone: a regular file's 0100600 becomes 0600. A path that cannot
    // be read gives -1, which no expected mode equals, so a missing file fails the check.
    const auto modeOf = [] (const juce::File& f)
    {
        struct stat info = {};
        return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    };
    for (int mode : {2, 3})
    {
        SCOPED_TRACE (mode);
        SettingsSandbox sandbox;
        const auto folder = MostrelPaths::commonFolder();
        // Mode 2 goes back to one fixed file, so an earlier run can have left both the folder and
        // the file open. 0755 and 0644 set up that case, and create() has to tighten them to 0700
        // and 0600. Mode 3 takes a new file and needs no leftover.
        if (mode == 2)
        {
            ASSERT_TRUE (folder.createDirectory());
            ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
            ProgramLogger::singleFile (folder).replaceWithText ("an old line\n");
            ::chmod (ProgramLogger::singleFile (folder).getFullPathName().toRawUTF8(), 0644);
        }
        auto logger = ProgramLogger::create (mode, folder, "Zaganjam Mostrel");
        ASSERT_NE (logger, nullptr);
        EXPECT_EQ (modeOf (logger->getLogFile()), 0600);
        EXPECT_EQ (modeOf (folder), 0700);
    }

    // A folder others share, as /tmp, keeps its mode and gets no log; the reason is logged.
    TempFolder temp;
    ASSERT_EQ (::chmod (temp.folder.getFullPathName().toRawUTF8(), 01777), 0);
    LogCapture log;
    EXPECT_EQ (ProgramLogger::create (2, temp.folder, "Zaganjam Mostrel"), nullptr);
    struct stat info = {};
    ASSERT_EQ (::stat (temp.folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask is 07777 here, not 0777, so that a lost sticky bit would show as well: 01777 has to
    // come back whole.
    EXPECT_EQ (info.st_mode & 07777, 01777u);
    EXPECT_FALSE (ProgramLogger::singleFile (temp.folder).exists());
    EXPECT_TRUE (log.contains (temp.folder.getFullPathName() + " is a folder others can write to"));
}

// Whatever stands where the log should be and is no file of the user's own
// gives no log, and the reason names it, for the start to say on the screen.
TEST (ProgramLog, aLogThatCannotBeOpenedSaysWhyNamingIt)
{
    TempFolder temp;
    // A private folder rules out the folder as the reason for a refusal, so only what stands at
    // the log's path decides.
    ASSERT_EQ (::chmod (temp.folder.getFullPathName().toRawUTF8(), 0700), 0);
    const auto file = ProgramLogger::singleFile (temp.folder);
    const auto elsewhere = temp.folder.getChildFile ("elsewhere.log");
    ASSERT_TRUE (elsewhere.replaceWithText ("kept"));

    // Each entry puts something else at the log's own path. The functions run only in the loop
    // below, one at a time, because they all need that path to be free.
    const std::pair<const char*, std::function<bool()>> nodes[] = {
        {"a link", [&] { return elsewhere.createSymbolicLink (file, true); }},
        {"a FIFO", [&] { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; }},
        {"a folder", [&] { return file.createDirectory().wasOk(); }},
    };
    // Every turn has to clear the path for the next one: rmdir removes the folder and fails on the
    // other two, unlink removes the link and the FIFO.
    for (const auto& [what, make] : nodes)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (make());
        // Declared anew in each turn, so a reason left from the node before cannot satisfy the
        // check.
        juce::String why;
        EXPECT_EQ (ProgramLogger::create (2, temp.folder, "Zaganjam Mostrel", &why), nullptr);
        EXPECT_TRUE (why.contains (file.getFullPathName())) << why;
        ::rmdir (file.getFullPathName().toRawUTF8());
        ::unlink (file.getFullPathName().toRawUTF8());
    }
    // The link pointed here, so the unchanged text shows that nothing was written through it.
    EXPECT_EQ (elsewhere.loadFileAsString(), "kept");

    // With the path free the same call succeeds and leaves the reason empty, which ties the
    // refusals above to the nodes and not to the folder.
    juce::String why;
    EXPECT_NE (ProgramLogger::create (2, temp.folder, "Zaganjam Mostrel", &why), nullptr);
    EXPECT_EQ (why, "");
}

TEST (ProgramLog, modeThreeStartsANewFileEvenWithinTheSameSecond)
{
    TempFolder temp;
    auto first = ProgramLogger::create (3, temp.folder, "first");
    auto second = ProgramLogger::create (3, temp.folder, "second");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Both loggers are open at once and start right after each other. A name built only from the
    // time to the second could come out the same for both, and the second run would then share the
    // first one's file.
    EXPECT_NE (first->getLogFile(), second->getLogFile());
    EXPECT_TRUE (first->getLogFile().getFileName().startsWith ("Mostrel20"));
    EXPECT_EQ (first->getLogFile().getFileExtension(), ".log");
    EXPECT_TRUE (second->getLogFile().loadFileAsString().contains ("second"));
}

TEST (ProgramLog, otherModesAndUnwritableFoldersGiveNoFile)
{
    TempFolder temp;
    // The folder can be written here, so the mode alone makes create() return null; 4 and -1 stand
    // for values just outside the known range.
    for (int mode : {0, 1, 4, -1})
        EXPECT_EQ (ProgramLogger::create (mode, temp.folder, "w"), nullptr) << mode;

    // Mode 0500 lets the owner list and enter the folder but not add to it, so creating "log"
    // inside it has to fail.
    const auto locked = temp.folder.getChildFile ("locked");
    locked.createDirectory();
    ::chmod (locked.getFullPathName().toRawUTF8(), 0500);
    if (::geteuid() != 0) // root writes anywhere
    {
        // A folder of the user's own would be made private again and written,
        // so the log's folder is one that cannot be made inside the locked one.
        EXPECT_EQ (ProgramLogger::create (2, locked.getChildFile ("log"), "w"), nullptr);
    }
}

//==============================================================================
TEST (SingleInstanceRule, aSecondStartIsRefusedAndTellsTheFirst)
{
    TempFolder temp;
    // Two objects on one folder stand for two starts of the program. Both live in this process, so
    // the claim has to be held per object: a lock that the system grants again to the same process
    // would let the second one through.
    SingleInstance first (temp.folder);
    ASSERT_TRUE (first.claim());

    juce::StringArray heard;
    first.startListening ([&heard] (const juce::String& line) { heard.add (line); });

    {
        // The second object is gone before the loop runs, so its message has to outlive the
        // sender. Its end must not free the lock either, which the third claim below depends on.
        SingleInstance second (temp.folder);
        EXPECT_FALSE (second.claim());
        EXPECT_TRUE (second.tellRunningInstance ("--local-server x"));
    }
    // The line may arrive after tellRunningInstance has returned, so heard is compared only once
    // something is in it or the time is up.
    pumpUntil ([&heard] { return !heard.isEmpty(); });
    EXPECT_EQ (heard, juce::StringArray ({"--local-server x"}));

    // The first one still holds the rule: a third start is refused too.
    SingleInstance third (temp.folder);
    EXPECT_FALSE (third.claim());
}

TEST (SingleInstanceRule, theLockGoesWithTheProgram)
{
    TempFolder temp;
    {
        SingleInstance first (temp.folder);
        ASSERT_TRUE (first.claim());
    }
    // The first object left its block above and gave up the lock in doing so. A claim that
    // outlived its holder would keep the program from starting again.
    SingleInstance next (temp.folder);
    EXPECT_TRUE (next.claim());
    EXPECT_FALSE (next.tellRunningInstance ("")) << "nobody else listens";
}

//==============================================================================
TEST (UpdateFeed, versionsCompareByTheirNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // 2.10.0 against 2.9.9 is the case a comparison as text gets wrong, since "1" sorts before "9"
    // while 10 is more than 9. 2.2 equals 2.2.0 because a missing part counts as zero.
    const Case cases[] = {{"2.2.0", "2.2.0", 0}, {"2.10.0", "2.9.9", 1}, {"2.2", "2.2.0", 0},
                          {"2.2.1", "2.2", 1},   {"1.9", "2.0", -1},     {"10.0.0", "9.99", 1}};
    for (auto& c : cases)
    {
        // Only the sign of the result is promised. The expression below turns any number into -1,
        // 0 or 1: for 5 it gives 1 - 0 = 1, for -3 it gives 0 - 1 = -1.
        const int r = UpdateCheck::compareVersions (c.a, c.b);
        EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    }
}

// newestVersion has three answers: a version, an empty string for a feed whose version is not
// acceptable, and no value for text that is no feed. In the first case the newest stands in the
// middle, so taking the first or last item fails, and so does sorting as text, which would choose
// 2.3.0.
TEST (UpdateFeed, theNewestItemOfTheFeedCounts)
{
    EXPECT_EQ (UpdateCheck::newestVersion (FeedServer::feedWith ({"2.1.0", "2.10.1", "2.3.0"})), "2.10.1");
    EXPECT_EQ (UpdateCheck::newestVersion ("<rss><channel><item><sparkle:version>3.0</sparkle:version></item>"
                                           "</channel></rss>"),
               "3.0");
    EXPECT_FALSE (UpdateCheck::newestVersion ("not a feed").has_value());
    EXPECT_EQ (UpdateCheck::newestVersion (FeedServer::feedWith ({"2.3.0; rm -rf /"})), "");
}

// A hostile feed is read like a hostile bank statement: no deep recursion
// over nested elements, no entity expanded, and nothing allocated for them.
TEST (UpdateFeed, aFeedOfNestedElementsOrEntitiesCannotBeRead)
{
    // Built as std::string: a juce::String grown one tag at a time copies itself each time.
    std::string nestedText ("<rss><channel>");
    // A reader that calls itself once per level would need 100000 nested calls here and could run
    // out of stack.
    for (int i = 0; i < 100000; ++i)
        nestedText += "<a>";
    for (int i = 0; i < 100000; ++i)
        nestedText += "</a>";
    nestedText += "</channel></rss>";
    // Entity b names entity a 10000 times, and a is 10000 characters long. Expanded, the version
    // would take 100,000,000 bytes, about 95 MiB, which is more than the 64 MiB allowed below.
    std::string entityText ("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"");
    entityText += std::string (10000, 'a');
    entityText += "\"><!ENTITY b \"";
    for (int i = 0; i < 10000; ++i)
        entityText += "&a;";
    entityText += "\">]><rss><channel><item><sparkle:version>&b;9</sparkle:version></item></channel></rss>";
    const auto nested = juce::String::fromUTF8 (nestedText.data(), (int) nestedText.size());
    const auto entities = juce::String::fromUTF8 (entityText.data(), (int) entityText.size());

    // ru_maxrss is the highest memory use so far, in kilobytes on Linux, and does not fall when
    // memory is freed. The growth over one call therefore also shows a block that was given back
    // before the call returned.
    const auto peakKilobytes = []
    {
        rusage usage{};
        ::getrusage (RUSAGE_SELF, &usage);
        return (long) usage.ru_maxrss;
    };
    for (const auto& feed : {nested, entities})
    {
        const auto before = peakKilobytes();
        EXPECT_FALSE (UpdateCheck::newestVersion (feed).has_value());
        EXPECT_LT (peakKilobytes() - before, 64 * 1024);
    }
}

// The feed says what to install: it comes over verified TLS only, and a
// redirect cannot take it off https.
TEST (UpdateFeed, onlyAnHttpsFeedIsFetched)
{
    juce::StreamingSocket plain;
    // Port 0 lets the system choose a free port. Nothing accepts connections here: one that came
    // in would wait in the queue and be noticed at the end of the test.
    ASSERT_TRUE (plain.createListener (0, "127.0.0.1"));
    const auto plainUrl = "http://127.0.0.1:" + juce::String (plain.getBoundPort()) + "/appcast.xml";

    UpdateCheck check;
    EXPECT_FALSE (check.start (plainUrl, "2.2.0"));
    EXPECT_FALSE (UpdateCheck::fetch (plainUrl).has_value());

    FeedServer server (FeedServer::feedWith ({"2.3.0"}));
    // This success shows that the test's own server passes the TLS check, so the refusal after
    // redirectTo can only come from the redirect.
    EXPECT_TRUE (UpdateCheck::fetch (server.url()).has_value());
    server.redirectTo (plainUrl);
    EXPECT_FALSE (UpdateCheck::fetch (server.url()).has_value());
    // One request for each of the two fetches: the second did reach the server and stopped at its
    // answer.
    EXPECT_EQ (server.getRequests().size(), 2);
    // waitUntilReady gives 0 when the time runs out and 1 when a connection is waiting.
    EXPECT_EQ (plain.waitUntilReady (true, 200), 0) << "the plain listener was reached";
}

TEST (UpdateFeed, aNewerVersionOnTheFeedIsToldAndAnOlderOneIsNot)
{
    UpdateCheck none;
    EXPECT_FALSE (none.start ("", "2.2.0"));
    EXPECT_FALSE (none.start ("file:///etc/passwd", "2.2.0"));

    // What the check tells: the newer version, or (to those who ask) whether
    // the feed was read at all.
    struct Case
    {
        std::initializer_list<const char*> versions;
        bool reachable;
        const char* told;
        const char* noNews;
    };
    // The running version is 2.2.0 in every row. 2.3.0 is newer and is told; a newest of 2.2.0 is
    // equal, so the answer is "read"; the last feed holds 2.3.0 but cannot be reached, so it is
    // "unread". The empty string in each row shows that the other callback stayed silent.
    const Case cases[] = {{{"2.1.0", "2.3.0"}, true, "2.3.0", ""},
                          {{"2.2.0", "1.0"}, true, "", "read"},
                          {{"2.3.0"}, false, "", "unread"}};
    for (auto& c : cases)
    {
        FeedServer server (FeedServer::feedWith (c.versions));
        const ClosedPort closed;
        // The closed port gets an https address too, so start() accepts it and the failure comes
        // from the connection.
        const auto url = c.reachable ? server.url() : closed.url ("/", "https");

        // Declared before the check, whose callbacks write to them, so they are still there when
        // it is destroyed.
        juce::String told, noNews;
        UpdateCheck check;
        ASSERT_TRUE (check.start (
            url, "2.2.0", [&told] (const juce::String& v) { told = v; },
            [&noNews] (bool feedWasRead) { noNews = feedWasRead ? "read" : "unread"; }));
        pumpUntil ([&] { return check.hasFinished(); });
        // A further 50 ms of the loop lets a late or second callback arrive before the strings are
        // compared.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_TRUE (check.hasFinished());
        EXPECT_EQ (told, c.told);
        EXPECT_EQ (noNews, c.noNews);
    }
}

TEST (UpdateFeed, anUnreachableFeedIsNoNews)
{
    const ClosedPort closed;
    EXPECT_FALSE (UpdateCheck::fetch (closed.url ("/", "https")).has_value());
}

//==============================================================================
TEST (LocalServer, itsFactsAreTakenWhenTheSettingsNameNoOtherServer)
{
    TempFolder temp;
    const auto info = temp.folder.getChildFile ("server.info");
    info.replaceWithText ("host=127.0.0.1\nport=40123\nname=mostrel\nuser=mostrel\npassword=s3cret-Pw\n");
    ::chmod (info.getFullPathName().toRawUTF8(), 0600);

    auto& settings = SettingsStore::current();
    // The store is shared, and a host left there by another test would make apply() answer
    // otherServer.
    settings.removeValue (DataSettingKeys::dbhost);
    ASSERT_EQ (LocalServerSettings::apply (info, settings), LocalServerSettings::Result::taken);
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbhost), "127.0.0.1");
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbport), "40123");
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbname), "mostrel");
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbpassword), "s3cret-Pw");
    // getValue gives the password back in clear, while the settings file must not hold it in that
    // form.
    EXPECT_FALSE (settings.getFile().loadFileAsString().contains ("s3cret-Pw"));

    // The password is out of the file, which stays the user's own.
    EXPECT_FALSE (info.loadFileAsString().contains ("password"));
    EXPECT_TRUE (info.loadFileAsString().contains ("port=40123"));
    struct stat st
    {
    };
    ::stat (info.getFullPathName().toRawUTF8(), &st);
    EXPECT_EQ (st.st_mode & 0777, 0600u);

    // Taken again without a password: the stored one stays.
    EXPECT_EQ (LocalServerSettings::apply (info, settings), LocalServerSettings::Result::taken);
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbpassword), "s3cret-Pw");
}

// A file the password cannot be taken out of (in a folder others can write,
// where no private file is written) is said, with how to protect it, rather
// than only logged.
TEST (LocalServer, aPasswordThatCannotBeRemovedFromTheFileIsSaid)
{
    TempFolder temp;
    const auto shared = temp.folder.getChildFile ("shared");
    ASSERT_TRUE (shared.createDirectory());
    // Set by chmod because the mode of a new folder is narrowed by the process's mask.
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 0777), 0);
    const auto info = shared.getChildFile ("server.info");
    info.replaceWithText ("host=127.0.0.1\nport=40123\nname=mostrel\nuser=mostrel\npassword=s3cret-Pw\n");

    auto& settings = SettingsStore::current();
    settings.removeValue (DataSettingKeys::dbhost);
    // The facts are taken all the same: passwordKept differs from taken only in what is left in
    // the file, so the program can go on and connect.
    EXPECT_EQ (LocalServerSettings::apply (info, settings), LocalServerSettings::Result::passwordKept);
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbpassword), "s3cret-Pw");
    EXPECT_TRUE (info.loadFileAsString().contains ("password=s3cret-Pw"));
    const auto message = LocalServerSettings::passwordKeptMessage (info);
    EXPECT_TRUE (message.contains (info.getFullPathName()));
    // Compared with the translated text, so the check holds in whichever language is loaded.
    EXPECT_TRUE (message.startsWith (juce::translate ("LocalServer_PasswordKept"))) << message;
}

TEST (LocalServer, aServerOfTheUsersOwnIsLeftAlone)
{
    TempFolder temp;
    const auto info = temp.folder.getChildFile ("server.info");
    info.replaceWithText ("host=127.0.0.1\nport=40123\nname=mostrel\nuser=mostrel\npassword=pw\n");

    auto& settings = SettingsStore::current();
    settings.setValue (DataSettingKeys::dbhost, "db.winery.lan");
    settings.setValue (DataSettingKeys::dbpassword, "theirs");
    // The host is compared before anything is changed, so neither the settings nor the password
    // line in the file may be touched.
    EXPECT_EQ (LocalServerSettings::apply (info, settings), LocalServerSettings::Result::otherServer);
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbhost), "db.winery.lan");
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbpassword), "theirs");
    EXPECT_TRUE (info.loadFileAsString().contains ("password=pw"));

    // The settings still name another server, yet the answer is unreadable: the file is read
    // before the hosts are compared.
    EXPECT_EQ (LocalServerSettings::apply (temp.folder.getChildFile ("missing"), settings),
               LocalServerSettings::Result::unreadable);
}

//==============================================================================
// A company setting that stops the upgrade can be mended from the command line
// before start-up reaches the database; only those settings are taken.
TEST (CompanySettingOption, setsOnlyTheCompanySettingsTheUpgradeReadsAndSavesThem)
{
    auto& settings = SettingsStore::current();
    for (const auto& key : {UpgradeSettingKeys::bTelefon, UpgradeSettingKeys::bFirma, DataSettingKeys::dbhost})
        settings.removeValue (key);
    // A value the option must not change; the arguments below try to.
    settings.setValue (DataSettingKeys::dbhost, "server.example");

    // Five cases in one list: a foreign option with its value is passed over, b_telefon is taken,
    // dbhost is refused as no setting of the upgrade, b_firma without an equals sign is skipped,
    // and the last one is split at its first equals sign, giving "Klet = Novak".
    const juce::StringArray arguments{"--local-server",
                                      "x",
                                      CompanySettingOption::option,
                                      "b_telefon=01 234 56 78",
                                      CompanySettingOption::option,
                                      "dbhost=elsewhere.example",
                                      CompanySettingOption::option,
                                      "b_firma",
                                      CompanySettingOption::option,
                                      "b_firma=Klet = Novak"};
    EXPECT_EQ (CompanySettingOption::apply (arguments, settings), juce::StringArray ("b_telefon", "b_firma"));

    // A second store opened on the same file sees only what apply() has saved, not what is merely
    // held in memory.
    const SettingsStore onDisk (settings.getFile());
    EXPECT_EQ (onDisk.getValue (UpgradeSettingKeys::bTelefon), "01 234 56 78");
    EXPECT_EQ (onDisk.getValue (UpgradeSettingKeys::bFirma), "Klet = Novak");
    EXPECT_EQ (settings.getValue (DataSettingKeys::dbhost), "server.example");
    for (const auto& key : {UpgradeSettingKeys::bTelefon, UpgradeSettingKeys::bFirma, DataSettingKeys::dbhost})
        settings.removeValue (key);
}
