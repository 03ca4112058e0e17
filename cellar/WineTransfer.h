#pragma once

#include "Quantity.h"
#include "Transfer.h"
#include "data/session/TableLocks.h"

#include <juce_core/juce_core.h>

#include <vector>

/**
    Moves wine into and out of vessels: the volume of each wine in each vessel
    is a row of `zaloga`, each movement a row of `pretok`. Volumes are exact
    hundredths (Quantity): a stock row is deleted only when an outflow leaves
    nothing at all, and a rest of 0.01 or more stays in stock.

    An outflow never takes more than the vessel holds of the wine (compared in
    hundredths): it is refused and nothing is written, so the movement rows
    always add up to the stock and a reversal puts back exactly what was taken.
    A reversal undoes exactly what the posting recorded for the vessel, or
    refuses and changes nothing.
*/
class WineTransfer : public Transfer
{
public:
    using Transfer::Transfer;

    /** Undoes the posting's outflows from the vessel: puts each wine back
        (a wine whose stock row the outflow deleted gets a new one) and deletes
        those `pretok` rows. True also when the posting moved nothing there. */
    bool reverseOutTransfer (int posoda) override;

    /** Not a wine operation: false. */
    bool reverseOutTransfer (int hramba, double kolicina) override;

    /** False when wine came into the vessel under a journal row dated after the
        posting's (or the query failed); true otherwise. Changes nothing. */
    bool tryReverseOutTransfer (int posoda) override;

    /** Takes back out of the vessel what the posting's inflows put in and deletes
        those `pretok` rows; false, with nothing changed, when the vessel now holds
        less of one of the wines than the posting brought in. */
    bool reverseInTransfer (int posoda) override;

    /** Not a wine operation: false. */
    bool reverseInTransfer (int hramba, double kolicina) override;

    /** Moves the quantity of wine `vino` into (smer 1) or out of (smer 2) vessel
        `posoda` and writes one `pretok` row; the fifth argument is not used.
        Refused: a negative quantity, a zero one while allowZero is off, a posting
        id below 1, another direction, an outflow of a wine the vessel does not
        hold or of more than it holds. The quantity is read to the hundredth
        (Quantity::fromLitres), logged when that changed it. */
    bool transfer (int smer, int posoda, double kolicina, int vino, int unused) override;

    /** The same movement of an exact quantity. */
    bool transfer (int smer, int posoda, Quantity kolicina, int vino);

    /** Adds every table and alias a wine posting and its editor's checks name
        under the lock to the data object's write-lock list; locks nothing. */
    static void addLockTables (TableLocks& tables);

private:
    struct Moved;
    bool readMoved (int posoda, int smer, std::vector<Moved>& moved, const char* tag);
};
