#include "UpgradeFixture.h"

#include "data/session/MySQLtoXml.h"
#include "data/session/SQLtoXml.h"
#include "app/DatabaseUpgradeAtStartup.h"
#include "app/UpdateDBMProgressThread.h"
#include "app/UpdateDBProgressThread.h"
#include "data/session/ServerLock.h"
#include "data/upgrades/UpgradeRunLock.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StoredRows.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

using UpgradeFixture::field;

namespace
{
    /** A test process is no JUCE application, so Xlib's own error handler would
        end it at the first harmless error of a server without a window manager;
        errors are ignored as the application's handler ignores them. */
    const bool xErrorsIgnored = []
    {
        using Handler = int (*) (void*, void*);
        // The library is looked up at run time, so a machine without it skips the handler and the
        // tests still start. The handle stays open because the handler remains installed in the
        // library.
        if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto set = (Handler (*) (Handler)) dlsym (x11, "XSetErrorHandler"))
                set ([] (void*, void*) { return 0; });
        // The value itself says nothing; initialising a namespace-scope constant is what gets the
        // lambda run before the tests.
        return true;
    }();

    /** The texts of the message boxes shown, as "icon|title|text". */
    std::vector<std::string> messages (const ScriptedDialogs& dialogs)
    {
        // Questions and file choosers are left out here, so a test that cares about a question has
        // to look at getShown() as well. Icon, title and text are joined so that one string
        // comparison covers the three.
        std::vector<std::string> result;
        for (const auto& s : dialogs.getShown())
            if (s.kind == DialogScript::Kind::message)
                result.push_back (std::to_string (s.iconKind) + "|" + s.title.toStdString() + "|"
                                  + s.text.toStdString());
        return result;
    }

    // Builds a database at version 36 with the tables listed. A completed run from here ends at
    // version 41, which is what the tests below look for.
    void buildForLastStep (TestDatabase& db)
    {
        UpgradeFixture::build (db, 36,
                               {"glavna", "stranka", "drzava", "opravilo", "racun", "artikel", "posoda", "iban",
                                "sorta", "tipizacija", "postavka", "kalo", "starovino", "vinopravilo", "steklenicenje",
                                "bizpisek", "transakcija", "banka", "pretok"});
    }

    /** The run lock of a database these tests do without: free, or held by
        another workstation for good, with the number the run was given. */
    struct StandInLock : UpgradeRunLock
    {
        // Returned for whatever name is asked, so it has to suit the number the window under test
        // is started with.
        int stored;
        bool heldElsewhere = false;
        // Called on the thread that waits for the lock, once per waiting try. A callback meant to
        // act a single time has to remember that itself.
        std::function<void()> whileWaiting; // the user, between two tries
        explicit StandInLock (int number, bool busy = false) : stored (number), heldElsewhere (busy) {}
        Take take (int waitSeconds) override
        {
            // A try with zero seconds answers at once and does not count as waiting, so the
            // callback is left alone then.
            if (heldElsewhere && waitSeconds > 0)
            {
                if (whileWaiting)
                    whileWaiting();
                // A short pause in place of the seconds asked for: the caller's retry loop does
                // not spin, and the test stays quick.
                juce::Thread::sleep (50);
            }
            return heldElsewhere ? Take::busy : Take::taken;
        }
        std::optional<int> storedNumber (const char*) override { return stored; }
    };

    // Clicks the buttons of the window's alert as a user would. It may be called from a step or
    // from the lock wait, because the click is queued for the message thread, where JUCE
    // components have to be handled. The window is held by reference and must still exist when the
    // queued call runs.
    void pressCancel (juce::ThreadWithProgressWindow& window)
    {
        juce::MessageManager::callAsync (
            [&window]
            {
                // Without an alert window the queued call does nothing. Only direct children that
                // are buttons are clicked.
                if (auto* alert = window.getAlertWindow())
                    for (auto* child : alert->getChildren())
                        if (auto* button = dynamic_cast<juce::Button*> (child))
                            button->triggerClick();
            });
    }
} // namespace

