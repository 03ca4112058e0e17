#include "DatabaseRestore.h"
#include "BoundSession.h"
#include "DatabaseDump.h"
#include "DumpStatementCheck.h"
#include "MostrelLog.h"
#include "SQLtoXml.h"

#include <mysqld_error.h>

namespace
{
    constexpr const char* tag = "MySQLtoXml::restoreFromFile";

    /** Reads a file line by line as raw bytes, in large blocks; a line ends at a
        line feed, a carriage return, both, or a zero byte. */
    class LineReader
    {
    public:
        explicit LineReader (const juce::File& f) : in (f) {}

        bool openedOk() const { return in.openedOk(); }

        bool next (std::string& line)
        {
            line.clear();
            for (;;)
            {
                if (pos >= buffer.size())
                {
                    if (!fill())
                        return !line.empty() || pendingLine;
                }
                const char* start = buffer.data() + pos;
                const char* end = buffer.data() + buffer.size();
                const char* p = start;
                while (p < end && *p != '\n' && *p != '\r' && *p != 0)
                    ++p;
                line.append (start, (size_t) (p - start));
                pendingLine = true;
                if (p == end)
                {
                    pos = buffer.size();
                    continue;
                }
                const char ending = *p;
                pos = (size_t) (p - buffer.data()) + 1;
                if (ending == '\r')
                {
                    if (pos >= buffer.size())
                        fill();
                    if (pos < buffer.size() && buffer[pos] == '\n')
                        ++pos;
                }
                pendingLine = false;
                return true;
            }
        }

    private:
        bool fill()
        {
            buffer.resize (1 << 20);
            const auto n = in.read (buffer.data(), (int) buffer.size());
            buffer.resize (n > 0 ? (size_t) n : 0);
            pos = 0;
            return n > 0;
        }

        juce::FileInputStream in;
        std::string buffer;
        size_t pos = 0;
        bool pendingLine = false;
    };

    bool isAccessDenied (int code)
    {
        return code == ER_DBACCESS_DENIED_ERROR || code == ER_TABLEACCESS_DENIED_ERROR
               || code == ER_SPECIFIC_ACCESS_DENIED_ERROR || code == ER_ACCESS_DENIED_ERROR;
    }

    juce::String quoted (const juce::String& name)
    {
        return DatabaseDump::quotedName (name);
    }
} // namespace

DatabaseRestore::DatabaseRestore (const juce::String& databaseName)
    : live (databaseName), scratch (databaseName + "_restore"), aside (databaseName + "_previous"),
      db (std::make_unique<SQLtoXml>())
{
    MostrelLog::write (tag, "imamo objekt");
    if (db->connect (true))
    {
        MostrelLog::write (tag, "connected");
        session = std::make_unique<BoundSession> (*db, "restore");
    }
}

DatabaseRestore::~DatabaseRestore()
{
    if (session != nullptr)
        session->close();
    dropCreatedDatabases();
}

bool DatabaseRestore::fail (const juce::String& why)
{
    problem = why;
    return false;
}

bool DatabaseRestore::sessionIsIntact()
{
    return session != nullptr && session->isIntact();
}

bool DatabaseRestore::failStatement (const juce::String& what)
{
    const int code = db->getLastErrorCode();
    if (MySQLtoXml::isConnectionLostError (code))
    {
        MostrelLog::write (tag, "ERROR: the connection was lost while " + what + ", nothing more is sent");
        return fail (TRANS ("Restore_Error_ConnectionLost"));
    }
    if (isAccessDenied (code))
        return fail (TRANS ("Restore_Error_Rights") + " " + db->getLastError());
    return fail (TRANS ("Restore_Error_Refused") + " " + db->getLastError());
}

std::optional<juce::StringArray> DatabaseRestore::tablesOf (const juce::String& database)
{
    auto tables = db->sqlFetch ("SELECT TABLE_NAME AS name FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
                                + MySQLtoXml::escapeString (database) + "'");
    if (tables == nullptr || tables->getChildByName ("DATA") == nullptr)
        return std::nullopt;

    juce::StringArray names;
    for (auto* row : tables->getChildByName ("DATA")->getChildIterator())
        names.add (row->getStringAttribute ("name"));
    return names;
}

