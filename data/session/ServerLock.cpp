#include "ServerLock.h"
#include "data/session/BoundSession.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <openssl/sha.h>

namespace
{
    constexpr const char* lockTag = "ServerLock";
    constexpr int longestName = 64;
} // namespace

juce::String ServerLock::lockName (const juce::String& work, const juce::String& databaseName)
{
    const auto prefix = "mostrel." + work + ".";
    const auto plain = prefix + databaseName;
    if ((int) plain.getNumBytesAsUTF8() <= longestName)
        return plain;

    // "#" never stands in a database name the program uses, so a digest never
    // meets a plain name.
    unsigned char bytes[SHA256_DIGEST_LENGTH];
    SHA256 (reinterpret_cast<const unsigned char*> (databaseName.toRawUTF8()), databaseName.getNumBytesAsUTF8(), bytes);
    const auto digest = juce::String::toHexString (bytes, (int) sizeof (bytes), 0);
    return prefix + "#" + digest.substring (0, longestName - (int) prefix.getNumBytesAsUTF8() - 1);
}

ServerLock::ServerLock (const juce::String& work, const juce::String& databaseName)
    : name (lockName (work, databaseName)), db (std::make_unique<SQLtoXml>())
{
}

ServerLock::~ServerLock()
{
    release();
}

ServerLock::Result ServerLock::take (int waitSeconds)
{
    if (held && isHeld())
        return Result::taken;
    problem.clear();

    if (session == nullptr)
    {
        if (!db->connect (true))
        {
            problem = db->getLastError();
            return Result::unreachable;
        }
        session = std::make_unique<BoundSession> (*db, "lock " + name);
    }
    if (!session->isIntact())
    {
        problem = db->getLastError();
        return Result::unreachable;
    }

    juce::StringArray answer;
    if (!db->sqlFetchFirstRow ("SELECT GET_LOCK('" + MySQLtoXml::escapeString (name) + "',"
                                   + juce::String (juce::jmax (0, waitSeconds)) + ")",
                               answer)
        || answer.isEmpty() || answer[0].isEmpty())
    {
        problem = db->getLastError();
        MostrelLog::write (lockTag, "ERROR: the lock " + name + " could not be asked for");
        return Result::unreachable;
    }
    held = answer[0] == "1";
    if (held)
        MostrelLog::write (lockTag, "holding the lock " + name);
    return held ? Result::taken : Result::busy;
}

bool ServerLock::isHeld()
{
    if (!held || session == nullptr || !session->isIntact())
        return false;
    juce::StringArray answer;
    held = db->sqlFetchFirstRow ("SELECT IS_USED_LOCK('" + MySQLtoXml::escapeString (name) + "') = CONNECTION_ID()",
                                 answer)
           && answer.size() > 0 && answer[0] == "1";
    if (!held)
        MostrelLog::write (lockTag, "ERROR: the lock " + name + " is no longer held");
    return held;
}

void ServerLock::release()
{
    if (held && session != nullptr && session->isIntact())
        db->sqlQueryNA ("DO RELEASE_LOCK('" + MySQLtoXml::escapeString (name) + "')", false);
    if (held)
        MostrelLog::write (lockTag, "the lock " + name + " is let go");
    held = false;
    if (session != nullptr)
        session->close();
    session.reset();
    db->disconnectAll();
}

bool ServerLock::isHeldByAnyone (SQLtoXml& database, const juce::String& work, const juce::String& databaseName)
{
    juce::StringArray answer;
    if (!database.sqlFetchFirstRow ("SELECT IS_USED_LOCK('" + MySQLtoXml::escapeString (lockName (work, databaseName))
                                        + "') IS NOT NULL",
                                    answer)
        || answer.isEmpty())
        return true;
    return answer[0] != "0";
}
