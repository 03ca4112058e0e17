// MySQLtoXml: sending statements and batches, fetching results, one-value queries
// and the backup and restore it hands to DatabaseDump.

#include "MySQLtoXml.h"
#include "MySQLtoXmlParts.h"
#include "BoundSession.h"
#include "data/system/MostrelLog.h"
#include "StorableText.h"

#include <mysql.h>

using namespace MySQLtoXmlParts;

namespace
{
    /** The text with every part between single quotes replaced by an ellipsis:
        the server quotes the values it refuses ("Duplicate entry '...' for key"). */
    juce::String maskQuotedValues (const juce::String& text)
    {
        juce::String out;
        bool inside = false;
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c == '\'' && !inside)
            {
                inside = true;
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
void MySQLtoXml::discardPendingResult()
{
    if (!resultPending || connection == nullptr)
        return;

    resultPending = false;
    if (MYSQL_RES* r = mysql_store_result (connection))
        mysql_free_result (r);
    while (mysql_more_results (connection) && mysql_next_result (connection) == 0)
        if (MYSQL_RES* r = mysql_store_result (connection))
            mysql_free_result (r);
}

st_mysql_res* MySQLtoXml::storeResult()
{
    if (connection == nullptr)
        return nullptr;
    resultPending = false;
    return mysql_store_result (connection);
}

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
        if (ended && c != ';' && !isBlank (c))
            return false;

        const auto next = [&] (ptrdiff_t i) { return end - p > i ? p[i] : '\0'; };
        if (c == '\'' || c == '"' || c == '`')
        {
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

bool MySQLtoXml::refuseStackedStatements (const juce::String& sql, const char* tag)
{
    if (holdsOneStatement (sql))
        return false;

    MostrelLog::write (tag, "ERROR: the text holds more than one statement, nothing is sent");
    lastError = TRANS ("SQL error 1:") + "more than one statement";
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
    if (isLockedSection())
        dropConnection();
    return true;
}

bool MySQLtoXml::sendStatement (const juce::String& sql, const char* tag, bool maskValues)
{
    if (refuseStackedStatements (sql, tag) || refuseUnstorableText (sql, tag))
        return false;

    discardPendingResult();
    if (mysql_real_query (connection, sql.toRawUTF8(), (unsigned long) byteLength (sql)) != 0)
    {
        failStatement (tag, 1, true, maskValues);
        return false;
    }
    resultPending = mysql_field_count (connection) > 0;
    return true;
}

void MySQLtoXml::failStatement (const char* tag, int errorKind, bool closeConnection, bool maskValues)
{
    const auto serverText = juce::String::fromUTF8 (mysql_error (connection));
    const auto number = (int) mysql_errno (connection);

    lastErrorCode = number;
    lastError = (errorKind == 1 ? TRANS ("SQL error 1:") : TRANS ("SQL error 2:")) + serverText;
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

    if (sessionState == SessionState::open)
        breakSession();
}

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
        MYSQL_RES* rows = mysql_store_result (connection);
        if (rows != nullptr)
            mysql_free_result (rows);
        else if (mysql_field_count (connection) > 0)
        {
            failStatement (tag, 2, true);
            return done;
        }

        ++done;
        if (afterEach != nullptr)
            afterEach (done - 1);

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
    if (!endFetch (result))
        tree.reset();
    return tree;
}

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
    fields.clearQuick();
    return false;
}

juce::XmlElement* MySQLtoXml::sqlQuery (const juce::String& sql)
{
    ok = false;
    replaceRoot (nullptr);
    replaceRoot (sqlFetch (sql));
    if (root == nullptr)
        return nullptr;

    if (getNumRows() <= 0)
        MostrelLog::write ("MySQLtoXml::sqlQuery", "no data loaded");

    ok = true;
    return root.get();
}

//==============================================================================
juce::String MySQLtoXml::sqlQueryOneValue (const juce::String& sql, bool logIt)
{
    static constexpr const char* tag = "MySQLtoXml::sqlQueryOneValue";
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
    if (connection == nullptr && !connect (false))
        return -1;

    const auto value = sqlQueryOneValue ("SELECT LAST_INSERT_ID();", true);
    return ok ? value.getIntValue() : 0;
}
