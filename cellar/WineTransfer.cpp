/*
 * Books wine movements: changes the stock row of a vessel and wine in `zaloga` and records the
 * movement in `pretok` under the posting id, or undoes both by reading those `pretok` rows back.
 * The transfer in litres hands over to the one taking a Quantity. The reversals sum the posting's
 * rows per wine through readMoved, correct the stock and delete the rows last. New volumes are
 * computed here from a stock figure read just before, so they hold only while nobody else writes
 * the row in between, which is what the caller's table locks are for.
 */
#include "WineTransfer.h"

#include "Quantity.h"
#include "SingleValue.h"

#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <algorithm>

/** What the posting moved of one wine at one vessel, all its rows together. */
struct WineTransfer::Moved
{
    int vino = 0;
    Quantity volumen;
};

namespace
{
    // Begins with a space so that it can follow a table name or a SET value directly: vessel 5 and
    // wine 7 give " WHERE posoda=5 AND vino=7".
    juce::String whereVesselAndWine (int posoda, int vino)
    {
        return " WHERE posoda=" + juce::String (posoda) + " AND vino=" + juce::String (vino);
    }

    // Starts at FROM so that the same text serves the SELECT in readMoved and the DELETE that ends
    // a reversal. Both then cover the same rows; a condition added to only one of them would break
    // that.
    juce::String movementRows (int posoda, int smer, int glavna)
    {
        return " FROM pretok WHERE posoda=" + juce::String (posoda) + " AND smer=" + juce::String (smer)
               + " AND glavna=" + juce::String (glavna);
    }
} // namespace

// Under LOCK TABLES, MySQL wants a lock for each alias a statement uses, not just for the table
// behind it. A statement that runs in the locked section with a further alias needs that alias in
// this list.
void WineTransfer::addLockTables (TableLocks& tables)
{
    // Every posting adds these: the names are made once, not once a posting.
    static const juce::StringArray names{"zaloga",      "zaloga AS z1", "zaloga AS z2", "zaloga AS z3", "vino",
                                         "vino AS v1",  "vino AS v2",   "vino AS v3",   "sorta",        "sorta AS s1",
                                         "sorta AS s2", "pretok",       "artikel",      "posoda",       "glavna",
                                         "tipizacija",  "prenosposode", "kvaliteta",    "kalo"};
    for (auto& table : names)
        tables.addWriteLock (table);
}

//==============================================================================
bool WineTransfer::transfer (int smer, int posoda, double kolicina, int vino, int)
{
    const auto r = Quantity::fromLitres (kolicina);
    // Only the log sees the unrounded figure: 10.004 litres is booked as 10.00 in both the stock
    // and the movement row.
    if (r.toLitres() != kolicina)
        MostrelLog::writeFormatted ("WineTransfer::transfer", "WARNING: input quantity:%e rounded to:%e", kolicina,
                                    r.toLitres());
    return transfer (smer, posoda, r, vino);
}

