#include "UpgradeFixture.h"

#include "data/MySQLtoXml.h"
#include "app/DatabaseUpgradeAtStartup.h"
#include "app/UpdateDBMProgressThread.h"
#include "app/UpdateDBProgressThread.h"

#include "tests/support/ScriptedDialogs.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using UpgradeFixture::field;

namespace
{
    /** A test process is no JUCE application, so Xlib's own error handler would
        end it at the first harmless error of a server without a window manager;
        errors are ignored as the application's handler ignores them. */
    const bool xErrorsIgnored = []
    {
        using Handler = int (*) (void*, void*);
        if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto set = (Handler (*) (Handler)) dlsym (x11, "XSetErrorHandler"))
                set ([] (void*, void*) { return 0; });
        return true;
    }();

    /** The texts of the message boxes shown, as "icon|title|text". */
    std::vector<std::string> messages (const ScriptedDialogs& dialogs)
    {
        std::vector<std::string> result;
        for (const auto& s : dialogs.getShown())
            if (s.kind == DialogScript::Kind::message)
                result.push_back (std::to_string (s.iconKind) + "|" + s.title.toStdString() + "|"
                                  + s.text.toStdString());
        return result;
    }

    void buildForLastStep (TestDatabase& db)
    {
        UpgradeFixture::build (db, 36,
                               {"glavna", "stranka", "drzava", "opravilo", "racun", "artikel", "posoda", "iban",
                                "sorta", "tipizacija", "postavka", "kalo", "starovino", "vinopravilo", "steklenicenje",
                                "bizpisek", "transakcija", "banka"});
    }

    void pressCancel (juce::ThreadWithProgressWindow& window)
    {
        juce::MessageManager::callAsync (
            [&window]
            {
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

    UpdateDBProgressThread window (36);
    EXPECT_TRUE (window.runThread());

    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::completed);
    EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), "39");
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"3|Database update|Database update successful"}));
}

TEST (UpgradeWindow, cancelLetsTheRunningStepEndAndStopsTheChain)
{
    ScriptedDialogs dialogs;
    std::vector<int> ran;

    UpdateDBProgressThread* self = nullptr;
    UpdateDBProgressThread window (30,
                                   [&] (int from) -> UpgradeCatalogue::SchemaStep
                                   {
                                       return [&, from]
                                       {
                                           ran.push_back (from);
                                           if (from == 30)
                                           {
                                               pressCancel (*self);
                                               juce::Thread::sleep (
                                                   600); // the window notices the cancel while the step still runs
                                           }
                                           return true;
                                       };
                                   });
    self = &window;

    EXPECT_FALSE (window.runThread());

    EXPECT_EQ (ran, (std::vector<int>{30}));
    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::cancelled);
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"2|Database update|Database update cancelled"}));
}

TEST (UpgradeWindow, aFailedStepIsReportedAsAFailure)
{
    ScriptedDialogs dialogs;
    UpdateDBMProgressThread window (2,
                                    [] (int) -> UpgradeCatalogue::MaintenanceStep
                                    { return [] (UpgradeProgress&, int) { return StepOutcome::failed; }; });
    window.runThread();

    EXPECT_EQ (window.getOutcome(), UpgradeRun::Outcome::failed);
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"2|Database manteinance|Database manteinance failed"}));
}

TEST (DatabaseUpgradeAtStartup, stopsOnAVersionItCannotWorkWith)
{
    struct Case
    {
        const char* name;
        const char* setup;
        bool goesOn;
        std::vector<std::string> shown;
    } const cases[] = {
        {"current", "UPDATE settings SET val_i=val_i", true, {}},
        {"newer", "UPDATE settings SET val_i=40 WHERE ime='dbversion'", false, {"2|Napaka|ERROR.MAIN.006"}},
        {"no version", "DELETE FROM settings WHERE ime='dbversion'", false, {"2|Napaka|ERROR.MAIN.004"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        UpgradeFixture::build (db, 39, {"opravilo"});
        db.exec (c.setup);
        ScriptedDialogs dialogs;
        MySQLtoXml startup;
        int backups = 0;

        EXPECT_EQ (DatabaseUpgradeAtStartup::run (startup, [&] (const juce::File&) { return ++backups > 0; }),
                   c.goesOn);
        EXPECT_EQ (messages (dialogs), c.shown);
        EXPECT_EQ (backups, 0);
    }
}

TEST (DatabaseUpgradeAtStartup, offersABackupAndUpgrades)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildForLastStep (db);
    ScriptedDialogs dialogs;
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
    EXPECT_EQ (messages (dialogs), (std::vector<std::string>{"3|Database update|ERROR.MAIN.005",
                                                             "3|Database backup|Database backuped to "
                                                                 + written.getFullPathName().toStdString(),
                                                             "3|Database update|Database update successful"}));
    EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), "39");
}

TEST (DatabaseUpgradeAtStartup, createsAMissingLevelAndRunsTheMaintenance)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildForLastStep (db);
    db.exec ("UPDATE settings SET val_i=39 WHERE ime='dbversion'");
    db.exec ("DELETE FROM settings WHERE ime='dbmanteinance'");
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
    EXPECT_TRUE (dialogs.anyShownContaining ("UPGRADE_Ask_GoOnWithoutBackup"));
    EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbmanteinance'"), "3");
}

TEST (DatabaseUpgradeAtStartup, aFailedBackupAsksBeforeTheUpgradeRuns)
{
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
        EXPECT_EQ (dialogs.getShown().back().kind, DialogScript::Kind::yesNoCancel);
        EXPECT_EQ (dialogs.getShown().back().text, "UPGRADE_Ask_GoOnWithoutBackup");
        EXPECT_EQ (field (db, "SELECT val_i FROM settings WHERE ime='dbversion'"), "36");
    }
}
