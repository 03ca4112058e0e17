#include "DatabaseUpgradeAtStartup.h"

#include "UpdateDBMProgressThread.h"
#include "UpdateDBProgressThread.h"
#include "UpgradeProgressThread.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"
#include "data/upgrades/DatabaseRunLock.h"

juce::String DatabaseUpgradeAtStartup::storedNumber (MySQLtoXml& database, const char* row)
{
    // A level never stored (NULL) is level 0; a missing row gives no text.
    const juce::String value (juce::String (row) == "dbmanteinance" ? "COALESCE(val_i,0)" : "val_i");
    return database.sqlQueryOneValue ("SELECT " + value + " FROM settings WHERE ime='" + juce::String (row) + "'", true)
        .trim();
}

DatabaseUpgradeAtStartup::BackupChoice DatabaseUpgradeAtStartup::offerBackup (const Backup& backup,
                                                                              const juce::String& title)
{
    auto file =
        chooseFileToSave (TRANS ("Choose a file to save..."), juce::File::getCurrentWorkingDirectory(), "*.db;");
    if (file == juce::File())
        return BackupChoice::declined;

    file = file.withFileExtension (".db");
    if (backup != nullptr && backup (file))
    {
        showMessage (3, TRANS ("Database backup"), TRANS ("Database backuped to ") + file.getFullPathName());
        return BackupChoice::made;
    }

    showMessage (2, TRANS ("Database backup"),
                 TRANS ("Problems occured when storing database to ") + file.getFullPathName());

    // The user asked for a backup before the database is changed; without one
    // the change goes ahead only when the user says so.
    MostrelLog::write ("DatabaseUpgradeAtStartup::offerBackup", "ERROR: the backup before the change failed");
    return askYesNoCancel (1, title, TRANS ("UPGRADE_Ask_GoOnWithoutBackup")) == 1 ? BackupChoice::failedGoOn
                                                                                   : BackupChoice::failedStop;
}

namespace
{
    constexpr const char* tag = "DatabaseUpgradeAtStartup::run";

    bool isDue (const juce::String& versionText, const juce::String& levelText)
    {
        return versionText.getIntValue() != UpgradeCatalogue::currentVersion || versionText.isEmpty()
               || levelText.isEmpty() || levelText.getIntValue() < UpgradeCatalogue::currentLevel;
    }

    /** Takes the run lock; while another workstation (a restore or run of
        another workstation) holds it, waits behind a window saying so. False
        when the user stopped waiting (the window has said what that means). */
    bool takeTheLock (UpgradeRunLock& lock, bool& waited)
    {
        if (lock.take (0) != UpgradeRunLock::Take::busy)
            return true;
        waited = true;
        MostrelLog::write (tag, "another workstation holds the database's maintenance lock, waiting for it");
        UpgradeProgressThread waiting (
            {"Database update", nullptr, "Database update cancelled", "Database update failed", false},
            [&lock] (UpgradeProgress& progress)
            {
                progress.setProgress (-1.0);
                progress.setStatus (TRANS ("UPGRADE_Status_OtherRun"));
                for (;;)
                {
                    const auto got = lock.take (1);
                    if (got == UpgradeRunLock::Take::taken)
                        return UpgradeRun::Outcome::completed;
                    if (got == UpgradeRunLock::Take::unreachable)
                        return UpgradeRun::Outcome::failed;
                    if (progress.stopRequested())
                        return UpgradeRun::Outcome::otherRunning;
                }
            });
        waiting.runThread();
        return waiting.getOutcome() == UpgradeRun::Outcome::completed;
    }
} // namespace