TEST (UpgradeWindow, runsTheStepsBehindTheWindowAndTellsTheOutcome)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildForLastStep (db);
    ScriptedDialogs dialogs;

    // Only the starting version is passed, so the window uses its own steps and lock on the
    // database built above.
    UpdateDBProgressThread window (36);
    // runThread is true when the thread ended by itself and false when the user cancelled, so it
    // is checked apart from the outcome.
    EXPECT_TRUE (window.runThread());

    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::completed);
    EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), "41");
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"3|Database update|Database update successful"}));
}

TEST (UpgradeWindow, cancelLetsTheRunningStepEndAndStopsTheChain)
{
    ScriptedDialogs dialogs;
    std::vector<int> ran;

    // The step has to reach the window that is being constructed with it, so it goes through this
    // pointer. It must be set before runThread, since the first step uses it.
    UpdateDBProgressThread* self = nullptr;
    StandInLock lock (30);
    UpdateDBProgressThread window (
        30,
        [&] (int from) -> UpgradeCatalogue::SchemaStep
        {
            // The number is copied because the factory's parameter is gone by the time the step
            // runs; the rest are locals of the test that outlive the run.
            return [&, from]
            {
                ran.push_back (from);
                if (from == 30)
                {
                    pressCancel (*self);
                    juce::Thread::sleep (600); // the window notices the cancel while the step still runs
                }
                // The step reports success even after the cancel, so the chain can only have
                // stopped because of the cancel. Had it gone on, 31 would follow 30 in the list.
                return true;
            };
        },
        &lock);
    self = &window;

    EXPECT_FALSE (window.runThread());

    EXPECT_EQ (ran, (std::vector<int>{30}));
    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::cancelled);
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"2|Database update|Database update cancelled"}));
}

// Each maintenance step handed out fails at once, so the run ends at the first one, and the box
// must speak of failure and not of cancelling.
TEST (UpgradeWindow, aFailedStepIsReportedAsAFailure)
{
    ScriptedDialogs dialogs;
    StandInLock lock (2);
    UpdateDBMProgressThread window (
        2,
        [] (int) -> UpgradeCatalogue::MaintenanceStep
        { return [] (UpgradeProgress&, int) { return StepOutcome::failed; }; },
        &lock);
    window.runThread();

    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::failed);
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"2|Database manteinance|Database manteinance failed"}));
}

// A workstation that starts while another upgrades waits behind its window
// saying so; Cancel quits with that sentence and no step runs.
TEST (UpgradeWindow, cancelWhileAnotherWorkstationUpgradesRunsNoStepAndSaysWhy)
{
    ScriptedDialogs dialogs;
    std::vector<int> ran;
    StandInLock lock (30, true);
    UpdateDBProgressThread window (
        30,
        [&] (int from) -> UpgradeCatalogue::SchemaStep
        {
            return [&, from]
            {
                ran.push_back (from);
                return true;
            };
        },
        &lock);
    // Set only now because it needs the finished window. The flag lives in the closure, hence
    // mutable, and keeps its value from one wait to the next.
    lock.whileWaiting = [&window, pressed = false]() mutable
    {
        // exchange returns the old value: the first wait gets false and presses Cancel, and later
        // waits get true and do nothing, so one click is queued however long the wait lasts.
        if (!std::exchange (pressed, true))
            pressCancel (window);
    };

    EXPECT_FALSE (window.runThread());
    EXPECT_TRUE (ran.empty());
    // Cancel was pressed here too, but the lock was still held elsewhere, so the outcome names the
    // other run and not a cancel.
    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::otherRunning);
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"2|Database update|UPGRADE_Error_OtherRun"}));
}

