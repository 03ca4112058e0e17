/*
 * Builds the journal of one batch from a single wide SQL query and then thins the result in
 * memory. setSerijaIDN turns the batch into two SQL id lists, one for the batch and one for its
 * wines; reloadData puts them into the condition, writes a description into each row and drops the
 * rows that do not lead to a bottling of the batch. So setSerijaIDN has to run before reloadData.
 * Unwanted rows are first only marked as deleted and leave the list near the end of a reload.
 */
#include "DnevnikSerija.h"

#include "cellar/OpraviloLogDetails.h"
#include "cellar/OpraviloPretokTools.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/session/SQLtoXml.h"

#include <set>

namespace
{
    constexpr int serijaBottlingOperation = 11;
    constexpr int cellarWorkOperation = 15;

    // LEFT JOIN keeps a journal row that has no record in one of the tables; the ids from there
    // are then NULL and count as 0 in dropUnlinkedRows. pretok is joined twice so that its smer=1
    // and smer=2 records land side by side in one row. The '-' in opomba is a placeholder that
    // reloadData overwrites.
    const char* const historySelect =
        "SELECT g.id,g.datum as datum,opravilo.ime AS ime,stranka.ime AS mostrel,'-' as opomba,"
        "g.opravilo AS opraviloid,stek.serija AS serijaid,pin.id AS pretokinid,pin.posoda AS pretokinposoda,"
        "pout.id AS pretokoutid,pout.posoda AS pretokoutposoda,vo.id AS vinopraviloid,"
        "vo.posoda AS vinopraviloposoda FROM glavna AS g "
        "LEFT JOIN opravilo ON g.opravilo = opravilo.id "
        "LEFT JOIN stranka ON stranka.id = g.stranka "
        "LEFT JOIN trgatev AS t ON t.glavna=g.id "
        "LEFT JOIN pretok AS pin ON pin.glavna=g.id AND pin.smer=1 "
        "LEFT JOIN pretok AS pout ON pout.glavna=g.id AND pout.smer=2 "
        "LEFT JOIN kalo AS k ON k.glavna=g.id "
        "LEFT JOIN steklenicenje AS stek ON stek.glavna=g.id "
        "LEFT JOIN starovino AS sv ON sv.glavna=g.id "
        "LEFT JOIN vinopravilo AS vo ON vo.glavna=g.id "
        "LEFT JOIN racun AS r ON r.glavna=g.id "
        "LEFT JOIN postavka AS rpo ON rpo.racun=r.id "
        "LEFT JOIN hramba AS rpohr ON rpohr.id=rpo.link "
        "LEFT JOIN artikel AS rpoart ON rpoart.id=rpohr.artikel "
        "LEFT JOIN prenos AS pe ON pe.glavna=g.id "
        "LEFT JOIN hramba AS pehr ON pehr.id=pe.hramba "
        "LEFT JOIN artikel AS peart ON peart.id=pehr.artikel ";

    // A NULL from a LEFT JOIN matches no list, so a row gets in through whichever link it does
    // have.
    const char* const historyCondition =
        "t.vino IN {vinoid} OR pin.vino IN {vinoid} OR pout.vino IN {vinoid} OR k.vino IN {vinoid} OR sv.vino IN "
        "{vinoid} OR vo.vino IN {vinoid} OR stek.serija IN {serijaid} OR rpoart.link IN {serijaid} OR peart.link IN "
        "{serijaid}";

    /** The journal rows that the condition can find, read through the indexes
        of the tables that name the wines and the batch: the history then joins
        its tables only for these rows, not for the whole journal. */
    const char* const historyRows =
        "g.id IN (SELECT h.id FROM (SELECT glavna AS id FROM trgatev WHERE vino IN {vinoid} UNION SELECT glavna FROM "
        "pretok WHERE vino IN {vinoid} UNION SELECT glavna FROM kalo WHERE vino IN {vinoid} UNION SELECT glavna FROM "
        "starovino WHERE vino IN {vinoid} UNION SELECT glavna FROM vinopravilo WHERE vino IN {vinoid} UNION SELECT "
        "glavna FROM steklenicenje WHERE serija IN {serijaid} UNION SELECT hr.glavna FROM artikel AS ha JOIN hramba AS "
        "hh ON hh.artikel=ha.id JOIN postavka AS hp ON hp.link=hh.id JOIN racun AS hr ON hr.id=hp.racun WHERE ha.link "
        "IN {serijaid} UNION SELECT he.glavna FROM artikel AS ha JOIN hramba AS hh ON hh.artikel=ha.id JOIN prenos AS "
        "he ON he.hramba=hh.id WHERE ha.link IN {serijaid}) AS h)";