bool DatabaseUpgradeAtStartup::run (MySQLtoXml& database, const Backup& backup, UpgradeRunLock* givenLock)
{
    // A first look, without the lock: a database that needs nothing keeps no
    // workstation waiting for another's restore or run.
    const auto firstVersion = storedNumber (database, "dbversion");
    if (!isDue (firstVersion, storedNumber (database, "dbmanteinance")))
        return true;

    // Every decision from here on is taken under the lock, which this
    // workstation holds from the question about the backup to the end of the
    // maintenance: one that waited reads the numbers again and goes on as
    // the first one would have, notice and backup offer included.
    std::unique_ptr<DatabaseRunLock> ownLock;
    if (givenLock == nullptr)
        ownLock = std::make_unique<DatabaseRunLock>();
    auto& lock = givenLock != nullptr ? *givenLock : *ownLock;
    bool waited = false;
    if (!takeTheLock (lock, waited))
        return false;

    const auto versionText = storedNumber (database, "dbversion");
    if (versionText.isEmpty())
    {
        showMessage (2, TRANS ("Napaka"), TRANS ("ERROR.MAIN.004"));
        return false;
    }

    const int version = versionText.getIntValue();
    if (version > UpgradeCatalogue::currentVersion)
    {
        showMessage (2, TRANS ("Napaka"), TRANS ("ERROR.MAIN.006"));
        return false;
    }
    // Nothing to back up for: no step will run.
    if (version <= 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR: the stored version %d is none this program knows", version);
        showMessage (2, TRANS ("Napaka"), TRANS ("UPGRADE_Error_VersionOutOfRange") + " " + juce::String (version));
        return false;
    }
    if (version == 1 || version == 6)
    {
        showMessage (2, TRANS ("Napaka"), TRANS ("ERROR.MAIN.004"));
        return false;
    }

    bool upgraded = false, backupDeclined = false;
    if (version < UpgradeCatalogue::currentVersion)
    {
        if (waited)
            MostrelLog::writeFormatted (tag, "the database is still at v.%d after the other workstation's work",
                                        version);
        showMessage (3, TRANS ("Database update"), TRANS ("ERROR.MAIN.005"));
        const auto choice = offerBackup (backup, TRANS ("Database update"));
        if (choice == BackupChoice::failedStop)
        {
            MostrelLog::write (tag, "the update was not run, the backup failed");
            return false;
        }
        backupDeclined = choice == BackupChoice::declined;

        UpdateDBProgressThread upgrade (version, UpgradeCatalogue::schemaStep, &lock);
        upgrade.runThread();
        const auto outcome = upgrade.getOutcome();
        if (outcome != UpgradeRun::Outcome::completed && outcome != UpgradeRun::Outcome::doneElsewhere)
            return false;
        upgraded = outcome == UpgradeRun::Outcome::completed;
    }
    else if (waited && firstVersion.getIntValue() != version)
    {
        MostrelLog::write (tag, "another workstation brought the database to the current version");
        showMessage (3, TRANS ("Database update"), TRANS ("UPGRADE_Info_DoneElsewhere"));
    }

    auto levelText = storedNumber (database, "dbmanteinance");
    if (levelText.isEmpty())
    {
        database.sqlQueryNA ("INSERT INTO settings(ime,val_s,val_i) VALUES('dbmanteinance','',0)", true);
        levelText = "0";
    }

    const int level = levelText.getIntValue();
    if (level >= UpgradeCatalogue::currentLevel)
        return true;
    if (level < 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR: the stored manteinance level %d is none this program knows", level);
        showMessage (2, TRANS ("Napaka"), TRANS ("UPGRADE_Error_LevelOutOfRange") + " " + juce::String (level));
        return true;
    }

    if (!upgraded && !backupDeclined)
    {
        showMessage (3, TRANS ("Database manteinance"), TRANS ("ERROR.MAIN.005"));
        if (offerBackup (backup, TRANS ("Database manteinance")) == BackupChoice::failedStop)
        {
            MostrelLog::write (tag, "the manteinance was not run, the backup failed");
            return true;
        }
    }

    UpdateDBMProgressThread maintenance (level, UpgradeCatalogue::maintenanceStep, &lock);
    maintenance.runThread();
    return true;
}
