#pragma once

#include "Transfer.h"
#include "data/session/TableLocks.h"

#include <juce_core/juce_core.h>

/**
    Moves counted articles (bottles of a batch, other goods, kits) into and out
    of stored lots (rows of `hramba`, one per warehouse, article and kit); each
    movement is a row of `prenos`. Counts are written as whole numbers rounded
    down. A lot whose count falls to 0 stays, active; every movement makes its
    lot active. Moving an article into a warehouse where it has no lot creates
    the lot at the next free place of the warehouse plan and activates the
    article.

    An outflow never takes more than the lot holds, and a reversal moves exactly
    what the posting recorded: anything else is refused before a statement is
    written.
*/
class ItemTransfer : public Transfer
{
public:
    using Transfer::Transfer;

    /** Not an article operation: false. */
    bool reverseOutTransfer (int posoda) override;

    /** Puts back into the lot what the posting's outflows took out (making it
        active again) and deletes those `prenos` rows. False, with nothing
        changed, when the count asked for is not what those rows hold. */
    bool reverseOutTransfer (int hramba, double kolicina) override;

    /** Not an article operation: false. */
    bool tryReverseOutTransfer (int posoda) override;

    /** Not an article operation: false. */
    bool reverseInTransfer (int posoda) override;

    /** Takes back out of the lot what the posting's inflows put in and deletes
        those `prenos` rows. False, with nothing changed, when the count asked for
        is not what those rows hold, or the lot now holds less. */
    bool reverseInTransfer (int hramba, double kolicina) override;

    /** Moves a count into (smer 1) or out of (smer 2) a lot and writes one
        `prenos` row. With artikel 0 (or below) the target is the lot's id; with
        artikel 1 or above the target is a warehouse, and the lot that warehouse's
        lot of the article and kit (created for an inflow when missing).
        Refused: a negative count, a posting id below 1, another direction, an
        outflow from a lot that does not exist or holds less than the count. */
    bool transfer (int smer, int target, double kolicina, int artikel, int kosovnica) override;

    /** The warehouse's lot of the article and kit (active or not); a new inactive
        lot with count 0 at the next free place when there is none. The lot id, or
        0 or below when it failed. */
    virtual int findOrCreateHramba (int skladisce, int artikel, int kosovnica);

    /** The warehouse's lot of the article and kit, active or not; -1 when there
        is none or the query failed. Keeps an own connection open. */
    int findHramba (int skladisce, int artikel, int kosovnica);

    /** Inserts a new lot of the count at the next free place of the warehouse
        plan (the delivery place (0, 0) when the setting `dostavniplac` is on);
        the caller takes its id from the connection's last inserted id. False
        without a data object or when a statement failed. */
    bool addItemToFreeSpace (int skladisce, double kolicina, int artikel, int kosovnica);

    /** Adds "hramba" and "prenos" to the data object's write-lock list; a caller
        whose inflow may create a lot adds "artikel" as well. Locks nothing. */
    static void addLockTables (TableLocks& tables);

private:
    bool reverse (int hramba, double kolicina, int smer, const char* tag);
    int insertNewHramba (int skladisce, double kolicina, int artikel, int kosovnica);
    bool findFreePlace (int skladisce, int& x, int& y);
    bool lookupHramba (int skladisce, int artikel, int kosovnica, int& hramba);
};
