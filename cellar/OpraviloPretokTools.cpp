#include "OpraviloPretokTools.h"

#include "data/DateTime.h"
#include "data/MostrelLog.h"
#include "data/SQLtoXml.h"

#include <algorithm>
#include <unordered_map>

namespace
{
    juce::int64 timeOf (const juce::String& sqlText)
    {
        return DateTime (sqlText).time.toMilliseconds();
    }

    // The parent of the rows: the "DATA" of a result tree, or the element given.
    const juce::XmlElement* rowsIn (const juce::XmlElement* tree)
    {
        return tree != nullptr && tree->hasTagName ("MYSQL_DATA") ? tree->getChildByName ("DATA") : tree;
    }

    /** The rows of one walk, indexed once so that every step is a lookup and not
        a pass over all rows: the first row of each journal id, and for each
        vessel the rows that took wine out of it, in date order (rows of equal
        date in row order). */
    class ChainRows
    {
    public:
        struct Vessels
        {
            int in = 0, out = 0, work = 0;
            juce::String datum;
        };

        /** Only rows dated up to the latest time can ever be the next row. */
        ChainRows (const juce::XmlElement* tree, juce::int64 latest)
        {
            const auto* data = rowsIn (tree);
            if (data == nullptr)
                return;

            int order = 0;
            for (const auto* row : data->getChildIterator())
            {
                if (SQLtoXml::isDeleted (row))
                    continue;

                const int id = row->getIntAttribute ("id");
                const int out = row->getIntAttribute ("pretokoutposoda");
                firstRows.try_emplace (id, row);

                if (out != 0)
                {
                    const auto when = timeOf (row->getStringAttribute ("datum"));
                    if (when <= latest)
                        leaving[out].push_back ({when, order, id});
                }
                ++order;
            }

            for (auto& [vessel, rows] : leaving)
                std::sort (rows.begin(), rows.end(),
                           [] (const Leaving& a, const Leaving& b)
                           { return a.when != b.when ? a.when < b.when : a.order < b.order; });
        }

        /** The vessels and date of the first row of a journal id; all 0 without one. */
        Vessels find (int id) const
        {
            Vessels v;
            const auto it = firstRows.find (id);
            if (it == firstRows.end())
                return v;
            const auto* row = it->second;
            v.in = row->getIntAttribute ("pretokinposoda");
            v.out = row->getIntAttribute ("pretokoutposoda");
            v.work = row->getIntAttribute ("vinopraviloposoda");
            v.datum = row->getStringAttribute ("datum");
            return v;
        }

        /** The earliest row out of the vessel dated strictly after `after` and
            not after `latest`; 0 when there is none. */
        int next (int vessel, juce::int64 after, juce::int64 latest) const
        {
            const auto it = leaving.find (vessel);
            if (it == leaving.end())
                return 0;
            const auto& rows = it->second;
            const auto found = std::upper_bound (rows.begin(), rows.end(), after,
                                                 [] (juce::int64 t, const Leaving& r) { return t < r.when; });
            return found != rows.end() && found->when <= latest ? found->id : 0;
        }

    private:
        struct Leaving
        {
            juce::int64 when;
            int order, id;
        };

        std::unordered_map<int, const juce::XmlElement*> firstRows;
        std::unordered_map<int, std::vector<Leaving>> leaving;
    };

    bool walk (int currentId, int vessel, int bottlingId, juce::int64 bottlingTime, const ChainRows& rows)
    {
        static const char* const tag = "Opravilo::PretokTools::greDoSteklenicenjaRecursive";

        // Each step moves to a strictly later row, so the walk ends; it runs as a
        // loop because a long chain would otherwise be as deep on the stack.
        for (int current = currentId;;)
        {
            MostrelLog::write (tag, "pretok:" + juce::String (current) + " steklenicenje:" + juce::String (bottlingId)
                                        + " posoda_steklenicenja:" + juce::String (vessel));
            if (current == bottlingId)
            {
                MostrelLog::write (tag, "prisli smo do steklenicenja");
                return true;
            }

            const auto row = rows.find (current);
            const int q = row.in != 0 ? row.in : (row.out != 0 ? row.out : row.work);
            MostrelLog::write (tag, "posoda noter:" + juce::String (row.in) + "posoda ven:" + juce::String (row.out)
                                        + "posoda nege vina:" + juce::String (row.work));
            if (q == 0)
            {
                MostrelLog::write (tag, "To nima pretoka/nege vina:" + juce::String (current));
                return true;
            }

            const int next = rows.next (q, timeOf (row.datum), bottlingTime);
            if (next == 0)
            {
                MostrelLog::write (tag, "ni vmesnih opravil <---" + juce::String (0));
                return false;
            }
            MostrelLog::write (tag, "nasel nov pretok--->" + juce::String (next));
            current = next;
        }
    }
} // namespace

