#include "app/RestoreButtonPropertyComponent.h"
#include "data/dump/DatabaseDump.h"
#include "data/dump/DatabaseRestore.h"
#include "data/dump/DumpStatementCheck.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <mysql.h>
#include <mysqld_error.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

    const char* const oddTable =
        "CREATE TABLE oddities (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, t TEXT, v VARCHAR(40) DEFAULT 'x y',"
        " d DECIMAL(12,4), f DOUBLE, dt DATETIME, da DATE, b BLOB, bits BIT(8), n INT) ENGINE=InnoDB DEFAULT "
        "CHARSET=utf8";

    void fillOddities (TestDatabase& db)
    {
        db.exec (oddTable);
        db.exec ("INSERT INTO oddities (t, v, d, f, dt, da, b, bits, n) VALUES "
                 "(NULL, '', -12.3456, 1.5e-7, '2024-03-05 07:08:09', '2024-02-29', 0x00FF0A0D5C27225A1A, b'10100101', "
                 "NULL),"
                 "('O''Brien \\\\ back\\nline\\r\\ttab', 'quote \" dq', 0, -0.0, NULL, NULL, '', b'0', 0),"
                 "('\xC4\x8D\xC5\xA1\xC5\xBE \xE2\x82\xAC \xE6\x97\xA5', ';--not a comment', 99999999.9999, "
                 "12345678901234.5, '1970-01-01 00:00:01', '9999-12-31', 'text blob', NULL, -7)");
        db.exec ("CREATE TABLE empty_one (id INT PRIMARY KEY, note TEXT) ENGINE=InnoDB");
        db.exec ("CREATE TABLE child (id INT PRIMARY KEY, odd INT, CONSTRAINT child_ibfk_1 FOREIGN KEY (odd) "
                 "REFERENCES oddities (id)) ENGINE=InnoDB");
        db.exec ("INSERT INTO child VALUES (1, 1), (2, 3)");
    }

    juce::File tempFile (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("mostrel-dump-" + juce::String (juce::Time::getCurrentTime().toMilliseconds()) + "-" + name);
    }

    bool runClient (const juce::StringArray& args, juce::MemoryBlock* output = nullptr)
    {
        juce::ChildProcess p;
        if (!p.start (args, juce::ChildProcess::wantStdOut))
            return false;
        juce::MemoryOutputStream bytes;
        char buffer[65536];
        for (int n; (n = p.readProcessOutput (buffer, sizeof (buffer))) > 0;)
            bytes.write (buffer, (size_t) n);
        if (output != nullptr)
            *output = bytes.getMemoryBlock();
        p.waitForProcessToFinish (60000);
        return p.getExitCode() == 0;
    }

    juce::StringArray clientArgs (const char* program)
    {
        const auto& s = TestDatabase::server();
        return {program,
                "--no-defaults",
                "-h",
                s.host,
                "-P",
                juce::String (s.port),
                "-u",
                s.user,
                "--password=" + juce::String (s.password),
                "--default-character-set=utf8mb4"};
    }

    bool backup (const juce::File& file)
    {
        SQLtoXml data;
        return DatabaseDump::backup (data, file);
    }

    juce::String leftovers (TestDatabase& db)
    {
        juce::StringArray names;
        for (auto& row : db.rows ("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN ('"
                                  + db.getName() + "_restore','" + db.getName() + "_previous') ORDER BY 1"))
            names.add (juce::String (*row[0]));
        return names.joinIntoString (",");
    }
} // namespace

TEST (DatabaseDumpTest, roundTripKeepsEveryDefinitionAndValue)
{
    TestDatabase source;
    fillOddities (source);
    const auto before = StoredRows (source, source.getName());
    const auto file = tempFile ("round.db");

    ASSERT_TRUE (backup (file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("-- Mostrel dump "));
    EXPECT_TRUE (text.contains ("INSERT INTO `child` VALUES (1,1),(2,3);\r\n"));
    EXPECT_TRUE (text.contains ("-- Dumping data for table `empty_one`"));
    EXPECT_FALSE (text.contains ("INSERT INTO `empty_one`"));
    EXPECT_TRUE (text.contains ("'O\\'Brien \\\\ back\\nline\\r\ttab'"));
    EXPECT_TRUE (text.contains ("0x00FF0A0D5C27225A1A"));

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE leftover (id INT PRIMARY KEY)");
    ASSERT_TRUE (DatabaseDump::restore (file));
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    EXPECT_EQ (target.value ("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '"
                             + target.getName() + "\\_%'"),
               "0");
    file.deleteFile();
}

// An editor that saves a backup again may put a UTF-8 byte-order mark before
// its first line; the mark is no part of the dump, which restores as it was.
TEST (DatabaseDumpTest, aByteOrderMarkBeforeTheFirstLineIsSkipped)
{
    TestDatabase source;
    fillOddities (source);
    const auto before = StoredRows (source, source.getName());
    const auto file = tempFile ("marked.db");
    ASSERT_TRUE (backup (file));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    juce::MemoryOutputStream marked;
    marked.write ("\xEF\xBB\xBF", 3);
    marked << bytes;
    ASSERT_TRUE (file.replaceWithData (marked.getData(), marked.getDataSize()));

    TestDatabase target (TestDatabase::Contents::empty);
    EXPECT_EQ (DatabaseDump::checkDumpFile (file), "");
    juce::String problem;
    ASSERT_TRUE (DatabaseDump::restore (file, &problem)) << problem;
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    file.deleteFile();
}

TEST (DatabaseDumpTest, ourDumpLoadsWithTheClientAndTheirsWithOurRestore)
{
    TestDatabase source;
    fillOddities (source);
    const auto before = StoredRows (source, source.getName());
    const auto ours = tempFile ("ours.db"), theirs = tempFile ("theirs.sql");
    ASSERT_TRUE (backup (ours));

    // The client recreates the database the file names.
    source.exec ("DROP TABLE child");
    auto args = clientArgs ("mariadb");
    args.addArray ({"-e", "source " + ours.getFullPathName()});
    ASSERT_TRUE (runClient (args));
    EXPECT_EQ (StoredRows::difference (StoredRows (source, source.getName()), before), "");

    // Raw binary columns are refused by the restore rather than changed...
    juce::MemoryBlock dumped;
    auto dumpArgs = clientArgs ("mariadb-dump");
    dumpArgs.add (juce::String (source.getName()));
    ASSERT_TRUE (runClient (dumpArgs, &dumped));
    theirs.replaceWithData (dumped.getData(), dumped.getSize());
    {
        TestDatabase untouched (TestDatabase::Contents::empty);
        EXPECT_FALSE (DatabaseDump::restore (theirs));
    }

    // ...and come through whole when dumped as hex.
    dumpArgs.insert (dumpArgs.size() - 1, "--hex-blob");
    ASSERT_TRUE (runClient (dumpArgs, &dumped));
    theirs.replaceWithData (dumped.getData(), dumped.getSize());

    TestDatabase target (TestDatabase::Contents::empty);
    ASSERT_TRUE (DatabaseDump::restore (theirs));
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    ours.deleteFile();
    theirs.deleteFile();
}

TEST (DatabaseDumpTest, badFilesLeaveTheDatabaseUntouched)
{
    TestDatabase source;
    fillOddities (source);
    const auto good = tempFile ("good.db");
    ASSERT_TRUE (backup (good));
    const auto text = good.loadFileAsString();

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE precious (id INT PRIMARY KEY, note TEXT)");
    target.exec ("INSERT INTO precious VALUES (1, 'keep')");
    const auto before = StoredRows (target, target.getName());

    struct Case
    {
        const char* name;
        juce::String content;
        bool exists;
    };
    const Case cases[] = {
        {"missing", {}, false},
        {"truncated", text.substring (0, text.length() / 2), true},
        {"not a dump", "hello, this is a letter\r\n-- Dump completed on yesterday\r\n", true},
        {"refused statement", text.replace ("INSERT INTO `child` VALUES (1,1)", "INSERT INTO `child` VALUES (1,1,1)"),
         true},
        {"empty", {}, true},
    };
    for (auto& c : cases)
    {
        LogCapture log;
        const auto file = tempFile (juce::String (c.name).replace (" ", "-"));
        if (c.exists)
            file.replaceWithText (c.content);
        EXPECT_FALSE (DatabaseDump::restore (file)) << c.name;
        EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), ""); // each case
        EXPECT_TRUE (log.contains ("ERROR")) << c.name;
        file.deleteFile();
    }
    EXPECT_EQ (DatabaseDump::checkDumpFile (tempFile ("nothing")), "Restore_Error_NoFile");
    good.deleteFile();
}

TEST (DatabaseDumpTest, failedBackupKeepsThePreviousOne)
{
    TestDatabase source;
    const auto file = tempFile ("keep.db");
    file.replaceWithText ("previous backup");

    SettingsStore::current().setValue (DataSettingKeys::dbname, "no_such_database_here");
    EXPECT_FALSE (backup (file));
    EXPECT_EQ (file.loadFileAsString(), "previous backup");
    EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".partial").exists());
    source.pointSettingsHere();
    file.deleteFile();
}

// Only a file is replaced: a FIFO or a device where the backup is aimed stays
// as it is, and a link is followed to the file it names (on a stick, say).
TEST (DatabaseDumpTest, aBackupLeavesANodeThatIsNoFileAndFollowsALinkToItsFile)
{
    TestDatabase source;
    const auto folder = tempFile ("targets");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = folder.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    std::vector<juce::File> nodes{fifo, folder.getChildFile ("folder")};
    ASSERT_TRUE (nodes.back().createDirectory());
    if (::geteuid() == 0)
    {
        nodes.push_back (folder.getChildFile ("null"));
        ASSERT_EQ (::mknod (nodes.back().getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)), 0);
    }
    for (const auto& node : nodes)
    {
        SCOPED_TRACE (node.getFileName());
        struct stat before = {}, after = {};
        ASSERT_EQ (::lstat (node.getFullPathName().toRawUTF8(), &before), 0);
        EXPECT_FALSE (backup (node));
        ASSERT_EQ (::lstat (node.getFullPathName().toRawUTF8(), &after), 0);
        EXPECT_EQ (after.st_mode, before.st_mode);
        EXPECT_EQ (after.st_ino, before.st_ino);
        EXPECT_EQ (after.st_rdev, before.st_rdev);
    }

    const auto stick = folder.getChildFile ("stick");
    ASSERT_TRUE (stick.createDirectory());
    const auto link = folder.getChildFile ("backup.db");
    ASSERT_TRUE (stick.getChildFile ("backup.db").createSymbolicLink (link, true));
    ASSERT_TRUE (backup (link));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (stick.getChildFile ("backup.db").loadFileAsString().contains ("CREATE TABLE"));

    // A link in a folder others can write to (as /tmp) is not followed: the
    // file it names stays the user's own.
    const auto open = folder.getChildFile ("open");
    ASSERT_TRUE (open.createDirectory());
    ASSERT_EQ (::chmod (open.getFullPathName().toRawUTF8(), 01777), 0);
    const auto precious = stick.getChildFile ("precious.ods");
    ASSERT_TRUE (precious.replaceWithText ("the user's own"));
    const auto planted = open.getChildFile ("backup.sql");
    ASSERT_TRUE (precious.createSymbolicLink (planted, true));
    EXPECT_FALSE (backup (planted));
    EXPECT_EQ (precious.loadFileAsString(), "the user's own");
    EXPECT_TRUE (planted.isSymbolicLink());
    folder.deleteRecursively();
}

