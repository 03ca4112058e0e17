#include "ZalogaVina.h"

#include "IntText.h"
#include "WinePlaceholders.h"

#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "warehouse/StockDirection.h"

#include <algorithm>
#include <unordered_map>

namespace
{
    constexpr const char* wineStockTag = "ZalogaVina::reloadPregled";

    // A volume this close to zero is a rounding leftover of the movements.
    constexpr double emptyVolume = 1e-6;

    void logReload (const juce::String& text)
    {
        MostrelLog::write (wineStockTag, text);
    }

    /** One row of the stock being computed: its element and its volume, held
        as a number until the rows are written back. */
    struct StockRow
    {
        juce::XmlElement* item = nullptr;
        size_t owner = 0; ///< its place in StockRows::owned
        double volume = 0.0;
        bool volumeChanged = false;
    };

    /** The rows of the stock tree while they are rolled back and grouped:
        they are taken out of the tree's "DATA" element first (a linked list
        that appends only by walking it) and put back, the kept ones in order,
        in one pass at the end. */
    class StockRows
    {
    public:
        explicit StockRows (juce::XmlElement& dataElement) : dataElement (dataElement)
        {
            while (auto* first = dataElement.getFirstChildElement())
            {
                dataElement.removeChildElement (first, false);
                rows.push_back ({first, owned.size(), first->getDoubleAttribute ("volumen"), false});
                owned.emplace_back (first);
            }
        }

        ~StockRows()
        {
            for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            {
                if (it->volumeChanged)
                    it->item->setAttribute ("volumen", it->volume);
                dataElement.prependChildElement (owned[it->owner].release());
            }
            // The rows not kept are deleted with owned.
        }

        size_t add (std::unique_ptr<juce::XmlElement> item, double volume)
        {
            rows.push_back ({item.get(), owned.size(), volume, true});
            owned.push_back (std::move (item));
            return rows.size() - 1;
        }

        /** Keeps the rows the predicate picks, in order; the others are deleted. */
        template <typename Keep> void keepOnly (Keep&& keep)
        {
            std::vector<StockRow> kept;
            kept.reserve (rows.size());
            for (auto& row : rows)
                if (keep (row))
                    kept.push_back (row);
            rows.swap (kept);
        }

        std::vector<StockRow> rows;

    private:
        juce::XmlElement& dataElement;
        std::vector<std::unique_ptr<juce::XmlElement>> owned;
    };

    /** A vessel and wine as one key. */
    std::uint64_t keyOf (int posoda, int vino)
    {
        return ((std::uint64_t) (std::uint32_t) posoda << 32) | (std::uint32_t) vino;
    }

    juce::StringArray columnNamesOf (const juce::XmlElement& tree)
    {
        juce::StringArray names;
        if (auto* columns = tree.getChildByName ("COLUMNS"))
            for (auto* column : columns->getChildIterator())
                names.add (column->getStringAttribute ("name"));
        return names;
    }

    /** The report's title: the cellar, when one is chosen, and the day. */
    juce::String titleOfStockAt (const ::klet& cellar, const juce::String& day)
    {
        auto text = juce::translate ("porocilozalogvina_naslov_porocila");
        if (cellar.id > 0)
            text << " " << juce::translate ("porocilozalogvina_naslov_dodatno") << " \"" << cellar.ime << "\"";
        text << juce::translate ("Porocilo_dne") << DateTime (day).time.formatted (juce::translate ("%Y-%m-%d"));
        return text;
    }

    /** Undoes one movement on a row of its vessel and wine: what came in goes
        out again, what went out comes back. */
    void undoMovementOn (StockRow& row, int smer, double volume, const juce::String& gid)
    {
        if (smer == StockDirection::into)
        {
            row.volume -= volume;
            row.volumeChanged = true;
            if (row.volume < 0.0 && std::abs (row.volume) > emptyVolume)
                logReload ("ERROR: smer prenosa je ven, vendar v zalogi je premalo.  volumen:"
                           + juce::String (row.volume) + " glavna:" + gid);
        }
        else if (smer == StockDirection::outOf)
        {
            row.volume += volume;
            row.volumeChanged = true;
        }
        else
        {
            logReload ("ERROR: nepoznana smer prenosa:" + IntText::of (smer) + " glavna:" + gid);
        }
    }

