/*
 * Runs SQL over one MySQL connection and keeps a fetched result as an XML tree whose flagged rows
 * can be written back as INSERT and UPDATE statements. sqlQueryNA, sqlBatch and beginFetch pass
 * checkconnection before they send, and a statement the server refuses ends in failStatement. A
 * session ties work to one connection: once that is lost the session is broken, and statements are
 * refused until closeSession. In a locked session saveFlagged and takeOutStoredRows record what
 * they change in the tree, so that breakSession can undo it when the server rolls back. rowIndex
 * mirrors the ITEM children of DATA in order, and the methods that add or remove rows keep the two
 * in step.
 */
#include "MySQLtoXml.h"
#include "BoundSession.h"
#include "DatabaseDump.h"
#include "ListEdits.h"
#include "MostrelLog.h"
#include "ResultTreeIds.h"
#include "SettingsStore.h"
#include "StorableText.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
    /** The length in bytes of a text as the client library takes it. The text
        is held as UTF-8 already, so this is the end of its bytes, found at once
        instead of by walking its characters (every statement sent needs it). */
    size_t byteLength (const juce::String& text) noexcept
    {
        return std::strlen (text.toRawUTF8());
    }

    // A null row and a missing attribute both count as not set.
    bool isFlagSet (const juce::XmlElement* row, const juce::Identifier& flag)
    {
        return row != nullptr && row->getBoolAttribute (flag, false);
    }

    /** A number the server reads as one: a sign, digits with at most one point,
        an exponent, blanks around. */
    bool isPlainNumber (const juce::String& text)
    {
        // buildRowStatement puts a text that passes here into its SQL without quotes, so the whole
        // text has to match, not just its beginning.
        auto p = text.getCharPointer();
        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;
        if (*p == '-' || *p == '+')
            ++p;

        // A second point ends the scan: 1.5 and .5 pass, 1.2.3 stops before its second point and
        // fails the end check, and a lone point fails for want of a digit.
        int digits = 0, points = 0;
        for (;; ++p)
        {
            if (juce::CharacterFunctions::isDigit (*p))
                ++digits;
            else if (*p == '.' && points == 0)
                ++points;
            else
                break;
        }
        if (digits == 0)
            return false;

        // An exponent needs a digit of its own: 1e5 and 2E-3 pass, 1e and 1e+ do not.
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '-' || *p == '+')
                ++p;
            if (!juce::CharacterFunctions::isDigit (*p))
                return false;
            while (juce::CharacterFunctions::isDigit (*p))
                ++p;
        }

        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;
        // Anything left over, as in 12abc or 0x1F, makes the text no number.
        return p.isEmpty();
    }

    std::once_flag& libraryOnce()
    {
        static std::once_flag flag;
        return flag;
    }

    /** The text with every part between single quotes replaced by an ellipsis:
        the server quotes the values it refuses ("Duplicate entry '...' for key"). */
    juce::String maskQuotedValues (const juce::String& text)
    {
        // Duplicate entry 'it''s' for key 'name' becomes Duplicate entry '...' for key '...': the
        // doubled quote is stepped over and the value goes on to its real end.
        juce::String out;
        bool inside = false;
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c == '\'' && !inside)
            {
                inside = true;
                // The ellipsis goes out with the opening quote, so a value whose closing quote is
                // missing, as in a message cut short, stays hidden to the end.
                out << "'...";
            }
            else if (c == '\'' && inside)
            {
                // A doubled quote stands for one quote inside the value.
                if (*(p + 1) == '\'')
                    ++p;
                else
                {
                    inside = false;
                    out << "'";
                }
            }
            else if (!inside)
            {
                out << juce::String::charToString (c);
            }
        }
        return out;
    }
} // namespace

//==============================================================================
struct MySQLtoXml::SaveTarget
{
    // One column to write: its value is read from the row under label and stored in the table
    // under orgName; the two differ when the query renamed the column.
    struct Column
    {
        juce::String label;
        juce::String orgName;
        int type = 0;
        // Set for a date column that takes NULL: an empty value is then written as NULL instead of
        // ''.
        bool emptyIsNull = false;
    };

    // Stays empty when no result column carries the key's name; callers take that as a failure.
    juce::String table;
    std::vector<Column> written;
};

// What saveFlagged changed on one row within a locked operation: the flag it removed and, for an
// inserted row, the key attribute it replaced. breakSession plays the entries back.
struct MySQLtoXml::JournalEntry
{
    // Not owned. An entry has to go before its row is deleted, which is what forgetJournalFor is
    // for.
    juce::XmlElement* row = nullptr;
    juce::Identifier flag;
    juce::Identifier keyName; // set for a row whose new key was stored
    // Tells a row that had no key attribute from one whose key was empty, so that the undo removes
    // the attribute instead of setting it.
    bool hadKey = false;
    juce::String oldKey;
};

// A row taken out of the tree during a locked operation. It is owned here until closeSession
// deletes it or breakSession puts it back at index.
struct MySQLtoXml::RemovedRow
{
    std::unique_ptr<juce::XmlElement> row;
    int index = 0;
};

//==============================================================================
MySQLtoXml::MySQLtoXml() = default;

MySQLtoXml::MySQLtoXml (std::unique_ptr<juce::XmlElement> tree)
{
    attachData (std::move (tree));
}

MySQLtoXml::~MySQLtoXml()
{
    // Comes first because closing the connection can break an open session, and breakSession still
    // needs the journal, the removed rows and the tree.
    disconnectAll();
    journal.clear();
    removedInSection.clear();
    root.reset();
    mysql_thread_end();
}

void MySQLtoXml::libraryInit()
{
    // mysql_library_init is not thread-safe, so two threads making their first connection at the
    // same time must not both run it.
    std::call_once (libraryOnce(), [] { mysql_library_init (0, nullptr, nullptr); });
}

void MySQLtoXml::libraryEnd()
{
    // The once flag stays spent, so libraryInit does nothing after this call; it belongs at the
    // end of the program, when no connection is open.
    mysql_library_end();
}