// A disk that fills up during the backup ends it at the first write that
// fails, with one message; the earlier backup stays as it was.
TEST (DatabaseDumpTest, aBackupOntoAFullDiskStopsAtTheFirstFailedWrite)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE bulk (id INT PRIMARY KEY AUTO_INCREMENT, t MEDIUMTEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO bulk (t) VALUES (REPEAT('x', 60000))");
    for (int i = 0; i < 9; ++i)
        source.exec ("INSERT INTO bulk (t) SELECT t FROM bulk");
    const auto file = tempFile ("full.db");
    file.replaceWithText ("previous backup");

    // The file-size limit stands in for a full disk: writes past it fail.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit (RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    const bool done = backup (file);
    ::setrlimit (RLIMIT_FSIZE, &before);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (done);
    EXPECT_EQ (log.count ("ERROR: cannot write"), 1) << log.getText();
    EXPECT_EQ (file.loadFileAsString(), "previous backup");
    EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".partial").exists());
    file.deleteFile();
}

TEST (DatabaseDumpTest, restoreAsksNamingTheDatabaseAndLogsNoRowData)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE secrets (id INT PRIMARY KEY, note TEXT)");
    source.exec ("INSERT INTO secrets VALUES (1, 'row-data-never-in-log')");
    const auto file = tempFile ("secret.db");
    ASSERT_TRUE (backup (file));

    ScriptedDialogs dialogs;
    dialogs.thenAnswer (2).thenAnswer (1);
    EXPECT_FALSE (RestoreButtonPropertyComponent::askToRestore (file));
    EXPECT_TRUE (RestoreButtonPropertyComponent::askToRestore (file));
    ASSERT_EQ (dialogs.getShown().size(), 2u);
    EXPECT_TRUE (dialogs.getShown()[0].text.contains (juce::String (source.getName())));

    LogCapture log;
    EXPECT_TRUE (DatabaseDump::restore (file));
    EXPECT_FALSE (log.getText().contains ("row-data-never-in-log"));
    EXPECT_EQ (source.value ("SELECT note FROM secrets"), "row-data-never-in-log");
    file.deleteFile();
}

TEST (DatabaseDumpTest, largeTablesAreSplitIntoStatementsTheServerAccepts)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE big (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO big SELECT seq, REPEAT('\xC5\xA1', 1000) FROM seq_1_to_3000");
    const auto before = StoredRows (source, source.getName());
    const auto file = tempFile ("big.db");
    ASSERT_TRUE (backup (file));

    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    int inserts = 0;
    for (auto& l : lines)
        if (l.startsWith ("INSERT INTO `big` VALUES ("))
            ++inserts;
    EXPECT_GE (inserts, 5);

    TestDatabase target (TestDatabase::Contents::empty);
    ASSERT_TRUE (DatabaseDump::restore (file));
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    file.deleteFile();
}

TEST (DatabaseDumpTest, keyZeroAndTheRowsThatPointAtItComeBack)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE parent (id INT AUTO_INCREMENT PRIMARY KEY, name TEXT) ENGINE=InnoDB");
    source.exec ("CREATE TABLE child (id INT PRIMARY KEY, parent INT, FOREIGN KEY (parent) REFERENCES parent (id)) "
                 "ENGINE=InnoDB");
    source.exec ("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'");
    source.exec ("INSERT INTO parent VALUES (0, 'none'), (1, 'one')");
    source.exec ("INSERT INTO child VALUES (1, 0), (2, 1)");
    const auto before = StoredRows (source, source.getName());
    const auto file = tempFile ("zero.db");
    ASSERT_TRUE (backup (file));

    TestDatabase target (TestDatabase::Contents::empty);
    ASSERT_TRUE (DatabaseDump::restore (file));
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    file.deleteFile();
}

TEST (DatabaseDumpTest, fourByteCharactersSurviveOurDumpAndTheServersOwn)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE emoji (id INT PRIMARY KEY, t VARCHAR(20)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    source.exec ("INSERT INTO emoji VALUES (1, 'vino \xF0\x9F\x8D\xB7 \xC5\xA1'), (2, '\xF0\x9F\x98\x80')");
    const auto before = StoredRows (source, source.getName());
    const auto ours = tempFile ("emoji.db"), theirs = tempFile ("emoji.sql");
    ASSERT_TRUE (backup (ours));
    EXPECT_TRUE (ours.loadFileAsString().contains (juce::String::fromUTF8 ("\xF0\x9F\x8D\xB7")));

    juce::MemoryBlock dumped;
    auto dumpArgs = clientArgs ("mariadb-dump");
    dumpArgs.add (juce::String (source.getName()));
    ASSERT_TRUE (runClient (dumpArgs, &dumped));
    theirs.replaceWithData (dumped.getData(), dumped.getSize());

    for (auto& file : {ours, theirs})
    {
        SCOPED_TRACE (file.getFileName());
        TestDatabase target (TestDatabase::Contents::empty);
        ASSERT_TRUE (DatabaseDump::restore (file));
        EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    }

    // The program's own connection is as it was after the dump.
    source.pointSettingsHere();
    SQLtoXml data;
    ASSERT_TRUE (DatabaseDump::backup (data, ours));
    EXPECT_EQ (data.sqlQueryOneString ("SELECT @@character_set_client"), "utf8mb3");
    ours.deleteFile();
    theirs.deleteFile();
}

TEST (DatabaseDumpTest, aLongRowGoesIntoAStatementOfItsOwn)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE long_rows (id INT PRIMARY KEY, t LONGTEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO long_rows VALUES (1, REPEAT('a', 900000))");
    source.exec ("INSERT INTO long_rows VALUES (2, REPEAT('b', 16000000))");
    const auto file = tempFile ("long.db");
    ASSERT_TRUE (backup (file));

    int inserts = 0;
    juce::FileInputStream in (file);
    while (!in.isExhausted())
        if (in.readNextLine().startsWith ("INSERT INTO `long_rows`"))
            ++inserts;
    EXPECT_EQ (inserts, 2);

    TestDatabase target (TestDatabase::Contents::empty);
    ASSERT_TRUE (DatabaseDump::restore (file));
    const char* const facts = "SELECT GROUP_CONCAT(id, ':', LENGTH(t), ':', MD5(t) ORDER BY id) FROM long_rows";
    EXPECT_EQ (target.value (facts), source.value (facts));
    file.deleteFile();
}

TEST (DatabaseDumpTest, restoreLeavesAloneWhatItDidNotMakeAndSaysWhy)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto file = tempFile ("alone.db");
    ASSERT_TRUE (backup (file));

    // A database of the scratch or aside name that this restore did not make.
    for (const char* suffix : {"_restore", "_previous"})
    {
        SCOPED_TRACE (suffix);
        TestDatabase target (TestDatabase::Contents::empty);
        target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
        target.exec ("INSERT INTO note VALUES (1, 'live')");
        const auto other = target.getName() + suffix;
        target.exec ("CREATE DATABASE `" + other + "`");
        target.exec ("CREATE TABLE `" + other + "`.kept (id INT PRIMARY KEY) ENGINE=InnoDB");
        target.exec ("INSERT INTO `" + other + "`.kept VALUES (7)");
        const auto before = StoredRows (target, target.getName());

        juce::String problem;
        EXPECT_FALSE (DatabaseDump::restore (file, &problem));
        EXPECT_TRUE (problem.contains ("Restore_Error_DatabaseExists")) << problem;
        EXPECT_TRUE (problem.contains (juce::String (TestDatabase::storedName (other)))) << problem;
        EXPECT_EQ (target.value ("SELECT id FROM `" + other + "`.kept"), "7");
        EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
        TestDatabase::dropDatabase (other);
    }

    // A user granted the configured database only: the message names the right.
    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO note VALUES (1, 'live')");
    const auto before = StoredRows (target, target.getName());
    const std::string user = "limited_" + std::to_string (::getpid());
    const auto& server = TestDatabase::server();
    target.exec ("CREATE USER '" + user + "'@'" + server.host + "' IDENTIFIED BY 'Limited-pw-1'");
    target.exec ("GRANT ALL ON `" + juce::String (target.getName()).replace ("_", "\\_").toStdString() + "`.* TO '"
                 + user + "'@'" + server.host + "'");
    auto& settings = SettingsStore::current();
    settings.setValue (DataSettingKeys::dbuser, juce::String (user));
    settings.setValue (DataSettingKeys::dbpassword, "Limited-pw-1");

    LogCapture log;
    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_TRUE (problem.contains ("Restore_Error_NoCreateRight")) << problem;
    EXPECT_TRUE (problem.contains (juce::String (target.getName() + "_restore"))) << problem;
    EXPECT_TRUE (log.contains ("(1044)")); // the server's number, in the log
    EXPECT_FALSE (log.getText().contains ("from the file"));

    target.pointSettingsHere();
    target.exec ("DROP USER '" + user + "'@'" + server.host + "'");
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    file.deleteFile();
}