TEST (DatabaseUpgradeAtStartup, stopsOnAVersionItCannotWorkWith)
{
    // Each case changes a database built at version 41 and states whether the program may go on
    // and exactly which boxes appear. Versions 1 and 6 get the same text as a missing version,
    // while 0 and -1 are named in the message. A maintenance level of -1 is reported, yet the
    // start goes on.
    struct Case
    {
        const char* name;
        const char* setup;
        bool goesOn;
        std::vector<std::string> shown;
    } const cases[] = {
        {"current", "UPDATE settings SET val_i=val_i", true, {}},
        {"newer", "UPDATE settings SET val_i=42 WHERE ime='dbversion'", false, {"2|Napaka|ERROR.MAIN.006"}},
        {"no version", "DELETE FROM settings WHERE ime='dbversion'", false, {"2|Napaka|ERROR.MAIN.004"}},
        {"version 0",
         "UPDATE settings SET val_i=0 WHERE ime='dbversion'",
         false,
         {"2|Napaka|UPGRADE_Error_VersionOutOfRange 0"}},
        {"version -1",
         "UPDATE settings SET val_i=-1 WHERE ime='dbversion'",
         false,
         {"2|Napaka|UPGRADE_Error_VersionOutOfRange -1"}},
        {"version 1", "UPDATE settings SET val_i=1 WHERE ime='dbversion'", false, {"2|Napaka|ERROR.MAIN.004"}},
        {"version 6", "UPDATE settings SET val_i=6 WHERE ime='dbversion'", false, {"2|Napaka|ERROR.MAIN.004"}},
        {"maintenance level -1",
         "UPDATE settings SET val_i=-1 WHERE ime='dbmanteinance'",
         true,
         {"2|Napaka|UPGRADE_Error_LevelOutOfRange -1"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        UpgradeFixture::build (db, 41, {"opravilo"});
        db.exec (c.setup);
        // Taken after the setup statement, so the comparison at the end sees only what the
        // start-up itself changed.
        const StoredRows before (db);
        ScriptedDialogs dialogs;
        MySQLtoXml startup;
        int backups = 0;

        // The callback counts and then reports success, because the count is above zero after the
        // increment. A count still at 0 afterwards proves that no backup was started.
        EXPECT_EQ (DatabaseUpgradeAtStartup::run (startup, [&] (const juce::File&) { return ++backups > 0; }),
                   c.goesOn);
        EXPECT_EQ (messages (dialogs), c.shown);
        EXPECT_EQ (backups, 0);
        EXPECT_FALSE (dialogs.anyShownContaining ("successful"));
        EXPECT_EQ (StoredRows::difference (StoredRows (db), before), "") << "the database is left as it was";
    }
}

// Another workstation holds the database's maintenance lock when this one
// starts: this one waits, then reads the version again under the lock and
// decides as a first one would. When the other brought the database forward
// it says so and runs nothing; when the other ended without a step (killed,
// or its user said no to going on without a backup), this one announces the
// steps and offers its own backup, and its own user's no stops it too.
TEST (DatabaseUpgradeAtStartup, aWorkstationThatWaitedDecidesUnderTheLockAsAFirstOne)
{
    struct Case
    {
        const char* name;
        bool otherUpgrades;
        // What the backup callback returns. It plays no part when the other workstation upgraded,
        // as no backup is made then.
        bool backupWritten;
        bool goesOn;
        const char* version;
        std::vector<std::string> shown; // after the backup box, when one is offered
    } const cases[] = {
        {"the other upgraded", true, true, true, "41", {"3|Database update|UPGRADE_Info_DoneElsewhere"}},
        {"the other ran nothing", false, true, true, "41", {"3|Database update|ERROR.MAIN.005"}},
        {"the other ran nothing, this backup fails, its user says no",
         false,
         false,
         false,
         "36",
         {"3|Database update|ERROR.MAIN.005"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        buildForLastStep (db);
        // Level 2 is one below the 3 that the other workstation stores, so the maintenance is
        // pending as well as the schema upgrade.
        db.exec ("UPDATE settings SET val_i=2 WHERE ime='dbmanteinance'");
        const auto name = db.getName();
        ScriptedDialogs dialogs;
        const auto chosen =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pred-nadgradnjo.db");
        // A file is chosen only where a backup is offered; when the other workstation has done the
        // work, no chooser is expected.
        if (!c.otherUpgrades)
            dialogs.thenChoose (chosen);
        // 0 is the result of closing a yes/no/cancel box by Cancel, and it stops the start just as
        // a no does.
        if (!c.backupWritten)
            dialogs.thenAnswer (0);

        // Written by the other thread and polled by this one, so it has to be atomic.
        std::atomic<bool> holding{false};
        std::thread other (
            [&]
            {
                // MySQL ties a named lock to the session that took it, so the other workstation
                // needs a connection of its own for this one to be kept out.
                SQLtoXml theirConnection;
                ASSERT_TRUE (theirConnection.connect());
                ServerLock theirs (theirConnection, juce::String (name));
                holding = theirs.take (0) == ServerLock::Result::taken;
                // It finishes once this workstation is waiting for the lock.
                const auto end = juce::Time::getMillisecondCounter() + 30000;
                // The process list shows the statement each session is executing, so a blocked
                // GET_LOCK on this database becomes visible there. The escaped quote makes the
                // pattern end in a quote followed by ,1), which matches a lock call with a
                // one-second timeout. The counting query does not match itself, as it begins
                // differently.
                while (db.value ("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                 "'SELECT GET_LOCK(%"
                                 + name + "%\\',1)'")
                           == "0"
                       && juce::Time::getMillisecondCounter() < end)
                    juce::Thread::sleep (20);
                if (c.otherUpgrades)
                {
                    // Both values are written while the lock is still held, so the waiting
                    // workstation finds them when it reads again under the lock.
                    db.exec ("UPDATE settings SET val_i=41 WHERE ime='dbversion'");
                    db.exec ("UPDATE settings SET val_i=3 WHERE ime='dbmanteinance'");
                }
                theirs.release();
            });
        // The start-up must not begin before the lock is held, or it would find the lock free and
        // have nothing to wait for.
        while (!holding)
            juce::Thread::sleep (5);

        MySQLtoXml startup;
        int backups = 0;
        EXPECT_EQ (DatabaseUpgradeAtStartup::run (startup,
                                                  [&] (const juce::File&)
                                                  {
                                                      ++backups;
                                                      return c.backupWritten;
                                                  }),
                   c.goesOn);
        // The other thread uses db until it ends, so it is joined before db is read here again.
        other.join();

        const auto shown = messages (dialogs);
        ASSERT_FALSE (shown.empty());
        EXPECT_EQ (shown.front(), c.shown.front());
        // A backup that fails counts as well, because the callback increments before it returns
        // its result.
        EXPECT_EQ (backups, c.otherUpgrades ? 0 : 1);
        if (!c.otherUpgrades && c.backupWritten)
        {
            // Searched for in the list, not compared with the whole of it, because the boxes about
            // the backup are shown too.
            EXPECT_NE (std::find (shown.begin(), shown.end(), "3|Database update|Database update successful"),
                       shown.end());
        }
        if (!c.backupWritten)
        {
            // The question being the last box means that nothing was announced or run after the
            // no.
            EXPECT_EQ (dialogs.getShown().back().text, "UPGRADE_Ask_GoOnWithoutBackup");
        }
        EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), c.version);
    }
}

// Two workstations as processes: the first holds the lock while its user is
// asked whether to go on without the backup that failed, and the second
// starts meanwhile and waits. The first's user says "Ne" (or the first is
// killed at that question): it changes nothing, and the second, once it has
// the lock, announces the upgrade and offers its own backup as a first one
// does; its own user's "Ne" stops it there too.
TEST (DatabaseUpgradeAtStartup, aWaitingWorkstationAsksAgainAfterAnotherProcessEndsWithoutUpgrading)
{
    struct Case
    {
        const char* name;
        // Whether the first process dies at its question, without releasing the lock itself, or
        // lives on to hear its user's no.
        bool firstKilled;
        bool backupWritten; // by the second
        const char* version;
    } const cases[] = {
        {"the first says no, the second backs up", false, true, "41"},
        {"the first says no, and so does the second", false, false, "36"},
        {"the first is killed at its question", true, true, "41"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        buildForLastStep (db);
        db.exec ("UPDATE settings SET val_i=2 WHERE ime='dbmanteinance'");
        const auto chosen =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pred-nadgradnjo.db");
        // IS_USED_LOCK gives the holder's connection number, or NULL when the lock is free, so the
        // query answers 1 exactly while somebody holds it.
        const auto lockHeld =
            "SELECT IS_USED_LOCK('mostrel.maintenance." + TestDatabase::storedName (db.getName()) + "') IS NOT NULL";

        // A real process is needed because one case kills it. It is forked before the parent makes
        // its own dialogs and start-up objects, so the two share neither.
        const pid_t first = ::fork();
        ASSERT_GE (first, 0);
        if (first == 0)
        {
            ScriptedDialogs theirs;
            // In a yes/no/cancel box 1 is yes, 2 is no and 0 is Cancel. The answer is used after
            // the callback below returns, and so not at all when the process is killed there.
            theirs.thenChoose (chosen).thenAnswer (2);
            theirs.whileShown (
                [&] (const ScriptedDialogs::Shown& box)
                {
                    if (box.text != "UPGRADE_Ask_GoOnWithoutBackup")
                        return;
                    // The user thinks until the other workstation waits for
                    // this database's lock; other programs of the suite take
                    // locks of their own on the same server meanwhile.
                    SQLtoXml probe;
                    const auto end = juce::Time::getMillisecondCounter() + 30000;
                    // The child asks through its own connection, since the parent is using db
                    // meanwhile. The doubled quotes stand for single ones inside the SQL string,
                    // and the full lock name keeps waits for other locks from matching.
                    while (probe.sqlQueryOneStringSilent (
                               "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                               "'SELECT GET_LOCK(''mostrel.maintenance."
                               + TestDatabase::storedName (db.getName()) + "'',%'")
                               == "0"
                           && juce::Time::getMillisecondCounter() < end)
                        juce::Thread::sleep (20);
                    // SIGKILL cannot be handled, so no destructor runs and no release is sent; the
                    // server frees the lock once it sees the connection gone.
                    if (c.firstKilled)
                        ::raise (SIGKILL);
                });
            MySQLtoXml startup;
            // The backup always fails here, which is what brings up the question. The decision
            // travels to the parent as exit status 0 or 1, and _exit skips destructors and exit
            // handlers, so the child's copy of db is not torn down.
            const bool goesOn = DatabaseUpgradeAtStartup::run (startup, [] (const juce::File&) { return false; });
            ::_exit (goesOn ? 0 : 1);
        }
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        while (db.value (lockHeld) != "1" && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        // Without the lock held by the first process this one would not be the second, and the
        // rest of the case would prove nothing.
        ASSERT_EQ (db.value (lockHeld), "1");

        ScriptedDialogs dialogs;
        dialogs.thenChoose (chosen);
        if (!c.backupWritten)
            dialogs.thenAnswer (2);
        // Has to exist before run, so that the line about waiting is caught.
        LogCapture log;
        MySQLtoXml startup;
        int backups = 0;
        const bool goesOn = DatabaseUpgradeAtStartup::run (startup,
                                                           [&] (const juce::File&)
                                                           {
                                                               ++backups;
                                                               return c.backupWritten;
                                                           });
        int status = -1;
        ::waitpid (first, &status, 0);
        // A killed child reports the signal and has no exit status; otherwise status 1 stands for
        // a run that returned false.
        if (c.firstKilled)
            EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL);
        else
            EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 1) << "the first stops at its user's no";

        EXPECT_TRUE (log.contains ("waiting for it")) << "the second waited for the first";
        EXPECT_EQ (goesOn, c.backupWritten);
        // One in each case: the second makes its own attempt whether or not that attempt then
        // succeeds.
        EXPECT_EQ (backups, 1);
        const auto shown = messages (dialogs);
        ASSERT_FALSE (shown.empty());
        EXPECT_EQ (shown.front(), "3|Database update|ERROR.MAIN.005");
        EXPECT_EQ (dialogs.countShownContaining ("Database update successful"), c.backupWritten ? 1 : 0);
        if (!c.backupWritten)
        {
            EXPECT_EQ (dialogs.getShown().back().text, "UPGRADE_Ask_GoOnWithoutBackup");
        }
        EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), c.version);
    }
}

