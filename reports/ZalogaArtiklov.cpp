/*
 * Computes a past day's stock by starting from the present lots and reversing what was booked
 * since. One SELECT template serves both queries, so lot rows and movement rows share their
 * columns and a movement can supply a missing lot's row. The rebuild fetches both results, applies
 * the movements through an index from lot id to row, then prunes and indexes again. That index
 * holds bare pointers into the computed tree, so whatever replaces, prunes or hands over the tree
 * must also refresh or clear it.
 */
#include "ZalogaArtiklov.h"

#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    constexpr const char* articleStockTag = "ZalogaArtiklov::reloadPregled";

    // Runs a query and wraps its result; a failure is logged with the source's last error and
    // comes back as null, so callers only test the pointer.
    std::unique_ptr<SQLtoXml> fetch (SQLtoXml& source, const juce::String& sql)
    {
        auto tree = source.sqlFetch (sql);
        if (tree == nullptr)
        {
            MostrelLog::write (articleStockTag, "ERROR: " + source.getLastError());
            return nullptr;
        }
        return std::make_unique<SQLtoXml> (std::move (tree));
    }
} // namespace

ZalogaArtiklov::ZalogaArtiklov (SQLtoXml* dataObject) : Pregled (dataObject) {}

ZalogaArtiklov::~ZalogaArtiklov() = default;

const juce::String& ZalogaArtiklov::sqlTemplate()
{
    // The placeholder stands right after the select list, so its replacement may add columns
    // before FROM. Volume is pieces times bottle size times unit factor, divided by 1e-3: 100
    // pieces of 0.75 with a factor of 0.001 give 75 litres. Articles of type 3 get 0.
    static const juce::String text =
        "SELECT a.ime AS artikelime,sk.ime AS skladisceime,CASE WHEN sk.konsig > 1 THEN "
        "SUBSTR(REPLACE(REPLACE(st.ime,CHAR(13),''),CHAR(10),' '),1,20) || CASE WHEN LENGTH(st.ime) > 20 THEN '...' "
        "ELSE '' END ELSE '' END AS lastnik,CASE WHEN a.tip=2 THEN s.letnik || '-' || s.oznaka ELSE '' END AS "
        "serija,CASE WHEN a.tip=2 THEN m.oznaka ELSE '' END AS steklenica,CASE WHEN a.tip=2 THEN kv.oznaka ELSE '' "
        "END AS kvaliteta,CASE WHEN a.tip=2 THEN h.stevilo * m.volumen * e.SI / 1e-3 ELSE 0 END AS volumen,h.stevilo "
        "AS stevilo,a.id AS aid,h.skladisce AS skid,h.id AS hid {from table as h} LEFT JOIN artikel AS a ON "
        "a.id=h.artikel LEFT JOIN skladisce AS sk ON sk.id=h.skladisce LEFT JOIN stranka AS st ON st.id=sk.konsig "
        "LEFT JOIN serija AS s ON s.id=a.link LEFT JOIN kvaliteta AS kv ON kv.id=s.kvaliteta LEFT JOIN model AS m ON "
        "m.id=s.model LEFT JOIN enota AS e ON e.id=m.enota";
    return text;
}

juce::String ZalogaArtiklov::getPogoj()
{
    // Only the stock query uses these conditions. The movement query does not, which is why a
    // movement may name a lot that the stock rows lack.
    conditions.add ("h.active > 0");
    conditions.add ("a.tip IN (" + juce::String (2) + "," + juce::String (3) + ")");
    return PorociloPogoj::getPogoj();
}