juce::String MySQLtoXml::sqlName (const juce::String& name)
{
    // Plain names go out bare. Any other name, the empty one included, is put in backticks with
    // inner backticks doubled, so that a`b becomes `a``b`.
    if (name.isNotEmpty() && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$"))
        return name;
    return "`" + name.replace ("`", "``") + "`";
}

juce::String MySQLtoXml::escapeString (const juce::String& text)
{
    // Every character replaced here is ASCII and no byte of a multi-byte UTF-8
    // sequence is, so one pass over the bytes does all the replacements at once.
    const char* utf8 = text.toRawUTF8();
    const size_t length = byteLength (text);

    std::string out;
    // The extra eighth leaves room for some escapes; a text with more of them costs only a
    // reallocation.
    out.reserve (length + length / 8 + 2);
    for (size_t i = 0; i < length; ++i)
    {
        const char c = utf8[i];
        switch (c)
        {
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case 26:
                out += "\\Z";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\'':
                out += "\\'";
                break;
            default:
                out += c;
                break;
        }
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

// Escapes twice, for LIKE and then for the string literal: 50% becomes 50\% and then 50\\%. The
// server's literal parser takes one backslash away again, and LIKE sees an escaped percent sign.
// The result still needs its surrounding quotes.
juce::String MySQLtoXml::escapeLike (const juce::String& text)
{
    // The backslash is LIKE's escape character, so it goes first.
    return escapeString (text.replace ("\\", "\\\\").replace ("%", "\\%").replace ("_", "\\_"));
}

juce::String MySQLtoXml::getSqlLikeLiteral (const juce::String& expression)
{
    // Does escapeLike's first step on the server, for a pattern taken from a column or expression.
    // In SQL the inner call reads REPLACE(x,'\\','\\\\') and doubles each backslash; it has to be
    // innermost, or the backslashes put before % and _ would be doubled too.
    return "REPLACE(REPLACE(REPLACE(" + expression + ",'\\\\','\\\\\\\\'),'%','\\\\%'),'_','\\\\_')";
}

bool MySQLtoXml::isConnectionLostError (int errorNumber) noexcept
{
    // Failed connects and a killed connection count as lost too; on any of these numbers
    // failStatement drops the connection even when its caller did not ask for that.
    return errorNumber == CR_SERVER_GONE_ERROR || errorNumber == CR_SERVER_LOST
           || errorNumber == CR_SERVER_LOST_EXTENDED || errorNumber == CR_CONNECTION_ERROR
           || errorNumber == CR_CONN_HOST_ERROR || errorNumber == ER_CONNECTION_KILLED;
}

juce::String MySQLtoXml::getSqlDateFormat (const juce::String& expression, const juce::String& format)
{
    // Both parts go in as they stand: the expression is SQL, and the format must already be fit to
    // stand between single quotes.
    return "DATE_FORMAT(" + expression + ",'" + format + "')";
}

juce::String escapeSQL (juce::String text)
{
    return MySQLtoXml::escapeString (text);
}

juce::String getSqlGroupConcat (const juce::String& expression, const juce::String& separator)
{
    return "GROUP_CONCAT(" + expression + " SEPARATOR '" + separator + "')";
}

//==============================================================================
bool MySQLtoXml::connect (bool withoutDatabase)
{
    return openConnection (withoutDatabase, false);
}

bool MySQLtoXml::connectForRestore()
{
    return openConnection (true, true);
}

bool MySQLtoXml::openConnection (bool withoutDatabase, bool forRestore)
{
    static constexpr const char* tag = "MySQLtoXml::connect";
    // Writes its log line and closes nothing; the old connection goes in disconnectAll further
    // down, after the session checks.
    disconnect();

    // A bound session lives on the connection it began on; a new one would
    // lack its state.
    if (refuseInBrokenSession (tag))
        return false;
    if (sessionState == SessionState::open)
    {
        // The session has to be broken first, because refuseInBrokenSession logs and refuses only
        // in that state.
        breakSession();
        refuseInBrokenSession (tag);
        return false;
    }

    // An open connection would be lost without being closed.
    disconnectAll();
    libraryInit();

    MYSQL* handle = mysql_init (nullptr);
    if (handle == nullptr)
    {
        MostrelLog::write (tag, "mysql_init() failed");
        lastError = TRANS ("Database initialization failed");
        lastErrorCode = 0;
        return false;
    }

    // A restore reads its file as utf8mb4 from the first byte on, and its
    // statements are sent one per call: the server may never split a text of
    // the file into two. The file cannot ask for a file of this machine either.
    if (forRestore)
    {
        const unsigned int noLocalFiles = 0;
        mysql_options (handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        mysql_options (handle, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    }
    else
    {
        // The character set named here is what refuseUnstorableText later asks the connection for.
        mysql_options (handle, MYSQL_SET_CHARSET_NAME, "utf8");
        mysql_options (handle, MYSQL_INIT_COMMAND, "SET NAMES utf8");
    }

    auto& settings = SettingsStore::current();
    const auto host = settings.getValue ("dbhost", {});
    const auto port = settings.getIntValue ("dbport", 0);
    const auto name = settings.getValue ("dbname", {});
    const auto user = settings.getValue ("dbuser", {});
    const auto password = settings.getValue ("dbpassword", {});

    // A null database leaves none selected. An empty host is likewise passed as null below, which
    // the client library takes as the local machine, and port 0 stands for the default port.
    const char* database = (withoutDatabase || name.isEmpty()) ? nullptr : name.toRawUTF8();
    // sqlBatch needs CLIENT_MULTI_STATEMENTS to send several statements in one call. With it the
    // server would also run a second statement hidden in a single one, which is why texts go
    // through refuseStackedStatements.
    if (mysql_real_connect (handle, host.isEmpty() ? nullptr : host.toRawUTF8(), user.toRawUTF8(), password.toRawUTF8(),
                            database, (unsigned int) juce::jmax (0, port), nullptr,
                            forRestore ? 0 : CLIENT_MULTI_STATEMENTS)
        == nullptr)
    {
        // The error text and number live in the handle, so they are read before mysql_close frees
        // it.
        MostrelLog::write (tag, juce::String::fromUTF8 (mysql_error (handle)));
        lastErrorCode = (int) mysql_errno (handle);
        mysql_close (handle);
        lastError = TRANS ("Database connection failed. Check database settings or internet connection.");
        MostrelLog::write (tag, lastError);
        return false;
    }

    connection = handle;
    resultPending = false;
    MostrelLog::write (tag, "************************* NEW CONNECTION TO DB");
    if (forRestore)
        return true; // the restore sets its own session

    // The assignment replaces the server's whole sql_mode for this connection: || joins texts, and
    // NO_BACKSLASH_ESCAPES is off, which the backslashes of escapeString rely on.
    const juce::String mode ("SET sql_mode='PIPES_AS_CONCAT'");
    MostrelLog::write (tag, mode);
    // Sent directly, because sqlQueryNA goes through checkconnection, which itself calls connect
    // when there is no connection.
    sendStatement (mode, tag, false);
    MostrelLog::write (tag, "************************* DB MODE INITAL SETUP");
    return connection != nullptr; // a refused mode statement has closed it again
}

// Leaves the connection open for the next statement; disconnectAll is the call that closes it.
void MySQLtoXml::disconnect()
{
    MostrelLog::write ("MySQLtoXml::disconnect", "++++++++++++++++++++++++++ Wish to DISCONNECT");
}

void MySQLtoXml::disconnectAll()
{
    if (connection == nullptr)
        return;

    mysql_close (connection);
    connection = nullptr;
    resultPending = false;
    MostrelLog::write ("MySQLtoXml::disconnectAll", "++++++++++++++++++++++++++ DISCONNECTED FROM DB");

    // The session's locks and settings went with the connection. Breaking it here makes later
    // statements fail instead of running on a new connection without them.
    if (sessionState == SessionState::open)
        breakSession();
}

unsigned long MySQLtoXml::getConnectionId() const noexcept
{
    // The number is the server's id for this one connection, so it changes after a reconnect; 0
    // means not connected.
    return connection != nullptr ? mysql_thread_id (connection) : 0;
}

// The gate before a statement is sent: true means that a connection is there and that no result
// known to be pending is left unread on it. Outside a session a dead connection is replaced here;
// within one it is not.
bool MySQLtoXml::checkconnection()
{
    static constexpr const char* tag = "MySQLtoXml::checkconnection";
    if (refuseInBrokenSession (tag))
        return false;

    // Until an old result has been read, the client library refuses the next command, the ping
    // included, as out of sync.
    if (connection != nullptr)
        discardPendingResult();

    // Inside a session a lost connection fails the statement itself, which then
    // breaks the session; a ping before each statement would only double the
    // round trips of every posting.
    if (connection != nullptr && sessionState != SessionState::open)
    {
        if (mysql_ping (connection) != 0)
        {
            MostrelLog::write (tag, "ERROR:Ping to server doesnt work");
            disconnectAll();
        }
    }

    if (connection != nullptr)
        return true;

    // Only an object without a session may start over on a new connection.
    if (sessionState == SessionState::open)
    {
        breakSession();
        refuseInBrokenSession (tag);
        return false;
    }

    // The new connection has none of the old one's temporary tables, user variables or last insert
    // id. Work that needs them to last has to run in a session.
    return connect (false);
}

bool MySQLtoXml::refuseInBrokenSession (const char* tag)
{
    // Returns true when the statement is refused, so callers leave on true. A broken session stays
    // broken until closeSession.
    if (sessionState != SessionState::broken)
        return false;

    // The session's state went with its connection: a statement on a new one
    // would run without the lock, the transaction, the selected database or
    // the settings the work relies on.
    if (sessionLocked)
        MostrelLog::write (tag, "ERROR: statement refused, an earlier statement of this locked operation failed");
    else
        MostrelLog::write (tag, "ERROR: statement refused, the connection of this " + sessionPurpose
                                    + " was lost or a statement of it failed");
    return true;
}

// Sessions do not nest: a second one is refused while the first is open or broken, and the caller
// has to look at the result.
bool MySQLtoXml::openSession (const juce::String& purpose, bool locked)
{
    if (sessionState != SessionState::none)
        return false;

    // A break undoes what these two lists hold, so they must start without entries from earlier
    // work.
    journal.clear();
    removedInSection.clear();
    sessionState = SessionState::open;
    sessionLocked = locked;
    sessionPurpose = purpose;
    return true;
}

// Makes the tree's changes final: without the journal nothing can be undone, and clearing
// removedInSection deletes the rows taken out. After a break both lists are empty already, and
// only the state is reset.
void MySQLtoXml::closeSession()
{
    journal.clear();
    removedInSection.clear();
    sessionState = SessionState::none;
    sessionLocked = false;
    sessionPurpose.clear();
}

//==============================================================================
void MySQLtoXml::discardPendingResult()
{
    if (!resultPending || connection == nullptr)
        return;

    // Cleared before the reading starts, so a result that fails to arrive is not tried again
    // before the next statement.
    resultPending = false;
    if (MYSQL_RES* r = mysql_store_result (connection))
        mysql_free_result (r);
    // A text with several results has to be read to its last one. mysql_next_result gives 0 only
    // when another result is there, so the end and an error both stop the loop.
    while (mysql_more_results (connection) && mysql_next_result (connection) == 0)
        if (MYSQL_RES* r = mysql_store_result (connection))
            mysql_free_result (r);
}

st_mysql_res* MySQLtoXml::storeResult()
{
    if (connection == nullptr)
        return nullptr;
    // The result now belongs to the caller, who has to free it; with the flag still set, the next
    // statement would try to read it a second time.
    resultPending = false;
    return mysql_store_result (connection);
}

// Scans the text once and reports whether anything but blanks and further semicolons follows the
// first semicolon that counts. SELECT 1; passes and so does SELECT ';', while SELECT 1; SELECT 2
// sets ended at the semicolon and fails at the second S.
bool MySQLtoXml::holdsOneStatement (const juce::String& sql)
{
    const char* p = sql.toRawUTF8();
    const char* const end = p + byteLength (sql);

    // Only a semicolon can end a statement: most texts hold none at all, and
    // every statement sent is checked.
    if (std::memchr (p, ';', (size_t) (end - p)) == nullptr)
        return true;

    const auto isBlank = [] (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };

    // Comments are skipped as the server skips them, or a quote inside one
    // would hide a later semicolon from this scan; a semicolon in a comment
    // still ends the statement here, which only ever refuses too much.
    bool ended = false, stacked = false;
    // Moves p past the closing mark. It cannot return from the scan itself, so it notes text after
    // a semicolon in stacked: in SELECT 1 -- a; b the semicolon sets ended, the b sets stacked,
    // and the last line gives false.
    const auto skipComment = [&] (const char* closing)
    {
        const auto length = (ptrdiff_t) std::strlen (closing);
        while (p < end && !(end - p >= length && std::memcmp (p, closing, (size_t) length) == 0))
        {
            stacked = stacked || (ended && *p != ';' && !isBlank (*p));
            ended = ended || *p == ';';
            ++p;
        }
        p += length;
    };

    while (p < end)
    {
        const char c = *p;
        // Stands before the tests for quotes and comments, so after the semicolon even a comment
        // counts as more text: SELECT 1; -- done is refused.
        if (ended && c != ';' && !isBlank (c))
            return false;

        const auto next = [&] (ptrdiff_t i) { return end - p > i ? p[i] : '\0'; };
        if (c == '\'' || c == '"' || c == '`')
        {
            // Inside quotes a semicolon is plain text. A backslash hides the character after it,
            // except between backticks, where it has no special meaning, and a doubled quote
            // stands for one quote and does not close.
            for (++p; p < end; ++p)
            {
                if (*p == '\\' && c != '`')
                    ++p;
                else if (*p == c && next (1) == c)
                    ++p;
                else if (*p == c)
                    break;
            }
            ++p;
            continue;
        }

        // Two dashes start a comment only before a blank, a control character or the end of the
        // text: 5--2 is arithmetic and is read on as code.
        if (c == '#' || (c == '-' && next (1) == '-' && ((unsigned char) next (2) <= ' ' || next (2) == 0x7f)))
        {
            skipComment ("\n");
            continue;
        }

        // The server runs what stands in /*! and /*M! comments, so it is read as code.
        if (c == '/' && next (1) == '*' && next (2) != '!' && !(next (2) == 'M' && next (3) == '!'))
        {
            p += 2;
            skipComment ("*/");
            continue;
        }

        ended = ended || c == ';';
        ++p;
    }
    return !stacked;
}

// Returns true when the text was refused, the reverse of holdsOneStatement.
bool MySQLtoXml::refuseStackedStatements (const juce::String& sql, const char* tag)
{
    if (holdsOneStatement (sql))
        return false;

    MostrelLog::write (tag, "ERROR: the text holds more than one statement, nothing is sent");
    lastError = TRANS ("SQL error 1:") + "more than one statement";
    // The refusal did not come from the server, so there is no server error number to keep.
    lastErrorCode = 0;
    // Refused like a statement the server refuses, so a locked operation ends here too.
    if (isLockedSection())
        dropConnection();
    return true;
}

bool MySQLtoXml::refuseUnstorableText (const juce::String& sql, const char* tag)
{
    // Only the three-byte utf8 of the program's connection loses the character;
    // a session that switched to utf8mb4 (the restore's) keeps it.
    const auto character = StorableText::firstUnstorable (sql);
    // Without a connection there is no character set to ask for, and the text is let through here.
    if (character == 0 || connection == nullptr)
        return false;
    const juce::String characterSet (mysql_character_set_name (connection));
    if (characterSet != "utf8" && characterSet != "utf8mb3")
        return false;

    // The server would write "?" in its place and report success.
    MostrelLog::write (tag, "ERROR: the statement holds a character the database cannot store (U+"
                                + juce::String::toHexString ((int) character).toUpperCase() + "), nothing is sent");
    lastError = StorableText::refusal ({}, character);
    lastErrorCode = 0;
    // If one statement of a locked operation were left out, the rest could still be committed
    // without it; dropping the connection makes the server roll all of it back.
    if (isLockedSection())
        dropConnection();
    return true;
}

// Expects a live connection. Both refusals come before anything reaches the server, and any
// statement the server refuses closes the connection, even for a plain syntax error; outside a
// session the next checkconnection opens a new one.
bool MySQLtoXml::sendStatement (const juce::String& sql, const char* tag, bool maskValues)
{
    if (refuseStackedStatements (sql, tag) || refuseUnstorableText (sql, tag))
        return false;

    discardPendingResult();
    // The length is passed along, so the client library does not have to look for the end of the
    // text.
    if (mysql_real_query (connection, sql.toRawUTF8(), (unsigned long) byteLength (sql)) != 0)
    {
        failStatement (tag, 1, true, maskValues);
        return false;
    }
    // A statement that returns columns, even with no rows, leaves a result that has to be read
    // before the next statement; an INSERT or UPDATE has a field count of 0 and leaves none.
    resultPending = mysql_field_count (connection) > 0;
    return true;
}

// Kind 1 is a statement that failed, kind 2 a result that could not be read. The caller's
// closeConnection can add a reason to drop the connection but cannot prevent the drop in the cases
// below.
void MySQLtoXml::failStatement (const char* tag, int errorKind, bool closeConnection, bool maskValues)
{
    // Copied out first, because dropConnection frees the handle that holds them.
    const auto serverText = juce::String::fromUTF8 (mysql_error (connection));
    const auto number = (int) mysql_errno (connection);

    lastErrorCode = number;
    lastError = (errorKind == 1 ? TRANS ("SQL error 1:") : TRANS ("SQL error 2:")) + serverText;
    // Masking applies to the log only; lastError keeps the server's full text for the caller.
    MostrelLog::write (tag, "SQL error " + juce::String (errorKind) + ":(" + juce::String (number) + ") "
                                + (maskValues ? maskQuotedValues (lastError) : lastError));

    // A connection the server has closed is of no further use, whatever the
    // statement; inside a locked operation every failure ends it, so that the
    // server rolls back everything since the lock.
    if (closeConnection || isConnectionLostError (number) || isLockedSection())
        dropConnection();
}

void MySQLtoXml::dropConnection()
{
    if (connection != nullptr)
    {
        mysql_close (connection);
        connection = nullptr;
    }
    resultPending = false;

    // Runs even when the connection was already gone, so a session cannot stay open without one.
    if (sessionState == SessionState::open)
        breakSession();
}

// Rows the statement returns are not read here: the caller fetches them with storeResult, or the
// next statement throws them away.
bool MySQLtoXml::sqlQueryNA (const juce::String& sql, bool logIt)
{
    static constexpr const char* tag = "MySQLtoXml::sqlQueryNA";
    if (logIt)
        MostrelLog::write (tag, sql);

    if (!checkconnection())
        return false;

    // A statement its caller keeps out of the log keeps its values out of the
    // server's error text in the log too.
    return sendStatement (sql, tag, !logIt);
}

// Sends all statements in one round trip and returns how many ran through; fewer than the
// non-empty ones handed in means that the next one failed. Of three statements with a faulty
// second one, the first is counted, mysql_next_result reports the error, and 1 is returned.
int MySQLtoXml::sqlBatch (const juce::StringArray& statements, const std::function<void (int)>& afterEach)
{
    static constexpr const char* tag = "MySQLtoXml::sqlBatch";
    juce::StringArray texts;
    for (auto& statement : statements)
    {
        // An empty statement between two semicolons is one the server refuses.
        auto text = statement.trimEnd();
        while (text.endsWithChar (';'))
            text = text.dropLastCharacters (1).trimEnd();
        // Tested one by one, since the joined text holds several statements by design and would
        // not pass.
        if (refuseStackedStatements (text, tag))
            return 0;
        if (text.isNotEmpty())
            texts.add (text);
    }
    if (texts.isEmpty())
        return 0;

    const auto batch = texts.joinIntoString (";");
    MostrelLog::write (tag, batch);
    if (!checkconnection() || refuseUnstorableText (batch, tag))
        return 0;

    discardPendingResult();
    if (mysql_real_query (connection, batch.toRawUTF8(), (unsigned long) byteLength (batch)) != 0)
    {
        failStatement (tag, 1, true);
        return 0;
    }

    for (int done = 0;;)
    {
        // Each statement's result has to be taken before mysql_next_result can move on. A null
        // result is normal for a statement without columns; with columns it means that the rows
        // could not be read.
        MYSQL_RES* rows = mysql_store_result (connection);
        if (rows != nullptr)
            mysql_free_result (rows);
        else if (mysql_field_count (connection) > 0)
        {
            failStatement (tag, 2, true);
            return done;
        }

        ++done;
        // The number counts the statements actually sent, so empty ones in the caller's list shift
        // it. Later results are still unread at this point, so the callback must not send anything
        // on this connection.
        if (afterEach != nullptr)
            afterEach (done - 1);

        // 0 means another result follows, a negative value that there are no more, and a positive
        // value that the next statement failed.
        const int status = mysql_next_result (connection);
        if (status != 0)
        {
            if (status > 0)
                failStatement (tag, 1, true);
            return done;
        }
    }
}

namespace
{
    constexpr const char* fetchTag = "MySQLtoXml::sqlFetch";
} // namespace

// Starts a result that is read row by row. Until the rows are read to their end and endFetch has
// freed the result, no other statement can run on this connection.
st_mysql_res* MySQLtoXml::beginFetch (const juce::String& sql)
{
    if (sql.isEmpty())
        return nullptr;

    MostrelLog::write (fetchTag, sql);
    if (!checkconnection())
        return nullptr;

    if (refuseStackedStatements (sql, fetchTag))
        return nullptr;

    discardPendingResult();
    if (mysql_real_query (connection, sql.toRawUTF8(), (unsigned long) byteLength (sql)) != 0)
    {
        // Unlike in sendStatement, a query the server refuses leaves the connection open, unless
        // the connection was lost or a locked operation is running.
        failStatement (fetchTag, 1, false);
        return nullptr;
    }

    // The rows are read as they arrive, so a tree grows while the server is
    // still sending: a large result costs about the longer of the two, not both.
    MYSQL_RES* result = mysql_use_result (connection);
    if (result == nullptr)
        failStatement (fetchTag, 2, true);
    return result;
}

bool MySQLtoXml::endFetch (st_mysql_res* result)
{
    // mysql_fetch_row gives null at the last row and on an error alike; the error number tells the
    // two apart.
    const bool complete = mysql_errno (connection) == 0;
    // The rows stopped before their end (a lost connection, a killed query).
    if (!complete)
        failStatement (fetchTag, 2, true);
    mysql_free_result (result);
    return complete;
}

std::unique_ptr<juce::XmlElement> MySQLtoXml::sqlFetch (const juce::String& sql)
{
    MYSQL_RES* result = beginFetch (sql);
    if (result == nullptr)
        return {};

    auto tree = buildTree (result);
    // A tree that ends early would look like a complete, shorter result, so it is thrown away.
    if (!endFetch (result))
        tree.reset();
    return tree;
}

// Returns true for a query without rows too, with fields left empty; false means that the query or
// the reading failed.
bool MySQLtoXml::sqlFetchFirstRow (const juce::String& sql, juce::StringArray& fields)
{
    fields.clearQuick();
    MYSQL_RES* result = beginFetch (sql);
    if (result == nullptr)
        return false;

    juce::int64 rows = 0;
    const unsigned int numFields = mysql_num_fields (result);
    while (MYSQL_ROW row = mysql_fetch_row (result))
    {
        // The other rows are counted and passed over, not cut off: an unbuffered result has to be
        // read to its end before the connection takes another statement.
        if (rows++ > 0)
            continue;
        const unsigned long* lengths = mysql_fetch_lengths (result);
        fields.ensureStorageAllocated ((int) numFields);
        for (unsigned int i = 0; i < numFields; ++i)
            fields.add (decodeValue (row[i], row[i] == nullptr ? 0 : (size_t) lengths[i]));
    }

    // The same account of the rows as a fetched tree gives.
    MostrelLog::write (fetchTag, "query returned " + juce::String (rows) + " rows");

    if (endFetch (result))
        return true;
    // A first row from a result that broke off later is not handed out.
    fields.clearQuick();
    return false;
}

juce::XmlElement* MySQLtoXml::sqlQuery (const juce::String& sql)
{
    ok = false;
    // The old tree goes before the new one is fetched, so the two are not in memory together and a
    // failed query leaves no stale rows behind.
    replaceRoot (nullptr);
    replaceRoot (sqlFetch (sql));
    if (root == nullptr)
        return nullptr;

    // An empty result is still a success: ok becomes true and the tree is returned. The pointer
    // belongs to this object and is valid until the tree is replaced or released.
    if (getNumRows() <= 0)
        MostrelLog::write ("MySQLtoXml::sqlQuery", "no data loaded");

    ok = true;
    return root.get();
}

void MySQLtoXml::attachData (std::unique_ptr<juce::XmlElement> tree)
{
    // A caller can hand back the very tree this object owns. Two owners would delete it twice, so
    // the second one lets go, and only the index is rebuilt in case rows were changed directly.
    if (tree != nullptr && tree.get() == root.get())
    {
        tree.release();
        reindexRows();
        return;
    }
    replaceRoot (std::move (tree));
}

std::unique_ptr<juce::XmlElement> MySQLtoXml::releaseData()
{
    journal.clear();
    removedInSection.clear();
    auto tree = std::move (root);
    // The tree has been moved out by now, so this deletes nothing; it resets columns, data and the
    // row index, which would otherwise point into a tree owned by the caller.
    replaceRoot (nullptr);
    return tree;
}

int MySQLtoXml::copyData (const juce::XmlElement* tree)
{
    // Without a tree to copy, the present data stays as it is, and 0 does not mean that it is
    // empty.
    if (tree == nullptr)
        return 0;

    replaceRoot (std::make_unique<juce::XmlElement> (*tree));
    return getNumRows();
}

void MySQLtoXml::replaceRoot (std::unique_ptr<juce::XmlElement> newRoot)
{
    // Rows kept for a rollback belong to the tree that goes.
    journal.clear();
    removedInSection.clear();

    root = std::move (newRoot);
    // Both point into root, so they are renewed with it; they are null when the tree is gone or
    // lacks that child.
    columns = root != nullptr ? root->getChildByName ("COLUMNS") : nullptr;
    data = root != nullptr ? root->getChildByName ("DATA") : nullptr;
    reindexRows();
}

int MySQLtoXml::getNumRows() const
{
    // Counts indexed rows: an ITEM added to DATA directly shows up only after reindexRows.
    return (int) rowIndex.size();
}

//==============================================================================
juce::XmlElement* MySQLtoXml::getRow (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) rowIndex.size()) ? rowIndex[(size_t) index] : nullptr;
}

int MySQLtoXml::indexOfRow (const juce::XmlElement* row) const noexcept
{
    if (row == nullptr)
        return -1;
    // A linear search; to drop many rows, removeRows goes through the list once instead.
    const auto it = std::find (rowIndex.begin(), rowIndex.end(), row);
    return it == rowIndex.end() ? -1 : (int) (it - rowIndex.begin());
}

std::unique_ptr<juce::XmlElement> MySQLtoXml::createRow()
{
    return std::make_unique<juce::XmlElement> (ResultTreeIds::item);
}

juce::XmlElement* MySQLtoXml::appendRow (std::unique_ptr<juce::XmlElement> row)
{
    return insertRow (-1, std::move (row));
}

// Takes the row over in every case: without a DATA element or a row it returns null, and a row
// passed in is deleted.
juce::XmlElement* MySQLtoXml::insertRow (int index, std::unique_ptr<juce::XmlElement> row)
{
    if (data == nullptr || row == nullptr)
        return nullptr;

    // An index outside the list, such as the -1 from appendRow, means the end: with three rows
    // both -1 and 7 become 3.
    if (!juce::isPositiveAndBelow (index, (int) rowIndex.size()))
        index = (int) rowIndex.size();

    auto* added = row.release();
    if (index == 0)
        data->prependChildElement (added);
    else if (index == (int) rowIndex.size())
        data->addChildElement (added);
    else
        data->insertChildElement (added, index);

    // The position in DATA and the one in rowIndex are the same number, which holds as long as
    // DATA has no children other than ITEM rows.
    rowIndex.insert (rowIndex.begin() + index, added);
    return added;
}

bool MySQLtoXml::removeRow (juce::XmlElement* row)
{
    const int index = indexOfRow (row);
    if (index < 0)
        return false;

    // Goes first: a journal entry left behind would make breakSession write to a deleted row.
    forgetJournalFor (row);
    rowIndex.erase (rowIndex.begin() + index);
    data->removeChildElement (row, true);
    return true;
}

int MySQLtoXml::removeRows (const std::function<bool (const juce::XmlElement&)>& shouldRemove)
{
    std::vector<juce::XmlElement*> kept, gone;
    kept.reserve (rowIndex.size());
    // Every row is judged before anything changes, so the test may still look at the whole tree.
    for (auto* row : rowIndex)
        (shouldRemove (*row) ? gone : kept).push_back (row);

    if (gone.empty())
        return 0;

    rowIndex.swap (kept);
    // Unlinks all children and links back only those in rowIndex. The rows in gone then belong to
    // nobody, which is why they are deleted by hand below.
    relinkRows();
    for (auto* row : gone)
    {
        forgetJournalFor (row);
        delete row;
    }
    return (int) gone.size();
}

// Makes DATA's children match rowIndex. A child missing from the index ends up unlinked but not
// deleted, so the caller has to own it by then.
void MySQLtoXml::relinkRows()
{
    // Unlinking the first child finds it at once and prepending costs nothing,
    // so the whole list is rebuilt in the index's order in one pass.
    while (auto* first = data->getFirstChildElement())
        data->removeChildElement (first, false);
    // Prepending reverses the order, so the walk goes backwards: for A, B, C it prepends C, then
    // B, then A.
    for (auto it = rowIndex.rbegin(); it != rowIndex.rend(); ++it)
        data->prependChildElement (*it);
}

void MySQLtoXml::reindexRows()
{
    // Rebuilt from the tree, which is what counts when rows were added to or removed from DATA
    // directly.
    rowIndex.clear();
    if (data == nullptr)
        return;
    for (auto* row = data->getFirstChildElement(); row != nullptr; row = row->getNextElement())
        if (row->hasTagName ("ITEM"))
            rowIndex.push_back (row);
}

//==============================================================================
juce::String MySQLtoXml::sqlQueryOneValue (const juce::String& sql, bool logIt)
{
    static constexpr const char* tag = "MySQLtoXml::sqlQueryOneValue";
    // Stays false unless a row is read, so a caller can tell an empty value from no row; a query
    // without rows gives false without being logged as an error.
    ok = false;

    if (!sqlQueryNA (sql, logIt))
        return {};

    MYSQL_RES* result = storeResult();
    if (result == nullptr)
    {
        failStatement (tag, 2, true);
        return {};
    }

    juce::String value;
    const unsigned int numFields = mysql_num_fields (result);
    if (numFields > 1)
        MostrelLog::write (tag, "Warning more than one field. Returning first");

    if (numFields >= 1)
    {
        if (MYSQL_ROW row = mysql_fetch_row (result))
        {
            const unsigned long* lengths = mysql_fetch_lengths (result);
            value = decodeValue (row[0], lengths[0]);
            ok = true;
        }
    }

    mysql_free_result (result);
    return value;
}

int MySQLtoXml::sqlQueryOneInt (const juce::String& sql)
{
    const auto value = sqlQueryOneValue (sql, true);
    // 0 stands for a failure as well as for a real 0; a caller that has to know the difference
    // looks at ok.
    return ok ? value.getIntValue() : 0;
}

double MySQLtoXml::sqlQueryOneDouble (const juce::String& sql)
{
    const auto value = sqlQueryOneValue (sql, true);
    return ok ? value.getDoubleValue() : 0.0;
}

int MySQLtoXml::lastInsertedID()
{
    MostrelLog::write ("MySQLtoXml::lastInsertedID", "Getting last inserted id");
    // The id belongs to the connection that did the insert. On a new connection it reads 0, which
    // saveFlagged treats as an unknown key; -1 means that no connection could be made.
    if (connection == nullptr && !connect (false))
        return -1;

    const auto value = sqlQueryOneValue ("SELECT LAST_INSERT_ID();", true);
    return ok ? value.getIntValue() : 0;
}

//==============================================================================
bool MySQLtoXml::backupToFile (const juce::File& target)
{
    // The dump changes the connection's character set and locks its tables:
    // it must end on the connection it began on.
    BoundSession session (*this, "backup");
    if (!session.isIntact())
        return false;
    // The dump works on the bare connection, past the methods that clear an unread result, so that
    // is done here.
    discardPendingResult();
    const bool written = DatabaseDump::write (connection, target);
    // close stands first so that it runs even when the dump failed; written the other way round,
    // && would skip it.
    return session.close() && written;
}

bool MySQLtoXml::restoreFromFile (const juce::File& source, juce::String* problem)
{
    // Neither the connection nor the tree of this object takes part.
    return DatabaseDump::restore (source, problem);
}

//==============================================================================
void MySQLtoXml::setInserted (juce::XmlElement* row)
{
    if (row == nullptr)
        return;
    // Marking a deleted row as inserted brings it back.
    if (isFlagSet (row, ResultTreeIds::deleted))
        row->removeAttribute (ResultTreeIds::deleted);

    // A modified row already stands in the table and an INSERT would store it a second time, so
    // its flag is kept and only a message is logged.
    if (isFlagSet (row, ResultTreeIds::modified))
        MostrelLog::write ("MySQLtoXml::setInserted",
                           "ta row je modified in bi rad postavil na inserted - a si cist nor");
    else if (!isFlagSet (row, ResultTreeIds::inserted))
        row->setAttribute (ResultTreeIds::inserted, 1);
}

void MySQLtoXml::setModified (juce::XmlElement* row)
{
    if (row == nullptr)
        return;
    if (isFlagSet (row, ResultTreeIds::deleted))
        row->removeAttribute (ResultTreeIds::deleted);

    // A row not yet stored stays inserted: its INSERT takes the values it has when it is saved,
    // while an UPDATE would find no row to change.
    if (isFlagSet (row, ResultTreeIds::inserted))
        MostrelLog::write ("MySQLtoXml::setModified",
                           "ta row je inserted in bi rad postavil na modified - a si cist nor");
    else if (!isFlagSet (row, ResultTreeIds::modified))
        row->setAttribute (ResultTreeIds::modified, 1);
}

bool MySQLtoXml::isInserted (const juce::XmlElement* row)
{
    // A new row deleted before it was saved has nothing to store and does not count.
    return isFlagSet (row, ResultTreeIds::inserted) && !isFlagSet (row, ResultTreeIds::deleted);
}

bool MySQLtoXml::checkCompliance (const juce::String& label, const juce::String& value) const
{
    static constexpr const char* tag = "MySQLtoXml::checkCompliance";
    // An empty value complies with no type, not even with one that takes any text.
    if (value.isEmpty())
        return false;

    int code = 0;
    juce::String table;

    if (columns != nullptr)
    {
        for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
        {
            // Columns are matched by their label in the result, not by their name in the table.
            if (column->getStringAttribute (ResultTreeIds::name) != label)
                continue;

            code = column->getIntAttribute (ResultTreeIds::type, 0);
            table = column->getStringAttribute (ResultTreeIds::orgTable);
            MostrelLog::write (tag, "testing type " + juce::String (code) + ". Field name:" + label + " table:" + table
                                        + " value:" + value);

            auto p = value.getCharPointer();
            switch (code)
            {
                case 0:
                    return true;

                case 1:
                case 2:
                {
                    // One leading sign is allowed, then digits, and blanks only at the end: "12 "
                    // passes, "1 2" fails at the digit after the blank. A single point or comma
                    // passes for type 2 alone, so 3,5 is refused for type 1.
                    if (*p == '-' || *p == '+')
                        ++p;
                    int digits = 0, separators = 0;
                    bool afterSpace = false;
                    for (; !p.isEmpty(); ++p)
                    {
                        const auto c = *p;
                        if (juce::CharacterFunctions::isDigit (c))
                        {
                            if (afterSpace)
                                return false;
                            ++digits;
                        }
                        else if (juce::CharacterFunctions::isWhitespace (c))
                            afterSpace = true;
                        else if (code == 2 && (c == '.' || c == ',') && separators == 0 && !afterSpace)
                            ++separators;
                        else
                            return false;
                    }
                    return digits > 0;
                }

                case 3:
                {
                    while (juce::CharacterFunctions::isWhitespace (*p))
                        ++p;
                    return *p == '0' || *p == '1';
                }

                default:
                    // Leaves the switch but not the loop, so a later column with the same label
                    // may still decide.
                    break;
            }
        }
    }

    MostrelLog::write (tag, "WARNIGN:type " + juce::String (code) + " not treated properly. Field name:" + label
                                + " table:" + table);
    // An unknown label or type is let through with a warning.
    return true;
}

//==============================================================================
MySQLtoXml::SaveTarget MySQLtoXml::findSaveTarget (const juce::StringArray& keyNames) const
{
    SaveTarget target;
    if (columns == nullptr)
        return target;

    // The first key name picks the table; where several columns carry that name, the last of them
    // decides.
    const auto keyName = keyNames.isEmpty() ? juce::String() : keyNames[0];
    for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
        if (column->getStringAttribute (ResultTreeIds::orgName) == keyName)
            target.table = column->getStringAttribute (ResultTreeIds::orgTable);

    if (target.table.isEmpty())
        return target;

    for (auto* column = columns->getFirstChildElement(); column != nullptr; column = column->getNextElement())
    {
        const auto orgName = column->getStringAttribute (ResultTreeIds::orgName);
        // Columns of other tables and the key columns are left out. For a join of a(id, note) with
        // b(name) and the key id, the table is a and note is the one column written.
        if (column->getStringAttribute (ResultTreeIds::orgTable) == target.table && !keyNames.contains (orgName))
            target.written.push_back ({column->getStringAttribute (ResultTreeIds::name), orgName,
                                       column->getIntAttribute (ResultTreeIds::type, 0),
                                       // The tree cannot tell NULL from an empty text; in a date column that
                                       // takes NULL the empty value was NULL (as '' it would be stored as a
                                       // zero date).
                                       column->getBoolAttribute (ResultTreeIds::nullable, false)
                                           && column->getBoolAttribute (ResultTreeIds::date, false)});
    }
    return target;
}

juce::String MySQLtoXml::buildRowStatement (const SaveTarget& target, bool inserting, const juce::StringArray& keyNames,
                                            const juce::XmlElement& row, const char* tag)
{
    // An empty return means that a value or key was refused; callers must stop there and not send
    // it.
    juce::StringArray names, values;
    for (auto& column : target.written)
    {
        // A missing attribute reads as an empty text, so a row may lack columns.
        const auto& value = row.getStringAttribute (column.label);
        juce::String rendered;
        if (column.type >= 1 && column.type <= 3)
        {
            // The tree cannot tell NULL from an empty text; in a numeric column
            // the empty text can only have been NULL.
            if (value.trim().isEmpty())
                rendered = "NULL";
            else if (isPlainNumber (value))
                rendered = value;
            else
            {
                MostrelLog::write (tag, "ERROR: value " + value.quoted() + " of " + column.orgName + " is no number");
                return {};
            }
        }
        else if (column.emptyIsNull && value.trim().isEmpty())
        {
            rendered = "NULL";
        }
        else
        {
            // Types outside 1 to 3 go out as quoted text.
            rendered = "'" + escapeString (value) + "'";
        }

        if (inserting)
        {
            // Names and values are added in pairs, which keeps both lists of the INSERT in the
            // same order.
            names.add (sqlName (column.orgName));
            values.add (rendered);
        }
        else
        {
            values.add (sqlName (column.orgName) + "=" + rendered);
        }
    }

    const auto table = sqlName (target.table);
    if (inserting)
        return "INSERT INTO " + table + " (" + names.joinIntoString (",") + ")" + " VALUES ("
               + values.joinIntoString (",") + ");";

    juce::StringArray conditions;
    for (int k = keyNames.size(); --k >= 0;)
    {
        // The key is read under its column name, so the query must not select it under another
        // label.
        const auto key = row.getStringAttribute (keyNames[k]);
        // An empty key fails here too, so a row without a key does not become an UPDATE.
        if (!isPlainNumber (key))
        {
            MostrelLog::write (tag, "ERROR: key " + key.quoted() + " is no number");
            return {};
        }
        // The loop runs from the last key to the first, so keys id and line give WHERE line=2 AND
        // id=7; the order makes no difference to the server.
        conditions.add (sqlName (keyNames[k]) + "=" + key);
    }
    return "UPDATE " + table + " SET " + values.joinIntoString (",") + " WHERE " + conditions.joinIntoString (" AND ")
           + ";";
}

// Builds the text without sending it and without touching a flag. An empty result can mean that no
// row carries the flag or that something failed; the log tells which.
juce::String MySQLtoXml::buildFlaggedSQL (const juce::Identifier& flag, const juce::StringArray& keyNames,
                                          const char* tag) const
{
    MostrelLog::write (tag, "inside");
    const auto target = findSaveTarget (keyNames);
    if (target.table.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: table name not found");
        return {};
    }

    juce::String statements;
    // Walks the tree itself, so rows added to DATA directly are included without rebuilding the
    // index.
    for (auto* row = data != nullptr ? data->getFirstChildElement() : nullptr; row != nullptr;
         row = row->getNextElement())
    {
        if (!row->hasTagName ("ITEM") || !isFlagSet (row, flag) || isFlagSet (row, ResultTreeIds::deleted))
            continue;

        const auto sql = buildRowStatement (target, flag == ResultTreeIds::inserted, keyNames, *row, tag);
        // One bad row empties the whole text, so a caller does not get part of the rows as if they
        // were all.
        if (sql.isEmpty())
            return {};
        statements << sql;
    }
    return statements;
}

juce::String MySQLtoXml::getSaveInsertedSQL (const juce::String& keyName) const
{
    return buildFlaggedSQL (ResultTreeIds::inserted, juce::StringArray (keyName), "MySQLtoXml::getSaveInsertedSQL");
}

juce::String MySQLtoXml::getSaveModifiedSQL (const juce::StringArray& keyNames) const
{
    return buildFlaggedSQL (ResultTreeIds::modified, keyNames, "MySQLtoXml::getSaveModifiedSQL");
}

juce::String MySQLtoXml::getSaveModifiedSQL (const juce::String& keyName) const
{
    return getSaveModifiedSQL (juce::StringArray (keyName));
}

int MySQLtoXml::saveInserted (const juce::String& keyName, bool addToCount)
{
    // Rows appended to "DATA" directly are found by the re-index in saveFlagged,
    // which also brings the count up to them: addToCount needs no work of its own.
    juce::ignoreUnused (addToCount);
    return saveFlagged (ResultTreeIds::inserted, juce::StringArray (keyName), "MySQLtoXml::saveInserted");
}

int MySQLtoXml::saveModified (const juce::StringArray& keyNames)
{
    return saveFlagged (ResultTreeIds::modified, keyNames, "MySQLtoXml::saveModified");
}

// Stores the flagged rows one statement at a time and returns their number, -1 when one failed or
// -3 when no table was found. Outside a locked section the rows stored before a failure stay
// stored and have lost their flags, so a second call goes on with the rest.
int MySQLtoXml::saveFlagged (const juce::Identifier& flag, const juce::StringArray& keyNames, const char* tag)
{
    MostrelLog::write (tag, "inside");
    ok = false;
    reindexRows();

    const auto target = findSaveTarget (keyNames);
    if (target.table.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: table name not found");
        return -3;
    }

    const bool inserting = flag == ResultTreeIds::inserted;
    int count = 0;
    const ListEdits::Notice notice{target.table, count, isLockedSection()};

    const auto rows = rowIndex; // flags change in the loop, the row list does not
    for (auto* row : rows)
    {
        // Deleted rows are passed over even when they carry the flag.
        if (!isFlagSet (row, flag) || isFlagSet (row, ResultTreeIds::deleted))
            continue;

        const auto sql = buildRowStatement (target, inserting, keyNames, *row, tag);
        if (sql.isEmpty() || !sqlQueryNA (sql, true))
            return -1;

        // Filled in before the row is changed, because it has to hold the old state.
        JournalEntry entry;
        entry.row = row;
        entry.flag = flag;

        if (inserting)
        {
            // Has to follow the INSERT directly, on the same connection: another insert in between
            // would replace the id.
            const int newKey = lastInsertedID();
            if (isLockedSection() && sessionState == SessionState::broken)
                return -1; // rolled back: the row keeps its flag

            if (newKey <= 0)
            {
                // Stored, so it must not go out a second time, but its key is unknown.
                row->removeAttribute (flag);
                MostrelLog::write (tag, "ERROR: the key of the new row could not be read back");
                return -1;
            }

            const juce::Identifier keyId (keyNames[0]);
            entry.keyName = keyId;
            // Read before setAttribute below overwrites the key.
            entry.hadKey = row->hasAttribute (keyNames[0]);
            entry.oldKey = row->getStringAttribute (keyId);
            row->setAttribute (keyId, newKey);
        }

        // Only a locked operation is rolled back as a whole, so only there is a way back recorded.
        if (isLockedSection() && sessionState == SessionState::open)
            journal.push_back (std::move (entry));

        // The flag goes once the server has taken the statement, so a failed row stays marked for
        // the next attempt.
        row->removeAttribute (flag);
        ++count;
    }

    ok = true;
    return count;
}

//==============================================================================
void MySQLtoXml::breakSession()
{
    // Does nothing in a broken session, so several failure paths may call it in turn without
    // undoing anything twice.
    if (sessionState != SessionState::open)
        return;

    sessionState = SessionState::broken;
    if (!sessionLocked)
    {
        MostrelLog::write ("MySQLtoXml::breakSession", "ERROR: the connection of the " + sessionPurpose
                                                           + " was lost or a statement of it failed; it cannot go on");
        return;
    }

    MostrelLog::write ("MySQLtoXml::breakSession",
                       "ERROR: a statement of a locked operation failed, the server rolled the operation back");

    // The rows this operation stored are pending again: put back the ones it
    // took out, in the reverse order of taking, then give the rest their flags.
    for (auto it = removedInSection.rbegin(); it != removedInSection.rend(); ++it)
        insertRow (it->index, std::move (it->row));
    // Only empty holders are left: the rows are back in the tree at their old addresses, so the
    // journal's pointers still fit.
    removedInSection.clear();

    // Newest first, so a row with several entries ends with the key it had before the first of
    // them.
    for (auto it = journal.rbegin(); it != journal.rend(); ++it)
    {
        if (!it->keyName.isNull())
        {
            if (it->hadKey)
                it->row->setAttribute (it->keyName, it->oldKey);
            else
                it->row->removeAttribute (it->keyName);
        }
        it->row->setAttribute (it->flag, 1);
    }
    journal.clear();
}

void MySQLtoXml::forgetJournalFor (const juce::XmlElement* row)
{
    // One row can have several entries, and all of them have to go.
    journal.erase (
        std::remove_if (journal.begin(), journal.end(), [row] (const JournalEntry& e) { return e.row == row; }),
        journal.end());
}

// Takes rows out of the tree. Outside an open locked session they are deleted at once; within one
// they are kept with their positions, and their journal entries stay too, so that breakSession can
// restore place, key and flag. A row may stand in the list only once, or it would get two owners.
void MySQLtoXml::takeOutStoredRows (const std::vector<juce::XmlElement*>& rows)
{
    if (rows.empty())
        return;

    if (!isLockedSection() || sessionState != SessionState::open)
    {
        const std::set<const juce::XmlElement*> gone (rows.begin(), rows.end());
        removeRows ([&gone] (const juce::XmlElement& row) { return gone.count (&row) > 0; });
        return;
    }

    // Kept aside until the operation is committed; each position is the one the
    // row had when the rows before it in this list had already gone.
    std::vector<std::pair<int, juce::XmlElement*>> positions;
    // Rows that are not in the index are passed over.
    for (auto* row : rows)
        if (const int index = indexOfRow (row); index >= 0)
            positions.emplace_back (index, row);
    // The list may come in any order, but the shift by k below counts on ascending positions.
    std::sort (positions.begin(), positions.end());

    for (size_t k = 0; k < positions.size(); ++k)
    {
        auto* row = positions[k].second;
        // Of A, B, C, D the rows B and D stand at 1 and 3 and are kept as 1 and 2. Put back in
        // reverse, D goes to 2 in A, C, and then B to 1, which gives A, B, C, D again.
        removedInSection.push_back ({std::unique_ptr<juce::XmlElement> (row), positions[k].first - (int) k});
    }

    const std::set<const juce::XmlElement*> gone (rows.begin(), rows.end());
    std::vector<juce::XmlElement*> kept;
    kept.reserve (rowIndex.size());
    for (auto* row : rowIndex)
        if (gone.count (row) == 0)
            kept.push_back (row);
    rowIndex.swap (kept);
    // The rows taken out are still linked into DATA although removedInSection owns them now;
    // relinking unlinks them without deleting, so one owner remains.
    relinkRows();
}
