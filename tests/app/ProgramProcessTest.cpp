/*
 * Runs the built program as a real child process and judges it from outside: by its exit status,
 * its log and its settings file. Each test prepares a ProgramUser, starts the program in that
 * user's home and waits for the main window's line in the log before it does anything else. That
 * line is the sign that start-up is over, so a signal sent afterwards meets a running program.
 * Every test here depends on the logger writing a file, hence the logger modes 2 and 3.
 */
#include "ProgramProcess.h"

#include "data/values/DateTime.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPartner.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace
{
    constexpr int startTimeoutMs = 30000, endTimeoutMs = 15000;
    const juce::String mainWindowLine ("launching mainwindow");

    // A user of the program: a HOME with settings that name the test's database
    // and a winery in it complete enough that start-up shows no box.
    class ProgramUser
    {
    public:
        // Everything has to be in place before the program starts: first the rows in the database,
        // then the settings that refer to them by id, and last the settings file itself.
        explicit ProgramUser (int loggerMode)
        {
            TestPartner (db, "Vinar").dolgoime ("Vinar").drzava (185).davcna ("").tipstranke (1).active().insert();
            db.exec ("INSERT INTO fubprem(taxnumber,oznakapp) VALUES('12345678','PP1')");
            db.exec ("INSERT INTO blagajna(oznaka,opis,prostor) VALUES('B1','',(SELECT MAX(id) FROM fubprem))");

            const auto& server = TestDatabase::server();
            juce::StringPairArray values;
            values.set ("dbhost", server.host);
            values.set ("dbport", juce::String ((int) server.port));
            values.set ("dbname", db.getName());
            values.set ("dbuser", server.user);
            values.set ("dbpassword", server.password); // in clear, as an older version kept it
            values.set ("resourcespath", MOSTREL_RESOURCES_DIR);
            values.set ("logger_mode", juce::String (loggerMode));
            // The database is the test's own, so the highest id is that of the row inserted above.
            values.set ("oznakapp.id", db.value ("SELECT MAX(id) FROM fubprem"));
            values.set ("blagajnaid", db.value ("SELECT MAX(id) FROM blagajna"));
            values.set ("b_podjetje", db.value ("SELECT MAX(id) FROM stranka"));
            values.set ("uporabnik:id", db.value ("SELECT MAX(id) FROM stranka"));
            // The company's two certificates, as far as start-up looks at them.
            home.createDirectory();
            const auto certificate = home.getChildFile ("podjetje.p12");
            certificate.replaceWithText ("a PKCS#12 file");
            values.set ("p12_file", certificate.getFullPathName());
            values.set ("furs_password", "geslo");
            values.set ("eracun_cert", certificate.getFullPathName());
            values.set ("eracun_password", "geslo");
            values.set ("furs_software_supplier", "87654326");

            // The form in which JUCE keeps a PropertiesFile as XML: one VALUE element per key,
            // with the attributes name and val.
            juce::XmlElement root ("PROPERTIES");
            for (auto& key : values.getAllKeys())
            {
                auto* v = root.createNewChildElement ("VALUE");
                v->setAttribute ("name", key);
                v->setAttribute ("val", values[key]);
            }
            settingsFile().getParentDirectory().createDirectory();
            root.writeTo (settingsFile());
        }

        ~ProgramUser() { home.deleteRecursively(); }

        juce::File settingsFile() const { return home.getChildFile (".config/Mostrel/Mostrel.settings"); }
        juce::File dataFolder() const { return home.getChildFile (".local/share/Mostrel"); }
        juce::File logFile() const { return dataFolder().getChildFile ("Mostrel.log"); }

        TestDatabase db;
        // Only a name at first. The constructor's body creates the folder, and the destructor
        // removes it with all the program wrote there.
        juce::File home{juce::File::createTempFile ("mostrel-user")};
    };

    // Leaves out empty lines, so the last entry is the last line with text even when the log ends
    // in a line break.
    juce::StringArray nonEmptyLines (const juce::File& file)
    {
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }
} // namespace

