#pragma once

#include <juce_core/juce_core.h>

class MySQLtoXml;
struct st_mysql;

/**
    One piece of work that keeps state on a data object's connection: a
    restore that selects its scratch database and switches foreign-key checks
    off, an upgrade step with its sql_mode and transaction, the creation of a
    new schema. From construction until close() (or destruction) the object
    never reconnects behind the work: when the connection is lost, or a
    statement is refused (which closes the connection), the session is broken,
    that statement fails and every later statement of the object is refused
    until the session ends. The work then reports failure instead of going on
    without its state on a new connection.

    The locked sections of SQLtoXml::lock are sessions of the same kind.

    The session must end before its data object is destroyed. Used on the
    thread that uses the data object.
*/
class BoundSession
{
public:
    /** Binds the object's connection, connecting it first (to the configured
        database) when it has none. The purpose names the work in log lines
        ("restore", "update_from_28_to_29"). When no connection can be opened,
        or the object is bound already, the session is broken from the start
        and changes nothing on the object. */
    BoundSession (MySQLtoXml& database, const juce::String& purpose);

    /** Ends the session (see close()). */
    ~BoundSession();

    /** True while the connection the session began on is open and nothing
        of the session has failed. */
    bool isIntact() const noexcept;

    /** Ends the session; afterwards the object may reconnect by itself again.
        True when the session was intact to the end. Calling it again returns
        the same answer and changes nothing. */
    bool close();

    /** The bound connection, for work the data object does not do itself (the
        dump writes through the client library directly), with no result of an
        earlier statement left waiting on it; null when the session is broken.
        The connection stays the data object's. */
    st_mysql* connectionForOutsideWork();

private:
    MySQLtoXml& database;
    bool bound = false;
    bool closed = false;
    bool intactAtClose = false;

    JUCE_DECLARE_NON_COPYABLE (BoundSession)
};
