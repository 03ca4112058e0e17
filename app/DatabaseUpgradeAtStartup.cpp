#include "DatabaseUpgradeAtStartup.h"

#include "UpdateDBMProgressThread.h"
#include "UpdateDBProgressThread.h"

#include "ui/Dialogs.h"
#include "data/MostrelLog.h"
#include "data/MySQLtoXml.h"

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

bool DatabaseUpgradeAtStartup::run (MySQLtoXml& database, const Backup& backup)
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

    bool upgraded = false, backupDeclined = false;
    if (version < UpgradeCatalogue::currentVersion)
    {
        showMessage (3, TRANS ("Database update"), TRANS ("ERROR.MAIN.005"));
        const auto choice = offerBackup (backup, TRANS ("Database update"));
        if (choice == BackupChoice::failedStop)
        {
            MostrelLog::write ("DatabaseUpgradeAtStartup::run", "the update was not run, the backup failed");
            return false;
        }
        backupDeclined = choice == BackupChoice::declined;

        UpdateDBProgressThread upgrade (version);
        upgrade.runThread();
        if (upgrade.getOutcome() != UpgradeRun::Outcome::completed)
            return false;
        upgraded = true;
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

    if (!upgraded && !backupDeclined)
    {
        showMessage (3, TRANS ("Database manteinance"), TRANS ("ERROR.MAIN.005"));
        if (offerBackup (backup, TRANS ("Database manteinance")) == BackupChoice::failedStop)
        {
            MostrelLog::write ("DatabaseUpgradeAtStartup::run", "the manteinance was not run, the backup failed");
            return true;
        }
    }

    UpdateDBMProgressThread maintenance (level);
    maintenance.runThread();
    return true;
}
