/*
 * Ties one piece of work to the connection it began on. The constructor connects and then opens
 * the session, the later calls read the state the data object keeps, and close(), which the
 * destructor also runs, fixes the final answer.
 */
#include "BoundSession.h"
#include "data/system/MostrelLog.h"
#include "MySQLtoXml.h"

BoundSession::BoundSession (MySQLtoXml& db, const juce::String& purpose) : database (db)
{
    static constexpr const char* tag = "BoundSession::BoundSession";
    if (database.isSessionBound())
    {
        MostrelLog::write (tag, "ERROR: the " + purpose + " cannot start, the connection is bound to other work");
        return;
    }

    // Connects before the session opens, because inside an open session checkconnection() breaks
    // the session rather than connect.
    if (!database.checkconnection())
    {
        MostrelLog::write (tag, "ERROR: the " + purpose + " has no connection");
        return;
    }

    bound = database.openSession (purpose, false);
}

BoundSession::~BoundSession()
{
    close();
}

bool BoundSession::isIntact() const noexcept
{
    if (closed)
        return intactAtClose;
    return bound && database.getSessionState() == MySQLtoXml::SessionState::open && database.isConnected();
}

st_mysql* BoundSession::connectionForOutsideWork()
{
    if (!isIntact())
        return nullptr;
    database.discardPendingResult();
    return database.getConnection();
}

bool BoundSession::close()
{
    if (closed)
        return intactAtClose;

    // Read before closed is set, after which isIntact() would just return this field.
    intactAtClose = isIntact();
    closed = true;
    if (bound)
        database.closeSession();
    return intactAtClose;
}