    constexpr int datumColumn = 2;

    /** A list of ids as SQL: "(" ids joined by "," ")"; only whole numbers get in. */
    juce::String sqlList (const std::vector<int>& ids)
    {
        // The ids 4 and 7 give "(4,7)". No ids give "()", which MySQL does not accept after IN, so
        // the caller has to handle an empty list itself.
        juce::StringArray texts;
        for (int id : ids)
            texts.add (juce::String (id));
        return "(" + texts.joinIntoString (",") + ")";
    }
} // namespace

std::unique_ptr<DnevnikSerija> createDnevnikSerija()
{
    auto history = std::make_unique<DnevnikSerija> (
        DnevnikSerija::getSql().replace ("{serijaid}", "()").replace ("{vinoid}", "()"));
    history->setIdLists ("()", "()");
    return history;
}

juce::String DnevnikSerija::getSql()
{
    return historySelect;
}

const ColumnSpec& DnevnikSerija::getLayout()
{
    static const ColumnSpec layout ("dnevnikserija_",
                                    {"id", "opraviloid", "serijaid", "pretokinid", "pretokoutid", "vinopraviloid",
                                     "pretokinposoda", "pretokoutposoda", "vinopraviloposoda"},
                                    {"datum", "ime", "opomba", "mostrel"}, {22, 7, 9, 9}, {15, 15, 100, 10});
    return layout;
}

DnevnikSerija::DnevnikSerija (const juce::String& query) : PregledBaze (query + " WHERE 0", 0, getLayout())
{
    // The base was opened with " WHERE 0" added; the bare query is kept here.
    sql = query;
    setName ("DnevnikSerija");
    printSettings.setDefaults ("DnevnikSerija");
    printSettings.setOptions ({.paperSize = 1, .headerLines = 1, .fontSizeTable = 10});
    table.getHeader().setSortColumnId (datumColumn, true);
}

DnevnikSerija::~DnevnikSerija()
{
    // A child window that outlives this history would otherwise keep a dangling pointer to it as a
    // listener.
    if (auto* child = childWindow.get())
        child->removeChangeListener (this);
}

// Leaves hasWines alone, so reloadData still shows an empty table unless setSerijaIDN has found
// wines.
void DnevnikSerija::setIdLists (const juce::String& serije, const juce::String& vina)
{
    serijaIds = serije;
    vinoIds = vina;
}

void DnevnikSerija::setSerijaIDN (const serija& picked, int which)
{
    // The base goes first because the batch is then read back through getSerija rather than taken
    // from the argument.
    SerijaListener::setSerijaIDN (picked, which);
    const auto batch = getSerija();
    if (batch.id <= 0)
    {
        MostrelLog::write ("DnevnikSerija::setSerijaIDN", "ERROR: serijaid ni podano");
        setIdLists ({}, {});
        hasWines = false;
        return;
    }

    serijaIds = "(" + juce::String (batch.id) + ")";

    // The wines are read as numbers and written back as numbers: the list
    // enters the history's SQL as it stands. A batch without composition has
    // no wines, and a list that matches none keeps wine rows out.
    SQLtoXml data;
    data.sqlQuery ("SELECT DISTINCT vino FROM kompozicija WHERE serija=" + juce::String (batch.id) + " ORDER BY vino");
    std::vector<int> wines;
    for (auto* row : data.getRows())
        if (const int wine = row->getIntAttribute ("vino"); wine > 0)
            wines.push_back (wine);
    hasWines = !wines.empty();
    // IN (NULL) is valid SQL that is true for no row.
    vinoIds = hasWines ? sqlList (wines) : juce::String ("(NULL)");
}

juce::String DnevnikSerija::getCondition (const juce::String& serije, const juce::String& vina)
{
    // The brackets around the OR chain are needed: AND binds tighter, and without them historyRows
    // would limit only the last alternative.
    return ("(" + juce::String (historyCondition) + ") AND " + historyRows)
        .replace ("{serijaid}", serije)
        .replace ("{vinoid}", vina);
}

juce::String DnevnikSerija::getPogoj()
{
    conditions.add (getCondition (serijaIds, vinoIds));
    // A journal row with two pin and two pout records comes out of the joins four times; GROUP BY
    // g.id folds them into one line, whose pretok ids are those of one of the four. MySQL allows
    // this only with ONLY_FULL_GROUP_BY off.
    return PorociloPogoj::getPogoj() + " GROUP BY g.id ORDER BY g.datum DESC " + getLimit();
}

