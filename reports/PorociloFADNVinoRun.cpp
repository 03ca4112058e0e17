/*
 * Fills the report on a worker thread. It loads the wine and bottle stocks as they stood just
 * before the period, then walks the report lines in order, fetches each entry's grouped movements
 * and passes them to the booking method for its operation, which updates stocks and lines
 * together. At the end the remaining lines are numbered, the marked ones removed and the closing
 * totals read from the same two stocks. The member worker points to this run's connection, is used
 * by the label lookups and must be cleared on each way out.
 */
#include "PorociloFADNVino.h"

#include "ZalogaArtiklov.h"
#include "ZalogaVina.h"

#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "ui/browser/PorociloProgressThread.h"

namespace
{
    constexpr const char* runThreadTag = "PorociloFADNVino::runThread";

    // One row per vessel and direction: without loss records, 60 and 40 leaving the same vessel
    // come back as a single 100. The loss is joined for direction 2 only, so rows of the other
    // direction have none. An entry without an invoice gets rtip -1.
    juce::String transferGroupsQuery (const juce::String& entry)
    {
        return "SELECT p.posoda AS posoda, p.smer AS smer,SUM(p.volumen) AS volumen,SUM(k.volumen) AS "
               "kalo,IFNULL(MAX(r.tip),-1) AS rtip FROM pretok AS p LEFT JOIN kalo AS k ON k.glavna=p.glavna AND "
               "k.vino=p.vino AND p.smer="
               + juce::String (2) + " LEFT JOIN racun AS r ON r.glavna=p.glavna WHERE p.glavna=" + entry
               + " AND p.active=1 GROUP BY p.posoda,p.smer";
    }

    // One row per lot and direction, limited to articles of kind 2. The volume of a single piece
    // comes from the model of the article's batch, reached through a.link.
    juce::String movementGroupsQuery (const juce::String& entry)
    {
        return "SELECT p.hramba AS hramba,p.smer AS smer,SUM(p.kolicina) AS kolicina,m.volumen AS "
               "vol1,IFNULL(r.tip,-1) AS rtip FROM prenos AS p LEFT JOIN hramba AS h ON h.id=p.hramba LEFT JOIN "
               "artikel AS a ON a.id=h.artikel LEFT JOIN serija AS ser ON ser.id=a.link AND a.tip="
               + juce::String (2)
               + " LEFT JOIN model AS m ON m.id=ser.model LEFT JOIN racun AS r ON r.glavna=p.glavna WHERE p.glavna="
               + entry + " AND a.tip=" + juce::String (2) + " GROUP BY p.hramba,p.smer";
    }

    /** The stock models count the movements up to and including their moment,
        the period from its start on: the last second before the start keeps an
        entry booked at the very start out of the stock before, so it is not
        counted twice. An empty start (no lower bound) stays empty. */
    juce::String momentBefore (const juce::String& start)
    {
        // An unreadable start is passed on unchanged as well, since no second can be taken from
        // it.
        if (start.isEmpty() || !DateTime::isValidSqlDateTime (start))
            return start;
        DateTime moment (start);
        // A start of 2024-01-01 00:00:00 becomes 2023-12-31 23:59:59.
        moment.time = moment.time - juce::RelativeTime::seconds (1.0);
        // The time of day matters now, so the moment must no longer count as a plain date.
        moment.dateOnly = false;
        return moment.toSqlString();
    }

    /** A result with no groups, for an entry without movements of that kind. */
    std::unique_ptr<juce::XmlElement> noGroups()
    {
        // Has the empty DATA element the booking methods look for. An invoice with bottles but no
        // wine would otherwise be turned away for lack of a transfer result.
        auto tree = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        tree->createNewChildElement ("COLUMNS");
        tree->createNewChildElement ("DATA");
        return tree;
    }

    // An empty result means nothing to book; null means the query failed, and the booking method
    // then refuses the entry.
    std::unique_ptr<juce::XmlElement> fetchGroups (SQLtoXml& connection, bool wanted, const juce::String& sql)
    {
        if (!wanted)
            return noGroups();
        auto groups = connection.sqlFetch (sql);
        if (groups == nullptr)
            MostrelLog::write (runThreadTag, "ERROR: " + connection.getLastError());
        return groups;
    }
} // namespace

