/*
 * Turns a journal row into one sentence by generating MySQL statements that put the wording
 * together on the server. A first statement counts the row's entries in the catalogue's detail
 * tables, and the ids with a count above zero go into found. compose then runs one statement for
 * each kind of detail found and appends the results in a fixed order. buildText does this for a
 * single row, while buildTexts counts many rows together and fills found itself before calling
 * compose. The statement builders share the alias x for the detail row and take g, the journal row
 * id as text.
 */
#include "OpraviloLogDetails.h"

#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"

#include <algorithm>
#include <unordered_map>

namespace
{
    //==============================================================================
    // The statements of the pieces. Every wording is a translated text that goes
    // into the statement as an escaped literal; the pieces are joined with || (the
    // connection's PIPES_AS_CONCAT mode), so a missing value empties its piece.

    juce::String lit (const juce::String& translated)
    {
        // Escaping keeps a quote inside a translation from ending the SQL literal early.
        return "'" + MySQLtoXml::escapeString (translated) + "'";
    }

    // Quantities are added as decimals: summed as doubles, 0.1 + 0.2 litres would
    // read 0.30000000000000004. Adding 0e0 gives back the shortest number text.
    juce::String sumOf (const juce::String& column)
    {
        // The cast has to happen inside SUM, on each value, because a sum already made in doubles
        // would carry the rounding error. Six decimals are kept. Over no rows SUM gives NULL,
        // which empties the piece.
        return "(SUM(CAST(" + column + " AS DECIMAL(20,6)))+0e0)";
    }

    juce::String idList (const std::vector<int>& ids)
    {
        // The ids 3, 5 and 7 give "(3,5,7)". An empty vector would give "()", which MySQL rejects
        // after IN, so callers test the filter for emptiness first.
        juce::StringArray texts;
        for (int id : ids)
            texts.add (juce::String (id));
        return "(" + texts.joinIntoString (",") + ")";
    }

    // The variety of a group of wine rows: the wine's own when exactly one row has
    // one, else the variety of the vessel's typing.
    const char* const varietyOfRows = "IF(COUNT(ws.id)=1,MAX(ws.sorta),ts.sorta)";
    // Works for a detail table aliased x that has the columns vino and posoda. These are left
    // joins, so a row without a wine or a vessel still counts in the sums; ws is the variety of
    // the wine and ts that of the vessel's typing, as varietyOfRows expects.
    const char* const wineAndVesselJoins = " LEFT JOIN vino AS v ON v.id=x.vino LEFT JOIN sorta AS ws ON ws.id=v.sorta"
                                           " LEFT JOIN posoda AS po ON po.id=x.posoda"
                                           " LEFT JOIN tipizacija AS ti ON ti.id=po.tipizacija"
                                           " LEFT JOIN sorta AS ts ON ts.id=ti.sorta"
                                           " LEFT JOIN klet AS k ON k.id=po.klet";