    /** The volume of a new row for a movement of a vessel and wine the stock
        holds no row of: what went out comes back, what came in shows negative. */
    double volumeOfUnmatchedMovement (int smer, double volume, const juce::String& gid)
    {
        if (smer == StockDirection::into)
        {
            logReload ("ERROR: smer prenosa je ven, vendar v zalogi ni ustreznega vnosa. volumen:"
                       + juce::String (-volume) + " glavna:" + gid);
            return -volume;
        }
        if (smer != StockDirection::outOf)
            logReload ("ERROR: nepoznana smer prenosa pri novem vnosu v zalogo smer:" + IntText::of (smer)
                       + " glavna:" + gid);
        return volume;
    }

    /** Undoes the movements, newest first, on the rows of their vessel and
        wine; a movement without such a row gets one of its own, which later
        movements of that pair then change. Returns how many movements there were. */
    int rollBackMovements (StockRows& stock, const juce::XmlElement* movementRows, const juce::StringArray& columnNames)
    {
        auto& rows = stock.rows;
        std::unordered_map<std::uint64_t, std::vector<size_t>> byVesselAndWine;
        for (size_t i = 0; i < rows.size(); ++i)
            byVesselAndWine[keyOf (rows[i].item->getIntAttribute ("posodaid"),
                                   rows[i].item->getIntAttribute ("vinoid"))]
                .push_back (i);

        int movementCount = 0;
        if (movementRows == nullptr)
            return movementCount;

        for (auto* movement : movementRows->getChildIterator())
        {
            ++movementCount;
            const int posoda = movement->getIntAttribute ("posodaid");
            const int vino = movement->getIntAttribute ("vinoid");
            if (posoda < 1 || vino < 1)
                continue;

            const auto gid = movement->getStringAttribute ("gid", "0");
            const int smer = movement->getIntAttribute ("smer");
            const double volume = movement->getDoubleAttribute ("volumen");
            auto& matches = byVesselAndWine[keyOf (posoda, vino)];

            if (!matches.empty())
            {
                for (auto index : matches)
                    undoMovementOn (rows[index], smer, volume, gid);
                continue;
            }

            auto item = MySQLtoXml::createRow();
            for (auto& name : columnNames)
                item->setAttribute (name, movement->getStringAttribute (name));
            matches.push_back (stock.add (std::move (item), volumeOfUnmatchedMovement (smer, volume, gid)));
        }
        return movementCount;
    }

    /** Drops the rows of other cellars (only after the roll-back: a movement
        between two cellars counts for both) and the rounding leftovers. */
    void dropOtherCellarsAndEmpties (StockRows& stock, int cellarId)
    {
        if (cellarId > 0)
            stock.keepOnly ([&] (const StockRow& row) { return row.item->getIntAttribute ("kletid") == cellarId; });
        logReload ("odstranili smo posode iz drugih kleti in zaloga je sedaj st.vnosov:"
                   + IntText::of ((int) stock.rows.size()));

        stock.keepOnly ([] (const StockRow& row) { return std::abs (row.volume) >= emptyVolume; });
        logReload ("odstranili smo prazne zaloge in zaloga je sedaj st.vnosov:"
                   + IntText::of ((int) stock.rows.size()));
    }

    /** Folds a vessel's rows into its first: the volumes summed, count the
        number of distinct varieties and, for a typed vessel, the earliest
        vintage and the varieties and colours listed. */
    void mergeIntoFirstRow (std::vector<StockRow>& rows, const std::vector<size_t>& group)
    {
        auto& first = rows[group.front()];

        double sum = 0.0;
        juce::Array<int> varieties, vintages;
        juce::StringArray names, colours;
        const auto collect = [&] (const juce::XmlElement& item)
        {
            const int variety = item.getIntAttribute ("count");
            if (variety > 1)
                varieties.addIfNotAlreadyThere (variety);
            const int vintage = item.getIntAttribute ("vinoletnik");
            if (vintage > 0)
                vintages.add (vintage);
            const auto name = item.getStringAttribute ("sorta");
            if (name.isNotEmpty())
                names.addIfNotAlreadyThere (name);
            const auto colour = item.getStringAttribute ("sortatip");
            if (colour.isNotEmpty())
                colours.addIfNotAlreadyThere (colour);
        };

        for (size_t k = 1; k < group.size(); ++k)
        {
            sum += rows[group[k]].volume;
            collect (*rows[group[k]].item);
        }
        collect (*first.item);

        if (group.size() > 1)
        {
            first.volume += sum;
            first.volumeChanged = true;
        }
        first.item->setAttribute ("count", varieties.size());

        if (first.item->getIntAttribute ("tipsortaid") > 1)
        {
            vintages.sort();
            first.item->setAttribute ("vinoletnik", vintages.isEmpty() ? 0 : vintages.getFirst());
            first.item->setAttribute ("sorta", names.joinIntoString (","));
            first.item->setAttribute ("sortatip", colours.joinIntoString (","));
        }
    }

