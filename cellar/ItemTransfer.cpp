/*
 * Books articles into and out of warehouse lots and undoes such bookings, keeping the count in
 * hramba in step with the movement rows in prenos. transfer finds or creates the lot, writes its
 * new count and then records the movement; reverse sums a posting's movements for one lot, writes
 * the opposite change and then deletes those rows. The posting id glavna ties the two together,
 * because it is stored with each movement and is part of the condition reverse selects by.
 * Statements run on the shared connection, so the public methods open it or check it before the
 * private helpers use it.
 */
#include "ItemTransfer.h"

#include "Quantity.h"
#include "SingleValue.h"

#include "cellar/CellarSettingKeys.h"
#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include <cmath>

namespace
{
    /** One place of the warehouse plan: a lot 100 wide and 70 high, 10 apart. */
    constexpr int placeWidth = 100 + 10;
    constexpr int placeHeight = 70 + 10;

    // An absent key reads as "0", which means off. The second comparison is needed because the
    // text "true" has the integer value 0 and would otherwise count as off.
    bool deliveryPlaceIsOn()
    {
        // The settings page stores it as 1 or 0; older files may hold "true".
        auto& settings = SettingsStore::current();
        return settings.getValue (CellarSettingKeys::dostavniplac, "0").getIntValue() != 0
               || settings.getValue (CellarSettingKeys::dostavniplac) == "true";
    }

    juce::String lotId (int id)
    {
        return juce::String (id);
    }
} // namespace

// transfer and the reversals both write to these two tables.
void ItemTransfer::addLockTables (TableLocks& tables)
{
    tables.addWriteLock ("hramba");
    tables.addWriteLock ("prenos");
}

//==============================================================================
bool ItemTransfer::lookupHramba (int skladisce, int artikel, int kosovnica, int& found)
{
    // A false return means the query failed, while true with found at -1 means that the lot does
    // not exist. Callers that create lots need the difference: taking a failed query for a missing
    // lot would insert a second lot for the same article.
    const auto lot = SingleValue::fetch (
        *connection, "SELECT id FROM hramba WHERE skladisce=" + juce::String (skladisce)
                         + " AND artikel=" + juce::String (artikel) + " AND kosovnica=" + juce::String (kosovnica));
    found = lot.found() ? lot.asInt() : -1;
    return !lot.failed();
}

int ItemTransfer::findHramba (int skladisce, int artikel, int kosovnica)
{
    if (!startDB())
        return -1;
    int found = -1;
    // Here a failed query and a missing lot both become -1, so the result alone is no reason to
    // create a lot.
    return lookupHramba (skladisce, artikel, kosovnica, found) ? found : -1;
}

bool ItemTransfer::findFreePlace (int skladisce, int& x, int& y)
{
    // The log lines of this step appear under the name of addItemToFreeSpace, the method that
    // calls it.
    static constexpr const char* tag = "ItemTransfer::addItemToFreeSpace";
    x = 0;
    y = 0;
    // With the delivery place on, no query is made and each new lot gets (0, 0), so several lots
    // may share that position.
    if (deliveryPlaceIsOn())
        return true;

    const auto warehouse = juce::String (skladisce);
    const auto count =
        SingleValue::fetch (*connection, "SELECT COUNT(id) FROM hramba WHERE active=1 AND skladisce=" + warehouse);
    if (count.failed())
        return false;

    // An empty plan starts at the first cell; the grid below would divide by a side of 0.
    const int n = count.asInt();
    if (n <= 0)
        return true;

    // The active lots as a near-square grid, one column wider than high; the
    // next place follows the last of them.
    const int side = (int) std::sqrt ((double) n);
    const int columns = (int) ((double) n / side + 1.0);
    x = (n % columns) * placeWidth;
    y = (n / columns) * placeHeight;
    MostrelLog::write (tag, "poglejmo zadnjega od " + juce::String (n) + " artiklov v " + juce::String (columns) + " x "
                                + juce::String (side));

    // A place counts as taken when an active lot's corner lies less than one place to the left of
    // or above the computed corner, or exactly on it. For (330, 80) that is pozx 221 to 330 and
    // pozy 1 to 80, which also catches lots that are off the grid.
    const auto taken = SingleValue::fetch (
        *connection, "SELECT COUNT(id) FROM hramba WHERE active=1 AND skladisce=" + warehouse
                         + " AND pozx<=" + juce::String (x) + " AND pozx>" + juce::String (x - placeWidth)
                         + " AND pozy<=" + juce::String (y) + " AND pozy>" + juce::String (y - placeHeight));
    if (taken.failed())
        return false;
    MostrelLog::write (tag, "na tem mestu je " + juce::String (taken.asInt()) + " artiklov");

    if (taken.asInt() > 0)
    {
        // Lots were dragged or removed: go right of the rightmost one, on the top row.
        const auto rightmost =
            SingleValue::fetch (*connection, "SELECT MAX(pozx) FROM hramba WHERE active=1 AND skladisce=" + warehouse);
        if (rightmost.failed())
            return false;
        // With the rightmost lot at 440 the new one goes to 550. No active lot has a pozx that
        // large, so the position needs no second check.
        x = rightmost.asInt() + placeWidth;
        y = 0;
    }
    return true;
}