bool ZalogaArtiklov::rebuild()
{
    if (source == nullptr)
    {
        MostrelLog::write (articleStockTag,
                           "ERROR: ni baze podatkov. Verjetno si pozabil nekje dolocit db = , ali pa si klical "
                           "konstruktor brez baze");
        return false;
    }

    const auto warehouse = getSkladisce();
    if (warehouse.id < 1)
        title = juce::translate ("porocilozalogartiklov_naslov_porocila");
    else
        title = juce::translate ("porocilozalogartiklov_naslov_porocila_enoskladisce") + " \"" + warehouse.ime + "\"";
    title << juce::translate ("Porocilo_dne") << DateTime (startDate).time.formatted (juce::translate ("%Y-%m-%d"));

    // Strictly later than the start date, so a movement booked at exactly that moment stays in the
    // stock. A movement without a journal row has no date and fails the comparison.
    const auto movements = fetch (
        *source, sqlTemplate().replace ("{from table as h}",
                                        ",p.smer AS smer,p.kolicina AS kolicina,CASE WHEN a.tip=" + juce::String (2)
                                            + " THEN p.kolicina * m.volumen * e.SI / 1e-3 ELSE 0 END AS pvolumen,g.id "
                                              "AS gid FROM prenos AS p LEFT JOIN glavna AS g ON g.id=p.glavna  LEFT "
                                              "JOIN hramba AS h ON h.id=p.hramba ")
                     + " WHERE g.datum>'" + MySQLtoXml::escapeString (startDate) + "' ORDER BY g.datum DESC"
                     + getLimit());
    if (movements == nullptr)
        return false;

    auto stock = fetch (*source, sqlTemplate().replace ("{from table as h}", "FROM hramba AS h") + " WHERE "
                                     + getPogoj() + " ORDER BY skladisceime,artikelime" + getLimit());
    // Both results are checked before the old stock is touched, so a failed query cannot leave
    // half a rebuild.
    if (stock == nullptr)
        return false;

    // The old pointers go before the tree they point into is replaced. The new ones are taken from
    // the fetched rows, which stay at their addresses when only the owning pointer is moved.
    rowsByLot.clear();
    for (auto* row : stock->getRows())
    {
        const int hid = row->getIntAttribute ("hid", 0);
        if (hid >= 1)
            rowsByLot.emplace (hid, row);
    }
    setData (std::move (stock));

    // These are the stock query's columns, so a row built from a movement gets the same shape,
    // without the movement's own smer, kolicina, pvolumen and gid.
    juce::StringArray columnNames;
    for (auto* column : data->getColumns()->getChildIterator())
        columnNames.add (column->getStringAttribute ("name"));

    for (auto* movement : movements->getRows())
    {
        const int hid = movement->getIntAttribute ("hid", 0);
        if (hid < 1)
            continue;
        const auto gid = juce::String (movement->getIntAttribute ("gid", 0));
        const int direction = movement->getIntAttribute ("smer", 0);
        const double count = movement->getDoubleAttribute ("kolicina", 0.0);
        const double litres = movement->getDoubleAttribute ("pvolumen", 0.0);

        // Direction 1 is subtracted and direction 2 added back: a lot of 10 with a later 4 of
        // direction 1 and 3 of direction 2 goes 10, 6, 9.
        if (auto found = rowsByLot.find (hid); found != rowsByLot.end())
        {
            auto* row = found->second;
            const double stevilo = row->getDoubleAttribute ("stevilo", 0.0);
            const double volumen = row->getDoubleAttribute ("volumen", 0.0);
            if (direction == 1)
            {
                const double newCount = stevilo - count, newVolume = volumen - litres;
                // A negative result is logged but still stored, since an older movement of
                // direction 2 may raise it again.
                if (newCount < 0.0 || newVolume < 0.0)
                    MostrelLog::write (articleStockTag,
                                       "ERROR: smer prenosa je ven, vendar v hrambi je premalo. stevilo:"
                                           + juce::String (newCount) + " volumen:" + juce::String (newVolume)
                                           + " glavna:" + gid);
                row->setAttribute ("stevilo", newCount);
                row->setAttribute ("volumen", newVolume);
            }
            else if (direction == 2)
            {
                row->setAttribute ("stevilo", stevilo + count);
                row->setAttribute ("volumen", volumen + litres);
            }
            else
            {
                MostrelLog::write (articleStockTag,
                                   "ERROR: nepoznana smer prenosa:" + juce::String (direction) + " glavna:" + gid);
            }
            continue;
        }

        // A lot that today's stock does not hold (inactive now, or of another type).
        auto row = MySQLtoXml::createRow();
        // The copied count and volume are the lot's present ones; for directions 1 and 2 they are
        // overwritten below, because such a lot starts from zero here.
        for (auto& name : columnNames)
            row->setAttribute (name, movement->getStringAttribute (name));
        if (direction == 1)
        {
            MostrelLog::write (articleStockTag,
                               "ERROR: smer prenosa je ven, vendar v hrambi ni ustreznega vnosa. stevilo:"
                                   + juce::String (-count) + " volumen:" + juce::String (-litres) + " glavna:" + gid);
            row->setAttribute ("stevilo", -count);
            row->setAttribute ("volumen", -litres);
        }
        else if (direction == 2)
        {
            row->setAttribute ("stevilo", count);
            row->setAttribute ("volumen", litres);
        }
        else
        {
            MostrelLog::write (articleStockTag, "ERROR: nepoznana smer prenosa pri novem vnosu v hrambo smer:"
                                                    + juce::String (direction) + " glavna:" + gid);
        }
        // Indexed at once, so older movements of the same lot change this row instead of adding
        // another. Direction 2 with 5 creates a row of 5, and an older direction 1 with 5 brings
        // it to 0.
        rowsByLot.emplace (hid, data->appendRow (std::move (row)));
    }

    // Pruning waits until every movement is applied, because a lot may pass through zero on the
    // way and still end with a count.
    for (auto* row : data->getRows())
    {
        const int hid = row->getIntAttribute ("hid", 0);
        if (hid < 1)
            continue;
        const double stevilo = row->getDoubleAttribute ("stevilo", 0.0);
        // The tolerance absorbs floating-point leftovers; a clearly negative count is not empty
        // and stays visible.
        if (std::abs (stevilo) < 1e-6)
        {
            MostrelLog::write (articleStockTag,
                               "hid:" + juce::String (hid) + " je prazen stevilo:" + juce::String (stevilo));
            SQLtoXml::setDeleted (row, true);
        }
        else if (warehouse.id > 0 && (!row->hasAttribute ("skid") || row->getIntAttribute ("skid") != warehouse.id))
        {
            // A row without a warehouse id also counts as belonging elsewhere.
            SQLtoXml::setDeleted (row, true);
        }
    }
    // Rows were only marked during the loop, so the iteration was not disturbed. Removing them
    // leaves stale pointers in the index, hence the rebuild of it below.
    data->removeDeleted();
    rowsByLot.clear();
    for (auto* row : data->getRows())
        if (const int hid = row->getIntAttribute ("hid", 0); hid >= 1)
            rowsByLot.emplace (hid, row);
    return true;
}

