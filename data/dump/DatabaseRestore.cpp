#include "DatabaseRestore.h"
#include "data/session/BoundSession.h"
#include "DatabaseDump.h"
#include "DumpStatementCheck.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/session/ServerLock.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
    constexpr const char* tag = "MySQLtoXml::restoreFromFile";

    // The comments that mark the helper databases as the restore's own.
    constexpr const char* scratchMark = "Mostrel restore: the tables being loaded";
    constexpr const char* asideMark = "Mostrel restore: the tables being replaced";

    // How long the clean-up waits for the lock it needs again: the server
    // ends the load's connection only once its last statement has ended.
    constexpr int cleanUpWaitSeconds = 10;

    /** Reads a file line by line as raw bytes, in large blocks; a line ends at a
        line feed only (a carriage return before it stays in the line, as every
        other byte does). A line longer than the limit is not read into memory:
        it ends the reading; so does a zero byte, which no dump holds. */
    class LineReader
    {
    public:
        enum class Result
        {
            line,
            end,
            tooLong,
            zeroByte
        };

        LineReader (const juce::File& f, size_t longest) : in (f), limit (longest) {}

        bool openedOk() const { return in.openedOk(); }

        /** The next line without its line feed, valid until the next call. */
        Result next (std::string_view& line)
        {
            spill.clear();
            bool started = false;
            for (;;)
            {
                if (pos >= buffer.size() && !fill())
                {
                    line = spill;
                    return started && !spill.empty() ? Result::line : Result::end;
                }
                const char* start = buffer.data() + pos;
                const char* end = buffer.data() + buffer.size();
                const auto* feed = static_cast<const char*> (std::memchr (start, '\n', (size_t) (end - start)));
                const char* p = feed != nullptr ? feed : end;
                const auto length = (size_t) (p - start);
                started = true;
                if (spill.size() + length > limit)
                    return Result::tooLong;
                if (std::memchr (start, 0, length) != nullptr)
                    return Result::zeroByte;
                if (p == end)
                {
                    spill.append (start, length);
                    pos = buffer.size();
                    continue;
                }
                pos = (size_t) (p - buffer.data()) + 1;
                if (spill.empty())
                {
                    line = std::string_view (start, length);
                }
                else
                {
                    spill.append (start, length);
                    line = spill;
                }
                return Result::line;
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
        size_t limit;
        std::string buffer, spill;
        size_t pos = 0;
    };

    bool isBlank (char c)
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    /** Follows a statement's quotes and comments as its lines come, to tell the
        ";" that ends it from one inside a text. Where this differs from the
        server, the statement is only cut elsewhere: the check then reads a
        piece that is not a whole statement, and refuses it. */
    class StatementEnd
    {
    public:
        void reset()
        {
            state = State::code;
            scanned = 0;
            lastCode = std::string_view::npos;
        }

        /** Whether the statement so far (its lines joined by line feeds) ends
            with a ";" outside any text, name or comment. */
        bool endsIn (std::string_view text)
        {
            const auto n = text.size();
            auto k = scanned;
            for (; k < n; ++k)
            {
                const char c = text[k];
                switch (state)
                {
                    case State::code:
                        if (c == '\'' || c == '"' || c == '`')
                        {
                            state = State::quoted;
                            quote = c;
                        }
                        else if (c == '#'
                                 || (c == '-' && k + 1 < n && text[k + 1] == '-'
                                     && (k + 2 >= n || (unsigned char) text[k + 2] <= ' ')))
                            state = State::lineComment;
                        else if (c == '/' && k + 1 < n && text[k + 1] == '*' && !(k + 2 < n && text[k + 2] == '!')
                                 && !(k + 3 < n && text[k + 2] == 'M' && text[k + 3] == '!'))
                        {
                            state = State::blockComment;
                            ++k;
                        }
                        else if (!isBlank (c))
                            lastCode = k;
                        break;
                    case State::quoted:
                        if (c == '\\' && quote != '`')
                            ++k;
                        else if (c == quote)
                        {
                            if (k + 1 < n && text[k + 1] == quote)
                                ++k;
                            else
                            {
                                state = State::code;
                                lastCode = k;
                            }
                        }
                        break;
                    case State::lineComment:
                        if (c == '\n')
                            state = State::code;
                        break;
                    case State::blockComment:
                        if (c == '*' && k + 1 < n && text[k + 1] == '/')
                        {
                            state = State::code;
                            ++k;
                        }
                        break;
                }
            }
            scanned = k;
            return state == State::code && lastCode != std::string_view::npos && text[lastCode] == ';';
        }

    private:
        enum class State
        {
            code,
            quoted,
            lineComment,
            blockComment
        };
        State state = State::code;
        char quote = 0;
        size_t scanned = 0, lastCode = std::string_view::npos;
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

    /** The table an INSERT the check let through writes to (a plain name,
        in backticks or not), or empty for any other statement. */
    juce::String tableOfInsert (std::string_view text)
    {
        const auto words = juce::StringArray::fromTokens (
            juce::String (text.data(), juce::jmin (text.size(), (size_t) 200)).replaceCharacters ("(`", "  "),
            " \t\r\n", "");
        juce::StringArray found;
        for (auto& w : words)
            if (w.isNotEmpty())
                found.add (w);
        return found.size() >= 3 && found[0].equalsIgnoreCase ("INSERT") && found[1].equalsIgnoreCase ("INTO")
                   ? found[2]
                   : juce::String();
    }

    // The server's refusals of a value its column cannot hold.
    bool isValueRefused (int code)
    {
        return code == ER_DATA_TOO_LONG || code == WARN_DATA_TRUNCATED || code == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD
               || code == ER_WARN_DATA_OUT_OF_RANGE || code == ER_TRUNCATED_WRONG_VALUE || code == ER_BAD_NULL_ERROR;
    }
} // namespace

/** The restore's data object, with the raw connection at hand so that a
    statement can be sent while the one after it is read. */
class DatabaseRestore::Connection : public SQLtoXml
{
public:
    using MySQLtoXml::dropConnection;
    using MySQLtoXml::getConnection;
};

/** The rows of the INSERT being sent, and the prepared statement they go to
    (kept while the next INSERT has the same text). */
struct DatabaseRestore::Rows
{
    DumpStatementCheck::Rows values;
    MYSQL_STMT* prepared = nullptr;
    std::string preparedText;
    std::vector<char*> pointers;
    std::vector<unsigned long> lengths;
    std::vector<char> indicators;
    std::vector<MYSQL_BIND> binds;
};

DatabaseRestore::DatabaseRestore (const juce::String& databaseName)
    : live (databaseName), scratch (databaseName + "_restore"), aside (databaseName + "_previous"),
      db (std::make_unique<Connection>()), rows (std::make_unique<Rows>()),
      lock (std::make_unique<ServerLock> (*db, databaseName))
{
    MostrelLog::write (tag, "imamo objekt");
    if (db->connectForRestore())
    {
        MostrelLog::write (tag, "connected");
        session = std::make_unique<BoundSession> (*db, "restore");
    }
}

DatabaseRestore::~DatabaseRestore()
{
    cleanUp();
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

bool DatabaseRestore::failSent()
{
    // Not the server's text: it may quote the row that was refused.
    MostrelLog::write (tag, "ERROR: statement " + juce::String (statements) + " of the file (line "
                                + juce::String (inFlightLine) + ") was refused, error " + juce::String (sentErrorCode));
    if (MySQLtoXml::isConnectionLostError (sentErrorCode))
    {
        MostrelLog::write (tag, "ERROR: the connection was lost while loading statement " + juce::String (statements)
                                    + ", nothing more is sent");
        return fail (TRANS ("Restore_Error_ConnectionLost"));
    }
    if (isAccessDenied (sentErrorCode))
        return fail (TRANS ("Restore_Error_Rights") + " " + sentError);
    // A value that a session that was not strict stored (an ENUM's empty
    // error value, say) is named by its table, the line and the server's
    // column and row, for the user to find it.
    if (isValueRefused (sentErrorCode) && inFlightTable.isNotEmpty())
        return fail (TRANS ("Restore_Error_RefusedRow") + " " + quoted (inFlightTable) + ", "
                     + juce::String (inFlightLine) + ": " + sentError);
    return fail (TRANS ("Restore_Error_Refused") + " " + TRANS ("SQL error 1:") + sentError);
}

std::optional<juce::StringArray> DatabaseRestore::tablesOf (const juce::String& database)
{
    // Base tables only: a view, a sequence or anything else someone added to
    // the database is not the restore's to move. Every name goes into SQL of
    // the restore's own, so one that is not plain stops the restore here.
    auto tables = db->sqlFetch ("SELECT TABLE_NAME AS name FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
                                + MySQLtoXml::escapeString (database) + "' AND TABLE_TYPE = 'BASE TABLE'");
    if (tables == nullptr || tables->getChildByName ("DATA") == nullptr)
    {
        failStatement ("listing the tables of " + database);
        return std::nullopt;
    }

    juce::StringArray names;
    for (auto* row : tables->getChildByName ("DATA")->getChildIterator())
    {
        const auto name = row->getStringAttribute ("name");
        const auto bytes = name.toStdString();
        if (!DumpStatementCheck::isPlainName (bytes))
        {
            MostrelLog::write (tag, "ERROR: the table " + database + "." + name
                                        + " has a name the restore does not move, nothing was moved");
            fail (TRANS ("Restore_Error_TableName") + " " + database + "." + name);
            return std::nullopt;
        }
        names.add (name);
    }
    return names;
}

bool DatabaseRestore::sameDatabase (const juce::String& catalogueName, const juce::String& ours) const
{
    return serverFolds ? catalogueName.equalsIgnoreCase (ours) : catalogueName == ours;
}

bool DatabaseRestore::takeRestoreLock()
{
    // At once or not at all: a restore that waited would replace what the
    // other one has just restored, which its user did not ask for.
    const auto got = lock->take (0);
    if (got == ServerLock::Result::taken)
    {
        serverFolds = ServerLock::serverFoldsNames (*db);
        return true;
    }
    if (got == ServerLock::Result::busy)
    {
        MostrelLog::write (tag, "ERROR: another restore or upgrade of " + live + " is running, nothing was touched");
        return fail (TRANS ("Restore_Error_AnotherRestore"));
    }
    MostrelLog::write (tag, "ERROR: the restore's lock could not be asked for");
    return fail (TRANS ("Restore_Error_NoConnection") + " " + lock->getProblem());
}

bool DatabaseRestore::holdsRestoreLock()
{
    if (lock->isHeld())
        return true;
    MostrelLog::write (tag, "ERROR: the restore's lock was lost, nothing more is changed");
    return fail (TRANS ("Restore_Error_ConnectionLost"));
}

bool DatabaseRestore::scratchHoldsWhatTheFileCreated (const juce::StringArray& restored)
{
    // The file's names as the server stores them: folded where it folds.
    const auto stored = [this] (const juce::String& t) { return (serverFolds ? t.toLowerCase() : t).toStdString(); };
    std::set<std::string> found, created;
    for (auto& t : restored)
        found.insert (stored (t));
    for (auto& t : createdByFile)
        created.insert (stored (juce::String::fromUTF8 (t.c_str())));
    if (found == created)
        return true;

    juce::StringArray missing, extra;
    for (auto& t : created)
        if (found.count (t) == 0)
            missing.add (juce::String::fromUTF8 (t.c_str()));
    for (auto& t : found)
        if (created.count (t) == 0)
            extra.add (juce::String::fromUTF8 (t.c_str()));
    MostrelLog::write (tag, "ERROR: the tables in " + scratch
                                + " are not those the file created (missing: " + missing.joinIntoString (", ")
                                + "; not from the file: " + extra.joinIntoString (", ") + "), nothing was moved");
    return fail (TRANS ("Restore_Error_TablesDiffer") + " "
                 + (missing.isEmpty() ? extra : missing).joinIntoString (", "));
}

bool DatabaseRestore::removeLeftOvers()
{
    // Only the restore that holds the lock may take a helper database for a
    // leftover: while another one runs, its scratch database is in use.
    if (!holdsRestoreLock())
        return false;

    auto tree = db->sqlFetch ("SELECT SCHEMA_NAME AS name, SCHEMA_COMMENT AS mark FROM information_schema.SCHEMATA "
                              "WHERE SCHEMA_NAME IN ('"
                              + MySQLtoXml::escapeString (scratch) + "','" + MySQLtoXml::escapeString (aside) + "')");
    if (tree == nullptr || !sessionIsIntact())
        return failStatement ("looking for " + scratch);

    // A scratch database of the restore's own holds only what a file put there;
    // an aside one may hold the earlier tables: it goes when empty, or when
    // the scratch database holds no table (the swap is one rename that moves
    // every restored table or none, so the earlier restore's swap went through
    // and only its clean-up was cut off). One without the mark may hold
    // anyone's data: never dropped.
    struct Found
    {
        juce::String name, mark;
    };
    std::vector<Found> found;
    if (auto* rows = tree->getChildByName ("DATA"))
        for (auto* row : rows->getChildIterator())
            found.push_back ({row->getStringAttribute ("name"), row->getStringAttribute ("mark")});

    juce::StringArray leftBehind;
    bool scratchHoldsTables = false;
    for (auto& f : found)
    {
        if (sameDatabase (f.name, scratch) && f.mark == scratchMark)
        {
            const auto loaded = tablesOf (scratch);
            if (!loaded)
                return false;
            scratchHoldsTables = !loaded->isEmpty();
            leftBehind.add (scratch);
            continue;
        }
        if (sameDatabase (f.name, aside) && f.mark == asideMark)
            continue;
        MostrelLog::write (tag, "ERROR: the database " + f.name + " exists already, the restore leaves it alone");
        return fail (TRANS ("Restore_Error_DatabaseExists") + " " + f.name);
    }
    for (auto& f : found)
    {
        if (!sameDatabase (f.name, aside))
            continue;
        const auto kept = tablesOf (aside);
        if (!kept)
            return false;
        if (!kept->isEmpty() && scratchHoldsTables)
        {
            MostrelLog::write (tag, "ERROR: the database " + f.name
                                        + " left by an earlier restore may hold the earlier tables, the restore "
                                          "leaves it alone");
            return fail (TRANS ("Restore_Error_SwapUnknown") + " " + f.name);
        }
        if (!kept->isEmpty())
            MostrelLog::write (tag, "the database " + f.name + " holds the tables an earlier restore replaced ("
                                        + kept->joinIntoString (", ")
                                        + "); that restore's swap went through, its clean-up is finished now");
        leftBehind.add (aside);
    }

    for (auto& name : leftBehind)
    {
        MostrelLog::write (tag, "the database " + name + " was left by an earlier restore, it is removed");
        if (!db->sqlQueryNA ("DROP DATABASE " + quoted (name), true))
            return failStatement ("removing " + name);
    }
    return true;
}

bool DatabaseRestore::createHelper (const juce::String& name, const char* mark)
{
    if (db->sqlQueryNA ("CREATE DATABASE " + quoted (name) + " DEFAULT CHARACTER SET utf8 COMMENT '" + mark + "'",
                        true))
        return true;

    const int code = db->getLastErrorCode();
    if (code == ER_DB_CREATE_EXISTS)
        return fail (TRANS ("Restore_Error_DatabaseExists") + " " + name);
    if (isAccessDenied (code))
    {
        MostrelLog::write (tag, "ERROR: the database user may not create the database " + name);
        return fail (TRANS ("Restore_Error_NoCreateRight") + " " + scratch + ", " + aside + " (" + db->getLastError()
                     + ")");
    }
    return failStatement ("creating " + name);
}

bool DatabaseRestore::awaitSent()
{
    if (!inFlight)
        return true;
    inFlight = false;

    auto* m = db->getConnection();
    if (m == nullptr || mysql_read_query_result (m) != 0)
    {
        sentErrorCode = m != nullptr ? (int) mysql_errno (m) : CR_SERVER_LOST;
        sentError = m != nullptr ? juce::String::fromUTF8 (mysql_error (m)) : juce::String();
        // A refused statement ends the session as one sent the usual way does.
        db->dropConnection();
        return false;
    }
    if (mysql_field_count (m) > 0)
        if (auto* rows = mysql_store_result (m))
            mysql_free_result (rows);
    return true;
}

void DatabaseRestore::closePrepared()
{
    if (rows->prepared != nullptr)
        mysql_stmt_close (rows->prepared);
    rows->prepared = nullptr;
    rows->preparedText.clear();
}

bool DatabaseRestore::sendRows (int line)
{
    if (!awaitSent())
        return failSent();

    ++statements;
    inFlightLine = line;
    inFlightTable = tableOfInsert (rows->values.statement);
    auto& r = *rows;
    const auto failed = [&]
    {
        auto* m = db->getConnection();
        sentErrorCode = r.prepared != nullptr ? (int) mysql_stmt_errno (r.prepared)
                        : m != nullptr        ? (int) mysql_errno (m)
                                              : CR_SERVER_LOST;
        sentError = juce::String::fromUTF8 (r.prepared != nullptr ? mysql_stmt_error (r.prepared)
                                            : m != nullptr        ? mysql_error (m)
                                                                  : "");
        closePrepared();
        db->dropConnection();
        return failSent();
    };

    if (r.prepared == nullptr || r.preparedText != r.values.statement)
    {
        closePrepared();
        r.prepared = mysql_stmt_init (db->getConnection());
        if (r.prepared == nullptr
            || mysql_stmt_prepare (r.prepared, r.values.statement.data(), (unsigned long) r.values.statement.size())
                   != 0)
            return failed();
        r.preparedText = r.values.statement;
    }

    // Bound column by column: for each, the rows' pointers, lengths and NULL marks.
    const auto columns = r.values.columns, count = r.values.count;
    r.pointers.resize (columns * count);
    r.lengths.resize (columns * count);
    r.indicators.resize (columns * count);
    auto* bytes = r.values.bytes.data();
    for (size_t row = 0, value = 0; row < count; ++row)
        for (size_t c = 0; c < columns; ++c, ++value)
        {
            const auto start = value == 0 ? 0 : r.values.ends[value - 1];
            r.pointers[c * count + row] = bytes + start;
            r.lengths[c * count + row] = (unsigned long) (r.values.ends[value] - start);
            r.indicators[c * count + row] = r.values.nulls[value] != 0 ? STMT_INDICATOR_NULL : STMT_INDICATOR_NONE;
        }
    r.binds.assign (columns, MYSQL_BIND{});
    for (size_t c = 0; c < columns; ++c)
    {
        auto& b = r.binds[c];
        b.buffer_type = r.values.numeric[c] != 0 ? MYSQL_TYPE_NEWDECIMAL : MYSQL_TYPE_STRING;
        b.buffer = r.pointers.data() + c * count;
        b.length = r.lengths.data() + c * count;
        b.u.indicator = r.indicators.data() + c * count;
    }
    auto arraySize = (unsigned int) count;
    if (mysql_stmt_attr_set (r.prepared, STMT_ATTR_ARRAY_SIZE, &arraySize) != 0
        || mysql_stmt_bind_param (r.prepared, r.binds.data()) || mysql_stmt_execute (r.prepared) != 0)
        return failed();
    return true;
}

bool DatabaseRestore::sendStatement (std::string_view text, int line)
{
    if (!awaitSent())
        return failSent();
    closePrepared(); // a definition may change what a prepared INSERT refers to

    ++statements;
    inFlightLine = line;
    inFlightTable = tableOfInsert (text);
    auto* m = db->getConnection();
    if (m == nullptr || mysql_send_query (m, text.data(), (unsigned long) text.size()) != 0)
    {
        sentErrorCode = m != nullptr ? (int) mysql_errno (m) : CR_SERVER_LOST;
        sentError = m != nullptr ? juce::String::fromUTF8 (mysql_error (m)) : juce::String();
        db->dropConnection();
        return failSent();
    }
    inFlight = true;
    return true;
}

bool DatabaseRestore::loadIntoScratch (const juce::File& source)
{
    if (!sessionIsIntact())
        return fail (TRANS ("Restore_Error_NoConnection") + " " + db->getLastError());

    if (!takeRestoreLock() || !refuseLiveTriggers() || !removeLeftOvers() || !createHelper (scratch, scratchMark))
        return false;
    createdScratch = true;

    // The settings a dump is written for (both ours and the server's own dump
    // tool's header set them), made here: the file's own SET lines of the
    // character set and the SQL mode are never sent, since they decide how
    // the server reads every later byte. Strict besides: a value that a column
    // cannot hold (a letter outside utf8, a text too long) refuses the file
    // rather than going in cut or replaced while the restore says it went well.
    for (auto* setting :
         {"SET NAMES utf8mb4", "SET TIME_ZONE='+00:00'", "SET sql_mode='NO_AUTO_VALUE_ON_ZERO,STRICT_ALL_TABLES'",
          "SET FOREIGN_KEY_CHECKS=0", "SET UNIQUE_CHECKS=0"})
        if (!db->sqlQueryNA (setting, true))
            return failStatement ("preparing the load");
    if (!db->sqlQueryNA ("USE " + quoted (scratch), true))
        return failStatement ("selecting " + scratch);

    // No statement the server takes is longer than its largest packet: a line
    // or a statement past it could never go in, and is not read into memory.
    const auto largest = db->sqlQueryOneString ("SELECT @@max_allowed_packet").getLargeIntValue();
    if (largest <= 0 || !sessionIsIntact())
        return failStatement ("asking for the largest statement");

    LineReader in (source, (size_t) largest);
    if (!in.openedOk())
        return fail (TRANS ("Restore_Error_Unreadable"));

    MostrelLog::write (tag, "loading the file into " + scratch);
    DumpStatementCheck check (mysql_get_server_version (db->getConnection()));
    check.setNamesFold (serverFolds);
    const bool bulkRows = [this]
    {
        // A MariaDB server that takes arrays of parameters in one call.
        unsigned long capabilities = 0, extended = 0;
        auto* m = db->getConnection();
        return mariadb_get_infov (m, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capabilities) == 0
               && mariadb_get_infov (m, MARIADB_CONNECTION_EXTENDED_SERVER_CAPABILITIES, &extended) == 0
               && (capabilities & CLIENT_MYSQL) == 0 && (extended & (MARIADB_CLIENT_STMT_BULK_OPERATIONS >> 32)) != 0;
    }();
    std::string statement;
    std::vector<std::pair<size_t, int>> lineStarts; // of the statement's later lines
    bool collecting = false, toldOfSettings = false;
    int lineNumber = 0, firstLine = 0;

    const auto lineAt = [&] (size_t offset)
    {
        int found = firstLine;
        for (auto& [start, number] : lineStarts)
            if (start <= offset)
                found = number;
        return found;
    };
    const auto tooLong = [&] (int line)
    {
        awaitSent();
        MostrelLog::write (tag, "ERROR: line " + juce::String (line)
                                    + " of the file is longer than the server takes in one statement ("
                                    + juce::String (largest) + " bytes), nothing more was read");
        return fail (TRANS ("Restore_Error_TooLong") + " " + juce::String (line));
    };

    StatementEnd ending;
    for (std::string_view bytes;;)
    {
        const auto got = in.next (bytes);
        if (got == LineReader::Result::end)
            break;
        ++lineNumber;
        if (got == LineReader::Result::tooLong)
            return tooLong (lineNumber);
        // A byte-order mark that an editor put before the first line is no byte of it.
        if (lineNumber == 1 && bytes.substr (0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix (3);

        // Bytes that are not UTF-8 text (binary columns written raw by another dump
        // tool) would be changed on the way to the server: refuse rather than corrupt.
        if (got == LineReader::Result::zeroByte || !DumpStatementCheck::isUtf8 (bytes))
        {
            awaitSent();
            MostrelLog::write (tag, "ERROR: line " + juce::String (lineNumber)
                                        + " is not UTF-8 text; binary columns must be dumped as hex");
            return fail (TRANS ("Restore_Error_NotText") + " " + juce::String (lineNumber));
        }

        // Between statements blank lines and comment lines are skipped; inside
        // one every byte goes as the file has it, line feeds included.
        if (!collecting)
        {
            size_t first = 0;
            while (first < bytes.size() && isBlank (bytes[first]))
                ++first;
            if (first == bytes.size() || bytes.substr (first, 2) == "--")
                continue;
            statement.assign (bytes);
            lineStarts.clear();
            firstLine = lineNumber;
            ending.reset();
        }
        else
        {
            statement += '\n';
            lineStarts.emplace_back (statement.size(), lineNumber);
            statement.append (bytes);
        }
        if (statement.size() > (size_t) largest)
            return tooLong (firstLine);

        // Only a line whose last byte but blanks is a ";" may end the statement.
        auto last = bytes.size();
        while (last > 0 && isBlank (bytes[last - 1]))
            --last;
        collecting = last == 0 || bytes[last - 1] != ';' || !ending.endsIn (statement);
        if (collecting)
            continue;

        // The file's own database is never used: its rows go into the scratch
        // one. Nothing but a dump's statements is sent, so that no line of the
        // file reaches beyond the scratch database.
        const auto verdict = check.check (std::string_view (statement), firstLine);
        const int at = lineAt (check.getStartOffset());
        if (verdict == DumpStatementCheck::Verdict::skip)
        {
            if (check.skippedASetting() && !toldOfSettings)
            {
                MostrelLog::write (tag, "the file's settings of the character set and the SQL mode are left out "
                                        "(the first at line "
                                            + juce::String (at) + "): the restore keeps utf8mb4 and its own mode");
                toldOfSettings = true;
            }
            continue;
        }
        if (verdict == DumpStatementCheck::Verdict::refuse)
        {
            awaitSent();
            if (check.getRefusal() == DumpStatementCheck::Refusal::characterSet)
            {
                MostrelLog::write (tag, "ERROR: line " + juce::String (at)
                                            + " of the file asks for a character set other than UTF-8, which the "
                                              "restore does not read; nothing was sent");
                return fail (TRANS ("Restore_Error_CharacterSet") + " " + juce::String (at));
            }
            if (check.getRefusal() == DumpStatementCheck::Refusal::ignoresErrors)
            {
                MostrelLog::write (tag, "ERROR: line " + juce::String (at)
                                            + " of the file stores rows with INSERT IGNORE, which would keep a value "
                                              "changed without a word; nothing was sent");
                return fail (TRANS ("Restore_Error_Ignore") + " " + juce::String (at));
            }
            MostrelLog::write (tag, "ERROR: line " + juce::String (at)
                                        + " of the file holds a statement that a dump does not, nothing was sent");
            return fail (TRANS ("Restore_Error_NotADumpStatement") + " " + juce::String (at));
        }

        // Rows go as parameters where the server takes them in one call: it
        // reads them without parsing, and none of them as SQL. Not logged:
        // the statements carry the rows.
        if (bulkRows && check.getRows (rows->values)
            && rows->values.bytes.size() + 16 * rows->values.nulls.size() < (size_t) largest / 2)
        {
            if (!sendRows (at))
                return false;
        }
        else if (!sendStatement (check.getText(), at))
            return false;
    }
    if (!awaitSent())
        return failSent();

    if (collecting)
    {
        MostrelLog::write (tag, "ERROR: the file ends inside a statement");
        return fail (TRANS ("Restore_Error_Incomplete"));
    }
    if (check.holdsTableLock())
    {
        // A whole dump unlocks every table it locked; one that ends inside a
        // table's rows was cut short, whatever its last line says.
        MostrelLog::write (tag, "ERROR: the file ends inside the rows of a locked table");
        return fail (TRANS ("Restore_Error_Incomplete"));
    }

    if (const auto outside = check.getLineOfKeyOutside())
    {
        MostrelLog::write (tag, "ERROR: line " + juce::String (outside)
                                    + " of the file holds a foreign key to a table that the file does not create");
        return fail (TRANS ("Restore_Error_ForeignKey") + " " + juce::String (outside));
    }

    if (!sessionIsIntact())
        return failStatement ("loading the file");
    if (!loadedTablesFitTheDatabase())
        return false;
    createdByFile = check.getCreatedTables();
    loaded = true;
    return true;
}

std::optional<juce::StringArray> DatabaseRestore::namesFound (const juce::String& sql, const juce::String& what)
{
    juce::StringArray names;
    auto tree = db->sqlFetch (sql);
    if (tree == nullptr || !sessionIsIntact())
    {
        failStatement (what);
        return std::nullopt;
    }
    if (auto* found = tree->getChildByName ("DATA"))
        for (auto* row : found->getChildIterator())
            names.add (row->getStringAttribute ("name"));
    return names;
}

bool DatabaseRestore::refuseLiveTriggers()
{
    // The server moves no table with a trigger to another database: the swap
    // would fail at its last step. Said before anything is loaded.
    const auto triggers =
        namesFound ("SELECT TRIGGER_NAME AS name FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '"
                        + MySQLtoXml::escapeString (live) + "' ORDER BY 1",
                    "looking for the triggers of " + live);
    if (!triggers)
        return false;
    if (triggers->isEmpty())
        return true;
    MostrelLog::write (tag, "ERROR: the database " + live
                                + " holds triggers, which the swap cannot move: " + triggers->joinIntoString (", "));
    return fail (TRANS ("Restore_Error_LiveTrigger") + " " + triggers->joinIntoString (", "));
}

bool DatabaseRestore::loadedTablesFitTheDatabase()
{
    const auto inScratch = "(SELECT BINARY TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
                           + MySQLtoXml::escapeString (scratch) + "' AND TABLE_TYPE = 'BASE TABLE')";

    // Every foreign key of a restored table must name a table that goes in
    // with it: one that names a table the file dropped again would point at
    // the scratch database once the tables are in place, and no row could
    // be added to its table.
    const auto keys =
        namesFound ("SELECT CONCAT(TABLE_NAME, '.', CONSTRAINT_NAME) AS name FROM information_schema.KEY_COLUMN_USAGE "
                    "WHERE TABLE_SCHEMA = '"
                        + MySQLtoXml::escapeString (scratch)
                        + "' AND REFERENCED_TABLE_NAME IS NOT NULL AND (BINARY REFERENCED_TABLE_SCHEMA <> BINARY '"
                        + MySQLtoXml::escapeString (serverFolds ? scratch.toLowerCase() : scratch)
                        + "' OR BINARY REFERENCED_TABLE_NAME NOT IN " + inScratch
                        + ") GROUP BY TABLE_NAME, CONSTRAINT_NAME ORDER BY 1",
                    "checking the foreign keys of " + scratch);
    if (!keys)
        return false;
    if (!keys->isEmpty())
    {
        MostrelLog::write (tag, "ERROR: foreign keys of the file refer to tables that are not restored: "
                                    + keys->joinIntoString (", "));
        return fail (TRANS ("Restore_Error_KeyOutsideAfterLoad") + " " + keys->joinIntoString (", "));
    }

    // A view or sequence of the database in the place of a restored table
    // would stop the swap; named now, with the database unchanged.
    const auto inTheWay =
        namesFound ("SELECT TABLE_NAME AS name FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
                        + MySQLtoXml::escapeString (live) + "' AND TABLE_TYPE <> 'BASE TABLE' AND BINARY TABLE_NAME IN "
                        + inScratch + " ORDER BY 1",
                    "looking for what stands in the place of the restored tables");
    if (!inTheWay)
        return false;
    if (!inTheWay->isEmpty())
    {
        MostrelLog::write (tag, "ERROR: views or sequences of " + live
                                    + " have the names of restored tables: " + inTheWay->joinIntoString (", "));
        return fail (TRANS ("Restore_Error_InTheWay") + " " + inTheWay->joinIntoString (", "));
    }
    return true;
}

bool DatabaseRestore::swapIntoPlace()
{
    if (!loaded)
        return fail (problem.isNotEmpty() ? problem : TRANS ("Restore_Error_Refused"));
    if (!sessionIsIntact())
        return failStatement ("after loading the file");

    const auto restored = tablesOf (scratch);
    if (!restored)
        return false;
    const auto existing = tablesOf (live);
    if (!existing)
        return false;
    if (!sessionIsIntact())
        return failStatement ("listing the tables");
    if (!scratchHoldsWhatTheFileCreated (*restored) || !holdsRestoreLock())
        return false;

    // The aside database first, marked: a restore cut off from here on leaves
    // it for the next one to find.
    if (!createHelper (aside, asideMark))
        return false;
    createdAside = true;

    if (!db->sqlQueryNA ("CREATE DATABASE IF NOT EXISTS " + quoted (live) + " DEFAULT CHARACTER SET utf8", true))
        return failStatement ("making " + live);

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

bool DatabaseRestore::dropDatabase (const juce::String& name)
{
    if ((db->isConnected() || db->connectForRestore())
        && db->sqlQueryNA ("DROP DATABASE IF EXISTS " + quoted (name), true))
        return true;

    MostrelLog::write (tag, "ERROR: the database " + name + " could not be removed: ("
                                + juce::String (db->getLastErrorCode()) + ") " + db->getLastError());
    leftOver = leftOver.isEmpty() ? name : leftOver + ", " + name;
    return false;
}

bool DatabaseRestore::cleanUp()
{
    if (cleanedUp)
        return cleanedUpWhole;
    cleanedUp = true;

    // The session ends with its connection, and with the connection any lock
    // or transaction that the file's statements left: a table the file locked
    // would stop the drop (the server refuses DROP DATABASE to a session
    // holding locks). The maintenance lock goes with it, though only once the
    // server has finished what the connection sent.
    awaitSent();
    closePrepared();
    if (session != nullptr)
        session->close();
    db->disconnectAll();
    lock->release();

    if (!createdScratch && !createdAside)
    {
        cleanedUpWhole = true;
        return true;
    }

    // The drops go on a fresh connection that holds the lock again: while
    // another restore or upgrade holds it, the helper databases may be in
    // its use (it takes them for leftovers itself).
    if (!db->connectForRestore() || lock->take (cleanUpWaitSeconds) != ServerLock::Result::taken)
    {
        MostrelLog::write (tag, "ERROR: the restore's lock could not be taken again, its helper databases are left "
                                "for the next one");
        if (createdScratch)
            leftOver = scratch;
        if (createdAside)
            leftOver = leftOver.isEmpty() ? aside : leftOver + ", " + aside;
        lock->release();
        db->disconnectAll();
        cleanedUpWhole = false;
        return false;
    }

    bool whole = true;
    if (createdScratch)
        whole = dropDatabase (scratch) && whole;

    if (createdAside)
    {
        // Without a confirmed swap the old tables may be there (a connection lost
        // during the rename): only an empty aside database goes.
        const auto keptTables =
            swapped || !(db->isConnected() || db->connectForRestore()) ? std::nullopt : tablesOf (aside);
        if (swapped || (keptTables && keptTables->isEmpty()))
            whole = dropDatabase (aside) && whole;
        else
            MostrelLog::write (tag, "ERROR: the previous tables are kept in " + aside);
    }
    lock->release();
    db->disconnectAll();

    cleanedUpWhole = whole;
    return whole;
}