    // Describes the harvest row with the lowest id; the ORDER BY makes LIMIT 1 pick the same row
    // each time. A wine without a variety or parcel makes the concatenation NULL and so empties
    // the piece.
    juce::String harvestSql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("log_trgatev: "))
               + "||s.sorta||' ('||p.ime||') '||x.volumen||'kg' FROM trgatev AS x"
                 " LEFT JOIN vino AS v ON v.id=x.vino LEFT JOIN sorta AS s ON s.id=v.sorta"
                 " LEFT JOIN parcela AS p ON p.id=v.parcela WHERE x.glavna="
               + g + " ORDER BY x.id LIMIT 1";
    }

    // The aggregates without GROUP BY fold all rows of the journal entry into one, so two rows of
    // 100 and 200 litres read 300 and no LIMIT is needed.
    juce::String cellarWorkSql (const juce::String& g)
    {
        return "SELECT " + sumOf ("x.volumen") + "||' '||" + lit (TRANS ("log_l")) + "||' ('||" + varietyOfRows
               + "||')'||' '||" + lit (TRANS ("log_v posodi ")) + "||po.oznaka||' '||" + lit (TRANS ("log_v kleti "))
               + "||k.ime FROM vinopravilo AS x" + wineAndVesselJoins + " WHERE x.glavna=" + g;
    }

    // Describes how one treatment table differs from the others, so that treatmentSql can serve
    // them all. The id is the catalogue id that compose looks for in found.
    struct Treatment
    {
        int id;
        const char* table;
        const char* key;
        bool hasQuantity, hasNote;
    };

    // The array order is the order of the pieces in the text. NEEDS_TRANS only marks a key for
    // translation; the lookup happens in treatmentSql, so the language in force when the text is
    // built applies.
    const Treatment treatments[] = {
        {2, "sladkanje", NEEDS_TRANS ("log_sladkanje"), true, false},
        {3, "ciscenje", NEEDS_TRANS ("log_ciscenje"), true, false},
        {4, "kvasovke", NEEDS_TRANS ("log_kvasovke"), true, false},
        {5, "encimi", NEEDS_TRANS ("log_encimi"), true, false},
        {7, "zascita", NEEDS_TRANS ("log_zascita"), true, false},
        {8, "filtracija", NEEDS_TRANS ("log_filtracija"), false, true},
        {9, "korekcija", NEEDS_TRANS ("log_korekcija"), true, false},
        {10, "stabilizacija", NEEDS_TRANS ("log_stabilizacija"), true, false},
        {28, "maceracija", NEEDS_TRANS ("log_maceracija"), true, true},
    };

    // Both flags must match the table's columns. hasQuantity reads kolicina and e_kolicina, and
    // adds the join that supplies the alias e for the unit; hasNote reads opis. A wrong flag would
    // name a missing column and fail the statement.
    juce::String treatmentSql (const Treatment& t, const juce::String& g)
    {
        juce::String sql = "SELECT " + lit (juce::translate (t.key));
        if (t.hasQuantity)
            sql << "||x.kolicina||' '||e.oznaka||' '";
        sql << "||s.oznaka||' '||" << lit (TRANS ("log_na_kolicino")) << "||' '||x.volumen||" << lit (TRANS ("log_l"));
        if (t.hasNote)
            sql << "||' '||x.opis";
        sql << " FROM " << t.table << " AS x";
        if (t.hasQuantity)
            sql << " LEFT JOIN enota AS e ON e.id=x.e_kolicina";
        sql << " LEFT JOIN sredstvo AS s ON s.id=x.sredstvo WHERE x.glavna=" << g << " ORDER BY x.id LIMIT 1";
        return sql;
    }

    // These operations share the table racun, so compose adds a single document piece however many
    // of them are found.
    const int documentOperations[] = {14, 15, 21, 22, 32, 33};

    juce::String documentSql (const juce::String& g, const std::vector<int>& filter)
    {
        // The type decides how the partner is called: 1 or 2 gives the buyer wording, 6 the
        // consignee wording, and other values, NULL included, the supplier wording.
        const juce::String role = "CASE WHEN r.tip<3 THEN " + lit (TRANS ("log_kupec ")) + " WHEN r.tip=6 THEN "
                                  + lit (TRANS ("log_konsignator ")) + " ELSE " + lit (TRANS ("log_dobavitelj "))
                                  + " END";
        juce::String describe = lit (TRANS ("log_dokument ")) + "||r.oznaka||" + role + "||st.ime";
        juce::String where = "r.glavna=" + g;

        if (!filter.empty())
        {
            // The two filter tests take different paths. This one goes from the document line
            // through its stock entry (link) to the article, and without a match no row comes
            // back. The one below uses the line's own article and turns the description into NULL
            // while the row remains.
            const auto ids = idList (filter);
            // The document must hold stock of the filtered batches, and it is only
            // described when it also has a line of their bottled wine.
            where << " AND EXISTS (SELECT 1 FROM postavka AS fp JOIN hramba AS fh ON fh.id=fp.link"
                     " JOIN artikel AS fa ON fa.id=fh.artikel WHERE fp.racun=r.id AND fa.link IN "
                  << ids << ")";
            describe = "IF(EXISTS (SELECT 1 FROM postavka AS bp JOIN artikel AS ba ON ba.id=bp.artikel"
                       " WHERE bp.racun=r.id AND ba.tip=2 AND ba.link IN "
                       + ids + ")," + describe + ",NULL)";
        }

        return "SELECT " + describe + " FROM racun AS r LEFT JOIN stranka AS st ON st.id=r.kupecracun WHERE " + where
               + " ORDER BY r.id LIMIT 1";
    }

    // The vintage is used twice, once after the variety and once as the first half of the batch
    // label: letnik 2019 and oznaka 5 read "2019-5".
    juce::String bottlingSql (const juce::String& g)
    {
        return "SELECT x.stevilo||' '||" + lit (TRANS ("log_kos ")) + "||so.sorta||' '||se.letnik||', '||m.volumen||"
               + lit (TRANS ("log_l")) + "||', '||se.letnik||'-'||se.oznaka||' '||" + lit (TRANS ("log_v skladisce "))
               + "||sk.ime FROM steklenicenje AS x LEFT JOIN serija AS se ON se.id=x.serija"
                 " LEFT JOIN sorta AS so ON so.id=se.sorta LEFT JOIN model AS m ON m.id=se.model"
                 " LEFT JOIN skladisce AS sk ON sk.id=x.skladisce WHERE x.glavna="
               + g + " ORDER BY x.id LIMIT 1";
    }

    // One part per direction, wine out (2) before wine in (1).
    juce::String transferSql (const juce::String& g)
    {
        // Both endings are built in advance, and the IF on smer picks one for each group: 1 means
        // into the vessel, any other value out of it.
        const juce::String into =
            "' '||" + lit (TRANS ("log_v posodo ")) + "||po.oznaka||' '||" + lit (TRANS ("log_v klet ")) + "||k.ime";
        const juce::String outOf =
            "' '||" + lit (TRANS ("log_iz posode ")) + "||po.oznaka||' '||" + lit (TRANS ("log_iz kleti ")) + "||k.ime";
        // The inner query sums per direction, the outer one joins the parts into a single string.
        // If 300 litres leave in rows of 100 and 200 and arrive in one row, the result has two
        // parts of 300 each.
        return "SELECT " + lit (TRANS ("log_pretok: ")) + "||" + getSqlGroupConcat ("part ORDER BY smer DESC", " ")
               + " FROM (SELECT x.smer AS smer," + sumOf ("x.volumen") + "||" + lit (TRANS ("log_l")) + "||' ('||"
               + varietyOfRows + "||')'||IF(x.smer=1," + into + "," + outOf + ") AS part FROM pretok AS x"
               + wineAndVesselJoins + " WHERE x.glavna=" + g + " GROUP BY x.smer) AS parts";
    }

    // Reads vintage and parcel from the wine of the first entry by id; if either is missing, the
    // piece is empty.
    juce::String stockEntrySql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("log_letnik: ")) + "||v.letnik||' '||" + lit (TRANS ("log_parcela: "))
               + "||p.ime FROM starovino AS x LEFT JOIN vino AS v ON v.id=x.vino"
                 " LEFT JOIN parcela AS p ON p.id=v.parcela WHERE x.glavna="
               + g + " ORDER BY x.id LIMIT 1";
    }

    // One part per direction and warehouse, out of a warehouse first.
    juce::String articleMovementSql (const juce::String& g, const std::vector<int>& filter)
    {
        // The warehouse comes from the stock entry h, not from the movement itself. Rows of 10 and
        // 5 pieces into the same warehouse become one part of 15, while another warehouse or
        // direction gets a part of its own.
        juce::String sql = "SELECT " + getSqlGroupConcat ("part ORDER BY smer DESC,skladisce", ", ")
                           + " FROM (SELECT x.smer AS smer,h.skladisce AS skladisce," + sumOf ("x.kolicina") + "||' '||"
                           + lit (TRANS ("log_kos ")) + "||IF(x.smer=1," + lit (TRANS ("log_v skladisce ")) + ","
                           + lit (TRANS ("log_iz skladisca "))
                           + ")||sk.ime AS part FROM prenos AS x LEFT JOIN hramba AS h ON h.id=x.hramba"
                             " LEFT JOIN skladisce AS sk ON sk.id=h.skladisce";
        // The article is needed only for the filter, so the join and the condition on alias a must
        // be added under the same test.
        if (!filter.empty())
            sql << " LEFT JOIN artikel AS a ON a.id=h.artikel";
        // Movements with a quantity of zero or less are left out before summing, so they create no
        // part.
        sql << " WHERE x.glavna=" << g << " AND x.kolicina>0";
        if (!filter.empty())
            sql << " AND a.tip=2 AND a.link IN " << idList (filter);
        sql << " GROUP BY x.smer,h.skladisce) AS parts";
        return sql;
    }

    // Carries its own separators: a change of article, then a change of batch.
    juce::String repackingSql (const juce::String& g)
    {
        // The first IF yields nothing when the article name stays the same, the second only speaks
        // when both articles are of type 2 and their batches differ. If neither changed, the
        // result is an empty string, without any separator.
        return "SELECT IF(ab.ime LIKE " + MySQLtoXml::getSqlLikeLiteral ("aa.ime") + ",'',"
               + lit (TRANS ("log_prepakiranje_artikel_prej")) + "||ab.ime||"
               + lit (TRANS ("log_prepakiranje_artikel_po"))
               + "||aa.ime||'; ')||IF(ab.tip=2 AND aa.tip=2 AND ab.link<>aa.link,"
               + lit (TRANS ("log_prepakiranje_serija_prej")) + "||sb.sorta||' '||eb.letnik||'-'||eb.oznaka||"
               + lit (TRANS ("log_prepakiranje_serija_po"))
               + "||sa.sorta||' '||ea.letnik||'-'||ea.oznaka||'; ','') FROM prepakiranje AS x"
                 " LEFT JOIN artikel AS ab ON ab.id=x.artprej LEFT JOIN artikel AS aa ON aa.id=x.artpo"
                 " LEFT JOIN serija AS eb ON eb.id=ab.link LEFT JOIN sorta AS sb ON sb.id=eb.sorta"
                 " LEFT JOIN serija AS ea ON ea.id=aa.link LEFT JOIN sorta AS sa ON sa.id=ea.sorta WHERE x.glavna="
               + g + " ORDER BY x.id LIMIT 1";
    }

    // A loss may have several rows, which are summed; they share one journal row and hence one
    // note. With a NULL note the CHAR_LENGTH test is not true, so the IF returns '' and the volume
    // still shows.
    juce::String lossSql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("log_kalo: ")) + "||" + sumOf ("x.volumen") + "||" + lit (TRANS ("log_l"))
               + "||IF(CHAR_LENGTH(gl.opomba)>0,' ('||" + lit (TRANS ("log_kalo_opomba"))
               + "||gl.opomba||')','') FROM kalo AS x JOIN glavna AS gl ON gl.id=x.glavna WHERE x.glavna=" + g;
    }

    juce::String vesselMovedSql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("log_prenosposode"))
               + "||' '||x.oznaka FROM prenosposode AS x WHERE x.glavna=" + g + " ORDER BY x.id LIMIT 1";
    }

    // Variety, vintage and quality must all be present, since a single NULL empties the whole
    // piece.
    juce::String typingSql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("log_tipizacija"))
               + "||' '||s.sorta||' '||x.letnik||' '||kv.oznaka FROM tipizacija AS x"
                 " LEFT JOIN sorta AS s ON s.id=x.sorta LEFT JOIN kvaliteta AS kv ON kv.id=x.kvaliteta"
                 " WHERE x.glavna="
               + g + " ORDER BY x.id LIMIT 1";
    }

    // The subquery collects the invoices of this reminder sorted by their label, so A1 and A2 read
    // "A1, A2". It depends on x.id and is limited to the reminder the outer query picks.
    juce::String reminderSql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("Opomin title")) + "||' '||x.oznaka||' '||"
               + lit (TRANS ("log_opomin_za_racune")) + "||' '||(SELECT "
               + getSqlGroupConcat ("r.oznaka ORDER BY r.oznaka", ", ")
               + " FROM opominpostavke AS op JOIN racun AS r ON r.id=op.racun WHERE op.opomin=x.id)"
                 " FROM opomin AS x WHERE x.glavna="
               + g + " ORDER BY x.id LIMIT 1";
    }

    // An analysis stored before decisions were kept has none (NULL): it reads as
    // an analysis without a decision rather than losing its text.
    juce::String analysisSql (const juce::String& g)
    {
        return "SELECT " + lit (TRANS ("log_Analiza vina")) + "||IF(COALESCE(x.odlocba,'')='','',' ('||"
               + lit (TRANS ("log_Analiza_odlocba")) + "||x.odlocba||')') FROM analiza AS x WHERE x.glavna=" + g
               + " ORDER BY x.id LIMIT 1";
    }

    // The note lies in the journal row itself, so no detail table is read.
    juce::String noteSql (const juce::String& g)
    {
        return "SELECT opomba FROM glavna WHERE id=" + g;
    }

    /** The count of a journal row and of its rows in every detail table of the
        catalogue, as one text of numbers separated by blanks, and the joins it
        reads them through (both for after "SELECT " and "FROM glavna AS g ");
        the catalogue only holds checked table names. */
    struct DetailCounts
    {
        // The journal row's own count comes first, so index 0 of the split text tells whether the
        // row exists at all.
        juce::String columns = "CAST(COUNT(g.id) AS CHAR(10))", joins;
    };

    // Joining several tables multiplies the rows: 2 rows in one table and 3 in another make both
    // counts 6. The numbers are therefore only good for telling zero from more than zero. A table
    // without a match yields NULL ids, which COUNT ignores, giving 0.
    DetailCounts detailCounts (const Opravilo& cat)
    {
        DetailCounts counting;
        for (int i = 0; i < cat.size(); ++i)
        {
            const auto table = cat.getTabela (i);
            if (table == Opravilo::noDetailTable)
                continue;
            // The alias comes from the operation id, not the table name, so two operations may use
            // the same table in one statement.
            const auto alias = "t" + juce::String (cat.getId (i));
            counting.columns << " || ' ' || CAST(COUNT(" << alias << ".id) AS CHAR(10))";
            counting.joins << " LEFT JOIN " << table << " AS " << alias << " ON " << alias << ".glavna=g.id";
        }
        return counting;
    }

    /** The catalogue ids, in catalogue order, whose detail table counted rows. */
    std::vector<int> countedIds (const Opravilo& cat, const juce::StringArray& counts)
    {
        std::vector<int> ids;
        // Starts at 1 to pass over the journal row's count, and moves on only for entries with a
        // detail table. detailCounts skips the same entries; the two loops must stay alike. For
        // the ids 1, 37 (no table) and 6, the text "2 0 2" gives 6 alone.
        int k = 1;
        for (int i = 0; i < cat.size(); ++i)
        {
            if (cat.getTabela (i) == Opravilo::noDetailTable)
                continue;
            if (counts[k++].getIntValue() > 0)
                ids.push_back (cat.getId (i));
        }
        return ids;
    }

    constexpr const char* reloadTag = "Opravilo::LogDetails::reloadOpravila";
    // Bounds the length of the IN list: 2500 distinct ids take three statements, of 1000, 1000 and
    // 500.
    constexpr size_t journalRowsPerCount = 1000;
} // namespace

