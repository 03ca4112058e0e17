/*
 * Asks for a target file, dumps the database to it on a worker and reports the result. The worker
 * and the cancel callback share the locals of buttonClicked by reference, so these must outlive
 * the run. Control comes back to the message thread once the run is over, and only then are stored
 * and unrestorable read to pick the message.
 */
#include "BackupButtonPropertyComponent.h"

#include "ui/forms/ChooserFolder.h"
#include "ui/windows/Dialogs.h"
#include "data/dump/DatabaseDump.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/windows/BackgroundTask.h"

#include <atomic>

BackupButtonPropertyComponent::BackupButtonPropertyComponent (const juce::String& label)
    : MostrelButtonPropertyComponent (label)
{
    refresh();
}

juce::String BackupButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Click for database backup");
}

void BackupButtonPropertyComponent::buttonClicked()
{
    auto file = chooseFileToSave (TRANS ("Choose a file to save..."), ChooserFolder::startFor ("backup"), "*.db", this);
    if (file == juce::File())
        return;
    ChooserFolder::remember ("backup", file);

    file = file.withFileExtension (".db");

    SQLtoXml database;
    bool stored = false;
    juce::String unrestorable;
    // Written by the worker and read by the cancel callback, hence atomic; 0 means there is no
    // connection to end yet.
    std::atomic<unsigned long> connectionId{0};
    std::atomic<bool> cancelled{false};

    BackgroundTask::Options options;
    options.title = TRANS ("Database backup");
    options.status = TRANS ("BackupRunning");
    options.centreAround = this;
    // The dump reads the whole database on its own connection; ending that
    // connection makes the dump fail at once, and a failed dump never
    // replaces the previous backup.
    options.cancel = [&]
    {
        // Set before the id is read, while the worker stores the id before it reads this flag. So
        // whichever side comes second sees the other's write, and a cancel during connecting is
        // not lost.
        cancelled = true;
        if (const auto id = connectionId.load(); id != 0)
        {
            MostrelLog::write ("BackupButtonPropertyComponent::buttonClicked", "the user cancelled the backup");
            // A second data object sends the KILL, because the first one's connection is busy with
            // the dump.
            MySQLtoXml killer;
            killer.sqlQueryNA ("KILL " + juce::String ((juce::int64) id), true);
        }
    };

    // The row may be deleted while the progress window is up; the pointer then turns null.
    juce::Component::SafePointer<BackupButtonPropertyComponent> self (this);
    BackgroundTask::run (options,
                         [&]
                         {
                             if (!database.checkconnection())
                                 return;
                             connectionId = database.getConnectionId();
                             if (!cancelled)
                                 stored = DatabaseDump::backup (database, file, &unrestorable);
                         });

    // A cancel that came after the dump was finished counts as a success, so stored is tested too.
    if (cancelled && !stored)
        showMessage (3, TRANS ("Database backup"), TRANS ("BackupCancelled"), self.getComponent());
    else if (const auto leftOut = stored ? DatabaseDump::leftOutOfBackup (database) : juce::String();
             leftOut.isNotEmpty())
        showMessage (2, TRANS ("Database backup"),
                     TRANS ("Database backuped to ") + file.getFullPathName() + "\n" + leftOut, self.getComponent());
    else if (stored)
        showMessage (3, TRANS ("Database backup"), TRANS ("Database backuped to ") + file.getFullPathName(),
                     self.getComponent());
    else
        showMessage (2, TRANS ("Database backup"),
                     TRANS ("Problems occured when storing database to ") + file.getFullPathName()
                         + (unrestorable.isNotEmpty() ? "\n" + unrestorable : juce::String()),
                     self.getComponent());

    if (self != nullptr)
        refresh();
}
