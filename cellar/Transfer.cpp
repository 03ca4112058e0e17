/*
 * Holds what stock movements share: the posting id, the data object and the checks made before a
 * write. An operation opens a Session first, which borrows the caller's data object or makes one
 * through startDB and drops it again at the end. The connection pointer is therefore usable only
 * after the Session reports that it is open.
 */
#include "Transfer.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <new>

Transfer::Transfer (int postingId, SQLtoXml* data) : glavna (postingId), connection (data) {}

Transfer::~Transfer() = default;

bool Transfer::startDB()
{
    if (connection != nullptr)
        return true;

    ownConnection.reset (new (std::nothrow) SQLtoXml());
    if (ownConnection == nullptr)
    {
        MostrelLog::write ("Transfer::startDB", "ERROR: failed to start DB");
        return false;
    }
    connection = ownConnection.get();
    ownsConnection = true;
    return true;
}

void Transfer::closeOwnDB()
{
    if (!ownsConnection)
        return;
    connection = nullptr;
    ownConnection.reset();
    ownsConnection = false;
}

Transfer::Session::Session (Transfer& t) : owner (t)
{
    // Noted before startDB sets the pointer, so only the Session that found no data object closes
    // it. A Session nested in another finds one and leaves it open for the outer one.
    opened = owner.connection == nullptr;
    open = owner.startDB();
}

Transfer::Session::~Session()
{
    if (opened)
        owner.closeOwnDB();
}

bool Transfer::checkGlavna (const char* tag) const
{
    if (glavna >= 1)
        return true;
    MostrelLog::writeFormatted (tag, "ERROR:glavna id:%d", glavna);
    return false;
}

bool Transfer::checkDirection (int smer, const char* tag)
{
    if (smer == 1 || smer == 2)
        return true;
    MostrelLog::writeFormatted (tag, "ERROR:wrong direction :%d", smer);
    return false;
}

bool Transfer::deactivateLinkedArticles (int posoda)
{
    Session session (*this);
    if (!session.isOpen())
        return false;
    return connection->sqlQueryNA ("UPDATE artikel SET active=0 WHERE active=1 AND link=" + juce::String (posoda)
                                       + " AND tip=" + juce::String (4),
                                   true);
}
