#include "WineTransfer.h"

#include "Quantity.h"
#include "SingleValue.h"

#include "data/TableLocks.h"
#include "data/MostrelLog.h"
#include "data/SQLtoXml.h"

#include <algorithm>

/** What the posting moved of one wine at one vessel, all its rows together. */
struct WineTransfer::Moved
{
    int vino = 0;
    double volumen = 0.0;
    juce::int64 hundredths = 0;
};

namespace
{
    juce::String whereVesselAndWine (int posoda, int vino)
    {
        return " WHERE posoda=" + juce::String (posoda) + " AND vino=" + juce::String (vino);
    }

    juce::String movementRows (int posoda, int smer, int glavna)
    {
        return " FROM pretok WHERE posoda=" + juce::String (posoda) + " AND smer=" + juce::String (smer)
               + " AND glavna=" + juce::String (glavna);
    }
} // namespace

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
    static constexpr const char* tag = "WineTransfer::transfer";

    const double r = Quantity::round2 (kolicina);
    if (r != kolicina)
        MostrelLog::writeFormatted (tag, "WARNING: input quantity:%e rounded to:%e", kolicina, r);

    if (r < 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR:quantity is negative: %e", r);
        return false;
    }
    if (Quantity::hundredths (r) == 0 && !allowZero)
        return false;
    if (!checkGlavna (tag) || !checkDirection (smer, tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    const auto where = whereVesselAndWine (posoda, vino);
    const auto stock = SingleValue::fetch (*connection, "SELECT volumen FROM zaloga" + where);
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
                 + juce::String (vino) + "','" + Quantity::toSql2 (r) + "')";
    }
    else if (smer == 1)
    {
        change = "UPDATE zaloga SET volumen=" + Quantity::toSql2 (stock.asDouble() + r) + where;
    }
    else
    {
        const double held = stock.asDouble();
        // Taking more than is there would delete the row and still record the
        // whole quantity, so the movement rows would no longer match the stock.
        if (Quantity::hundredths (r) > Quantity::hundredths (held))
        {
            MostrelLog::write (tag, "ERROR: v posodi " + juce::String (posoda) + " je samo " + Quantity::toSql2 (held)
                                        + " vina " + juce::String (vino) + ", ven pa zelimo tociti "
                                        + Quantity::toSql2 (r));
            return false;
        }

        const double rest = held - r;
        change = Quantity::isUnderOneHundredth (rest) ? "DELETE FROM zaloga" + where
                                                      : "UPDATE zaloga SET volumen=" + Quantity::toSql2 (rest) + where;
    }

    // One round trip for both: the server runs the movement row only after the
    // stock change was accepted.
    const juce::StringArray statements{change, "INSERT INTO pretok(glavna,posoda,smer,volumen,vino) VALUES('"
                                                   + juce::String (glavna) + "','" + juce::String (posoda) + "','"
                                                   + juce::String (smer) + "','" + Quantity::toSql2 (r) + "','"
                                                   + juce::String (vino) + "')"};
    return connection->sqlBatch (statements) == statements.size();
}

//==============================================================================
bool WineTransfer::readMoved (int posoda, int smer, std::vector<Moved>& moved, const char* tag)
{
    const auto rows = connection->sqlFetch ("SELECT vino,volumen" + movementRows (posoda, smer, glavna));
    const auto* data = rows != nullptr ? rows->getChildByName ("DATA") : nullptr;
    if (data == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni odgovora iz baze");
        return false;
    }

    for (auto* row : data->getChildIterator())
    {
        const int vino = row->getIntAttribute ("vino");
        const double volumen = row->getDoubleAttribute ("volumen");
        auto it = std::find_if (moved.begin(), moved.end(), [vino] (const Moved& m) { return m.vino == vino; });
        if (it == moved.end())
            it = moved.insert (moved.end(), Moved{vino, 0.0, 0});
        it->volumen += volumen;
        it->hundredths += Quantity::hundredths (volumen);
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
    std::vector<double> held;
    for (auto& m : moved)
    {
        const auto stock =
            SingleValue::fetch (*connection, "SELECT volumen FROM zaloga" + whereVesselAndWine (posoda, m.vino));
        if (stock.failed())
            return false;
        if (!stock.found() || Quantity::hundredths (stock.asDouble()) < m.hundredths)
        {
            MostrelLog::writeFormatted (tag,
                                        "ERROR: ni vina %d v posodi %d ki bi ga rad odtocil.zaloga:%e quantity:%e "
                                        "Popravi napako tako da preveri zaloge preden klices to",
                                        m.vino, posoda, stock.asDouble(), m.volumen);
            return false;
        }
        held.push_back (stock.asDouble());
    }

    for (size_t i = 0; i < moved.size(); ++i)
    {
        const auto where = whereVesselAndWine (posoda, moved[i].vino);
        const double rest = held[i] - moved[i].volumen;
        const bool stored =
            Quantity::isUnderOneHundredth (rest)
                ? connection->sqlQueryNA ("DELETE FROM zaloga" + where, true)
                : connection->sqlQueryNA ("UPDATE zaloga SET volumen=" + Quantity::toSql2 (rest) + where, true);
        if (!stored)
        {
            MostrelLog::write (tag,
                               "ERROR:Pretok ni uspel. Nismo uspeli odvzeti vina iz posodo. (vnos v tabelo pretok)");
            return false;
        }
    }

    return connection->sqlQueryNA ("DELETE" + movementRows (posoda, 1, glavna), true);
}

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
        bool stored = false;
        if (!stock.failed())
            stored = stock.found() ? connection->sqlQueryNA (
                         "UPDATE zaloga SET volumen=" + Quantity::toSql2 (stock.asDouble() + m.volumen) + where, true)
                                   : connection->sqlQueryNA ("INSERT INTO zaloga(posoda,vino,volumen) VALUES('"
                                                                 + juce::String (posoda) + "','" + juce::String (m.vino)
                                                                 + "','" + Quantity::toSql2 (m.volumen) + "')",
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

bool WineTransfer::tryReverseOutTransfer (int posoda)
{
    static constexpr const char* tag = "WineTransfer::tryReverseOutTransfer";
    if (!checkGlavna (tag))
        return false;

    Session session (*this);
    if (!session.isOpen())
        return false;

    const auto later = SingleValue::fetch (
        *connection,
        "SELECT glavna.datum > (SELECT datum FROM glavna WHERE id=" + juce::String (glavna)
            + ") FROM pretok LEFT JOIN glavna ON pretok.glavna = glavna.id WHERE pretok.smer=" + juce::String (1)
            + " AND pretok.posoda=" + juce::String (posoda) + " ORDER BY glavna.datum DESC LIMIT 1");
    if (later.failed())
        return false;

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
