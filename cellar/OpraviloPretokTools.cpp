#include "OpraviloPretokTools.h"

#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <algorithm>
#include <limits>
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

    /** The rows of one or more walks, indexed once so that every step is a
        lookup and not a pass over all rows: the rows of each journal id, and
        for each vessel the rows that took wine out of it, in date order (rows
        of equal date in row order). A row flagged deleted after the index was
        made is passed over as if it had never been indexed. */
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
                if (!firstRows.try_emplace (id, row).second)
                    laterRows[id].push_back (row);

                if (out != 0)
                {
                    const auto when = timeOf (row->getStringAttribute ("datum"));
                    if (when <= latest)
                        leaving[out].push_back ({when, order, id, row});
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
            if (SQLtoXml::isDeleted (row))
            {
                const auto later = laterRows.find (id);
                if (later == laterRows.end())
                    return v;
                const auto kept = std::find_if (later->second.begin(), later->second.end(),
                                                [] (const juce::XmlElement* r) { return !SQLtoXml::isDeleted (r); });
                if (kept == later->second.end())
                    return v;
                row = *kept;
            }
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
            auto found = std::upper_bound (rows.begin(), rows.end(), after,
                                           [] (juce::int64 t, const Leaving& r) { return t < r.when; });
            while (found != rows.end() && SQLtoXml::isDeleted (found->row))
                ++found;
            return found != rows.end() && found->when <= latest ? found->id : 0;
        }

    private:
        struct Leaving
        {
            juce::int64 when;
            int order, id;
            const juce::XmlElement* row;
        };

        // The first row of each journal id, and the further rows of the few ids that have more.
        std::unordered_map<int, const juce::XmlElement*> firstRows;
        std::unordered_map<int, std::vector<const juce::XmlElement*>> laterRows;
        std::unordered_map<int, std::vector<Leaving>> leaving;
    };

    /** What the walks to one bottling found for the journal rows they passed:
        whether the wine goes on to the bottling, by journal id, with the date
        of the row that tells it. */
    class KnownRows
    {
    public:
        void add (int id, bool linked, juce::int64 when)
        {
            rows.insert_or_assign (id, Known{linked, when});
            earliest = std::min (earliest, when);
        }

        const bool* find (int id) const
        {
            const auto it = rows.find (id);
            return it != rows.end() ? &it->second.linked : nullptr;
        }

        /** Forgets a row that is gone from the walks, and every answer that a
            walk through it may have given: those of the rows dated before it. */
        void forget (int id, juce::int64 when)
        {
            rows.erase (id);
            if (when <= earliest)
                return;
            for (auto it = rows.begin(); it != rows.end();)
                it = it->second.when < when ? rows.erase (it) : std::next (it);
            earliest = when;
        }

    private:
        struct Known
        {
            bool linked;
            juce::int64 when;
        };

        std::unordered_map<int, Known> rows;
        juce::int64 earliest = std::numeric_limits<juce::int64>::max();
    };

    /** The walk from currentId to the bottling. With known rows it stops at a
        row an earlier walk to the same bottling passed, and adds the rows it
        passed itself: from any row the walk takes the same steps. */
    bool walk (int currentId, int vessel, int bottlingId, juce::int64 bottlingTime, const ChainRows& rows,
               KnownRows* known = nullptr)
    {
        static const char* const tag = "Opravilo::PretokTools::greDoSteklenicenjaRecursive";

        std::vector<std::pair<int, juce::int64>> passed;
        const auto settle = [&passed, known] (bool linked)
        {
            if (known != nullptr)
                for (const auto& [id, when] : passed)
                    known->add (id, linked, when);
            return linked;
        };

        // Each step moves to a strictly later row, so the walk ends; it runs as a
        // loop because a long chain would otherwise be as deep on the stack.
        for (int current = currentId;;)
        {
            MostrelLog::write (tag, "pretok:" + juce::String (current) + " steklenicenje:" + juce::String (bottlingId)
                                        + " posoda_steklenicenja:" + juce::String (vessel));
            if (current == bottlingId)
            {
                MostrelLog::write (tag, "prisli smo do steklenicenja");
                return settle (true);
            }

            if (known != nullptr)
                if (const bool* linked = known->find (current))
                {
                    MostrelLog::write (tag, "ze preverjen pretok:" + juce::String (current)
                                                + (*linked ? " povezan" : " ni povezan"));
                    return settle (*linked);
                }

            const auto row = rows.find (current);
            const auto when = timeOf (row.datum);
            passed.emplace_back (current, when);
            const int q = row.in != 0 ? row.in : (row.out != 0 ? row.out : row.work);
            MostrelLog::write (tag, "posoda noter:" + juce::String (row.in) + "posoda ven:" + juce::String (row.out)
                                        + "posoda nege vina:" + juce::String (row.work));
            if (q == 0)
            {
                MostrelLog::write (tag, "To nima pretoka/nege vina:" + juce::String (current));
                return settle (true);
            }

            const int next = rows.next (q, when, bottlingTime);
            if (next == 0)
            {
                MostrelLog::write (tag, "ni vmesnih opravil <---" + juce::String (0));
                return settle (false);
            }
            MostrelLog::write (tag, "nasel nov pretok--->" + juce::String (next));
            current = next;
        }
    }

    /** The vessel and date of a bottling's first row that is not flagged deleted; vessel 0 without one. */
    struct Bottling
    {
        int id = 0, vessel = 0;
        juce::String datum;
    };

    Bottling findBottling (int bottlingId, const juce::XmlElement* rows)
    {
        Bottling b;
        b.id = bottlingId;
        if (const auto* data = rowsIn (rows))
            for (const auto* row : data->getChildIterator())
                if (!SQLtoXml::isDeleted (row) && row->getIntAttribute ("id") == bottlingId)
                {
                    b.vessel = row->getIntAttribute ("pretokoutposoda");
                    b.datum = row->getStringAttribute ("datum");
                    break;
                }
        return b;
    }

    constexpr const char* wholeWalkTag = "Opravilo::PretokTools::greDoSteklenicenja";

    void logNoVessel (int vessel)
    {
        MostrelLog::write (wholeWalkTag,
                           "ERROR: ne mores klicati te funkcije z posodo steklenicenja " + juce::String (vessel));
    }

    void logStart (int journalId, const Bottling& b)
    {
        MostrelLog::write (wholeWalkTag, "-----------:Gledam ce je pretok:" + juce::String (journalId)
                                             + " povezan s steklenicenjem:" + juce::String (b.id)
                                             + " v posoda_steklenicenja:" + juce::String (b.vessel));
    }

    void logAnswer (bool linked)
    {
        MostrelLog::write (wholeWalkTag,
                           juce::String ("-------------------------------:") + (linked ? "POVEZAN" : "NI POVEZAN"));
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
    std::unique_ptr<juce::XmlElement> fetched;
    if (rows == nullptr && db != nullptr)
    {
        fetched = db->sqlFetch (getChainRowsSql (journalId, bottlingId));
        rows = fetched.get();
    }

    // The bottling's own row gives its vessel and date; the date bounds the index.
    const auto bottling = findBottling (bottlingId, rows);
    if (bottling.vessel <= 0)
    {
        logNoVessel (bottling.vessel);
        return false;
    }

    logStart (journalId, bottling);
    const auto bottlingTime = timeOf (bottling.datum);
    const bool linked = walk (journalId, bottling.vessel, bottlingId, bottlingTime, ChainRows (rows, bottlingTime));
    logAnswer (linked);
    return linked;
}