TEST (DatabaseUpgradeAtStartup, offersABackupAndUpgrades)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildForLastStep (db);
    ScriptedDialogs dialogs;
    // Chosen with the extension .sql on purpose: the callback must receive the same path ending in
    // .db.
    const auto chosen = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pred-nadgradnjo.sql");
    dialogs.thenChoose (chosen);
    juce::File written;

    MySQLtoXml startup;
    EXPECT_TRUE (DatabaseUpgradeAtStartup::run (startup,
                                                [&] (const juce::File& f)
                                                {
                                                    written = f;
                                                    return true;
                                                }));

    EXPECT_EQ (written, chosen.withFileExtension (".db"));
    // The whole list is compared, so the order announcement, backup, result counts, and no further
    // message box may appear. No answer is queued because a backup that succeeds raises no
    // question.
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"3|Database update|ERROR.MAIN.005",
                                                             "3|Database backup|Database backuped to "
                                                                 + written.getFullPathName().toStdString(),
                                                             "3|Database update|Database update successful"}));
    EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), "41");
}

// A level that is missing, or stored as NULL, is level 0: the maintenance
// runs from there.
TEST (DatabaseUpgradeAtStartup, createsAMissingLevelAndRunsTheMaintenance)
{
    for (const char* level :
         {"DELETE FROM settings WHERE ime='dbmanteinance'", "UPDATE settings SET val_i=NULL WHERE ime='dbmanteinance'"})
    {
        SCOPED_TRACE (level);
        TestDatabase db (TestDatabase::Contents::empty);
        buildForLastStep (db);
        // With the version already at 41 only the maintenance is left to run, which is why the
        // titles below name it and not the update.
        db.exec ("UPDATE settings SET val_i=41 WHERE ime='dbversion'");
        db.exec (level);
        ScriptedDialogs dialogs;
        const auto chosen =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pred-vzdrzevanjem.db");
        dialogs.thenChoose (chosen);

        dialogs.thenAnswer (1); // go on without the backup

        MySQLtoXml startup;
        EXPECT_TRUE (DatabaseUpgradeAtStartup::run (startup, [] (const juce::File&) { return false; }));

        EXPECT_EQ (messages (dialogs),
                   (std::vector<std::string>{"3|Database manteinance|ERROR.MAIN.005",
                                             "2|Database backup|Problems occured when storing database to "
                                                 + chosen.getFullPathName().toStdString(),
                                             "3|Database manteinance|Database manteinance successful"}));
        // The question is not a message box and so is missing from the list above; it is looked
        // for separately.
        EXPECT_TRUE (dialogs.anyShownContaining ("UPGRADE_Ask_GoOnWithoutBackup"));
        EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbmanteinance'"), "3");
        // The row must be created when it was deleted and reused when it held NULL. A second row
        // for the same name would make this 2.
        EXPECT_EQ (field (db, "SELECT COUNT(*) FROM settings WHERE ime='dbmanteinance'"), "1");
    }
}