    /** One row per vessel, at the place of its first row. */
    void groupRowsByVessel (StockRows& stock)
    {
        auto& rows = stock.rows;
        std::unordered_map<int, size_t> groupOfVessel;
        std::vector<std::vector<size_t>> groups;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const int posoda = rows[i].item->getIntAttribute ("posodaid");
            auto [it, isNew] = groupOfVessel.try_emplace (posoda, groups.size());
            if (isNew)
                groups.emplace_back();
            groups[it->second].push_back (i);
        }

        std::vector<bool> keep (rows.size(), false);
        for (auto& group : groups)
        {
            keep[group.front()] = true;
            mergeIntoFirstRow (rows, group);
        }

        size_t i = 0;
        stock.keepOnly ([&] (const StockRow&) { return keep[i++]; });
    }

    /** Gives each row the typing its vessel had at the moment, else the
        vessel's wine; returns how many typings there were. */
    int applyTypingsAtMoment (std::vector<StockRow>& rows, const juce::XmlElement* typingRows)
    {
        std::unordered_map<int, const juce::XmlElement*> typingOfVessel;
        int typingCount = 0;
        if (typingRows != nullptr)
            for (auto* typing : typingRows->getChildIterator())
            {
                ++typingCount;
                const int posoda = typing->getIntAttribute ("posoda");
                if (posoda > 0)
                    typingOfVessel.try_emplace (posoda, typing);
            }

        for (auto& row : rows)
        {
            auto& item = *row.item;
            auto found = typingOfVessel.find (item.getIntAttribute ("posodaid"));
            if (found != typingOfVessel.end())
            {
                item.setAttribute ("letnik", found->second->getIntAttribute ("letnik"));
                item.setAttribute ("tipizacija", found->second->getStringAttribute ("sorta"));
                item.setAttribute ("tip", found->second->getStringAttribute ("tip"));
            }
            else
            {
                item.setAttribute ("letnik", item.getStringAttribute ("vinoletnik"));
                item.setAttribute ("tipizacija", item.getStringAttribute ("sorta"));
                item.setAttribute ("tip", item.getStringAttribute ("sortatip"));
            }
        }
        return typingCount;
    }
} // namespace

ZalogaVina::ZalogaVina (SQLtoXml* sourceObject) : Pregled (sourceObject) {}

ZalogaVina::~ZalogaVina() = default;

const juce::String& ZalogaVina::sqlTemplate()
{
    static const juce::String text =
        "SELECT p.oznaka AS posodaoznaka,k.ime AS kletime,tipsorta.sorta AS tipizacija,CASE WHEN tipsorta.tip="
        + IntText::of (1) + " THEN '{belovino}' WHEN tipsorta.tip=" + IntText::of (0)
        + " THEN '{rdecevino}' ELSE '' END AS tip,tipizacija.letnik AS letnik,v.sorta AS count,z.volumen AS "
          "volumen,z.id AS zid,z.posoda AS posodaid,z.vino AS vinoid,k.id AS kletid,tipsorta.id AS "
          "tipsortaid,s.sorta AS sorta,v.letnik AS vinoletnik,CASE WHEN s.tip="
        + IntText::of (1) + " THEN '{belovino}' WHEN s.tip=" + IntText::of (0)
        + " THEN '{rdecevino}' ELSE '' END AS sortatip {from table as z}  LEFT JOIN posoda AS p ON p.id=z.posoda LEFT "
          "JOIN tipizacija ON tipizacija.id=p.tipizacija LEFT JOIN sorta AS tipsorta ON tipizacija.sorta=tipsorta.id "
          "LEFT JOIN klet AS k ON k.id=p.klet LEFT JOIN vino AS v ON v.id=z.vino LEFT JOIN sorta AS s ON s.id=v.sorta";
    return text;
}