//==============================================================================
Opravilo::LogDetails::LogDetails (int journal, int operation, MySQLtoXml* dataObject, const Opravilo* ownCatalogue)
    : db (dataObject), catalogue (ownCatalogue)
{
    // Has to run before the assignments, because it sets the journal id to -1.
    reset();
    journalId = journal;
    operationId = operation;
}

void Opravilo::LogDetails::reset()
{
    // The last composed text, the operation id and the two borrowed pointers stay as they are.
    journalId = -1;
    articleFilter.clear();
    found.clear();
}

const Opravilo* Opravilo::LogDetails::getCatalogue() const
{
    // Looked up at each call instead of being stored, so the shared catalogue is not loaded merely
    // by constructing an object.
    return catalogue != nullptr ? catalogue : Opravilo::getInstance();
}

bool Opravilo::LogDetails::has (int id) const
{
    return std::find (found.begin(), found.end(), id) != found.end();
}

juce::String Opravilo::LogDetails::piece (const juce::String& sql, bool logIt)
{
    // Without a data object each piece is empty, and reloadOpravila then treats the row as not
    // found.
    if (db == nullptr)
        return {};
    return logIt ? db->sqlQueryOneString (sql) : db->sqlQueryOneStringSilent (sql);
}

bool Opravilo::LogDetails::reloadOpravila()
{
    found.clear();
    if (journalId < 0)
        return false;
    const auto* cat = getCatalogue();
    if (cat == nullptr)
        return false;

    // A data transfer row holds nothing but its note.
    if (operationId == 37)
    {
        // The answer comes without a query, so true does not mean here that the journal row
        // exists. If the catalogue does not list 37, found stays empty and no note is read.
        if (cat->indexOf (37) >= 0)
            found.push_back (37);
        return true;
    }

    // One statement counts the journal row and its rows in every detail table.
    const auto counting = detailCounts (*cat);
    const auto sql = "SELECT " + counting.columns + " FROM glavna AS g " + counting.joins
                     + " WHERE g.id=" + juce::String (journalId);

    // The query has no GROUP BY, so an unknown id still returns a line, with 0 as its first
    // number. A failed statement gives no tokens. Both end in the same error branch.
    const auto counts = juce::StringArray::fromTokens (piece (sql), " ", "");
    if (counts.isEmpty() || counts[0].getIntValue() < 1)
    {
        MostrelLog::write (reloadTag, "ERROR: glavna nima vnosov za id:" + juce::String (journalId));
        return false;
    }

    found = countedIds (*cat, counts);
    return true;
}