bool ItemTransfer::addItemToFreeSpace (int skladisce, double kolicina, int artikel, int kosovnica)
{
    // Must come before findFreePlace, which uses the connection without checking it.
    if (connection == nullptr)
        return false;

    int x = 0, y = 0;
    if (!findFreePlace (skladisce, x, y))
        return false;

    // The column active is not named, so a new lot starts with the table's default for it;
    // findOrCreateHramba sets it to 0 afterwards.
    return connection->sqlQueryNA ("INSERT INTO hramba(skladisce,artikel,kosovnica,stevilo,pozx,pozy,pozz) VALUES('"
                                       + juce::String (skladisce) + "','" + juce::String (artikel) + "','"
                                       + juce::String (kosovnica) + "','" + Quantity::countToSql (kolicina) + "',"
                                       + juce::String (x) + "," + juce::String (y) + ",0)",
                                   true);
}

int ItemTransfer::insertNewHramba (int skladisce, double kolicina, int artikel, int kosovnica)
{
    if (!addItemToFreeSpace (skladisce, kolicina, artikel, kosovnica))
        return 0;
    // Read only after our own insert succeeded, so it is the new lot's id.
    return connection->lastInsertedID();
}

int ItemTransfer::findOrCreateHramba (int skladisce, int artikel, int kosovnica)
{
    // insertNewHramba and the UPDATE below use the connection directly, so the session has to be
    // open first.
    Session session (*this);
    if (!session.isOpen())
        return 0;

    int found = -1;
    // A failed lookup ends here instead of going on to the insert. An artikel below 1 is not
    // looked up at all.
    if (artikel >= 1 && !lookupHramba (skladisce, artikel, kosovnica, found))
        return 0;
    if (artikel >= 1 && found >= 1)
        return found;

    const int created = insertNewHramba (skladisce, 0, artikel, kosovnica);
    if (created < 1)
        return 0;

    // Inactive until a movement brings stock into it.
    if (!connection->sqlQueryNA ("UPDATE hramba SET active=0 WHERE id=" + lotId (created), true))
        return 0;
    return created;
}

