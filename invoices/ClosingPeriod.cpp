/*
 * Builds the SQL conditions and title text of a closing period, and finds the latest closing in
 * zakljucek to date a period or to decide whether a document is still open. The conditions expect
 * the document table under the alias r. Both queries take MAX(datum) for one closing kind,
 * narrowed to a premises and a register where these are given.
 */
#include "ClosingPeriod.h"

#include "RacunRecord.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <memory>

juce::String ClosingPeriod::startCondition (const juce::String& date)
{
    return "r.datum>='" + MySQLtoXml::escapeString (date) + "'";
}

// With closings at 10:00 and 18:00, a document stamped 18:00 fails this test for the first period
// and passes startCondition for the next, so it is counted once.
juce::String ClosingPeriod::endCondition (const juce::String& date)
{
    return "r.datum<'" + MySQLtoXml::escapeString (date) + "'";
}

juce::String ClosingPeriod::methodKey (int method)
{
    static const char* keys[] = {"NP_Cek", "NP_Gotovina", "NP_Kartica",     "NP_Ziro",
                                 "NP_TRR", "NP_ERacun",   "NP_Kompenzacija"};
    // Methods count from 1 and the array from 0: method 2 reads keys[1], "NP_Gotovina".
    return method >= 1 && method <= 7 ? keys[method - 1] : "";
}

juce::String ClosingPeriod::periodText (const juce::String& start, const juce::String& end)
{
    if (start.isEmpty() && end.isEmpty())
        return {};
    juce::String text (", ");
    if (start.isNotEmpty())
        text << juce::translate ("Porocilo_od") << start;
    // The translation of "Porocilo_do" carries its own leading blank, as every
    // report title joins key and date with nothing between them.
    if (end.isNotEmpty())
        text << (start.isNotEmpty() ? juce::translate ("Porocilo_do") : juce::translate ("Porocilo_do").trimStart())
             << end;
    return text;
}

// Any number outside 1 to 3, 0 included, falls under kind 2.
int ClosingPeriod::closingKindOf (int nacinplacila) noexcept
{
    // The cash closings list cheques beside cash and card, so they close them too.
    return nacinplacila >= 1 && nacinplacila <= 3 ? 1 : 2;
}

juce::String ClosingPeriod::zadnjiDatumZakljucka (int tip, int poslovni, int blagajna)
{
    juce::String sql ("SELECT MAX(datum) FROM zakljucek WHERE tip=" + juce::String (tip));
    if (poslovni != -1)
        sql << " AND poslovni=" << poslovni;
    if (blagajna != -1)
        sql << " AND blagajna=" << blagajna;

    SQLtoXml data;
    // MAX without GROUP BY returns a row even when nothing matches, holding NULL; the empty-value
    // test below catches that case.
    const auto value = data.sqlQueryOneString (sql);
    if (!data.isOk() || value.isEmpty())
    {
        MostrelLog::write ("ClosingPeriod::zadnjiDatumZakljucka", "ni se vnosov v tabelo zakljucek");
        return "1970:01:01 12:00:00";
    }
    return value;
}

bool ClosingPeriod::isOpen (const racun& document, SQLtoXml* data)
{
    constexpr const char* tag = "ClosingPeriod::isOpen";
    const int tip = document.tip;
    if (tip != 0 && tip != 2 && tip != 10 && tip != 12)
        return true;

    // Past the filter above only 0, 2, 10 and 12 remain, so tip < 10 means an issued invoice.
    const auto& date = tip < 10 ? document.datum : document.datumprejeto;
    // The server does the comparison and answers 1, 0, or NULL when no closing matches. A last
    // closing at 18:00 gives 1 for a document stamped 18:00 and 0 for one stamped 17:59 the same
    // day.
    juce::String sql ("SELECT '" + MySQLtoXml::escapeString (date) + "'>=MAX(datum) FROM zakljucek WHERE tip="
                      + juce::String (closingKindOf (document.nacinplacila)));
    if (document.fubprem > 0)
        sql << " AND poslovni=" << document.fubprem;
    if (document.blagajnaid > 0)
        sql << " AND blagajna=" << document.blagajnaid;

    // Declared outside the if so that the connection outlives the block and data stays valid for
    // the query.
    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }

    // A period includes its start: a document stamped with the closing's own
    // end belongs to the next period, which lists it.
    const auto value = data->sqlQueryOneString (sql);
    // Starts as closed, and an empty value counts as "no closing yet" only once isOk() has ruled
    // out a failed query.
    bool open = false;
    if (!data->isOk())
        MostrelLog::write (tag, "ERROR: zakljuckov ni mogoce prebrati, racun ostane zaprt");
    else if (value.isEmpty())
    {
        MostrelLog::write (tag, "ni se vnosov v tabelo zakljucek");
        open = true;
    }
    else
        open = value == "1";

    MostrelLog::writeFormatted (tag, "racun %d je %s", document.id, open ? "odprt" : "zaprt");
    return open;
}