void DnevnikSerija::reloadData()
{
    constexpr const char* tag = "DnevnikSerija::reloadData";
    title = TRANS ("DnevnikSerijaPorocilo");
    const auto batch = getSerija();
    if (batch.id < 1 || serijaIds.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: ne vem kaj nalozit");
        return;
    }
    title << " " << serija::getText (batch);

    if (!hasWines)
    {
        // Without wines the query still runs, but for no rows, so that the rows of the batch shown
        // before disappear.
        sqlQuery (getSql() + " WHERE 0");
        table.updateContent();
        updateTableContent();
        return;
    }

    sqlQuery (getSql().replace ("{serijaid}", serijaIds).replace ("{vinoid}", vinoIds) + " WHERE " + getPogoj());

    // The texts come back by position, so the rows must keep their order and number until the loop
    // below has written them. That is why rows are dropped only afterwards.
    std::vector<std::pair<int, int>> journalRows;
    for (auto* row : getRows())
        journalRows.emplace_back (row->getIntAttribute ("id"), row->getIntAttribute ("opraviloid"));
    const auto texts = Opravilo::LogDetails::buildTexts (journalRows, parseIdList (serijaIds), this);
    for (size_t i = 0; i < journalRows.size(); ++i)
        getRows()[i]->setAttribute ("opomba", texts[(int) i]);

    // This only marks rows; removeDeleted takes them out, and both must come before the table is
    // refreshed.
    dropUnlinkedRows();
    removeDeleted();
    table.updateContent();
    updateTableContent();
    selectReferencedRow();
}

// Works in three passes: it collects the batch's own bottlings and marks those of other batches,
// marks wine operations later than the last own bottling, and lastly marks the rows that
// findUnlinked reports. Each pass needs the result of the first.
void DnevnikSerija::dropUnlinkedRows()
{
    constexpr const char* tag = "DnevnikSerija::reloadData";
    const auto ids = parseIdList (serijaIds);
    const std::set<int> ownBatches (ids.begin(), ids.end());

    struct Bottling
    {
        int id;
        juce::String datum;
    };
    std::vector<Bottling> bottlings;
    for (auto* row : getRows())
    {
        if (row->getIntAttribute ("opraviloid") != serijaBottlingOperation)
            continue;
        if (ownBatches.count (row->getIntAttribute ("serijaid")) > 0)
            bottlings.push_back ({row->getIntAttribute ("id"), row->getStringAttribute ("datum")});
        else
            SQLtoXml::setDeleted (row, true);
    }

    // SQL date texts compare in time order.
    juce::String last;
    for (const auto& b : bottlings)
        if (b.datum > last)
            last = b.datum;
    // Without a bottling the present moment is the limit, so only wine operations dated in the
    // future are marked. An empty limit would mark every dated one, as any text is greater than an
    // empty one.
    if (last.isEmpty())
        last = DateTime().toSqlString();
    MostrelLog::write (tag, "zadnje steklenicenje:" + last);

    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        // Only rows that touch wine in the cellar fall under the date limit. With a last bottling
        // on 1 May, a transfer on 2 May goes, while a row with none of these marks, such as a
        // plain invoice, stays whatever its date. A row of exactly the same time stays too.
        const bool movedWine = row->getIntAttribute ("opraviloid") == cellarWorkOperation
                               || row->getIntAttribute ("pretokinid") > 0 || row->getIntAttribute ("pretokoutid") > 0
                               || row->getIntAttribute ("vinopraviloid") > 0;
        if (movedWine && row->getStringAttribute ("datum") > last)
        {
            MostrelLog::write (tag, "nasel prevec nov pretok id:" + row->getStringAttribute ("id"));
            SQLtoXml::setDeleted (row, true);
        }
    }

    std::vector<int> bottlingIds;
    for (const auto& b : bottlings)
        bottlingIds.push_back (b.id);
    // The callback only marks the row, so the list does not change while it is being searched.
    Opravilo::PretokTools::findUnlinked (getRows(), getData(), bottlingIds,
                                         [] (juce::XmlElement* row)
                                         {
                                             MostrelLog::write (tag, "nasel nepovezan pretok id:"
                                                                         + row->getStringAttribute ("id"));
                                             SQLtoXml::setDeleted (row, true);
                                         });
}