juce::StringArray Opravilo::LogDetails::buildTexts (const std::vector<std::pair<int, int>>& rows,
                                                    const std::vector<int>& articleFilter, MySQLtoXml* db,
                                                    const Opravilo* catalogue)
{
    // Also calls getInstance when no catalogue is passed, as getCatalogue does, so the counting
    // below and each LogDetails use the same one.
    const auto* cat = catalogue != nullptr ? catalogue : getInstance();

    // The rows that reloadOpravila would count one by one, counted together.
    std::unordered_map<int, std::vector<int>> counted;
    if (cat != nullptr && db != nullptr)
    {
        std::vector<int> ids;
        for (const auto& [id, operation] : rows)
            if (id >= 0 && operation != 37)
                ids.push_back (id);
        // std::unique only removes neighbours, so the sort must come first. A journal row listed
        // twice is counted once, but still gets a text for each listing.
        std::sort (ids.begin(), ids.end());
        ids.erase (std::unique (ids.begin(), ids.end()), ids.end());

        const auto counting = detailCounts (*cat);
        for (size_t from = 0; from < ids.size(); from += journalRowsPerCount)
        {
            juce::StringArray list;
            for (size_t i = from; i < std::min (ids.size(), from + journalRowsPerCount); ++i)
                list.add (juce::String (ids[i]));
            // GROUP BY returns one line per existing journal row. Ids that do not exist have no
            // line and stay absent from counted, which is how the loop below recognises them.
            const auto result =
                db->sqlFetch ("SELECT g.id AS id," + counting.columns + " AS counts FROM glavna AS g " + counting.joins
                              + " WHERE g.id IN (" + list.joinIntoString (",") + ") GROUP BY g.id");
            // A failed statement is passed over, and the ids of that batch are later logged as not
            // found.
            if (const auto* data = result != nullptr ? result->getChildByName ("DATA") : nullptr)
                for (const auto* row : data->getChildIterator())
                {
                    const auto counts = juce::StringArray::fromTokens (row->getStringAttribute ("counts"), " ", "");
                    if (!counts.isEmpty() && counts[0].getIntValue() >= 1)
                        counted[row->getIntAttribute ("id")] = countedIds (*cat, counts);
                }
        }
    }

    juce::StringArray texts;
    for (const auto& [id, operation] : rows)
    {
        LogDetails details (id, operation, db, catalogue);
        details.articleFilter = articleFilter;
        if (id < 0)
        {
            // The empty entry keeps positions aligned, so texts[i] belongs to rows[i].
            texts.add ({});
            continue;
        }

        // Neither case runs a count: without a catalogue reloadOpravila returns early, and
        // operation 37 is decided from the catalogue alone.
        if (cat == nullptr || operation == 37)
            details.reloadOpravila();
        else if (const auto it = counted.find (id); it != counted.end())
            details.found = it->second;
        else
            MostrelLog::write (reloadTag, "ERROR: glavna nima vnosov za id:" + juce::String (id));

        // Also runs for a row that was not found; with nothing in found the text is just ".".
        details.compose();
        texts.add (details.getText());
    }
    return texts;
}

