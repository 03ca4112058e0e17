#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class MySQLtoXml;
class UpgradeRunLock;

/**
    What start-up does about the database's schema version and maintenance
    level before the main window opens.

    The version: none readable stops the program with "ERROR.MAIN.004", a newer
    one than the program's with "ERROR.MAIN.006", one of 0 or below with an
    error that names it, 1 and 6 (which no step leaves) with "ERROR.MAIN.004",
    all before any backup is offered; an older one is announced, a backup is
    offered and the upgrade runs behind its progress window.

    Workstations sharing the database: when anything is due, start-up takes
    the database's maintenance lock (DatabaseRunLock, which restores take
    too) before it reads the numbers it decides on and before it offers a
    backup, and holds it through both runs. While another workstation holds
    it, start-up waits behind a window saying so; then it reads the numbers
    again and decides as though it had been first: steps still due are
    announced and a backup is offered here too, so that another user's
    refusal never lets this one's run go ahead unasked, and a database the
    other brought forward is said to be so. A level below 0 is named as an
    error and no maintenance runs; a level stored as NULL is level 0. The
    level: a missing row is created at level 0; an older level runs the
    maintenance behind its window, with its own backup offer unless the upgrade
    completed just before or the user declined the backup then.

    The program cannot work on a database it did not bring to the current
    version, so start-up stops after an upgrade that was cancelled, failed or
    cannot be done. A maintenance that did not complete leaves the schema
    current, and start-up goes on. When the backup before either failed, the
    user is asked first whether to go on without one: no means the upgrade
    does not run and start-up stops (the maintenance is left for a later start
    and start-up goes on).
*/
class DatabaseUpgradeAtStartup
{
public:
    /** Writes a dump of the whole database to the file; true on success. */
    using Backup = std::function<bool (const juce::File&)>;

    /** Runs the checks with start-up's data object; true when start-up may go
        on, false when the program must quit. Without a lock given, the
        configured database's own is used. Message thread; blocks while a
        run's window is up. */
    static bool run (MySQLtoXml& database, const Backup& backup, UpgradeRunLock* lock = nullptr);

    enum class BackupChoice
    {
        made,       ///< the backup was written
        declined,   ///< the user cancelled the chooser
        failedGoOn, ///< the backup failed and the user wants to go on without one
        failedStop  ///< the backup failed and the user does not want to go on
    };

    /** The backup offer: a file chooser, the ".db" extension, the dump and a box
        telling how it went; after a failed backup the user is asked whether
        to go on without one. Message thread. */
    static BackupChoice offerBackup (const Backup& backup, const juce::String& title);

    /** The number stored in a settings row (the schema's version and
        maintenance level), as text, so that a missing row or a NULL, which give
        an empty text, tell themselves apart from a stored 0. */
    static juce::String storedNumber (MySQLtoXml& database, const char* row);
};