TEST (Program, aQuitRequestClosesTheProgramWithItsSettingsSavedAndTheLogEnded)
{
    ProgramUser user (2);
    user.logFile().getParentDirectory().createDirectory();
    juce::MemoryOutputStream old;
    // Just over 1 MiB, far above what may stay, and written before the start, because the log is
    // cut when the program opens it.
    for (int i = 0; old.getDataSize() < 1024 * 1024; ++i)
        old << "line of an earlier run " << i << "\n";
    user.logFile().replaceWithData (old.getData(), old.getDataSize());

    ProgramProcess program (user.home);
    ASSERT_TRUE (program.start());
    // A signal sent earlier could end the program before it is ready to close in order, and the
    // status below would then say nothing about quitting.
    ASSERT_TRUE (ProgramProcess::waitForText (user.logFile(), mainWindowLine, startTimeoutMs));

    program.sendSignal (SIGTERM);
    const auto status = program.waitForExit (endTimeoutMs);
    ASSERT_TRUE (status.has_value());
    // WIFEXITED rules out an end by the signal itself: SIGTERM has to be handled and lead to a
    // normal exit with code 0.
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0);

    const auto text = user.logFile().loadFileAsString();
    // 128 KB of the old log may stay, which leaves 72 KB for the lines of this run.
    EXPECT_LT (user.logFile().getSize(), 200 * 1024) << "the old log was cut to its last 128 KB";
    EXPECT_FALSE (text.contains ("line of an earlier run 0\n"));
    EXPECT_TRUE (text.contains ("Zaganjam Mostrel verzija 2.2.0 pripravljena "));
    EXPECT_TRUE (text.contains ("Here are a few system statistics..."));
    EXPECT_TRUE (text.contains ("staring here in main"));

    const auto last = nonEmptyLines (user.logFile()).strings.getLast();
    EXPECT_TRUE (last.endsWith (" Shutting down logger")) << last;
    // The first 19 characters are the time stamp, as long as "2024-01-31 12:00:00".
    EXPECT_TRUE (DateTime::isValidSqlDateTime (last.substring (0, 19))) << last;

    const auto settings = user.settingsFile().loadFileAsString();
    // None of these three was in the file ProgramUser wrote, so they show that the program saved
    // its settings on the way out.
    EXPECT_TRUE (settings.contains ("name=\"settings_version\" val=\"1\""));
    EXPECT_TRUE (settings.contains ("name=\"WindowWidth\""));
    EXPECT_TRUE (settings.contains ("name=\"uporabnik\" val=\"Vinar\""));
    // ProgramUser wrote the password in clear, so its absence shows that the program has replaced
    // that entry.
    EXPECT_FALSE (settings.contains (juce::String (TestDatabase::server().password))) << "stored protected";
}

TEST (Program, aSecondStartIsToldToTheRunningProgram)
{
    ProgramUser user (2);
    ProgramProcess first (user.home);
    ASSERT_TRUE (first.start());
    ASSERT_TRUE (ProgramProcess::waitForText (user.logFile(), mainWindowLine, startTimeoutMs));

    ProgramProcess second (user.home);
    ASSERT_TRUE (second.start ({"--again"}));
    // No signal is sent to the second program: it has to find the first one and end by itself,
    // with code 0.
    const auto status = second.waitForExit (endTimeoutMs);
    ASSERT_TRUE (status.has_value());
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0);

    EXPECT_TRUE (ProgramProcess::waitForText (user.logFile(), "the program was started again: --again", 5000));
    // The first and the last position are equal only if the line stands there once. Were it
    // missing, both would be -1, but the wait above has already found it.
    EXPECT_EQ (user.logFile().loadFileAsString().indexOf (mainWindowLine),
               user.logFile().loadFileAsString().lastIndexOf (mainWindowLine))
        << "one main window only";

    first.sendSignal (SIGTERM);
    EXPECT_TRUE (first.waitForExit (endTimeoutMs).has_value());
}

