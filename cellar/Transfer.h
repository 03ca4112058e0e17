#pragma once

#include <memory>

class SQLtoXml;

/**
    A stock movement bound to one journal row (the posting id) and one data
    object: each call moves one quantity into or out of stock and records one
    movement row carrying the posting id; a reversal undoes the posting's
    movements of one vessel or stored lot and deletes those rows.

    An operation refuses a request it cannot carry out whole (a quantity the
    stock does not hold, a reversal that does not match the movement rows)
    before it writes anything, and stops at the first statement the server
    refuses; either way it returns false, and it never reports success after a
    failed step. Inside the caller's locked section a refused statement breaks
    the section, so the caller's commit() fails and nothing of the posting is
    stored; outside one, what was written before the refusal stays.

    Direction: 1 into the vessel or lot, 2 out of it.

    Used on the thread of its data object. Made on the caller's stack right
    after the journal row is posted and dropped after the posting.
*/
class Transfer
{
public:
    /** Binds the posting id and the caller's data object, which the movement
        borrows (null: each operation opens a connection of its own and closes
        it before returning). */
    Transfer (int glavna, SQLtoXml* connection);
    virtual ~Transfer();

    /** Undoes the posting's outflows from a vessel. */
    virtual bool reverseOutTransfer (int posoda) = 0;

    /** Undoes the posting's outflows from a stored lot; the count asked for must
        be what the posting moved. */
    virtual bool reverseOutTransfer (int hramba, double kolicina) = 0;

    /** Whether the posting's outflows from a vessel may be undone. */
    virtual bool tryReverseOutTransfer (int posoda) = 0;

    /** Undoes the posting's inflows into a vessel. */
    virtual bool reverseInTransfer (int posoda) = 0;

    /** Undoes the posting's inflows into a stored lot; the count asked for must
        be what the posting moved. */
    virtual bool reverseInTransfer (int hramba, double kolicina) = 0;

    /** Moves one quantity (see the subclasses for the meaning of the ids). */
    virtual bool transfer (int smer, int id, double kolicina, int id2, int id3) = 0;

    /** Makes sure there is a data object: the caller's, or a new one of its own
        (its connection opens with the first statement). False when none could
        be made. */
    bool startDB();

    /** Sets inactive the active articles that stand for the wine of the vessel
        (kind 4, linked to it). */
    bool deactivateLinkedArticles (int posoda);

    /** Whether a wine movement whose rounded quantity is 0 is carried out (true,
        the default) or refused. */
    void setAllowZero (bool allow) noexcept { allowZero = allow; }

    int getGlavna() const noexcept { return glavna; }

protected:
    /** Opens the object's own connection for one operation when it has none
        from the caller, and closes it again on every path out of the operation. */
    class Session
    {
    public:
        explicit Session (Transfer& owner);
        ~Session();

        /** False when no data object could be made. */
        bool isOpen() const noexcept { return open; }

    private:
        Transfer& owner;
        bool open = false;
        bool opened = false;
    };

    /** The data object of the operations (null before startDB with none given). */
    SQLtoXml* getConnection() const noexcept { return connection; }

    /** Logs and refuses a posting id below 1. */
    bool checkGlavna (const char* tag) const;

    /** Logs and refuses a direction other than 1 and 2. */
    static bool checkDirection (int smer, const char* tag);

    int glavna = 0;
    bool ownsConnection = false;
    SQLtoXml* connection = nullptr;
    bool allowZero = true;

private:
    void closeOwnDB();

    std::unique_ptr<SQLtoXml> ownConnection;
};