// A restore sends a dump's own statements to its scratch database and nothing
// else: a line aimed at another database is refused, naming its line, before
// anything reaches the live tables. The file cannot change how the server reads
// it either: a statement hidden in what reads as one string under UTF-8 stays
// hidden whatever character set the file asks for.
TEST (DatabaseDumpTest, restoreRefusesWhatADumpDoesNotHoldAndNamesTheLine)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto good = tempFile ("hostile.db");
    ASSERT_TRUE (backup (good));
    const auto text = good.loadFileAsString();
    const auto insertAt = text.indexOf ("UNLOCK TABLES;") + juce::String ("UNLOCK TABLES;").length();
    ASSERT_GT (insertAt, 20);
    const int line = juce::StringArray::fromLines (text.substring (0, insertAt)).size() + 1;

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO note VALUES (1, 'live')");
    target.exec ("CREATE TABLE precious (id INT PRIMARY KEY) ENGINE=InnoDB");
    target.exec ("INSERT INTO precious VALUES (7)");
    const std::string live = target.getName(), other = live + "_other";
    target.exec ("CREATE DATABASE `" + other + "`");
    target.exec ("CREATE TABLE `" + other + "`.kept (id INT PRIMARY KEY) ENGINE=InnoDB");
    target.exec ("INSERT INTO `" + other + "`.kept VALUES (3)");
    const auto before = StoredRows (target, live), otherBefore = StoredRows (target, other);
    const auto launchTime = target.value ("SELECT @@GLOBAL.slow_launch_time");
    const auto outfile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("mostrel-outfile-" + juce::String (::getpid()));

    struct Case
    {
        std::string lines;
        juce::String problem;
    };
    std::vector<Case> cases;
    for (const auto& statement :
         {"DROP TABLE IF EXISTS `" + live + "`.`precious`;", "DROP DATABASE `" + other + "`;",
          std::string ("GRANT ALL ON *.* TO 'intruder'@'%' IDENTIFIED BY 'x';"),
          "SELECT * FROM `note` INTO OUTFILE '" + outfile.getFullPathName().toStdString() + "';", "USE `" + live + "`;",
          std::string ("INSERT INTO `note` VALUES (2,LOAD_FILE('/etc/passwd'));")})
        cases.push_back ({statement, "Restore_Error_NotADumpStatement"});

    // The last byte of each letter (in UTF-8) starts a two-byte letter of the
    // set named, whose second byte is the backslash: read in that set the
    // string ends at the quote after it and the rest is SQL.
    const std::pair<const char*, const char*> sets[] = {
        {"gbk", "\xE4\xB8\xAD"}, {"big5", "\xE4\xB8\xAD"}, {"sjis", "\xE3\x81\x81"}, {"cp932", "\xE3\x81\x81"}};
    const std::string payloads[] = {"DROP TABLE `" + live + "`.`precious`", "DROP DATABASE `" + other + "`",
                                    "GRANT ALL ON *.* TO 'intruder'@'%' IDENTIFIED BY 'x'",
                                    "SET GLOBAL slow_launch_time=77"};
    const auto hidden = [] (const char* letter, const std::string& payload)
    { return std::string ("INSERT INTO `note` VALUES (113,'") + letter + "\\'); " + payload + "; -- ');"; };
    for (const auto& [set, letter] : sets)
        for (const auto& payload : payloads)
            cases.push_back (
                {std::string ("SET NAMES ") + set + ";\n" + hidden (letter, payload), "Restore_Error_CharacterSet"});
    cases.push_back (
        {"SET character_set_client = gbk;\n" + hidden ("\xE4\xB8\xAD", payloads[0]), "Restore_Error_CharacterSet"});
    cases.push_back (
        {"/*!40101 SET NAMES gbk */;\n" + hidden ("\xE4\xB8\xAD", payloads[1]), "Restore_Error_CharacterSet"});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lines);
        const auto file = tempFile ("hostile-variant.db");
        file.replaceWithText (text.substring (0, insertAt) + "\n" + juce::String::fromUTF8 (c.lines.c_str())
                              + text.substring (insertAt));

        LogCapture log;
        juce::String problem;
        EXPECT_FALSE (DatabaseDump::restore (file, &problem));
        EXPECT_EQ (problem, c.problem + " " + juce::String (line));
        EXPECT_TRUE (log.contains ("ERROR: line " + juce::String (line) + " ")) << log.getText();
        EXPECT_TRUE (log.contains ("the database was left as it was")) << log.getText();

        // Seen through the test's own connection, not the restore's.
        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), before), "");
        EXPECT_EQ (StoredRows::difference (StoredRows (target, other), otherBefore), "");
        EXPECT_EQ (target.value ("SELECT COUNT(*) FROM mysql.user WHERE User='intruder'"), "0");
        EXPECT_EQ (target.value ("SELECT @@GLOBAL.slow_launch_time"), launchTime);
        EXPECT_EQ (target.value ("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN ('" + live
                                 + "_restore','" + live + "_previous')"),
                   "0");
        EXPECT_FALSE (outfile.exists());
        file.deleteFile();
    }

    // Without a change of character set the same line is one string: a row.
    const auto file = tempFile ("hostile-as-data.db");
    file.replaceWithText (text.substring (0, insertAt) + "\n"
                          + juce::String::fromUTF8 (hidden ("\xE4\xB8\xAD", payloads[1]).c_str())
                          + text.substring (insertAt));
    ASSERT_TRUE (DatabaseDump::restore (file));
    EXPECT_EQ (target.value ("SELECT t FROM note WHERE id=113"), "\xE4\xB8\xAD'); " + payloads[1] + "; -- ");
    EXPECT_EQ (StoredRows::difference (StoredRows (target, other), otherBefore), "");
    file.deleteFile();

    target.exec ("DROP USER IF EXISTS 'intruder'@'%'");
    target.exec ("SET GLOBAL slow_launch_time=" + launchTime);
    TestDatabase::dropDatabase (other);
    good.deleteFile();
}

// Where the server would read a name otherwise than the check (a backtick
// inside it, a dot before a digit) or a table option would reach beyond the
// server's data folder, the file is refused naming its line: the live
// database, another one and the server's own stay as they were, as seen from
// a connection of the test's, and the genuine backup restores right after.
TEST (DatabaseDumpTest, namesAndTableOptionsThatReachElsewhereAreRefusedNamingTheLine)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto sourceRows = StoredRows (source, source.getName());
    const auto good = tempFile ("reach.db");
    ASSERT_TRUE (backup (good));
    const auto text = good.loadFileAsString();
    const auto insertAt = text.indexOf ("UNLOCK TABLES;") + juce::String ("UNLOCK TABLES;").length();
    const int line = juce::StringArray::fromLines (text.substring (0, insertAt)).size() + 1;

    TestDatabase target (TestDatabase::Contents::empty);
    const std::string live = target.getName(), other = live + "2024";
    const auto restoreTheLiveRows = [&]
    {
        target.exec ("DROP TABLE IF EXISTS note");
        target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
        target.exec ("INSERT INTO note VALUES (1, 'live')");
    };
    restoreTheLiveRows();
    target.exec ("CREATE DATABASE `" + other + "`");
    for (const char* table : {"victim", "1victim", "2024", "t", "1t"})
        target.exec ("CREATE TABLE `" + other + "`.`" + table + "` (id INT PRIMARY KEY) ENGINE=InnoDB");
    target.exec ("INSERT INTO `" + other + "`.victim VALUES (3)");
    const auto before = StoredRows (target, live), otherBefore = StoredRows (target, other);
    const char* const serversTables =
        "SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA='mysql'";
    const auto mysqlBefore = target.value (serversTables);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("mostrel-elsewhere-" + juce::String (::getpid()));
    folder.createDirectory();
    const auto where = folder.getFullPathName().toStdString();

    // In the swap, a name that closes its backticks would have moved the other
    // database's table into the scratch one (dropped with it) or into the live one.
    const std::string hostile[] = {
        "CREATE TABLE `t``TO``" + live + "``.``t``,``" + other + "``.``victim``TO``" + live
            + "_restore``.``g``#` (a INT);",
        "CREATE TABLE `x``TO``" + live + "``.``x``,``" + other + "``.``victim``TO``" + live
            + "``.``stolen``#` (a INT);",
        "DROP TABLE IF EXISTS " + other + ".1victim, " + other + ".2024;",
        "CREATE TABLE mysql.1planted (a INT);",
        "LOCK TABLES " + other + ".1t WRITE;",
        "CREATE TABLE `w` (`a` int) DATA DIRECTORY = '" + where + "';",
        "CREATE TABLE `w` (`a` int) ENGINE=MyISAM DATA DIRECTORY = '" + where + "' INDEX DIRECTORY = '" + where + "';",
        "CREATE TABLE `w` (`a` int) ENGINE=CONNECT TABLE_TYPE=DOS FILE_NAME='/etc/passwd';",
    };
    for (const auto& statement : hostile)
    {
        SCOPED_TRACE (statement);
        const auto file = tempFile ("reach-variant.db");
        file.replaceWithText (text.substring (0, insertAt) + "\n" + juce::String (statement)
                              + text.substring (insertAt));

        LogCapture log;
        juce::String problem;
        EXPECT_FALSE (DatabaseDump::restore (file, &problem));
        EXPECT_EQ (problem, "Restore_Error_NotADumpStatement " + juce::String (line));
        EXPECT_TRUE (log.contains ("ERROR: line " + juce::String (line) + " ")) << log.getText();

        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), before), "");
        EXPECT_EQ (StoredRows::difference (StoredRows (target, other), otherBefore), "");
        EXPECT_EQ (target.value (serversTables), mysqlBefore);
        EXPECT_EQ (leftovers (target), "");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        EXPECT_TRUE (DatabaseDump::restore (good));
        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), sourceRows), "");
        EXPECT_EQ (leftovers (target), "");
        restoreTheLiveRows();
        file.deleteFile();
    }
    folder.deleteRecursively();
    TestDatabase::dropDatabase (other);
    good.deleteFile();
}

// A foreign key of the file points at a table the file makes: one to any
// other table would be left pointing into the scratch database.
TEST (DatabaseDumpTest, aForeignKeyToATableTheFileDoesNotMakeIsRefused)
{
    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE parent (id INT PRIMARY KEY) ENGINE=InnoDB");
    target.exec ("INSERT INTO parent VALUES (1)");
    const auto before = StoredRows (target, target.getName());
    const auto file = tempFile ("key-outside.db");
    file.replaceWithText ("-- Mostrel dump\r\n\r\nCREATE TABLE `child` (\r\n  `id` int(11) NOT NULL,\r\n"
                          "  CONSTRAINT `f` FOREIGN KEY (`id`) REFERENCES `parent` (`id`)\r\n) ENGINE=InnoDB;\r\n"
                          "-- Dump completed on 13 Dec 2026 22:42:05\r\n");
    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem, "Restore_Error_ForeignKey 3");
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    EXPECT_EQ (leftovers (target), "");
    file.deleteFile();
}

// The restore moves base tables only: a view someone added to the database
// stays, and sees the restored rows; a backup says that it leaves such out.
TEST (DatabaseDumpTest, aViewOfTheDatabaseIsLeftInPlaceByTheSwap)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto file = tempFile ("view.db");
    ASSERT_TRUE (backup (file));

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO note VALUES (1, 'live')");
    target.exec ("CREATE VIEW note_texts AS SELECT t FROM note");
    juce::String problem;
    ASSERT_TRUE (DatabaseDump::restore (file, &problem)) << problem;
    EXPECT_EQ (target.value ("SELECT t FROM note_texts"), "from the file");
    EXPECT_EQ (leftovers (target), "");

    // A backup of it holds the tables and says what it leaves out.
    SQLtoXml data;
    EXPECT_EQ (DatabaseDump::leftOutOfBackup (data), "Backup_LeftOut note_texts");
    target.exec ("CREATE TRIGGER note_stamp BEFORE INSERT ON note FOR EACH ROW SET NEW.t = NEW.t");
    EXPECT_EQ (DatabaseDump::leftOutOfBackup (data), "Backup_LeftOut note_texts, note_stamp");
    target.exec ("DROP TRIGGER note_stamp");
    target.exec ("DROP VIEW note_texts");
    EXPECT_EQ (DatabaseDump::leftOutOfBackup (data), "");
    file.deleteFile();
}

