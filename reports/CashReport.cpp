/*
 * Turns a payment method, a premises id, a register id and a period into one SELECT over racun and
 * a title for its rows. The date setters add their conditions at once, so they must run before
 * reloadData, which has getPogoj add the remaining filters and then queries. The constructor
 * passes the same template to the base class with a condition no row meets, so the table has its
 * columns before the first load.
 */
#include "CashReport.h"

#include "data/session/MySQLtoXml.h"
#include "invoices/ClosingPeriod.h"
#include "invoices/DocumentAmounts.h"

namespace
{
    bool isMethod (int method) noexcept
    {
        // Must match the key table of ClosingPeriod::methodKey: for 0 or 8 getPogoj adds no method
        // filter and getTitle names no method.
        return method >= 1 && method <= 7;
    }
} // namespace

const juce::String& CashReport::sqlTemplate()
{
    using U = DocumentAmounts::UnknownMethod;
    // Ends before WHERE, so each caller appends its own condition to a copy. The LEFT JOINs keep a
    // document that has no matching register, partner or payment method row.
    static const juce::String text =
        "SELECT pp.oznakapp AS oznakapp,b.oznaka AS Blagajna,r.leto AS Leto,r.zaporedna AS Zaporedna,r.oznaka AS "
        "oznakaracuna,r.dobavnica AS Dobavnica,r.datum AS Datum,r.datumopravila AS DatumOpr,r.datumvalute AS Rok,"
        "r.datumprejeto AS datumprejeto,s3.ime AS Avtor,s1.ime AS Kupec,s2.ime AS Naslov,nd.oznaka AS Dostava,"
        "np.oznaka AS Placilo,r.popust AS Popust,"
        + DocumentAmounts::getVatExpression (U::asMethod0) + " AS DDV,"
        + DocumentAmounts::getNetExpression (U::asMethod0) + " AS Znesek,"
        + DocumentAmounts::getTotalExpression (U::asMethod0)
        + " AS Skupaj,r.placanavrednost AS Placano,r.datumplacila AS DatumPlacila,r.sklic AS sklic,r.kopija AS kopija "
          "FROM racun AS r"
          " LEFT JOIN blagajna AS b ON b.id=r.blagajna LEFT JOIN stranka AS s3 ON s3.id=r.avtor LEFT JOIN stranka "
          "AS s1 ON s1.id=r.kupecracun LEFT JOIN stranka AS s2 ON s2.id=r.kupecdostava LEFT JOIN nacindostave AS nd "
          "ON nd.id=r.nacindostave LEFT JOIN nacinplacila AS np ON np.id=r.nacinplacila LEFT JOIN fubprem AS pp ON "
          "pp.id=r.fubprem";
    return text;
}

const ColumnSpec& CashReport::columnSpec()
{
    // The names follow the order of the SELECT, and the two number lists after them need one entry
    // for each of the 23 names.
    static const ColumnSpec spec ("cashreport_", {},
                                  {"oznakapp", "Blagajna", "Leto",         "Zaporedna",    "oznakaracuna", "Dobavnica",
                                   "Datum",    "DatumOpr", "Rok",          "datumprejeto", "Avtor",        "Kupec",
                                   "Naslov",   "Dostava",  "Placilo",      "Popust",       "DDV",          "Znesek",
                                   "Skupaj",   "Placano",  "DatumPlacila", "sklic",        "kopija"},
                                  {2, 2, 20, 20, 2, 2, 22, 22, 22, 22, 2, 8, 2, 2, 2, 16, 11, 11, 11, 11, 22, 2, 20},
                                  {5, 5, 5, 5, 10, 5, 15, 15, 15, 15, 15, 25, 15, 10, 10, 5, 15, 15, 15, 15, 15, 10, 5},
                                  {"oznakapp", "DDV", "Znesek", "Skupaj", "Placano"}, {2, 3, 3, 3, 3});
    return spec;
}

CashReport::CashReport (int paymentMethod, int premisesId, int registerId)
    : PregledBaze (sqlTemplate() + " WHERE 0", 0, columnSpec()), nacinplacila (paymentMethod), fubprem (premisesId),
      blagajna (registerId)
{
    setName ("CashReport");
    printSettings.setDefaults ("CashReport");
    printSettings.setOptions ({.paperSize = 1, .headerLines = 2, .fontSizeTable = 11});

    auto& header = table.getHeader();
    header.setSortColumnId (1, true);
    header.setStretchToFitActive (false);
    // Ids count from 1 in columnSpec order, so oznakaracuna, Datum, Avtor, Kupec, Skupaj and
    // Placano stay visible. Inserting a column there shifts these ids and the bound 23.
    for (int id = 1; id <= 23; ++id)
        header.setColumnVisible (id, id == 5 || id == 7 || id == 11 || id == 12 || id == 19 || id == 20);
}

void CashReport::setStartDate (const juce::String& date)
{
    conditions.add (ClosingPeriod::startCondition (date));
    PorociloPogoj::setStartDate (date);
}

void CashReport::setEndDate (const juce::String& date)
{
    conditions.add (ClosingPeriod::endCondition (date));
    PorociloPogoj::setEndDate (date);
}

juce::String CashReport::getPogoj()
{
    // With method 2, register 4 and premises 0 the conditions added here are r.status>=30,
    // r.nacinplacila IN (2), r.blagajna=4 and r.tip IN (0,2).
    conditions.add ("r.status>=30");
    if (isMethod (nacinplacila))
        conditions.add ("r.nacinplacila IN (" + juce::String (nacinplacila) + ")");
    if (blagajna > 0)
        conditions.add ("r.blagajna=" + juce::String (blagajna));
    if (fubprem > 0)
        conditions.add ("r.fubprem=" + juce::String (fubprem));
    conditions.add ("r.tip IN (0,2)");
    return PorociloPogoj::getPogoj();
}

void CashReport::reloadData()
{
    title = getTitle();
    sqlQuery (sqlTemplate() + " WHERE " + getPogoj() + " ORDER BY r.leto,r.zaporedna" + getLimit());
    updateTableContent();
}

juce::String CashReport::getTitle()
{
    juce::String text;
    // Methods 1 to 3 take the first heading and 4 to 7 the second, each with the translated method
    // name in brackets.
    if (isMethod (nacinplacila))
        text << juce::translate (nacinplacila <= 3 ? "PregledCashReport_Blagajna" : "PregledCashReport_Fakture") << " ("
             << juce::translate (ClosingPeriod::methodKey (nacinplacila)) << ")";
    else
        text << juce::translate ("PregledCashReport_Fakture");
    return text + ClosingPeriod::periodText (startDate, endDate);
}