double ZalogaArtiklov::getTotalVolume()
{
    if (data == nullptr)
    {
        MostrelLog::write ("ZalogaArtiklov::getTotalVolume", "ERROR zaloge niso se nalozene");
        return 0.0;
    }
    double total = 0.0;
    // Negative rows lower the sum, and a row without a volume, such as one from addRow, counts as
    // 0.
    for (auto* row : data->getRows())
        total += row->getDoubleAttribute ("volumen", 0.0);
    return total;
}

juce::XmlElement* ZalogaArtiklov::findRow (int hid)
{
    if (data == nullptr)
        return nullptr;
    // The row still belongs to the computed stock, so the pointer must not be kept across a
    // rebuild or a handover.
    if (auto found = rowsByLot.find (hid); found != rowsByLot.end())
        return found->second;
    return nullptr;
}

juce::XmlElement* ZalogaArtiklov::addRow (int hid, double count)
{
    if (data == nullptr)
        return nullptr;
    auto row = MySQLtoXml::createRow();
    row->setAttribute ("hid", hid);
    row->setAttribute ("stevilo", count);
    auto* added = data->appendRow (std::move (row));
    if (added != nullptr)
        rowsByLot.emplace (hid, added);
    return added;
}

std::unique_ptr<SQLtoXml> ZalogaArtiklov::takeStock()
{
    // The index is emptied first because its pointers lead into the tree being given away.
    // Afterwards data is null, so findRow and addRow return null until the next rebuild.
    rowsByLot.clear();
    return std::move (data);
}