void Opravilo::PretokTools::findUnlinked (const std::vector<juce::XmlElement*>& tested, const juce::XmlElement* rows,
                                          const std::vector<int>& bottlingIds,
                                          const std::function<void (juce::XmlElement*)>& unlinked)
{
    struct Target
    {
        Bottling bottling;
        juce::int64 time = 0;
        KnownRows known;
    };

    std::vector<Target> targets;
    juce::int64 latest = std::numeric_limits<juce::int64>::min();
    for (int id : bottlingIds)
    {
        Target t;
        t.bottling = findBottling (id, rows);
        t.time = timeOf (t.bottling.datum);
        if (t.bottling.vessel > 0)
            latest = std::max (latest, t.time);
        targets.push_back (std::move (t));
    }
    const ChainRows index (rows, latest);

    for (auto* row : tested)
    {
        if (SQLtoXml::isDeleted (row))
            continue;

        const int id = row->getIntAttribute ("id");
        bool linked = false;
        for (auto& t : targets)
        {
            if (t.bottling.vessel <= 0)
            {
                logNoVessel (t.bottling.vessel);
                continue;
            }
            logStart (id, t.bottling);
            linked = walk (id, t.bottling.vessel, t.bottling.id, t.time, index, &t.known);
            logAnswer (linked);
            if (linked)
                break;
        }
        if (linked)
            continue;

        unlinked (row);
        if (!SQLtoXml::isDeleted (row))
            continue;

        // The row is no step of the later walks now: a walk that passed it
        // started at an earlier row, and from there it may take another way.
        const auto when = timeOf (row->getStringAttribute ("datum"));
        for (auto& t : targets)
            t.known.forget (id, when);
    }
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