// A statement's bytes are the file's: a text over several lines keeps its
// trailing blanks, its empty lines and its carriage returns; a zero byte,
// which no dump writes, refuses the file naming its line.
TEST (DatabaseDumpTest, aTextOverSeveralLinesKeepsEveryByte)
{
    const std::string value = "first  \n   second\n\n\nthird\r\nfourth\rfifth;\n-- no comment\n; ";
    const auto write = [] (const juce::File& file, const std::string& rows)
    {
        file.replaceWithData (nullptr, 0);
        juce::FileOutputStream out (file);
        out << "-- Mostrel dump\r\n\r\nCREATE TABLE `note` (`id` int NOT NULL, `t` text, PRIMARY KEY (`id`)) "
               "DEFAULT CHARSET=utf8mb4;\r\n";
        out.write (rows.data(), rows.size());
        out << "\r\n-- Dump completed on 13 Dec 2026 22:42:05\r\n";
    };
    const auto file = tempFile ("lines.db");
    write (file, "INSERT INTO `note` VALUES (1,'" + value + "'),\r\n(2,'a\rb');");

    TestDatabase target (TestDatabase::Contents::empty);
    juce::String problem;
    ASSERT_TRUE (DatabaseDump::restore (file, &problem)) << problem;
    EXPECT_EQ (target.value ("SELECT t FROM note WHERE id=1"), value);
    EXPECT_EQ (target.value ("SELECT HEX(t) FROM note WHERE id=2"), "610D62");

    // (Far enough from the end for the completion line to be found.)
    write (file, "INSERT INTO `note` VALUES (1,'a\n" + std::string (1, '\0') + "b');\r\n-- " + std::string (5000, 'x'));
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem, "Restore_Error_NotText 5");
    EXPECT_EQ (target.value ("SELECT COUNT(*) FROM note"), "2");
    file.deleteFile();
}

// The file's CREATE DATABASE and USE name one database as the server that
// restores compares names: a server that folds them takes "MostrelDB" and
// "mostreldb" for one, a server that keeps case for two.
TEST (DatabaseDumpTest, theStatementCheckComparesDatabaseNamesAsTheServerDoes)
{
    for (const bool fold : {true, false})
    {
        SCOPED_TRACE (fold ? "names fold" : "names keep their case");
        DumpStatementCheck check;
        check.setNamesFold (fold);
        EXPECT_EQ (check.check ("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `mostreldb`;"),
                   DumpStatementCheck::Verdict::skip);
        EXPECT_EQ (check.check ("USE `MostrelDB`;"),
                   fold ? DumpStatementCheck::Verdict::skip : DumpStatementCheck::Verdict::refuse);
    }
}

// A backup names its database in CREATE DATABASE and USE in one spelling, so
// that a server keeping case restores it as well as one folding names; and a
// file whose tables keep their capitals, as a server keeping case writes them,
// restores whole on either, its foreign keys with it. (The test databases have
// a capital where the server folds names.)
TEST (DatabaseDumpTest, aBackupRestoresWhetherTheServersFoldNamesOrKeepTheirCase)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE Zaloga (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("CREATE TABLE child (id INT PRIMARY KEY, z INT, CONSTRAINT child_ibfk_1 FOREIGN KEY (z) "
                 "REFERENCES Zaloga (id)) ENGINE=InnoDB");
    source.exec ("INSERT INTO Zaloga VALUES (1, 'one'), (2, 'two')");
    source.exec ("INSERT INTO child VALUES (7, 2)");
    const auto sourceRows = StoredRows (source, source.getName());
    const auto file = tempFile ("spelling.db");
    ASSERT_TRUE (backup (file));

    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    juce::StringArray named;
    for (auto& l : lines)
        if (l.startsWith ("CREATE DATABASE ") || l.startsWith ("USE "))
            named.add (l.fromFirstOccurrenceOf ("`", false, false).upToFirstOccurrenceOf ("`", false, false));
    ASSERT_EQ (named.size(), 2) << lines.joinIntoString ("\n");
    EXPECT_EQ (named[0], named[1]);
    EXPECT_EQ (named[0], juce::String (TestDatabase::storedName (source.getName())));
    DumpStatementCheck keepsCase;
    EXPECT_EQ (keepsCase.check (("CREATE DATABASE `" + named[0] + "`;").toStdString()),
               DumpStatementCheck::Verdict::skip);
    EXPECT_EQ (keepsCase.check (("USE `" + named[1] + "`;").toStdString()), DumpStatementCheck::Verdict::skip);

    const auto keptCase = tempFile ("kept-case.db");
    keptCase.replaceWithText (file.loadFileAsString().replace ("`zaloga`", "`Zaloga`"));
    for (const auto& f : {file, keptCase})
    {
        SCOPED_TRACE (f.getFileName().toStdString());
        TestDatabase target (TestDatabase::Contents::empty);
        juce::String problem;
        EXPECT_TRUE (DatabaseDump::restore (f, &problem)) << problem;
        EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), sourceRows), "");
        EXPECT_EQ (leftovers (target), "");
    }
    file.deleteFile();
    keptCase.deleteFile();
}

// The check reads quoted text as data, takes the code in a version comment
// as the server runs it, and one statement is all it may hold.
TEST (DatabaseDumpTest, theStatementCheckReadsQuotesAndCommentsAsTheServerDoes)
{
    using Verdict = DumpStatementCheck::Verdict;
    const std::pair<const char*, Verdict> cases[] = {
        {"INSERT INTO `t` VALUES (1,'mostrel.racun; DROP',\"x`y\",'it\\'s',0x2E,1.5e-7);", Verdict::send},
        {"CREATE TABLE `t` (`id` int(11) NOT NULL COMMENT 'a.b', PRIMARY KEY (`id`)) ENGINE=InnoDB;", Verdict::send},
        {"/*!40101 SET @saved_cs_client = @@character_set_client */;", Verdict::send},
        {"SET NAMES utf8mb4, @@session.time_zone='+00:00';", Verdict::skip},
        {"CREATE DATABASE /*!32312 IF NOT EXISTS*/ `winery` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;", Verdict::skip},
        {"USE `winery`;", Verdict::skip},
        {"USE `winery2`;", Verdict::refuse},
        {"DROP TABLE IF EXISTS /*!50000 `winery`.*/`t`;", Verdict::refuse},
        {"INSERT INTO `t` SELECT * FROM winery . t;", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1); DELETE FROM `t`;", Verdict::refuse},
        {"SET GLOBAL general_log=1;", Verdict::refuse},
        {"SET sql_mode='ANSI_QUOTES';", Verdict::refuse},
        {"UPDATE `t` SET a=1;", Verdict::refuse},
        {"INSERT INTO `t` VALUES ('unclosed);", Verdict::refuse},

        // The character set is the restore's: a file naming UTF-8 is skipped, any other set refused.
        {"/*!40101 SET NAMES utf8 */;", Verdict::skip},
        {"/*!40101 SET character_set_client = @saved_cs_client */;", Verdict::skip},
        {"/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;", Verdict::skip},
        {"SET NAMES gbk;", Verdict::refuse},
        {"/*!40101 SET NAMES big5 */;", Verdict::refuse},
        {"SET character_set_client = sjis;", Verdict::refuse},
        {"SET @@session.character_set_connection='cp932';", Verdict::refuse},
        {"SET CHARACTER SET latin1;", Verdict::refuse},
        {"SET @x = LOAD_FILE('/etc/passwd');", Verdict::refuse},

        // Rows are literals.
        {"INSERT INTO `t` VALUES (-1,+2.5,-1.5e-7,NULL,TRUE,0x2E,X'2E',b'101','a' 'b',.5),();", Verdict::send},
        {"INSERT INTO `t` VALUES (1,'\xE4\xB8\xAD\\'); DROP TABLE `w`.`r`; -- ');", Verdict::send},
        {"INSERT INTO `t` VALUES (1,LOAD_FILE('/etc/passwd'));", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1,(SELECT 2));", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1,@x);", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1,DEFAULT);", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1,1+1);", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1,'a') ON DUPLICATE KEY UPDATE b=LOAD_FILE('/etc/passwd');", Verdict::refuse},
        {"INSERT INTO `t` VALUES (1,2e);", Verdict::refuse},
        {"CREATE TABLE `t2` SELECT LOAD_FILE('/etc/passwd') AS `a`;", Verdict::refuse},
        {"CREATE TABLE `t2` (`a` text) AS VALUES (LOAD_FILE('/etc/passwd'));", Verdict::refuse},

        // Comments end where the server ends them: "--" and a letter is no comment,
        // and a version comment for a later or a MySQL-only version is skipped.
        {"INSERT INTO `t` VALUES (1)--\xC5\xA1\n;", Verdict::refuse},
        {"/*M!999999\\- enable the sandbox mode */ SET @a=1;", Verdict::send},
        {"/*!80000 DROP DATABASE `x` */ SET @a=1;", Verdict::send},
    };
    DumpStatementCheck check;
    for (const auto& [statement, verdict] : cases)
        EXPECT_EQ (check.check (statement), verdict) << statement;
    EXPECT_EQ (check.getDumpDatabase(), "winery");
}

