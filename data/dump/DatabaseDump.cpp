#include "DatabaseDump.h"
#include "DumpWriter.h"
#include "DatabaseRestore.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/session/BoundSession.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include <mysql.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool DatabaseDump::isSafeName (const juce::String& name)
{
    // Names taken from the server are put in backticks; one that holds a backtick
    // could end the quoting, so it is refused rather than written.
    return name.isNotEmpty() && !name.containsChar ('`');
}

juce::String DatabaseDump::quotedName (const juce::String& name)
{
    // Doubled, a backtick inside stays part of the name whatever it came from.
    return "`" + name.replace ("`", "``") + "`";
}

juce::String DatabaseDump::completionTime (const juce::Time& t)
{
    return juce::String (t.getDayOfMonth()) + " " + MostrelLog::monthName (t.getMonth()) + " "
           + juce::String (t.getYear()) + " " + juce::String (t.getHours()) + ":"
           + juce::String (t.getMinutes()).paddedLeft ('0', 2) + ":"
           + juce::String (t.getSeconds()).paddedLeft ('0', 2);
}

bool DatabaseDump::write (MYSQL* m, const juce::File& target, juce::String* problem)
{
    DumpWriter writer (m, target);
    const bool written = writer.write();
    if (problem != nullptr)
        *problem = writer.getProblem();
    return written;
}

bool DatabaseDump::restore (const juce::File& source, juce::String* problem)
{
    constexpr const char* tag = "MySQLtoXml::restoreFromFile";
    MostrelLog::write (tag, "tukaj");

    auto report = [&] (const juce::String& why, bool leftAsItWas = true)
    {
        if (problem != nullptr)
            *problem = why;
        MostrelLog::write (tag, leftAsItWas ? "ERROR: restore failed, the database was left as it was"
                                            : "ERROR: restore failed, the database may have changed");
        return false;
    };

    const auto dbName = SettingsStore::current().getValue (DataSettingKeys::dbname);
    if (!isSafeName (dbName))
    {
        MostrelLog::write (tag, "ERROR: no usable database name to restore into");
        return report (TRANS ("Restore_Error_NoDatabaseName"));
    }

    MostrelLog::write (tag, "filetoload: " + source.getFullPathName());
    const auto unusable = checkDumpFile (source);
    if (unusable.isNotEmpty())
    {
        MostrelLog::write (tag, "ERROR: " + unusable + ", nothing was changed");
        return report (TRANS (unusable));
    }

    DatabaseRestore restoring (dbName);
    const bool restored = restoring.loadIntoScratch (source) && restoring.swapIntoPlace();

    // A helper database left behind is said, whether the restore went through or not.
    juce::String why = restored ? juce::String() : restoring.getProblem();
    if (!restoring.cleanUp())
    {
        const auto left = TRANS ("Restore_Error_CleanupFailed") + " " + restoring.getLeftOver();
        why = why.isEmpty() ? left : why + "\n" + left;
    }
    if (!restored)
        return report (why, restoring.leftDatabaseAsItWas());

    if (problem != nullptr)
        *problem = why;
    MostrelLog::write (tag, "restore done, statements: " + juce::String (restoring.getStatementCount()));
    return true;
}

juce::String DatabaseDump::leftOutOfBackup (MySQLtoXml& database)
{
    // A dump holds the tables; views, triggers, routines and events that
    // someone added to the database would be lost by a restore of it.
    const auto name = MySQLtoXml::escapeString (SettingsStore::current().getValue (DataSettingKeys::dbname));
    auto found = database.sqlFetch (
        "SELECT TABLE_NAME AS name FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '" + name
        + "' UNION ALL SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '" + name
        + "' UNION ALL SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '" + name
        + "' UNION ALL SELECT EVENT_NAME FROM information_schema.EVENTS WHERE EVENT_SCHEMA = '" + name + "'");
    juce::StringArray names;
    if (found != nullptr)
        if (auto* rows = found->getChildByName ("DATA"))
            for (auto* row : rows->getChildIterator())
                names.add (row->getStringAttribute ("name"));
    if (names.isEmpty())
        return {};
    MostrelLog::write ("MySQLtoXml::backupToFile", "WARNING: the backup does not hold " + names.joinIntoString (", "));
    return TRANS ("Backup_LeftOut") + " " + names.joinIntoString (", ");
}

juce::String DatabaseDump::checkDumpFile (const juce::File& source)
{
    if (!source.existsAsFile())
        return NEEDS_TRANS ("Restore_Error_NoFile");

    juce::FileInputStream in (source);
    if (!in.openedOk())
        return NEEDS_TRANS ("Restore_Error_Unreadable");

    juce::String firstLine;
    while (!in.isExhausted() && firstLine.isEmpty())
        firstLine = in.readNextLine().trim();
    // An editor that saved the file again may have put a byte-order mark first.
    if (firstLine.startsWithChar ((juce::juce_wchar) 0xfeff))
        firstLine = firstLine.substring (1).trim();

    if (!(firstLine.startsWith ("-- Mostrel dump") || firstLine.startsWith ("-- MySQL dump")
          || firstLine.startsWith ("-- MariaDB dump") || firstLine.startsWith ("/*M!999999")))
        return NEEDS_TRANS ("Restore_Error_NotADump");

    // A complete dump ends with its completion line; anything cut short does not.
    const auto size = source.getSize();
    in.setPosition (juce::jmax ((juce::int64) 0, size - 4096));
    juce::StringArray tail;
    tail.addLines (in.readEntireStreamAsString());
    tail.removeEmptyStrings();
    if (tail.isEmpty() || !tail[tail.size() - 1].trim().startsWith ("-- Dump completed"))
        return NEEDS_TRANS ("Restore_Error_Incomplete");

    return {};
}

bool DatabaseDump::backup (MySQLtoXml& database, const juce::File& target, juce::String* problem)
{
    // The dump changes the connection's character set and locks its tables:
    // it must end on the connection it began on.
    BoundSession session (database, "backup");
    if (!session.isIntact())
        return false;
    const bool written = write (session.connectionForOutsideWork(), target, problem);
    return session.close() && written;
}
