/*
 * Takes, checks and gives back a named server lock, all on the caller's connection, because the
 * server ties such a lock to the connection that asked for it. take() needs that connection open
 * already and works out the lock's name, which later calls reuse. The held flag is only the last
 * known state: isHeld() asks the server again and corrects it.
 */
#include "ServerLock.h"
#include "data/session/MySQLtoXml.h"
#include "data/system/MostrelLog.h"

#include <openssl/sha.h>

namespace
{
    constexpr const char* lockTag = "ServerLock";
    constexpr const char* prefix = "mostrel.maintenance.";
    constexpr int longestName = 64;

    // A year: the longest the server takes, far past any run or question.
    constexpr const char* keptWhileIdle = "SET SESSION wait_timeout=31536000";
} // namespace

juce::String ServerLock::lockName (const juce::String& comparedName)
{
    const juce::String start (prefix);
    const auto plain = start + comparedName;
    if ((int) plain.getNumBytesAsUTF8() <= longestName)
        return plain;

    // "#" never stands in a database name the program uses, so a digest never
    // meets a plain name.
    unsigned char bytes[SHA256_DIGEST_LENGTH];
    SHA256 (reinterpret_cast<const unsigned char*> (comparedName.toRawUTF8()), comparedName.getNumBytesAsUTF8(), bytes);
    // Group size 0 keeps spaces out of the hex digits. The prefix is 20 bytes, so a database name
    // of up to 44 bytes stays plain; a longer one gives 20 + 1 for "#" + 43 digits = 64.
    const auto digest = juce::String::toHexString (bytes, (int) sizeof (bytes), 0);
    return start + "#" + digest.substring (0, longestName - (int) start.getNumBytesAsUTF8() - 1);
}

bool ServerLock::serverFoldsNames (MySQLtoXml& database)
{
    juce::StringArray answer;
    // Any setting other than 0 counts as folding; a failed query or an empty answer gives false,
    // and the name is then used as spelled.
    return database.sqlFetchFirstRow ("SELECT @@lower_case_table_names", answer) && answer.size() > 0
           && answer[0].trim().isNotEmpty() && answer[0].trim() != "0";
}

juce::String ServerLock::comparedName (MySQLtoXml& database, const juce::String& databaseName)
{
    return serverFoldsNames (database) ? databaseName.toLowerCase() : databaseName;
}

ServerLock::ServerLock (MySQLtoXml& connection, const juce::String& database) : db (connection), databaseName (database)
{
}

ServerLock::~ServerLock()
{
    release();
}

// The name is kept after the first call, so isHeld() and release() address exactly the lock that
// take() asked for.
juce::String ServerLock::nameFor()
{
    // Asked once the connection is open: the server decides how names compare.
    if (name.isEmpty())
        name = lockName (comparedName (db, databaseName));
    return name;
}

ServerLock::Result ServerLock::take (int waitSeconds)
{
    // The flag alone is not enough: when the server no longer confirms the lock, it is asked for
    // anew below.
    if (held && isHeld())
        return Result::taken;
    problem.clear();
    held = false;

    if (!db.isConnected())
    {
        problem = db.getLastError();
        return Result::unreachable;
    }
    const auto lock = nameFor();
    juce::StringArray answer;
    if (!db.sqlFetchFirstRow ("SELECT GET_LOCK('" + MySQLtoXml::escapeString (lock) + "',"
                                  + juce::String (juce::jmax (0, waitSeconds)) + ")",
                              answer)
        || answer.isEmpty() || answer[0].isEmpty())
    {
        problem = db.getLastError();
        MostrelLog::write (lockTag, "ERROR: the lock " + lock + " could not be asked for");
        return Result::unreachable;
    }
    // GET_LOCK answers 1 when the lock is taken and 0 when the wait ran out.
    if (answer[0] != "1")
        return Result::busy;

    if (!db.sqlQueryNA (keptWhileIdle, false))
    {
        problem = db.getLastError();
        MostrelLog::write (lockTag, "ERROR: the connection holding " + lock + " cannot be kept while idle");
        return Result::unreachable;
    }
    held = true;
    MostrelLog::write (lockTag, "holding the lock " + lock);
    return Result::taken;
}

bool ServerLock::isHeld()
{
    if (!held || !db.isConnected())
        return held = false;
    juce::StringArray answer;
    // IS_USED_LOCK gives the holder's connection id, or NULL for a free lock, so the comparison is
    // 1 only when this very connection holds it.
    held = db.sqlFetchFirstRow ("SELECT IS_USED_LOCK('" + MySQLtoXml::escapeString (nameFor()) + "') = CONNECTION_ID()",
                                answer)
           && answer.size() > 0 && answer[0] == "1";
    if (!held)
        MostrelLog::write (lockTag, "ERROR: the lock " + nameFor() + " is no longer held");
    return held;
}

void ServerLock::release()
{
    if (held && db.isConnected())
        db.sqlQueryNA ("DO RELEASE_LOCK('" + MySQLtoXml::escapeString (nameFor()) + "')", false);
    if (held)
        MostrelLog::write (lockTag, "the lock " + nameFor() + " is let go");
    // With the flag cleared, a second release(), such as the destructor's after an explicit one,
    // sends nothing.
    held = false;
}