bool Opravilo::LogDetails::buildText()
{
    text.clear();
    if (journalId < 0)
        return false;

    // The result is ignored on purpose of the contract: a missing row leaves found empty, and
    // compose then yields "." while buildText still returns true.
    reloadOpravila();
    compose();
    return true;
}

// Depends on found being filled beforehand. The order of the tests below fixes the order of the
// pieces, whatever order the catalogue has.
void Opravilo::LogDetails::compose()
{
    text.clear();
    const juce::String g (journalId);
    // Puts the separator after each piece, so the last one leaves a surplus "; " that is cut off
    // at the end.
    auto add = [this] (const juce::String& sql, bool logIt = false) { text << piece (sql, logIt) << "; "; };

    if (has (1))
        add (harvestSql (g));
    if (has (30))
        add (cellarWorkSql (g));
    for (const auto& t : treatments)
        if (has (t.id))
            add (treatmentSql (t, g));
    if (std::any_of (std::begin (documentOperations), std::end (documentOperations),
                     [this] (int id) { return has (id); }))
        add (documentSql (g, articleFilter));
    if (has (11))
        add (bottlingSql (g));
    // Cellar work moves wine too; its own piece already tells it.
    if (has (6) && !has (30))
        add (transferSql (g));
    if (has (26))
        add (stockEntrySql (g));
    if (has (29))
    {
        // Fetched before anything is appended, so the heading appears only when something was
        // moved. The article filter or the quantity test can leave no parts although operation 29
        // was found.
        const auto parts = piece (articleMovementSql (g, articleFilter), !articleFilter.empty());
        if (parts.isNotEmpty())
            text << TRANS ("log_prenos: ") << parts << "; ";
    }
    // Appended without add, because this piece brings its own "; " after each change and may be
    // empty.
    if (has (20))
        text << piece (repackingSql (g));
    if (has (12))
        add (lossSql (g));
    if (has (18))
        add (vesselMovedSql (g));
    // Journal row 1 carries the typing that stands for "no typing".
    if (has (34) && journalId > 1)
        add (typingSql (g));
    if (has (35))
        add (reminderSql (g));
    if (has (16))
        add (analysisSql (g));
    if (has (37))
        add (noteSql (g), true);

    // Trimming first removes the blank after the last semicolon, so that endsWithChar can see it:
    // "A; B; " becomes "A; B;", then "A; B" and finally "A; B.".
    text = text.trim();
    if (text.endsWithChar (';'))
        text = text.dropLastCharacters (1);
    text << ".";
}