bool WineTransfer::transfer (int smer, int posoda, Quantity r, int vino)
{
    static constexpr const char* tag = "WineTransfer::transfer";

    if (r.isNegative())
    {
        MostrelLog::writeFormatted (tag, "ERROR:quantity is negative: %e", r.toLitres());
        return false;
    }
    // A zero that is allowed is not a shortcut: it still goes through the stock change and gets
    // its `pretok` row.
    if (r.isZero() && !allowZero)
        return false;
    if (!checkGlavna (tag) || !checkDirection (smer, tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    const auto where = whereVesselAndWine (posoda, vino);
    const auto stock = SingleValue::fetch (*connection, "SELECT volumen FROM zaloga" + where);
    // A refused query must stop here. Taken for "no row", it would make an inflow insert a second
    // stock row for a wine the vessel already holds.
    if (stock.failed())
        return false;

    juce::String change;
    if (!stock.found())
    {
        if (smer == 2)
        {
            MostrelLog::writeFormatted (tag, "ERROR: vina %d ni v posodi %d in ga zelimo tocit ven", vino, posoda);
            return false;
        }
        change = "INSERT INTO zaloga(posoda,vino,volumen) VALUES('" + juce::String (posoda) + "','"
                 + juce::String (vino) + "','" + r.toSql() + "')";
    }
    else if (smer == 1)
    {
        // The new total is written, not an increment: 120.50 in stock and 30.25 brought in store
        // 150.75.
        change = "UPDATE zaloga SET volumen=" + (Quantity::fromLitres (stock.asDouble()) + r).toSql() + where;
    }
    else
    {
        const auto held = Quantity::fromLitres (stock.asDouble());
        // Taking more than is there would delete the row and still record the
        // whole quantity, so the movement rows would no longer match the stock.
        if (r > held)
        {
            MostrelLog::write (tag, "ERROR: v posodi " + juce::String (posoda) + " je samo " + held.toSql() + " vina "
                                        + juce::String (vino) + ", ven pa zelimo tociti " + r.toSql());
            return false;
        }

        // A rest is exact: the row goes only when nothing at all is left.
        const auto rest = held - r;
        // With 10.00 held, taking 10.00 deletes the row, while taking 9.99 updates it to 0.01. The
        // rest cannot be negative, because a larger outflow was refused above.
        change = rest.isZero() ? "DELETE FROM zaloga" + where : "UPDATE zaloga SET volumen=" + rest.toSql() + where;
    }

    // One round trip for both: the server runs the movement row only after the
    // stock change was accepted.
    const juce::StringArray statements{change, "INSERT INTO pretok(glavna,posoda,smer,volumen,vino) VALUES('"
                                                   + juce::String (glavna) + "','" + juce::String (posoda) + "','"
                                                   + juce::String (smer) + "','" + r.toSql() + "','"
                                                   + juce::String (vino) + "')"};
    // Anything short of both statements is a failure, since a stock change without its movement
    // row could not be reversed later.
    return connection->sqlBatch (statements) == statements.size();
}

//==============================================================================
bool WineTransfer::readMoved (int posoda, int smer, std::vector<Moved>& moved, const char* tag)
{
    // A posting may have several rows for one wine in the vessel, so they are added up: rows of
    // 12.50 and 7.50 for wine 7 become one entry of 20.00. The sum matters to reverseInTransfer,
    // because a stock of 15.00 would cover either row alone but not both.
    const auto rows = connection->sqlFetch ("SELECT vino,volumen" + movementRows (posoda, smer, glavna));
    const auto* data = rows != nullptr ? rows->getChildByName ("DATA") : nullptr;
    // No DATA element counts as a failed query. A DATA element without rows is a valid answer:
    // `moved` stays empty and the reversal goes on with nothing to correct.
    if (data == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni odgovora iz baze");
        return false;
    }

    for (auto* row : data->getChildIterator())
    {
        const int vino = row->getIntAttribute ("vino");
        auto it = std::find_if (moved.begin(), moved.end(), [vino] (const Moved& m) { return m.vino == vino; });
        // insert returns the position of the new entry, which stays right even when the vector had
        // to move its contents, so the addition below works for new and known wines alike.
        if (it == moved.end())
            it = moved.insert (moved.end(), Moved{vino, {}});
        it->volumen += Quantity::fromLitres (row->getDoubleAttribute ("volumen"));
    }
    return true;
}

bool WineTransfer::reverseInTransfer (int posoda)
{
    static constexpr const char* tag = "WineTransfer::reverseInTransfer";
    if (!checkGlavna (tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    std::vector<Moved> moved;
    if (!readMoved (posoda, 1, moved, tag))
        return false;

    // Every wine is checked before anything changes: a wine that has partly moved
    // on cannot be taken back whole, and taking back the others alone would
    // leave the posting half undone.
    std::vector<Quantity> held;
    for (auto& m : moved)
    {
        const auto stock =
            SingleValue::fetch (*connection, "SELECT volumen FROM zaloga" + whereVesselAndWine (posoda, m.vino));
        if (stock.failed())
            return false;
        // If the posting brought in 20.00 and 15.00 is left, the reversal is refused. Exactly
        // 20.00 passes, and the stock row is then deleted in the second loop.
        if (!stock.found() || Quantity::fromLitres (stock.asDouble()) < m.volumen)
        {
            MostrelLog::writeFormatted (tag,
                                        "ERROR: ni vina %d v posodi %d ki bi ga rad odtocil.zaloga:%e quantity:%e "
                                        "Popravi napako tako da preveri zaloge preden klices to",
                                        m.vino, posoda, stock.asDouble(), m.volumen.toLitres());
            return false;
        }
        held.push_back (Quantity::fromLitres (stock.asDouble()));
    }

    // The loop above added one entry to `held` for each entry of `moved`, in the same order, so
    // index i pairs them, and its check keeps the rest from being negative.
    for (size_t i = 0; i < moved.size(); ++i)
    {
        const auto where = whereVesselAndWine (posoda, moved[i].vino);
        const auto rest = held[i] - moved[i].volumen;
        const bool stored = rest.isZero()
                                ? connection->sqlQueryNA ("DELETE FROM zaloga" + where, true)
                                : connection->sqlQueryNA ("UPDATE zaloga SET volumen=" + rest.toSql() + where, true);
        if (!stored)
        {
            MostrelLog::write (tag,
                               "ERROR:Pretok ni uspel. Nismo uspeli odvzeti vina iz posodo. (vnos v tabelo pretok)");
            return false;
        }
    }

    // The movement rows go last because the amounts to take back come from them. Once they are
    // gone, a repeated call finds nothing moved and leaves the stock alone.
    return connection->sqlQueryNA ("DELETE" + movementRows (posoda, 1, glavna), true);
}

// Needs no checking pass like reverseInTransfer, since putting wine back cannot run short; stock
// is read and written wine by wine. When a later wine fails, those before it are already back in
// stock, and only a rollback of the caller's section undoes them.
bool WineTransfer::reverseOutTransfer (int posoda)
{
    static constexpr const char* tag = "WineTransfer::reverseOutTransfer";
    if (!checkGlavna (tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    std::vector<Moved> moved;
    if (!readMoved (posoda, 2, moved, tag))
        return false;

    for (auto& m : moved)
    {
        const auto where = whereVesselAndWine (posoda, m.vino);
        const auto stock = SingleValue::fetch (*connection, "SELECT volumen FROM zaloga" + where);
        // Stays false when the stock query was refused, so that case takes the same error path as
        // a refused write.
        bool stored = false;
        if (!stock.failed())
            stored =
                stock.found()
                    ? connection->sqlQueryNA ("UPDATE zaloga SET volumen="
                                                  + (Quantity::fromLitres (stock.asDouble()) + m.volumen).toSql()
                                                  + where,
                                              true)
                    : connection->sqlQueryNA ("INSERT INTO zaloga(posoda,vino,volumen) VALUES('" + juce::String (posoda)
                                                  + "','" + juce::String (m.vino) + "','" + m.volumen.toSql() + "')",
                                              true);
        if (!stored)
        {
            MostrelLog::write (
                tag, "ERROR:Pretok ni uspel. Nismo uspeli nazaj napolniti vino v posodo. (vnos v tabelo pretok)");
            return false;
        }
    }

    return connection->sqlQueryNA ("DELETE" + movementRows (posoda, 2, glavna), true);
}

// Only answers the question. reverseOutTransfer does not ask it itself, so a caller who must not
// undo an outflow after a later inflow has to call this first.
bool WineTransfer::tryReverseOutTransfer (int posoda)
{
    static constexpr const char* tag = "WineTransfer::tryReverseOutTransfer";
    if (!checkGlavna (tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    // Sorting by date, newest first, makes one row enough: if the latest inflow is not after the
    // posting, no earlier one is. The server does the comparison and returns 1 or 0.
    const auto later = SingleValue::fetch (
        *connection,
        "SELECT glavna.datum > (SELECT datum FROM glavna WHERE id=" + juce::String (glavna)
            + ") FROM pretok LEFT JOIN glavna ON pretok.glavna = glavna.id WHERE pretok.smer=" + juce::String (1)
            + " AND pretok.posoda=" + juce::String (posoda) + " ORDER BY glavna.datum DESC LIMIT 1");
    if (later.failed())
        return false;

    // An inflow of the same date gives 0 and does not block. A vessel without inflows gives no
    // row, and a NULL from a missing date reads as 0, so both allow the reversal.
    if (later.found() && later.asInt() > 0)
    {
        MostrelLog::writeFormatted (tag, "Vino je bilo dotoceno v posodo %d status:%s dotok:%d", posoda, "true",
                                    later.asInt());
        return false;
    }
    return true;
}

bool WineTransfer::reverseOutTransfer (int, double)
{
    return false;
}

bool WineTransfer::reverseInTransfer (int, double)
{
    return false;
}
