// MySQLtoXml: the client library, escaping, the connection and its bound session.

#include "MySQLtoXml.h"
#include "ListEdits.h"
#include "MySQLtoXmlParts.h"
#include "BoundSession.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <mutex>

using namespace MySQLtoXmlParts;

namespace
{
    std::once_flag& libraryOnce()
    {
        static std::once_flag flag;
        return flag;
    }
} // namespace

//==============================================================================
MySQLtoXml::MySQLtoXml() = default;

MySQLtoXml::MySQLtoXml (std::unique_ptr<juce::XmlElement> tree)
{
    attachData (std::move (tree));
}

MySQLtoXml::~MySQLtoXml()
{
    disconnectAll();
    journal.clear();
    removedInSection.clear();
    root.reset();
    mysql_thread_end();
}

void MySQLtoXml::libraryInit()
{
    std::call_once (libraryOnce(), [] { mysql_library_init (0, nullptr, nullptr); });
}

void MySQLtoXml::libraryEnd()
{
    mysql_library_end();
}

juce::String MySQLtoXml::sqlName (const juce::String& name)
{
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

juce::String MySQLtoXml::escapeLike (const juce::String& text)
{
    // The backslash is LIKE's escape character, so it goes first.
    return escapeString (text.replace ("\\", "\\\\").replace ("%", "\\%").replace ("_", "\\_"));
}

juce::String MySQLtoXml::getSqlLikeLiteral (const juce::String& expression)
{
    return "REPLACE(REPLACE(REPLACE(" + expression + ",'\\\\','\\\\\\\\'),'%','\\\\%'),'_','\\\\_')";
}

bool MySQLtoXml::isConnectionLostError (int errorNumber) noexcept
{
    return errorNumber == CR_SERVER_GONE_ERROR || errorNumber == CR_SERVER_LOST
           || errorNumber == CR_SERVER_LOST_EXTENDED || errorNumber == CR_CONNECTION_ERROR
           || errorNumber == CR_CONN_HOST_ERROR || errorNumber == ER_CONNECTION_KILLED;
}

juce::String MySQLtoXml::getSqlDateFormat (const juce::String& expression, const juce::String& format)
{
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
    disconnect();

    // A bound session lives on the connection it began on; a new one would
    // lack its state.
    if (refuseInBrokenSession (tag))
        return false;
    if (sessionState == SessionState::open)
    {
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
        mysql_options (handle, MYSQL_SET_CHARSET_NAME, "utf8");
        mysql_options (handle, MYSQL_INIT_COMMAND, "SET NAMES utf8");
    }

    auto& settings = SettingsStore::current();
    const auto host = settings.getValue (DataSettingKeys::dbhost, {});
    const auto port = settings.getIntValue (DataSettingKeys::dbport, 0);
    const auto name = settings.getValue (DataSettingKeys::dbname, {});
    const auto user = settings.getValue (DataSettingKeys::dbuser, {});
    const auto password = settings.getValue (DataSettingKeys::dbpassword, {});

    const char* database = (withoutDatabase || name.isEmpty()) ? nullptr : name.toRawUTF8();
    if (mysql_real_connect (handle, host.isEmpty() ? nullptr : host.toRawUTF8(), user.toRawUTF8(), password.toRawUTF8(),
                            database, (unsigned int) juce::jmax (0, port), nullptr,
                            forRestore ? 0 : CLIENT_MULTI_STATEMENTS)
        == nullptr)
    {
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

    const juce::String mode ("SET sql_mode='PIPES_AS_CONCAT,STRICT_ALL_TABLES'");
    MostrelLog::write (tag, mode);
    sendStatement (mode, tag, false);
    MostrelLog::write (tag, "************************* DB MODE INITAL SETUP");
    return connection != nullptr; // a refused mode statement has closed it again
}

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

    if (sessionState == SessionState::open)
        breakSession();
}

unsigned long MySQLtoXml::getConnectionId() const noexcept
{
    return connection != nullptr ? mysql_thread_id (connection) : 0;
}

bool MySQLtoXml::checkconnection()
{
    static constexpr const char* tag = "MySQLtoXml::checkconnection";
    if (refuseInBrokenSession (tag))
        return false;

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

    return connect (false);
}

bool MySQLtoXml::refuseInBrokenSession (const char* tag)
{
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

bool MySQLtoXml::openSession (const juce::String& purpose, bool locked)
{
    if (sessionState != SessionState::none)
        return false;

    journal.clear();
    removedInSection.clear();
    editedInSection.clear();
    sessionState = SessionState::open;
    sessionLocked = locked;
    sessionPurpose = purpose;
    return true;
}

void MySQLtoXml::noteListEdit (const juce::String& table)
{
    const int stored = 1;
    const ListEdits::Notice notice{table, stored, listEditsOfSection()};
}

void MySQLtoXml::closeSession()
{
    journal.clear();
    removedInSection.clear();
    sessionState = SessionState::none;
    sessionLocked = false;
    sessionPurpose.clear();
}