//==============================================================================
bool ItemTransfer::transfer (int smer, int target, double kolicina, int artikel, int kosovnica)
{
    static constexpr const char* tag = "ItemTransfer::transfer";
    // The arguments are checked before the session is opened, so a refused call sends no statement
    // from here.
    if (kolicina < 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR:quantity is negative: %e", kolicina);
        return false;
    }
    if (!checkGlavna (tag) || !checkDirection (smer, tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    // Below artikel 1 the target already is the lot id. Otherwise it is a warehouse, and the
    // lookup replaces it with the lot's id, or with -1 when that warehouse has no such lot.
    int lot = target;
    if (artikel >= 1 && !lookupHramba (target, artikel, kosovnica, lot))
        return false;

    bool stored = false;
    if (lot < 1)
    {
        // An outflow without a lot is only logged here; lot stays below 1 and the check after this
        // chain refuses it. An inflow without an article ends the same way. The article is
        // activated before its lot is inserted, so no lot is created when that update fails.
        if (smer == 2)
            MostrelLog::writeFormatted (tag, "ERROR: artikla %d ni v skladiscu %d in ga zelimo dat ven", artikel,
                                        target);
        else if (artikel >= 1
                 && connection->sqlQueryNA ("UPDATE artikel SET active=1 WHERE id=" + juce::String (artikel), true))
            lot = insertNewHramba (target, kolicina, artikel, kosovnica); // starts with the moved count

        if (lot < 1)
        {
            MostrelLog::write (tag, "ERROR: hramba id:" + lotId (lot) + " should be something else");
            return false;
        }
        // The new lot already holds the moved count, so the addition in the other branch must not
        // run as well: an inflow of 12 would otherwise leave 24.
        stored = true;
    }
    else
    {
        const auto count = SingleValue::fetch (*connection, "SELECT stevilo FROM hramba WHERE id=" + lotId (lot));
        if (count.failed())
            return false;
        if (!count.found())
        {
            MostrelLog::write (tag, "ERROR: hramba id:" + lotId (lot) + " should be something else");
            return false;
        }

        // The new count is worked out here and written as a fixed value, so hramba must not change
        // between this read and the UPDATE. The write lock that addLockTables asks for covers that
        // span.
        const double held = count.asDouble();
        if (smer == 1)
        {
            stored = connection->sqlQueryNA ("UPDATE hramba SET active=1,stevilo="
                                                 + Quantity::countToSql (held + kolicina) + " WHERE id=" + lotId (lot),
                                             true);
        }
        else
        {
            // Taking more than the lot holds would set it to 0 and still record the
            // whole count, so the movement rows would no longer match the stock.
            if (kolicina > held)
            {
                MostrelLog::writeFormatted (tag, "ERROR: v hrambi %d je samo %g, ven pa zelimo dati %g", lot, held,
                                            kolicina);
                return false;
            }
            // Taking 5 from a lot of 12 writes 7, and taking all 12 writes 0 and leaves the lot
            // active.
            stored = connection->sqlQueryNA ("UPDATE hramba SET active=1,stevilo="
                                                 + Quantity::countToSql (juce::jmax (0.0, held - kolicina))
                                                 + " WHERE id=" + lotId (lot),
                                             true);
        }
    }

    if (!stored)
        return false;

    // Written last, because a newly created lot has its id only after the insert, and because a
    // movement may be recorded only once the stock has been changed. reverse later finds this row
    // by glavna, hramba and smer.
    return connection->sqlQueryNA ("INSERT INTO prenos(glavna,hramba,smer,kolicina) VALUES('" + juce::String (glavna)
                                       + "','" + lotId (lot) + "','" + juce::String (smer) + "','"
                                       + Quantity::countToSql (kolicina) + "')",
                                   true);
}

//==============================================================================
bool ItemTransfer::reverse (int lot, double kolicina, int smer, const char* tag)
{
    if (!checkGlavna (tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    // The SELECT and the closing DELETE share this text, so the rows deleted are chosen by the
    // same condition as the rows summed.
    const auto movements = " FROM prenos WHERE hramba=" + lotId (lot) + " AND smer=" + juce::String (smer)
                           + " AND glavna=" + juce::String (glavna);
    const auto rows = connection->sqlFetch ("SELECT kolicina" + movements);
    const auto* data = rows != nullptr ? rows->getChildByName ("DATA") : nullptr;
    // A missing answer is refused instead of being read as a total of 0.
    if (data == nullptr)
    {
        MostrelLog::write (tag, smer == 1 ? "ERROR: ni odgovora iz baze" : "ERROR: ni odgovora od baze");
        return false;
    }

    double total = 0.0;
    for (auto* row : data->getChildIterator())
        total += row->getDoubleAttribute ("kolicina");

    // The rows hold whole counts; undoing another count than the posting moved
    // would change the lot by something no movement row accounts for.
    if (total != std::floor (kolicina))
    {
        MostrelLog::writeFormatted (tag, "ERROR: v prenos ni zapisov za zahtevano kolicino total:%g zahteva:%g", total,
                                    kolicina);
        return false;
    }

    const auto count = SingleValue::fetch (*connection, "SELECT stevilo FROM hramba WHERE id=" + lotId (lot));
    if (count.failed())
        return false;

    const double held = count.asDouble();
    // Undoing an inflow takes stock out. If 10 came in and only 8 are left, the count would fall
    // below 0, so nothing is changed.
    if (smer == 1 && (!count.found() || total > held))
    {
        MostrelLog::writeFormatted (tag,
                                    "ERROR: ni artikla v skladiscu %d ki bi ga rad odvzel.zaloga:%e quantity:%e "
                                    "Popravi napako tako da preveri zaloge preden klices to",
                                    lot, held, total);
        MostrelLog::write (tag, "ERROR:Prenos ni uspel. Nismo uspeli nazaj napolniti artikla v skladisce");
        return false;
    }

    // found() is tested again for outflows, which the check above lets through without a lot.
    // Undoing an inflow leaves active as it is, while undoing an outflow sets it to 1.
    const bool stored =
        count.found()
        && connection->sqlQueryNA (
            smer == 1 ? "UPDATE hramba SET stevilo=" + Quantity::countToSql (held - total) + " WHERE id=" + lotId (lot)
                      : "UPDATE hramba SET active=1,stevilo=" + Quantity::countToSql (held + total)
                            + " WHERE id=" + lotId (lot),
            true);
    if (!stored)
    {
        MostrelLog::write (tag, "ERROR:Prenos ni uspel. Nismo uspeli nazaj napolniti artikla v skladisce");
        return false;
    }

    // Runs only after the lot was updated; if that update fails, the movement rows remain as the
    // record of the posting.
    return connection->sqlQueryNA ("DELETE" + movements, true);
}

bool ItemTransfer::reverseInTransfer (int lot, double kolicina)
{
    // smer names the direction of the rows to undo, not of the change: 1 lowers the lot's count
    // and 2 raises it.
    return reverse (lot, kolicina, 1, "ItemTransfer::reverseInTransfer");
}

bool ItemTransfer::reverseOutTransfer (int lot, double kolicina)
{
    return reverse (lot, kolicina, 2, "ItemTransfer::reverseOutTransfer");
}

// The three overrides with a single argument touch no data, so a call that leaves out the count
// changes nothing and gets false.
bool ItemTransfer::reverseOutTransfer (int)
{
    return false;
}

bool ItemTransfer::tryReverseOutTransfer (int)
{
    return false;
}

bool ItemTransfer::reverseInTransfer (int)
{
    return false;
}