TEST (DatabaseUpgradeAtStartup, aFailedBackupAsksBeforeTheUpgradeRuns)
{
    // 2 is no and 0 is Cancel; either must stop the start, so only an explicit yes goes on without
    // a backup.
    for (int answer : {2, 0})
    {
        SCOPED_TRACE (answer);
        TestDatabase db (TestDatabase::Contents::empty);
        buildForLastStep (db);
        ScriptedDialogs dialogs;
        const auto chosen =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pred-nadgradnjo.db");
        dialogs.thenChoose (chosen).thenAnswer (answer);

        MySQLtoXml startup;
        EXPECT_FALSE (DatabaseUpgradeAtStartup::run (startup, [] (const juce::File&) { return false; }));
        EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"3|Database update|ERROR.MAIN.005",
                                                                 "2|Database backup|Problems occured when storing "
                                                                 "database to "
                                                                     + chosen.getFullPathName().toStdString()}));
        ASSERT_FALSE (dialogs.getShown().empty());
        // The list above leaves questions out, so the last box is checked by itself: it must be
        // the question, with no box after the answer.
        EXPECT_EQ (dialogs.getShown().back().kind, DialogScript::Kind::yesNoCancel);
        EXPECT_EQ (dialogs.getShown().back().text, "UPGRADE_Ask_GoOnWithoutBackup");
        // The version is still the one the database was built with, so no step ran before the
        // question was answered.
        EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), "36");
    }
}