TEST (Program, aCrashLeavesItsEntryAndStackInTheLog)
{
    // Started as one that may dump core: the program itself switches it off,
    // since a core would hold its decrypted passwords.
    rlimit core{};
    ::getrlimit (RLIMIT_CORE, &core);
    // The limits belong to the test process and are inherited by its children, so they are raised
    // for the start alone and put back right after it.
    const auto before = core;
    core.rlim_cur = core.rlim_max;
    ::setrlimit (RLIMIT_CORE, &core);

    ProgramUser user (2);
    ProgramProcess program (user.home);
    // Kept in a variable so that the limit is restored before the assertion, which leaves the test
    // when it fails.
    const bool started = program.start();
    ::setrlimit (RLIMIT_CORE, &before);
    ASSERT_TRUE (started);
    ASSERT_TRUE (ProgramProcess::waitForText (user.logFile(), mainWindowLine, startTimeoutMs));
    // The entry in /proc exists only while the process does, so it is read before the crash. The
    // two zeros are the soft and the hard limit.
    const auto limits = juce::File ("/proc/" + juce::String (program.getPid()) + "/limits").loadFileAsString();
    EXPECT_TRUE (limits.contains ("Max core file size        0                    0")) << limits;

    program.sendSignal (SIGSEGV);
    const auto status = program.waitForExit (endTimeoutMs);
    ASSERT_TRUE (status.has_value());
    // After writing its entry the program still has to die of the signal; an ordinary exit would
    // hide the crash from whoever started it.
    EXPECT_TRUE (WIFSIGNALED (*status) && WTERMSIG (*status) == SIGSEGV);
    EXPECT_FALSE (WCOREDUMP (*status));

    const auto text = user.logFile().loadFileAsString();
    // Empty when the heading is missing, otherwise all that follows it, so the numbered stack has
    // to begin right there with 0. A line numbered 3 shows that the stack goes deeper than the top
    // entry.
    const auto entry = text.fromFirstOccurrenceOf ("FATAL ERROR:Program crashed!\r\nStack:\r\n", false, false);
    ASSERT_TRUE (entry.isNotEmpty()) << text.getLastCharacters (2000);
    EXPECT_TRUE (entry.startsWith ("0: "));
    EXPECT_TRUE (entry.contains ("\n3: "));
    EXPECT_TRUE (entry.contains ("CrashHandler"));
}

TEST (Program, loggerModeThreeStartsANewLogFileEachTime)
{
    ProgramUser user (3);
    // The files of the earlier runs. Its size also tells whether the current run has been found:
    // during run 0 it stays 0 until the file appears, then becomes 1 and ends the wait.
    juce::Array<juce::File> started;

    for (int run = 0; run < 2; ++run)
    {
        ProgramProcess program (user.home);
        ASSERT_TRUE (program.start());

        // This run's file is the one not seen before that shows the main window.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
        while (started.size() == run && juce::Time::getMillisecondCounter() < end)
        {
            for (auto& f : user.dataFolder().findChildFiles (juce::File::findFiles, false, "Mostrel20*.log"))
                if (!started.contains (f) && f.loadFileAsString().contains (mainWindowLine))
                    started.add (f);
            juce::Thread::sleep (50);
        }
        ASSERT_EQ (started.size(), run + 1) << "run " << run;

        // The program has to be gone before the next turn, or the second start would be refused as
        // a second instance and open no main window.
        program.sendSignal (SIGTERM);
        ASSERT_TRUE (program.waitForExit (endTimeoutMs).has_value());
    }

    for (auto& f : started)
    {
        EXPECT_TRUE (f.loadFileAsString().contains ("Log started: ")) << f.getFileName();
        EXPECT_TRUE (f.loadFileAsString().contains (" Shutting down logger")) << f.getFileName();
    }
    // Mode 3 writes only to files of its own, so the single log of mode 2 must not appear.
    EXPECT_FALSE (user.logFile().exists());
}