const juce::String& ZalogaVina::sqlTypingTemplate()
{
    static const juce::String text =
        "SELECT t.posoda AS posoda,s.sorta AS sorta,t.letnik AS letnik,g.id AS gid,CASE WHEN s.tip=" + IntText::of (1)
        + " THEN '{belovino}' WHEN s.tip=" + IntText::of (0)
        + " THEN '{rdecevino}' ELSE '' END AS tip FROM tipizacija AS t  LEFT JOIN sorta AS s ON s.id=t.sorta  LEFT "
          "JOIN glavna AS g ON g.id=t.glavna  JOIN (SELECT t2.posoda AS posoda,MAX(g2.datum) AS datum FROM tipizacija "
          "AS t2 LEFT JOIN glavna AS g2 ON g2.id=t2.glavna WHERE g2.datum<='{datum}' GROUP BY t2.posoda) gt2 ON "
          "t.posoda=gt2.posoda AND g.datum=gt2.datum WHERE t.sorta>1";
    return text;
}

juce::String ZalogaVina::getPogoj()
{
    conditions.add ("p.active > 0");
    return PorociloPogoj::getPogoj();
}

bool ZalogaVina::reloadPregled()
{
    if (source == nullptr)
    {
        logReload (
            "ERROR: ni baze podatkov. Verjetno si pozabil nekje dolocit db = , ali pa si klical konstruktor brez baze");
        return false;
    }

    // The moment is the program's own text, but it still enters the SQL escaped.
    const juce::String day = startDate;
    const auto dayInSql = MySQLtoXml::escapeString (day);
    const auto cellar = getKlet();

    title = titleOfStockAt (cellar, day);

    auto movements = source->sqlFetch (WinePlaceholders::fill (sqlTemplate(), WinePlaceholders::Source::movements)
                                       + " WHERE g.datum>'" + dayInSql + "' ORDER BY g.datum DESC" + getLimit());

    setData (nullptr);
    auto tree = source->sqlFetch (WinePlaceholders::fill (sqlTemplate(), WinePlaceholders::Source::stock) + " WHERE "
                                  + getPogoj() + " ORDER BY kletime,posodaoznaka" + getLimit());
    auto* dataElement = tree != nullptr ? tree->getChildByName ("DATA") : nullptr;
    if (dataElement == nullptr)
        return false;

    bool negative = false;
    {
        StockRows stock (*dataElement);
        auto& rows = stock.rows;

        // 5. Roll-back, newest movement first.
        const int movementCount = rollBackMovements (
            stock, movements != nullptr ? movements->getChildByName ("DATA") : nullptr, columnNamesOf (*tree));
        movements.reset();
        logReload ("dodali smo pretoke(vnosov:" + IntText::of (movementCount)
                   + ") in zaloga je sedaj st.vnosov:" + IntText::of ((int) rows.size()));

        // 7. Other cellars go only now; 8. rounding leftovers.
        dropOtherCellarsAndEmpties (stock, cellar.id);

        // 9. One row per vessel, at the place of its first row.
        groupRowsByVessel (stock);
        logReload ("grupirali smo zaloge po posodah in zaloga je sedaj st.vnosov:" + IntText::of ((int) rows.size()));

        // 10. The typing valid at the moment, else the vessel's wine.
        auto typings = source->sqlFetch (WinePlaceholders::fill (sqlTypingTemplate()).replace ("{datum}", dayInSql));
        const int typingCount =
            applyTypingsAtMoment (rows, typings != nullptr ? typings->getChildByName ("DATA") : nullptr);
        negative = std::any_of (rows.begin(), rows.end(), [] (const StockRow& row) { return row.volume < 0.0; });
        logReload ("spremenili smo tipizacije (vnosov:" + IntText::of (typingCount)
                   + ")posod in zaloga je sedaj st.vnosov:" + IntText::of ((int) rows.size()));
    }

    // 11.
    setData (std::make_unique<SQLtoXml> (std::move (tree)));
    return !negative;
}

double ZalogaVina::getTotalVolume() const
{
    if (data == nullptr)
    {
        MostrelLog::write ("ZalogaVina::getTotalVolume", "ERROR zaloge niso se nalozene");
        return 0.0;
    }
    double total = 0.0;
    for (auto* row : data->getRows())
        total += row->getDoubleAttribute ("volumen");
    return total;
}

juce::XmlElement* ZalogaVina::getRowByPosoda (int posoda) const
{
    if (data == nullptr)
        return nullptr;
    return getRowByReference ("posodaid", posoda);
}

juce::XmlElement* ZalogaVina::addRow (int posoda, double volumen)
{
    if (data == nullptr)
        return nullptr;
    auto row = MySQLtoXml::createRow();
    row->setAttribute ("posodaid", posoda);
    row->setAttribute ("volumen", volumen);
    return data->appendRow (std::move (row));
}