// Only the statements a dump holds, in the shapes it writes them, with plain
// names: whatever else the server would make of a statement never reaches it.
TEST (DatabaseDumpTest, theStatementCheckTakesOnlyTheShapesADumpWrites)
{
    using Verdict = DumpStatementCheck::Verdict;
    const std::pair<const char*, Verdict> cases[] = {
        // What the program's backup and the server's dump tool write.
        {"CREATE TABLE `racun` (\r\n  `id` int(11) NOT NULL AUTO_INCREMENT,\r\n  `st` varchar(20) CHARACTER SET "
         "utf8mb3 "
         "COLLATE utf8mb3_slovenian_ci NOT NULL DEFAULT '' COMMENT 'a.b',\r\n  `znesek` decimal(12,4) DEFAULT "
         "-1.5000,\r\n"
         "  `f` double unsigned zerofill DEFAULT NULL,\r\n  `e` enum('a','b') DEFAULT 'a',\r\n  `s` set('x','y') "
         "DEFAULT NULL,\r\n"
         "  `t` timestamp(6) NOT NULL DEFAULT current_timestamp(6) ON UPDATE current_timestamp(6),\r\n"
         "  `b` bit(8) DEFAULT b'0',\r\n  `y` year(4) DEFAULT NULL,\r\n  `l` longblob,\r\n  PRIMARY KEY (`id`),\r\n"
         "  UNIQUE KEY `st` (`st`(10)),\r\n  KEY `k2` (`znesek`,`f` DESC) USING BTREE COMMENT 'x',\r\n"
         "  FULLTEXT KEY `ft` (`st`),\r\n  CONSTRAINT `fk` FOREIGN KEY (`id`) REFERENCES `partner` (`id`) ON DELETE "
         "SET NULL ON UPDATE CASCADE\r\n) ENGINE=InnoDB AUTO_INCREMENT=7 DEFAULT CHARSET=utf8mb3 "
         "COLLATE=utf8mb3_slovenian_ci ROW_FORMAT=DYNAMIC COMMENT='računi';",
         Verdict::send},
        {"CREATE TABLE `m` (`a` int) ENGINE=Aria PAGE_CHECKSUM=1 TRANSACTIONAL=1;", Verdict::send},
        {"CREATE TABLE `m` (`a` int) ENGINE=MyISAM;", Verdict::send},
        {"DROP TABLE IF EXISTS `racun`;", Verdict::send},
        {"LOCK TABLES `racun` WRITE;", Verdict::send},
        {"UNLOCK TABLES;", Verdict::send},
        {"/*!40000 ALTER TABLE `racun` DISABLE KEYS */;", Verdict::send},
        {"INSERT INTO `racun` (`id`,`st`) VALUES (1,'x'),(2,NULL);", Verdict::send},

        // A name reaching into another database, however it is written.
        {"DROP TABLE IF EXISTS mostrel2024.1victim, mostrel2024.2024;", Verdict::refuse},
        {"DROP TABLE IF EXISTS `a`, `b`;", Verdict::refuse},
        {"CREATE TABLE mysql.1planted (a INT);", Verdict::refuse},
        {"LOCK TABLES other.1t WRITE;", Verdict::refuse},
        {"INSERT INTO other.1t VALUES (1);", Verdict::refuse},
        {"ALTER TABLE other.1t DISABLE KEYS;", Verdict::refuse},

        // Names that are not plain.
        {"CREATE TABLE `t``TO``mostrel``.``t``,``mostrel2024``.``victim``TO``mostrel_restore``.``g``#` (a INT);",
         Verdict::refuse},
        {"CREATE TABLE `2024` (`a` int);", Verdict::refuse},
        {"CREATE TABLE `a b` (`a` int);", Verdict::refuse},
        {"CREATE TABLE `\xC4\x8Drka` (`a` int);", Verdict::refuse},
        {"CREATE TABLE `t` (`a.b` int);", Verdict::refuse},
        {"INSERT INTO `t` (`a``b`) VALUES (1);", Verdict::refuse},
        {"LOCK TABLES `t` READ;", Verdict::refuse},

        // Table options and column attributes outside the list.
        {"CREATE TABLE `w` (`a` int) DATA DIRECTORY = '/tmp';", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int) ENGINE=MyISAM INDEX DIRECTORY='/tmp';", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int) ENGINE=CONNECT TABLE_TYPE=DOS FILE_NAME='/etc/passwd';", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int) ENGINE=FEDERATED CONNECTION='mysql://u@h/d/t';", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int) ENGINE=MRG_MyISAM UNION=(`x`);", Verdict::refuse},
        {"CREATE TABLE `p` (`d` int) PARTITION BY RANGE (`d`) (PARTITION `p0` VALUES LESS THAN (10) DATA DIRECTORY "
         "= '/tmp');",
         Verdict::refuse},
        {"CREATE TABLE `w` (`a` int DEFAULT (1+1));", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int DEFAULT uuid());", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int, CONSTRAINT `c` CHECK (`a` > 0));", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int AS (1) VIRTUAL);", Verdict::refuse},
        {"CREATE TABLE `w` (`a` geometry);", Verdict::refuse},
        {"CREATE TABLE `w` (`a` int) ENGINE=InnoDB ENCRYPTED=YES;", Verdict::refuse},
        {"CREATE TABLE IF NOT EXISTS `w` (`a` int) SELECT 1;", Verdict::refuse},

        // Statements of other shapes.
        {"REPLACE INTO `t` VALUES (1);", Verdict::refuse},
        {"INSERT LOW_PRIORITY INTO `t` VALUES (1);", Verdict::refuse},
        {"INSERT IGNORE INTO `t` VALUES (1);", Verdict::refuse},
        {"/*!40000 INSERT IGNORE */ INTO `t` VALUES (1);", Verdict::refuse},
        {"INSERT INTO `t` VALUE (1);", Verdict::refuse},
        {"INSERT INTO `t` SET `a`=1;", Verdict::refuse},
        {"UNLOCK TABLES `t`;", Verdict::refuse},
        {"ALTER TABLE `t` ADD COLUMN `b` int;", Verdict::refuse},
        {"DROP VIEW IF EXISTS `v`;", Verdict::refuse},
        {"CREATE VIEW `v` AS SELECT 1;", Verdict::refuse},
        {"/*!50003 CREATE TRIGGER `g` BEFORE INSERT ON `t` FOR EACH ROW SET @a=1 */;", Verdict::refuse},
        {"TRUNCATE TABLE `t`;", Verdict::refuse},
    };
    DumpStatementCheck check;
    for (const auto& [statement, verdict] : cases)
        EXPECT_EQ (check.check (statement), verdict) << statement;

    // A foreign key points at a table of the file, defined before or after it.
    DumpStatementCheck keys;
    const auto table = [] (const char* name, const char* target)
    {
        return std::string ("CREATE TABLE `") + name + "` (`id` int, CONSTRAINT `f` FOREIGN KEY (`id`) REFERENCES `"
               + target + "` (`id`));";
    };
    ASSERT_EQ (keys.check (table ("child", "parent"), 10), Verdict::send);
    ASSERT_EQ (keys.check (table ("parent", "parent"), 20), Verdict::send);
    EXPECT_EQ (keys.getLineOfKeyOutside(), 0);
    ASSERT_EQ (keys.check (table ("stray", "elsewhere"), 30), Verdict::send);
    EXPECT_EQ (keys.getLineOfKeyOutside(), 30);
}

TEST (DatabaseDumpTest, backupReplacesTheOldFileInOneStepAndOnlyTheUserReadsIt)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE big (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO big SELECT seq, REPEAT('x', 200) FROM seq_1_to_50000");
    const auto file = tempFile ("replace.db");
    file.replaceWithText ("previous backup");
    struct stat old
    {
    };
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &old), 0);

    // Someone looking at the file while the backup runs always finds one.
    std::atomic<bool> running{true};
    std::atomic<int> missing{0}, looks{0};
    std::thread watcher (
        [&]
        {
            struct stat now
            {
            };
            while (running)
            {
                if (::stat (file.getFullPathName().toRawUTF8(), &now) != 0)
                    ++missing;
                ++looks;
            }
        });
    const bool written = backup (file);
    running = false;
    watcher.join();

    ASSERT_TRUE (written);
    EXPECT_EQ (missing, 0);
    EXPECT_GT (looks, 0);
    struct stat now
    {
    };
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &now), 0);
    EXPECT_NE (now.st_ino, old.st_ino);
    EXPECT_EQ (now.st_mode & 0777, 0600);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("-- Mostrel dump"));
    EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".partial").exists());
    file.deleteFile();
}

// An interrupted copy of a backup ends inside a table's locked rows; with a
// completion line appended it passes the first look. It is refused, nothing of
// it stays behind, and a whole backup restores right after it.
TEST (DatabaseDumpTest, aBackupCutInsideALockedTableLeavesNothingBehind)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note SELECT seq, CONCAT('row ', seq) FROM seq_1_to_200");
    const auto sourceRows = StoredRows (source, source.getName());
    const auto good = tempFile ("whole.db");
    ASSERT_TRUE (backup (good));
    const auto text = good.loadFileAsString();
    const auto rowsAt = text.indexOf ("INSERT INTO `note` VALUES (");
    const auto rowsEnd = text.indexOf (rowsAt, "\r\n") + 2;
    ASSERT_GT (rowsAt, 0);
    const juce::String completion ("\r\n-- Dump completed on 13 Dec 2026 22:42:05\r\n");

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO note VALUES (1, 'live')");
    const auto before = StoredRows (target, target.getName());

    const std::pair<const char*, juce::String> cuts[] = {
        {"inside the rows", text.substring (0, rowsAt + 100)},
        {"inside the rows, completion appended", text.substring (0, rowsAt + 100) + completion},
        {"after the rows, completion appended", text.substring (0, rowsEnd) + completion},
    };
    for (const auto& [name, content] : cuts)
    {
        SCOPED_TRACE (name);
        const auto file = tempFile ("cut.db");
        file.replaceWithText (content);
        LogCapture log;
        juce::String problem;
        EXPECT_FALSE (DatabaseDump::restore (file, &problem));
        EXPECT_TRUE (problem.startsWith ("Restore_Error_Incomplete")) << problem;
        EXPECT_FALSE (log.contains ("could not be removed")) << log.getText();
        EXPECT_EQ (leftovers (target), "");
        EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");

        EXPECT_TRUE (DatabaseDump::restore (good));
        EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), sourceRows), "");
        EXPECT_EQ (leftovers (target), "");
        target.exec ("DELETE FROM note WHERE id > 1");
        target.exec ("UPDATE note SET t='live'");
        file.deleteFile();
    }
    good.deleteFile();
}

// A restore that dies (the program killed, the machine off) leaves its helper
// databases; they carry the restore's mark, so the next restore removes them
// instead of refusing.
TEST (DatabaseDumpTest, helperDatabasesOfAnInterruptedRestoreDoNotBlockTheNext)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto sourceRows = StoredRows (source, source.getName());
    const auto file = tempFile ("interrupted.db");
    ASSERT_TRUE (backup (file));

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO note VALUES (1, 'live')");
    const auto live = target.getName();

    // Another workstation's lock holds the restore at its swap, where it is killed.
    {
        SQLtoXml holder;
        ASSERT_TRUE (holder.sqlQueryNA ("LOCK TABLES note WRITE"));
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            DatabaseDump::restore (file);
            ::_exit (0);
        }
        const auto waiting = "SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" + live
                             + "_restore' AND STATE LIKE 'Waiting for %'";
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        while (target.value (waiting).empty() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);
        const auto restoreSession = target.value (waiting);
        ::kill (child, SIGKILL);
        ::waitpid (child, nullptr, 0);
        // Its connection ends with it, as the server sees a dead peer's.
        ASSERT_FALSE (restoreSession.empty());
        target.exec ("KILL " + restoreSession, true);
        holder.sqlQueryNA ("UNLOCK TABLES");
    }
    ASSERT_TRUE (leftovers (target).contains (juce::String (TestDatabase::storedName (live + "_restore"))))
        << leftovers (target);

    LogCapture log;
    EXPECT_TRUE (DatabaseDump::restore (file));
    EXPECT_EQ (StoredRows::difference (StoredRows (target, live), sourceRows), "");
    EXPECT_EQ (leftovers (target), "");
    EXPECT_TRUE (log.contains ("left by an earlier restore")) << log.getText();
    file.deleteFile();
}