juce::StringArray DatabaseRestore::existingDatabases (const juce::StringArray& names)
{
    juce::StringArray quotedNames, found;
    for (auto& n : names)
        quotedNames.add ("'" + MySQLtoXml::escapeString (n) + "'");
    auto tree = db->sqlFetch ("SELECT SCHEMA_NAME AS name FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN ("
                              + quotedNames.joinIntoString (",") + ")");
    if (tree != nullptr)
        if (auto* rows = tree->getChildByName ("DATA"))
            for (auto* row : rows->getChildIterator())
                found.add (row->getStringAttribute ("name"));
    return found;
}

bool DatabaseRestore::loadIntoScratch (const juce::File& source)
{
    if (!sessionIsIntact())
        return fail (TRANS ("Restore_Error_NoConnection") + " " + db->getLastError());

    // Databases of these names that this restore did not make may hold someone's
    // data (a restore cut off earlier kept the old tables there): never dropped.
    for (auto& name : existingDatabases ({scratch, aside}))
    {
        MostrelLog::write (tag, "ERROR: the database " + name + " exists already, the restore leaves it alone");
        return fail (TRANS ("Restore_Error_DatabaseExists") + " " + name);
    }
    if (!sessionIsIntact())
        return failStatement ("looking for " + scratch);

    if (!db->sqlQueryNA ("CREATE DATABASE " + quoted (scratch) + " DEFAULT CHARACTER SET utf8", true))
    {
        const int code = db->getLastErrorCode();
        if (code == ER_DB_CREATE_EXISTS)
            return fail (TRANS ("Restore_Error_DatabaseExists") + " " + scratch);
        if (isAccessDenied (code))
        {
            MostrelLog::write (tag, "ERROR: the database user may not create the database " + scratch);
            return fail (TRANS ("Restore_Error_NoCreateRight") + " " + scratch + ", " + aside + " ("
                         + db->getLastError() + ")");
        }
        return failStatement ("creating " + scratch);
    }
    createdScratch = true;

    // The settings a dump is written for (both ours and the server's own dump
    // tool's header set them); the header lines themselves are comments here.
    for (auto* setting : {"SET NAMES utf8mb4", "SET TIME_ZONE='+00:00'", "SET sql_mode='NO_AUTO_VALUE_ON_ZERO'",
                          "SET FOREIGN_KEY_CHECKS=0", "SET UNIQUE_CHECKS=0"})
        if (!db->sqlQueryNA (setting, true))
            return failStatement ("preparing the load");
    if (!db->sqlQueryNA ("USE " + quoted (scratch), true))
        return failStatement ("selecting " + scratch);

    LineReader in (source);
    if (!in.openedOk())
        return fail (TRANS ("Restore_Error_Unreadable"));

    MostrelLog::write (tag, "loading the file into " + scratch);
    juce::String collected;
    bool collecting = false;
    int lineNumber = 0, firstLine = 0;
    DumpStatementCheck check;
    std::string bytes;

    while (in.next (bytes))
    {
        ++lineNumber;
        // Bytes that are not UTF-8 text (binary columns written raw by another dump
        // tool) would be changed on the way to the server: refuse rather than corrupt.
        if (!juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        {
            MostrelLog::write (tag, "ERROR: line " + juce::String (lineNumber)
                                        + " is not UTF-8 text; binary columns must be dumped as hex");
            return fail (TRANS ("Restore_Error_NotText") + " " + juce::String (lineNumber));
        }

        const auto trimmed = juce::String::fromUTF8 (bytes.data(), (int) bytes.size()).trim();
        if (trimmed.isEmpty())
            continue;
        if (!collecting && (trimmed.startsWith ("--") || trimmed.startsWith ("/*")))
            continue;

        if (!collecting)
            firstLine = lineNumber;
        if (!trimmed.endsWithChar (';'))
        {
            // Joined with a line break, so that words at the ends of two lines stay apart.
            collected = collected.isEmpty() ? trimmed : collected + "\n" + trimmed;
            collecting = true;
            continue;
        }

        const auto statement = collected.isEmpty() ? trimmed : collected + "\n" + trimmed;
        collected.clear();
        collecting = false;

        // The file's own database is never used: its rows go into the scratch
        // one. Nothing but a dump's statements is sent, so that no line of the
        // file reaches beyond the scratch database.
        const auto verdict = check.check (statement);
        if (verdict == DumpStatementCheck::Verdict::skip)
            continue;
        if (verdict == DumpStatementCheck::Verdict::refuse)
        {
            MostrelLog::write (tag, "ERROR: line " + juce::String (firstLine)
                                        + " of the file holds a statement that a dump does not, nothing was sent");
            return fail (TRANS ("Restore_Error_NotADumpStatement") + " " + juce::String (firstLine));
        }

        ++statements;
        // Not logged: the statements carry the rows, and so may the server's
        // reason for refusing one (it is kept, values masked, in the log line of
        // the data object).
        if (!db->sqlQueryNA (statement, false))
        {
            MostrelLog::write (tag, "ERROR: statement " + juce::String (statements) + " of the file (line "
                                        + juce::String (lineNumber) + ") was refused, error "
                                        + juce::String (db->getLastErrorCode()));
            return failStatement ("loading statement " + juce::String (statements));
        }
    }

    if (collecting)
    {
        MostrelLog::write (tag, "ERROR: the file ends inside a statement");
        return fail (TRANS ("Restore_Error_Incomplete"));
    }

    if (!sessionIsIntact())
        return failStatement ("loading the file");
    loaded = true;
    return true;
}

bool DatabaseRestore::swapIntoPlace()
{
    if (!loaded)
        return fail (problem.isNotEmpty() ? problem : TRANS ("Restore_Error_Refused"));
    if (!sessionIsIntact())
        return failStatement ("after loading the file");

    const auto restored = tablesOf (scratch);
    const auto existing = tablesOf (live);
    if (!restored || !existing || !sessionIsIntact())
        return failStatement ("listing the tables");

    if (!db->sqlQueryNA ("CREATE DATABASE IF NOT EXISTS " + quoted (live) + " DEFAULT CHARACTER SET utf8", true))
        return failStatement ("making " + live);

    if (!db->sqlQueryNA ("CREATE DATABASE " + quoted (aside) + " DEFAULT CHARACTER SET utf8", true))
    {
        const int code = db->getLastErrorCode();
        if (code == ER_DB_CREATE_EXISTS)
            return fail (TRANS ("Restore_Error_DatabaseExists") + " " + aside);
        if (isAccessDenied (code))
            return fail (TRANS ("Restore_Error_NoCreateRight") + " " + aside + " (" + db->getLastError() + ")");
        return failStatement ("creating " + aside);
    }
    createdAside = true;

    // One statement: the server renames every table or none, so there is no
    // moment at which the database holds neither the old tables nor the new.
    juce::StringArray renames;
    for (auto& t : *existing)
        renames.add (quoted (live) + "." + quoted (t) + " TO " + quoted (aside) + "." + quoted (t));
    for (auto& t : *restored)
        renames.add (quoted (scratch) + "." + quoted (t) + " TO " + quoted (live) + "." + quoted (t));

    MostrelLog::write (tag, "moving the restored tables into " + live);
    if (!renames.isEmpty() && !db->sqlQueryNA ("RENAME TABLE " + renames.joinIntoString (", "), true))
    {
        // A rename cut off by a lost connection may have gone through on the
        // server: the user is not told that the database was left as it was.
        if (MySQLtoXml::isConnectionLostError (db->getLastErrorCode()))
        {
            outcomeUnknown = true;
            MostrelLog::write (tag,
                               "ERROR: the connection was lost during the rename; the old tables may be in " + aside);
            return fail (TRANS ("Restore_Error_SwapUnknown") + " " + aside);
        }
        return failStatement ("moving the restored tables in");
    }

    swapped = true;
    return true;
}

void DatabaseRestore::dropCreatedDatabases()
{
    if (!createdScratch && !createdAside)
        return;

    // The session is over: the names are given in full, so a fresh connection
    // without any of its settings does this right.
    if (!db->isConnected() && !db->connect (true))
    {
        MostrelLog::write (tag, "ERROR: the databases " + scratch + " and " + aside + " could not be removed");
        return;
    }

    if (createdScratch)
        db->sqlQueryNA ("DROP DATABASE IF EXISTS " + quoted (scratch), true);

    if (createdAside)
    {
        // Without a confirmed swap the old tables may be there (a connection lost
        // during the rename): only an empty aside database goes.
        const auto keptTables = swapped ? std::nullopt : tablesOf (aside);
        if (swapped || (keptTables && keptTables->isEmpty()))
            db->sqlQueryNA ("DROP DATABASE IF EXISTS " + quoted (aside), true);
        else
            MostrelLog::write (tag, "ERROR: the previous tables are kept in " + aside);
    }
}