Opravilo::PretokTools::PretokTools (int journal, MySQLtoXml* dataObject) : journalId (journal), db (dataObject) {}

juce::String Opravilo::PretokTools::getChainRowsSql (int journal, int bottling)
{
    const juce::String t (journal), b (bottling);
    const juce::String columns =
        "SELECT g.id AS id,g.datum AS datum,"
        "(SELECT MIN(pi.posoda) FROM pretok AS pi WHERE pi.glavna=g.id AND pi.smer=1) AS pretokinposoda,"
        "po.posoda AS pretokoutposoda,"
        "(SELECT MIN(vo.posoda) FROM vinopravilo AS vo WHERE vo.glavna=g.id) AS vinopraviloposoda";

    return "(" + columns + " FROM glavna AS g LEFT JOIN pretok AS po ON po.glavna=g.id AND po.smer=2 WHERE g.id IN ("
           + t + "," + b + ")) UNION ALL (" + columns
           + " FROM pretok AS po JOIN glavna AS g ON g.id=po.glavna WHERE po.smer=2 AND g.id NOT IN (" + t + "," + b
           + ") AND g.datum>(SELECT datum FROM glavna WHERE id=" + t
           + ") AND g.datum<=(SELECT datum FROM glavna WHERE id=" + b + ")) ORDER BY datum,id";
}

bool Opravilo::PretokTools::greDoSteklenicenja (int bottlingId, const juce::XmlElement* rows)
{
    static const char* const tag = "Opravilo::PretokTools::greDoSteklenicenja";

    std::unique_ptr<juce::XmlElement> fetched;
    if (rows == nullptr && db != nullptr)
    {
        fetched = db->sqlFetch (getChainRowsSql (journalId, bottlingId));
        rows = fetched.get();
    }

    // The bottling's own row gives its vessel and date; the date bounds the index.
    juce::String bottlingDate;
    int vessel = 0;
    if (const auto* data = rowsIn (rows))
        for (const auto* row : data->getChildIterator())
            if (!SQLtoXml::isDeleted (row) && row->getIntAttribute ("id") == bottlingId)
            {
                vessel = row->getIntAttribute ("pretokoutposoda");
                bottlingDate = row->getStringAttribute ("datum");
                break;
            }

    if (vessel <= 0)
    {
        MostrelLog::write (tag, "ERROR: ne mores klicati te funkcije z posodo steklenicenja " + juce::String (vessel));
        return false;
    }

    MostrelLog::write (tag, "-----------:Gledam ce je pretok:" + juce::String (journalId) + " povezan s steklenicenjem:"
                                + juce::String (bottlingId) + " v posoda_steklenicenja:" + juce::String (vessel));

    const auto bottlingTime = timeOf (bottlingDate);
    const bool linked = walk (journalId, vessel, bottlingId, bottlingTime, ChainRows (rows, bottlingTime));

    MostrelLog::write (tag, juce::String ("-------------------------------:") + (linked ? "POVEZAN" : "NI POVEZAN"));
    return linked;
}

bool Opravilo::PretokTools::greDoSteklenicenjaRecursive (int currentId, int bottlingVessel, int bottlingId,
                                                         const juce::String& bottlingDate, const juce::XmlElement* rows)
{
    std::unique_ptr<juce::XmlElement> fetched;
    if (rows == nullptr && db != nullptr)
    {
        fetched = db->sqlFetch (getChainRowsSql (currentId, bottlingId));
        rows = fetched.get();
    }

    const auto bottlingTime = timeOf (bottlingDate);
    return walk (currentId, bottlingVessel, bottlingId, bottlingTime, ChainRows (rows, bottlingTime));
}