// The program's own backup and the server's dump tool's file of one database
// restore to the same tables, row for row, as the server's checksums show.
TEST (DatabaseDumpTest, ourBackupAndTheServersDumpRestoreToTheSameChecksums)
{
    TestDatabase source;
    fillOddities (source);
    source.exec ("CREATE TABLE emoji (id INT PRIMARY KEY, t VARCHAR(20)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    source.exec ("INSERT INTO emoji VALUES (1, 'vino \xF0\x9F\x8D\xB7 \xC5\xA1'), (2, '\xE4\xB8\xAD\\\\')");
    const auto expected = StoredRows (source).checksums();
    ASSERT_GT (expected.size(), 40u);

    const auto ours = tempFile ("sums.db"), theirs = tempFile ("sums.sql");
    ASSERT_TRUE (backup (ours));
    juce::MemoryBlock dumped;
    auto dumpArgs = clientArgs ("mariadb-dump");
    dumpArgs.addArray ({"--hex-blob", juce::String (source.getName())});
    ASSERT_TRUE (runClient (dumpArgs, &dumped));
    theirs.replaceWithData (dumped.getData(), dumped.getSize());

    for (auto& file : {ours, theirs})
    {
        SCOPED_TRACE (file.getFileName());
        TestDatabase target (TestDatabase::Contents::empty);
        LogCapture log;
        juce::String problem;
        ASSERT_TRUE (DatabaseDump::restore (file, &problem)) << problem;
        EXPECT_EQ (StoredRows (target).checksums(), expected);
        // Both files name their character set; the restore keeps its own and says so.
        EXPECT_TRUE (log.contains ("settings of the character set and the SQL mode are left out")) << log.getText();
    }
    ours.deleteFile();
    theirs.deleteFile();
}

// A line that never ends is refused once it is longer than any statement the
// server takes, before it fills the memory.
TEST (DatabaseDumpTest, aLineLongerThanTheServerTakesIsRefusedNamingIt)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    const auto good = tempFile ("endless.db");
    ASSERT_TRUE (backup (good));
    const auto text = good.loadFileAsString();
    const auto at = text.indexOf ("UNLOCK TABLES;") + juce::String ("UNLOCK TABLES;").length();
    const int line = juce::StringArray::fromLines (text.substring (0, at)).size() + 1;
    const auto packet = std::stoll (source.value ("SELECT @@max_allowed_packet"));

    const auto file = tempFile ("endless-line.db");
    {
        juce::FileOutputStream out (file);
        out << text.substring (0, at) << "\nINSERT INTO `note` VALUES (1,'";
        const std::string block (1 << 20, 'x');
        for (juce::int64 written = 0; written <= packet; written += (juce::int64) block.size())
            out.write (block.data(), block.size());
        out << "');" << text.substring (at);
    }

    LogCapture log;
    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem, "Restore_Error_TooLong " + juce::String (line));
    EXPECT_TRUE (log.contains ("ERROR: line " + juce::String (line) + " ")) << log.getText();
    EXPECT_EQ (leftovers (source), "");
    file.deleteFile();
    good.deleteFile();
}

// The rows of a dump go to the server as the parameters of a prepared INSERT
// where it takes them so: every literal form comes out as the server's own
// reading of the text (the client loading the same file), value for value.
TEST (DatabaseDumpTest, rowsSentAsParametersComeOutAsTheServerReadsTheirText)
{
    const juce::String rows = juce::String::fromUTF8 (
        "CREATE TABLE `lits` (`k` int NOT NULL, `i` int, `u` bigint unsigned, `d` double, `c` decimal(20,6),"
        " `v` varchar(40), `t` text, `dt` datetime, `y` year, `e` enum('a','b'), `b` varbinary(10),"
        " PRIMARY KEY (`k`)) DEFAULT CHARSET=utf8mb4;\n"
        "INSERT INTO `lits` VALUES (1,-0,18446744073709551615,-0.0,-0.000,'x','a\\%b\\_c\\\\d\\'e''f\"g',"
        "'2024-02-29 10:11:12',2024,'b','bin'),(2,- -5,0,1.5e-7,12345678901234.123456,'O''Brien',"
        "'line\\nnext\\ttab\\rcr\\0nul\\Zsub\\bbs\\q','1970-01-01','1999','a',''),(3,+7,9223372036854775808,-1e308,"
        "-0.5,'a' \"b\",NULL,NULL,NULL,NULL,NULL),(4,2147483647,1,0.1,99999999999999.999999,"
        "'\xC5\xA1 \xF0\x9F\x8D\xB7','x\\\\','2024-01-01 00:00:00.5',70,2,'x');\n"
        "INSERT INTO `lits` (`k`,`i`,`b`) VALUES (5,TRUE,0x00FF),(6,FALSE,X'41');\n");
    const auto file = tempFile ("literals.db");
    file.replaceWithText ("-- Mostrel dump\r\n" + rows + "-- Dump completed on 13 Dec 2026 22:42:05\r\n");
    const auto sql = tempFile ("literals.sql");
    sql.replaceWithText ("SET sql_mode='NO_AUTO_VALUE_ON_ZERO';\n" + rows);

    TestDatabase theirs (TestDatabase::Contents::empty);
    auto args = clientArgs ("mariadb");
    args.addArray ({juce::String (theirs.getName()), "-e", "source " + sql.getFullPathName()});
    ASSERT_TRUE (runClient (args));

    TestDatabase ours (TestDatabase::Contents::empty);
    juce::String problem;
    ASSERT_TRUE (DatabaseDump::restore (file, &problem)) << problem;

    const char* const values = "SELECT k, i, u, d, c, v, HEX(t), dt, y, e, HEX(b) FROM lits ORDER BY k";
    EXPECT_EQ (ours.rows (values), theirs.rows (values));
    EXPECT_EQ (ours.rows ("CHECKSUM TABLE lits")[0][1], theirs.rows ("CHECKSUM TABLE lits")[0][1]);
    EXPECT_EQ (ours.value ("SELECT COUNT(*) FROM lits"), "6");
    file.deleteFile();
    sql.deleteFile();
}

// The restore's connection reads utf8mb4 from its first byte and takes one
// statement per call: the server itself refuses a second one, whatever a
// check on this side let through.
TEST (DatabaseDumpTest, theRestoresConnectionReadsUtf8mb4AndOneStatementPerCall)
{
    struct RawConnection : SQLtoXml
    {
        using MySQLtoXml::getConnection;
    };
    TestDatabase db (TestDatabase::Contents::empty);
    RawConnection restore;
    ASSERT_TRUE (restore.connectForRestore());
    EXPECT_EQ (
        restore.sqlQueryOneString (
            "SELECT CONCAT_WS(' ', @@character_set_client, @@character_set_connection, @@character_set_results)"),
        "utf8mb4 utf8mb4 utf8mb4");

    const std::string stacked = "DO 1; CREATE DATABASE `" + db.getName() + "_stacked`";
    EXPECT_NE (mysql_real_query (restore.getConnection(), stacked.data(), (unsigned long) stacked.size()), 0);
    EXPECT_EQ (mysql_errno (restore.getConnection()), (unsigned int) ER_PARSE_ERROR);
    EXPECT_EQ (
        db.value ("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='" + db.getName() + "_stacked'"),
        "0");
}

// Every literal form in every kind of column is stored by the restore as the
// client stores it from the same file, byte for byte, or the file is refused
// (the restore's session is strict where the client's is not): never another
// value, as a number sent as a text would give in a bit, an enum or a date.
TEST (DatabaseDumpTest, everyLiteralInEveryColumnIsStoredAsTheClientStoresItOrRefused)
{
    const char* const types[] = {"varchar(30)",      "text",  "bit(8)",      "year", "enum('a','b','1','3')",
                                 "set('a','b','1')", "date",  "datetime(6)", "time", "int",
                                 "decimal(10,2)",    "double"};
    const char* const literals[] = {"3",
                                    "-3",
                                    "0",
                                    "1.5",
                                    "0.5",
                                    "-0.0",
                                    "1e3",
                                    ".5",
                                    "+1",
                                    "007",
                                    "1e309",
                                    "20240229",
                                    "'3'",
                                    "'1.5'",
                                    "0x41",
                                    "b'11'",
                                    "TRUE",
                                    "'2024-02-29 10:11:12.5'",
                                    "18446744073709551615"};
    const char* const head = "-- Mostrel dump\r\n";
    const char* const completion = "-- Dump completed on 13 Dec 2026 22:42:05\r\n";
    const auto table = [] (size_t type, const char* definition)
    {
        return "CREATE TABLE `c" + std::to_string (type) + "` (`k` int NOT NULL, `v` " + definition
               + " DEFAULT NULL, PRIMARY KEY (`k`)) DEFAULT CHARSET=utf8mb4;\n";
    };
    const auto row = [] (size_t type, size_t literal, const char* value) {
        return "INSERT INTO `c" + std::to_string (type) + "` VALUES (" + std::to_string (literal) + "," + value
               + ");\n";
    };
    const auto stored = [] (TestDatabase& db, size_t type, size_t literal)
    {
        const auto rows =
            db.rows ("SELECT HEX(CONCAT(v)) FROM c" + std::to_string (type) + " WHERE k=" + std::to_string (literal));
        return rows.empty() ? std::string ("(no row)") : rows[0][0].value_or ("NULL");
    };

    // The client, in the mode a dump sets, with every statement it refuses skipped.
    std::string all = "SET sql_mode='NO_AUTO_VALUE_ON_ZERO';\n";
    for (size_t t = 0; t < std::size (types); ++t)
    {
        all += table (t, types[t]);
        for (size_t l = 0; l < std::size (literals); ++l)
            all += row (t, l, literals[l]);
    }
    const auto sql = tempFile ("literal-table.sql");
    sql.replaceWithData (all.data(), all.size());
    TestDatabase theirs (TestDatabase::Contents::empty);
    auto args = clientArgs ("mariadb");
    args.addArray ({"--force", juce::String (theirs.getName()), "-e", "source " + sql.getFullPathName()});
    runClient (args);

    TestDatabase ours (TestDatabase::Contents::empty);
    const auto file = tempFile ("literal-table.db");
    int restored = 0;
    for (size_t t = 0; t < std::size (types); ++t)
        for (size_t l = 0; l < std::size (literals); ++l)
        {
            SCOPED_TRACE (std::string (literals[l]) + " into " + types[t]);
            const auto text = head + table (t, types[t]) + row (t, l, literals[l]) + completion;
            file.replaceWithData (text.data(), text.size());
            juce::String problem;
            if (!DatabaseDump::restore (file, &problem))
            {
                EXPECT_TRUE (problem.startsWith ("Restore_Error_Refused")) << problem;
                continue;
            }
            ++restored;
            EXPECT_EQ (stored (ours, t, l), stored (theirs, t, l));
        }
    EXPECT_GT (restored, (int) (std::size (types) * std::size (literals)) / 3);
    file.deleteFile();
    sql.deleteFile();
}

