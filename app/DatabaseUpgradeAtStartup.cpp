#include "DatabaseUpgradeAtStartup.h"

#include "UpdateDBMProgressThread.h"
#include "UpdateDBProgressThread.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"
#include "data/upgrades/DatabaseRunLock.h"

juce::String DatabaseUpgradeAtStartup::storedNumber (MySQLtoXml& database, const char* row)
{
    return database.sqlQueryOneValue ("SELECT val_i FROM settings WHERE ime='" + juce::String (row) + "'", true).trim();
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

    /** Whether this workstation's run will have steps to run: it holds the
        run lock and the number read under it is still behind. While another
        workstation's run holds the lock, this one waits behind its window and
        runs no step of its own, so no backup is offered for it. */
    enum class Due
    {
        stepsHere,     ///< the lock is held here and the number is behind
        otherRun,      ///< another workstation's run holds the lock
        doneElsewhere, ///< the number is current now
        unknown        ///< the lock or the number could not be read
    };

    Due whatIsDue (UpgradeRunLock& lock, const char* row, int current)
    {
        const auto got = lock.take (0);
        if (got == UpgradeRunLock::Take::busy)
            return Due::otherRun;
        const auto number = got == UpgradeRunLock::Take::taken ? lock.storedNumber (row) : std::nullopt;
        if (!number)
            return Due::unknown;
        return *number >= current ? Due::doneElsewhere : Due::stepsHere;
    }
} // namespace

bool DatabaseUpgradeAtStartup::run (MySQLtoXml& database, const Backup& backup, UpgradeRunLock* givenLock)
{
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

    // One lock for both runs: this workstation holds it from the question
    // about the backup to the end of the maintenance.
    std::unique_ptr<DatabaseRunLock> ownLock;
    if (givenLock == nullptr)
        ownLock = std::make_unique<DatabaseRunLock>();
    auto& lock = givenLock != nullptr ? *givenLock : *ownLock;

    bool upgraded = false, backupDeclined = false;
    if (version < UpgradeCatalogue::currentVersion)
    {
        const auto due = whatIsDue (lock, "dbversion", UpgradeCatalogue::currentVersion);
        if (due == Due::doneElsewhere)
        {
            MostrelLog::write (tag, "another workstation brought the database to the current version");
        }
        else
        {
            if (due == Due::stepsHere)
            {
                showMessage (3, TRANS ("Database update"), TRANS ("ERROR.MAIN.005"));
                const auto choice = offerBackup (backup, TRANS ("Database update"));
                if (choice == BackupChoice::failedStop)
                {
                    MostrelLog::write (tag, "the update was not run, the backup failed");
                    return false;
                }
                backupDeclined = choice == BackupChoice::declined;
            }

            UpdateDBProgressThread upgrade (version, UpgradeCatalogue::schemaStep, &lock);
            upgrade.runThread();
            const auto outcome = upgrade.getOutcome();
            if (outcome != UpgradeRun::Outcome::completed && outcome != UpgradeRun::Outcome::doneElsewhere)
                return false;
            upgraded = outcome == UpgradeRun::Outcome::completed;
        }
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

    const auto due = whatIsDue (lock, "dbmanteinance", UpgradeCatalogue::currentLevel);
    if (due == Due::doneElsewhere)
    {
        MostrelLog::write (tag, "another workstation brought the data to the current manteinance level");
        return true;
    }
    if (due == Due::stepsHere && !upgraded && !backupDeclined)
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