void PorociloFADNVino::runThread (PorociloProgressThread* window)
{
    // Cleared first, so an aborted run does not show totals of an earlier one.
    zalogaVinaPred = zalogaArtiklovPred = zalogaVinaPo = zalogaArtiklovPo = 0.0;
    setDone (false);

    if (window == nullptr || computed == nullptr)
    {
        MostrelLog::write (runThreadTag, "ERROR: manjka ena tabela");
        return;
    }

    // A connection of the worker's own: the report's belongs to the message thread.
    SQLtoXml connection;
    // Points to a local object, so it has to be null again before this method returns.
    worker = &connection;
    auto& lines = *computed;

    window->setStatusMessage (TRANS ("Loading") + " " + juce::translate ("porocilozalogvina_naslov_porocila"));
    const auto stockMoment = momentBefore (startDate);
    auto wine = std::make_unique<ZalogaVina> (&connection);
    wine->setStartDate (stockMoment);
    wine->reloadPregled();
    // Read now, because the bookings below change this same stock.
    zalogaVinaPred = wine->getTotalVolume();

    window->setStatusMessage (TRANS ("Loading") + " " + juce::translate ("porocilozalogartiklov_naslov_porocila"));
    auto articles = std::make_unique<ZalogaArtiklov> (&connection);
    articles->setStartDate (stockMoment);
    articles->reloadPregled();
    zalogaArtiklovPred = articles->getTotalVolume();

    // The caller must return at once when this is true: worker is already cleared, and the label
    // lookups need it.
    const auto stop = [&]
    {
        if (!window->threadShouldExit())
            return false;
        MostrelLog::write (runThreadTag, "Exit called");
        worker = nullptr;
        return true;
    };

    // The row count is read anew on each turn because bookings insert rows, and i is moved by them
    // too. An entry at row 3 that grows by two lines leaves i at 5, so the walk goes on at 6.
    for (int i = 0; i < lines.getNumRows(); ++i)
    {
        const int count = lines.getNumRows();
        window->setProgress ((double) (i + 1) / (double) count);
        window->setStatusMessage (TRANS ("Preparing") + " " + juce::String (i + 1) + "/" + juce::String (count));
        if (stop())
            return;

        auto* line = lines.getRow (i);
        const auto entry = line->getStringAttribute ("gid");
        const int operation = line->getIntAttribute ("oid");
        // pamax and pvmax tell whether the entry has movements of that kind, which saves a query
        // where there are none.
        auto movements = fetchGroups (connection, line->getIntAttribute ("pamax") >= 1, movementGroupsQuery (entry));
        auto transfers = fetchGroups (connection, line->getIntAttribute ("pvmax") >= 1, transferGroupsQuery (entry));

        // The results are not needed here: the booking methods log their failures and mark lines
        // themselves.
        switch (operation)
        {
            case 1:
            case 12:
            case 30:
                dodajTrgatev (line, wine.get(), transfers.get());
                break;
            case 11:
                dodajSteklenicenje (line, wine.get(), articles.get(), movements.get(), transfers.get(), &lines, i);
                break;
            case 6:
            case 26:
            case 31:
                dodajPretok (line, wine.get(), transfers.get(), &lines, i);
                break;
            case 14:
            case 21:
            case 22:
            case 32:
                dodajRacun (line, wine.get(), articles.get(), movements.get(), transfers.get(), &lines, i);
                break;
            case 17:
            case 20:
            case 23:
            case 27:
            case 29:
                dodajPrenos (line, articles.get(), movements.get(), &lines, i);
                break;
            default:
                MostrelLog::write (runThreadTag,
                                   "ERROR: ne poznam opravila ali pa opravilo nima veze z porocilom. ID opravila:"
                                       + juce::String (operation)
                                       + " ime opravila:" + line->getStringAttribute ("opravilo") + " glavna:" + entry);
                // Only marked, as removing the row now would shift the rows still to be walked.
                SQLtoXml::setDeleted (line, true);
                break;
        }
    }

    if (stop())
        return;

    const int total = lines.getNumRows();
    int number = 0;
    for (int i = 0; i < total; ++i)
    {
        // Numbers go to unmarked lines only, so they stay without gaps: with the second of three
        // rows marked, the others get 1 and 2.
        auto* line = lines.getRow (i);
        if (SQLtoXml::isDeleted (line))
            continue;
        line->setAttribute ("_rownumber_", ++number);
        window->setProgress ((double) (i + 1) / (double) total);
        window->setStatusMessage (TRANS ("Finishing") + " " + juce::String (number) + "/" + juce::String (total));
    }

    window->setProgress (-1.0);
    window->setStatusMessage (TRANS ("Finishing"));
    if (stop())
        return;
    // Safe for the row positions only now that both walks are over.
    lines.removeDeleted();

    // The stocks hold the opening plus the booked movements, so these totals are the closing ones.
    zalogaVinaPo = wine->getTotalVolume();
    zalogaArtiklovPo = articles->getTotalVolume();
    worker = nullptr;
    // Reached only by a complete run; the early returns leave it false.
    setDone (true);
}