// A value a column cannot hold is refused by the strict session; IGNORE would
// make that a warning and store it cut, replaced or clipped while the restore
// says it went well. Each value goes in neither way, and the database stays.
TEST (DatabaseDumpTest, rowsThatWouldGoInChangedAreRefusedNamingTheLine)
{
    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE w (k INT NOT NULL PRIMARY KEY, v VARCHAR(100)) ENGINE=InnoDB");
    target.exec ("INSERT INTO w VALUES (1, 'live')");
    const auto before = StoredRows (target, target.getName());

    const std::string head = "-- MariaDB dump 10.19\n\nCREATE TABLE `w` (\n  `k` int(11) NOT NULL,\n"
                             "  `v` varchar(100) DEFAULT NULL,\n  `m` varchar(10) CHARACTER SET utf8mb3 DEFAULT NULL,\n"
                             "  `d` date DEFAULT NULL,\n  `n` int(11) DEFAULT NULL,\n  PRIMARY KEY (`k`)\n"
                             ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\nLOCK TABLES `w` WRITE;\n";
    const std::string tail = "UNLOCK TABLES;\n-- Dump completed on 2026-12-13 22:42:05\n";
    const char* const rows[] = {
        "(1,'"
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
        "1234567890123456789012345678901234567890"
        "',NULL,NULL,NULL)",
        "(1,'x','\xF0\x9F\x8D\xB7',NULL,NULL)",
        "(1,'x',NULL,'2024-02-30',NULL)",
        "(1,'x',NULL,NULL,99999999999)",
        "(NULL,'x',NULL,NULL,NULL)",
        "(1,'a value the column holds',NULL,'2024-02-29',7)",
    };
    const auto file = tempFile ("ignore.db");
    for (const auto* row : rows)
    {
        for (const char* insert : {"INSERT IGNORE INTO", "/*!40000 INSERT IGNORE */ INTO"})
        {
            file.replaceWithText (head + insert + " `w` VALUES " + row + ";\n" + tail);
            juce::String problem;
            EXPECT_FALSE (DatabaseDump::restore (file, &problem)) << row;
            EXPECT_EQ (problem, "Restore_Error_Ignore 12") << row;
        }
        // Without IGNORE the strict session refuses every value that does not fit.
        file.replaceWithText (head + "INSERT INTO `w` VALUES " + row + ";\n" + tail);
        juce::String problem;
        const bool fits = juce::String (row).contains ("holds");
        EXPECT_EQ (DatabaseDump::restore (file, &problem), fits) << row << ": " << problem;
        if (!fits)
        {
            EXPECT_TRUE (problem.startsWith ("Restore_Error_Refused")) << problem;
            EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
        }
        EXPECT_EQ (leftovers (target), "");
        target.exec ("DROP TABLE IF EXISTS w");
        target.exec ("CREATE TABLE w (k INT NOT NULL PRIMARY KEY, v VARCHAR(100)) ENGINE=InnoDB");
        target.exec ("INSERT INTO w VALUES (1, 'live')");
    }
    file.deleteFile();
}

// A key checked by name alone would pass a file that makes the table it
// points at and drops it again: once in place, the key would point into
// the scratch database and no row could be added.
TEST (DatabaseDumpTest, aForeignKeyToATableTheFileDroppedAgainIsRefusedAfterTheLoad)
{
    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE kept (id INT PRIMARY KEY) ENGINE=InnoDB");
    target.exec ("INSERT INTO kept VALUES (1)");
    const auto before = StoredRows (target, target.getName());
    const auto file = tempFile ("dropped-parent.db");
    file.replaceWithText (
        "-- Mostrel dump\r\n\r\nCREATE TABLE `p` (\r\n  `id` int(11) NOT NULL,\r\n  PRIMARY KEY (`id`)\r\n"
        ") ENGINE=InnoDB;\r\nCREATE TABLE `w` (\r\n  `id` int(11) NOT NULL,\r\n"
        "  CONSTRAINT `w_p` FOREIGN KEY (`id`) REFERENCES `p` (`id`)\r\n) ENGINE=InnoDB;\r\n"
        "DROP TABLE IF EXISTS `p`;\r\n-- Dump completed on 13 Dec 2026 22:42:05\r\n");
    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem, "Restore_Error_KeyOutsideAfterLoad w.w_p");
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    EXPECT_EQ (leftovers (target), "");
    file.deleteFile();
}

// "ok" from a backup means that its file restores: for a database holding
// each kind of object, the backup either says what it could not hold (and
// makes no file, or names what it left out) or its restore goes through.
TEST (DatabaseDumpTest, aBackupIsOkOnlyWhenItsFileRestores)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> setUp;
        std::string backupProblem;  // the backup's refusal, or what it says it left out
        std::string restoreProblem; // when the file is restored into the same database
    };
    const Case cases[] = {
        {"plain tables", {}, "", ""},
        {"a name that is not plain",
         {"CREATE TABLE `ra\xC4\x8Duni 2023` (id INT PRIMARY KEY) ENGINE=InnoDB"},
         "Backup_Error_Unrestorable ra\xC4\x8Duni 2023",
         ""},
        {"a system-versioned table",
         {"CREATE TABLE versioned (id INT PRIMARY KEY) ENGINE=InnoDB WITH SYSTEM VERSIONING"},
         "Backup_Error_Unrestorable versioned",
         ""},
        {"a sequence", {"CREATE SEQUENCE numbers"}, "Backup_Error_Unrestorable numbers", ""},
        {"an invisible column",
         {"CREATE TABLE hidden (id INT PRIMARY KEY, secret INT INVISIBLE) ENGINE=InnoDB",
          "INSERT INTO hidden (id, secret) VALUES (1, 42)"},
         "Backup_Error_Unrestorable hidden",
         ""},
        {"an empty value its enum does not list",
         {"CREATE TABLE kinds (id INT PRIMARY KEY, e ENUM('red','white')) ENGINE=InnoDB", "SET SESSION sql_mode=''",
          "INSERT INTO kinds VALUES (1, 'red'), (2, 'rose')"},
         "Backup_Error_ValueNotListed `kinds`, 2, `e` = ''",
         ""},
        {"an empty value its enum lists",
         {"CREATE TABLE kinds (id INT PRIMARY KEY, e ENUM('','it''s','white')) ENGINE=InnoDB",
          "INSERT INTO kinds VALUES (1, ''), (2, 'it''s')"},
         "",
         ""},
        {"a trigger",
         {"CREATE TRIGGER note_stamp BEFORE INSERT ON note FOR EACH ROW SET NEW.t = NEW.t"},
         "Backup_LeftOut note_stamp",
         "Restore_Error_LiveTrigger note_stamp"},
        {"a view", {"CREATE VIEW note_texts AS SELECT t FROM note"}, "Backup_LeftOut note_texts", ""},
        {"a routine",
         {"CREATE FUNCTION twice (x INT) RETURNS INT DETERMINISTIC RETURN 2 * x"},
         "Backup_LeftOut twice",
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestDatabase db (TestDatabase::Contents::empty);
        db.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
        db.exec ("INSERT INTO note VALUES (1, 'kept')");
        for (auto& sql : c.setUp)
            db.exec (sql);

        const auto file = tempFile ("each-object.db");
        SQLtoXml data;
        juce::String problem;
        const bool stored = DatabaseDump::backup (data, file, &problem);
        if (stored)
            problem = DatabaseDump::leftOutOfBackup (data);
        EXPECT_EQ (problem.toStdString(), c.backupProblem);
        EXPECT_EQ (stored, file.existsAsFile());
        if (!stored)
            continue;

        juce::String restoreProblem;
        const bool restored = DatabaseDump::restore (file, &restoreProblem);
        EXPECT_EQ (restoreProblem.toStdString(), c.restoreProblem);
        EXPECT_EQ (restored, c.restoreProblem.empty());
        EXPECT_TRUE (!(stored && problem.isEmpty()) || restored) << "an ok backup that does not restore";
        EXPECT_EQ (db.value ("SELECT t FROM note"), "kept");
        EXPECT_EQ (leftovers (db), "");
        file.deleteFile();
    }
}

// A view or sequence of the database in the place of a restored table is
// named before the swap, with the database unchanged.
TEST (DatabaseDumpTest, aViewInThePlaceOfARestoredTableIsNamedBeforeTheSwap)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto file = tempFile ("in-the-way.db");
    ASSERT_TRUE (backup (file));

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE other (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO other VALUES (1, 'live')");
    target.exec ("CREATE VIEW note AS SELECT t FROM other");
    const auto before = StoredRows (target, target.getName());
    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem, "Restore_Error_InTheWay note");
    EXPECT_EQ (StoredRows::difference (StoredRows (target, target.getName()), before), "");
    EXPECT_EQ (leftovers (target), "");
    file.deleteFile();
}

// The server's own dump of an ENUM holding the empty error value (stored by a
// session that was not strict) is refused by the strict restore, naming the
// table, the line and the server's column and row; the client, not strict,
// would store the same empty value with a warning.
TEST (DatabaseDumpTest, aValueAStrictSessionRefusesIsNamedByTableLineAndRow)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE kinds (id INT PRIMARY KEY, e ENUM('red','white')) ENGINE=InnoDB");
    db.exec ("SET SESSION sql_mode=''");
    db.exec ("INSERT INTO kinds VALUES (1, 'red'), (2, 'rose')");
    const auto before = StoredRows (db, db.getName());

    juce::MemoryBlock dumped;
    auto args = clientArgs ("mariadb-dump");
    args.add (juce::String (db.getName()));
    ASSERT_TRUE (runClient (args, &dumped));
    const auto file = tempFile ("enum-error-value.sql");
    file.replaceWithData (dumped.getData(), dumped.getSize());
    const auto text = file.loadFileAsString();
    const int line = juce::StringArray::fromLines (text.substring (0, text.indexOf ("INSERT INTO `kinds`"))).size();

    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem,
               "Restore_Error_RefusedRow `kinds`, " + juce::String (line) + ": Data truncated for column 'e' at row 2");
    EXPECT_EQ (StoredRows::difference (StoredRows (db, db.getName()), before), "");
    EXPECT_EQ (leftovers (db), "");
    file.deleteFile();
}

