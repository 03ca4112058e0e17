/*
 * Shows the VAT of a closing period by rate, narrowed by payment group, premises and register. The
 * date setters queue their SQL conditions first; reloadData then takes the whole condition from
 * getPogoj, puts it into the shared breakdown query and refills the table.
 */
#include "DDVPregledRacuni.h"

#include "invoices/ClosingPeriod.h"
#include "invoices/PregledRacuniDDV.h"
#include "invoices/VatBreakdownSql.h"

// The condition "WHERE 0" matches no row, so the table has its columns but no data until
// reloadData runs.
DDVPregledRacuni::DDVPregledRacuni (int paymentGroup, int premisesId, int registerId)
    : PregledBaze (VatBreakdownSql::getQuery ("WHERE 0"), 0, PregledRacuniDDV::columnSpec()),
      nacinplacila (paymentGroup), fubprem (premisesId), blagajna (registerId)
{
    setName ("DDVPregledRacuni");
    printSettings.setDefaults ("DDVPregledRacuni");
    printSettings.setOptions ({.paperSize = 1, .headerLines = 2, .fontSizeTable = 11});

    auto& header = table.getHeader();
    header.setSortColumnId (2, false);
    header.setStretchToFitActive (true);
}

void DDVPregledRacuni::setStartDate (const juce::String& date)
{
    conditions.add (ClosingPeriod::startCondition (date));
    PorociloPogoj::setStartDate (date);
}

void DDVPregledRacuni::setEndDate (const juce::String& date)
{
    conditions.add (ClosingPeriod::endCondition (date));
    PorociloPogoj::setEndDate (date);
}

juce::String DDVPregledRacuni::getPogoj()
{
    // The filters have to be in the list before the base method is called at the end, because its
    // result is what reloadData queries with.
    conditions.add ("r.status>=30");
    conditions.add ("r.tip IN (0,2)");
    if (nacinplacila == 1)
        conditions.add ("r.nacinplacila IN (2,3,1)");
    else if (nacinplacila == 2)
        conditions.add ("r.nacinplacila IN (5,6,7)");
    if (blagajna > 0)
        conditions.add ("r.blagajna=" + juce::String (blagajna));
    if (fubprem > 0)
        conditions.add ("r.fubprem=" + juce::String (fubprem));
    return PorociloPogoj::getPogoj();
}

void DDVPregledRacuni::reloadData()
{
    title = getTitle();
    // The limit is appended to the finished query, since it must follow the clauses that the query
    // builder puts after the condition.
    sqlQuery (VatBreakdownSql::getQuery ("WHERE " + getPogoj()) + getLimit());
    updateTableContent();
}

juce::String DDVPregledRacuni::getTitle()
{
    return juce::translate ("DDVPregledRacuni") + ClosingPeriod::periodText (startDate, endDate);
}