// Two workstations restore one database at once: the first restore is held
// at each of its phases while a second one, of another file, is started.
// The second is refused at once and touches nothing; the first goes on and
// leaves its file's tables, whole, with no helper database behind.
TEST (DatabaseDumpTest, aSecondRestoreWhileOneRunsIsRefusedAndTheFirstStaysWhole)
{
    TestDatabase oneTable (TestDatabase::Contents::empty);
    oneTable.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    oneTable.exec ("INSERT INTO note VALUES (1, 'one table')");
    const auto oneTableFile = tempFile ("one-table.db");
    ASSERT_TRUE (backup (oneTableFile));
    const auto oneTableRows = StoredRows (oneTable, oneTable.getName());

    TestDatabase program (TestDatabase::Contents::schema);
    program.exec ("INSERT INTO stranka (id, ime, drzava) VALUES (7, 'Kupec', 185)");
    const auto programFile = tempFile ("program.db");
    ASSERT_TRUE (backup (programFile));
    const auto programRows = StoredRows (program, program.getName());

    enum class Phase
    {
        loaded,
        swapped
    };
    struct Case
    {
        const char* name;
        const juce::File& first;
        const StoredRows& firstRows;
        const juce::File& second;
        Phase secondStartsWhenTheFirstHas;
    } const cases[] = {
        {"one table, second during the load's end", oneTableFile, oneTableRows, programFile, Phase::loaded},
        {"one table, second before the clean-up", oneTableFile, oneTableRows, programFile, Phase::swapped},
        {"own backup, second during the load's end", programFile, programRows, oneTableFile, Phase::loaded},
        {"own backup, second before the clean-up", programFile, programRows, oneTableFile, Phase::swapped},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase target (TestDatabase::Contents::empty);
        target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
        target.exec ("INSERT INTO note VALUES (1, 'live')");
        const auto live = target.getName();

        DatabaseRestore first{juce::String (live)};
        ASSERT_TRUE (first.loadIntoScratch (c.first)) << first.getProblem();
        const auto secondIsRefused = [&]
        {
            juce::String problem;
            EXPECT_FALSE (DatabaseDump::restore (c.second, &problem));
            EXPECT_EQ (problem, TRANS ("Restore_Error_AnotherRestore"));
        };
        if (c.secondStartsWhenTheFirstHas == Phase::loaded)
            secondIsRefused();
        ASSERT_TRUE (first.swapIntoPlace()) << first.getProblem();
        if (c.secondStartsWhenTheFirstHas == Phase::swapped)
            secondIsRefused();
        EXPECT_TRUE (first.cleanUp()) << first.getLeftOver();

        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), c.firstRows), "");
        EXPECT_EQ (leftovers (target), "");

        // Once the first has ended, the next restore goes through.
        EXPECT_TRUE (DatabaseDump::restore (c.second));
    }
    oneTableFile.deleteFile();
    programFile.deleteFile();
}

// The swap moves in the tables the file created, as the scratch database
// lists them; one found there that the file did not make, or one the file
// made that is gone, refuses the swap and leaves the database as it was.
TEST (DatabaseDumpTest, theSwapRefusesAScratchDatabaseThatDiffersFromTheFile)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("CREATE TABLE other (id INT PRIMARY KEY) ENGINE=InnoDB");
    const auto file = tempFile ("two-tables.db");
    ASSERT_TRUE (backup (file));

    struct Case
    {
        const char* name;
        const char* change; // in the scratch database, between the load and the swap
        const char* named;
    } const cases[] = {
        {"a table the file did not create", "CREATE TABLE `%s`.`intruder` (id INT) ENGINE=InnoDB", "intruder"},
        {"a table the file created is gone", "DROP TABLE `%s`.`other`", "other"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase target (TestDatabase::Contents::empty);
        target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
        target.exec ("INSERT INTO note VALUES (1, 'live')");
        const auto live = target.getName();
        const auto before = StoredRows (target, live);

        DatabaseRestore restoring{juce::String (live)};
        ASSERT_TRUE (restoring.loadIntoScratch (file)) << restoring.getProblem();
        target.exec (juce::String (c.change).replace ("%s", restoring.getScratchName()).toStdString());
        EXPECT_FALSE (restoring.swapIntoPlace());
        EXPECT_TRUE (restoring.getProblem().startsWith (TRANS ("Restore_Error_TablesDiffer")))
            << restoring.getProblem();
        EXPECT_TRUE (restoring.getProblem().endsWith (c.named)) << restoring.getProblem();
        EXPECT_TRUE (restoring.leftDatabaseAsItWas());
        EXPECT_TRUE (restoring.cleanUp());
        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), before), "");
        EXPECT_EQ (leftovers (target), "");
    }
    file.deleteFile();
}

// The maintenance lock is held on the restore's own connection: a restore
// whose connection is killed moves nothing in; its clean-up takes the lock
// again on a fresh connection and removes its helper databases, or, while
// another workstation holds the lock, leaves them to the next restore, which
// takes them for leftovers and goes through.
TEST (DatabaseDumpTest, aRestoreThatLostItsLockChangesNothingMore)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the file')");
    const auto sourceRows = StoredRows (source, source.getName());
    const auto file = tempFile ("lost-lock.db");
    ASSERT_TRUE (backup (file));

    for (const bool anotherHoldsTheLock : {false, true})
    {
        SCOPED_TRACE (anotherHoldsTheLock ? "another holds the lock at the clean-up" : "the lock is free again");
        TestDatabase target (TestDatabase::Contents::empty);
        target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
        target.exec ("INSERT INTO note VALUES (1, 'live')");
        const auto live = target.getName();
        const auto before = StoredRows (target, live);
        const auto lockName = "'mostrel.maintenance." + TestDatabase::storedName (live) + "'";
        {
            DatabaseRestore restoring{juce::String (live)};
            ASSERT_TRUE (restoring.loadIntoScratch (file)) << restoring.getProblem();
            const auto holder = target.value ("SELECT IS_USED_LOCK(" + lockName + ")");
            ASSERT_FALSE (holder.empty());
            ASSERT_EQ (holder,
                       target.value ("SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" + live + "_restore'"))
                << "the lock is held on the connection that loads";
            target.exec ("KILL " + holder);
            if (anotherHoldsTheLock)
            {
                ASSERT_EQ (target.value ("SELECT GET_LOCK(" + lockName + ", 5)"), "1");
            }

            EXPECT_FALSE (restoring.swapIntoPlace());
            EXPECT_EQ (restoring.getProblem(), TRANS ("Restore_Error_ConnectionLost"));
            EXPECT_EQ (restoring.cleanUp(), !anotherHoldsTheLock);
            EXPECT_EQ (restoring.getLeftOver(), anotherHoldsTheLock ? juce::String (live + "_restore") : "");
        }
        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), before), "");
        target.exec ("DO RELEASE_LOCK(" + lockName + ")");

        EXPECT_TRUE (DatabaseDump::restore (file));
        EXPECT_EQ (StoredRows::difference (StoredRows (target, live), sourceRows), "");
        EXPECT_EQ (leftovers (target), "");
    }
    file.deleteFile();
}

// A restore whose workstation dies while the server still carries out its
// swap (here held up by another session's transaction): the database stays
// closed to every other restore until the server has finished that swap, and
// the next restore then finishes the clean-up the dead one left (its aside
// database holds the replaced tables, its scratch database nothing) and goes
// through.
TEST (DatabaseDumpTest, aRestoreKilledDuringItsSwapKeepsTheDatabaseClosedUntilTheSwapEnds)
{
    TestDatabase source (TestDatabase::Contents::empty);
    source.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    source.exec ("INSERT INTO note VALUES (1, 'from the dead restore')");
    const auto deadRows = StoredRows (source, source.getName());
    const auto deadFile = tempFile ("dead.db");
    ASSERT_TRUE (backup (deadFile));
    source.exec ("UPDATE note SET t='from the next restore'");
    const auto nextRows = StoredRows (source, source.getName());
    const auto nextFile = tempFile ("next.db");
    ASSERT_TRUE (backup (nextFile));

    TestDatabase target (TestDatabase::Contents::empty);
    target.exec ("CREATE TABLE note (id INT PRIMARY KEY, t TEXT) ENGINE=InnoDB");
    target.exec ("INSERT INTO note VALUES (1, 'live')");
    const auto live = target.getName();
    const auto lockHeld =
        "SELECT IS_USED_LOCK('mostrel.maintenance." + TestDatabase::storedName (live) + "') IS NOT NULL";

    // A transaction that read the live table holds the swap's rename (and nothing before it).
    SQLtoXml holder;
    ASSERT_TRUE (holder.sqlQueryNA ("START TRANSACTION"));
    ASSERT_NE (holder.sqlFetch ("SELECT * FROM note"), nullptr);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        DatabaseDump::restore (deadFile);
        ::_exit (0);
    }
    const auto renaming = "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'RENAME TABLE%" + live
                          + "%' AND STATE LIKE 'Waiting for %'";
    const auto end = juce::Time::getMillisecondCounter() + 30000;
    while (target.value (renaming).empty() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    ASSERT_FALSE (target.value (renaming).empty());
    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);

    // The dead workstation's rename still waits on the server, and so the lock stays.
    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (nextFile, &problem));
    EXPECT_EQ (problem, TRANS ("Restore_Error_AnotherRestore"));
    EXPECT_EQ (target.value (lockHeld), "1");

    holder.sqlQueryNA ("COMMIT");
    const auto gone = juce::Time::getMillisecondCounter() + 30000;
    while (target.value (lockHeld) == "1" && juce::Time::getMillisecondCounter() < gone)
        juce::Thread::sleep (10);
    ASSERT_EQ (target.value (lockHeld), "0") << "the server ends the dead connection once its rename is done";
    EXPECT_EQ (StoredRows::difference (StoredRows (target, live), deadRows), "");
    ASSERT_TRUE (leftovers (target).contains (juce::String (TestDatabase::storedName (live + "_previous"))))
        << leftovers (target);

    LogCapture log;
    EXPECT_TRUE (DatabaseDump::restore (nextFile, &problem)) << problem;
    EXPECT_EQ (StoredRows::difference (StoredRows (target, live), nextRows), "");
    EXPECT_EQ (leftovers (target), "");
    EXPECT_TRUE (log.contains ("its clean-up is finished now")) << log.getText();
    deadFile.deleteFile();
    nextFile.deleteFile();
}
