/*
 * Builds the SQL text that narrows the document list: getConditions turns the filters in use into
 * separate conditions, and getWhere joins them and adds order and limit. Nothing is queried or
 * changed here. The conditions name the aliases r and drzava, which the surrounding query must
 * define.
 */
#include "PregledBazeRacunFilter.h"

#include "data/session/MySQLtoXml.h"
#include "invoices/Racun.h"

namespace
{
    juce::String typeCondition (int tip)
    {
        // The brackets matter because the conditions are joined with AND, which binds tighter than
        // OR: without them type 0 would escape the other filters.
        if (tip == 3)
            return "(r.tip=0 OR r.tip=2)";
        if (tip == 13)
            return "(r.tip=10 OR r.tip=12)";
        return "r.tip=" + juce::String (tip);
    }

    constexpr int issuedStatus = 30;
    constexpr int paidStatus = 60;
} // namespace

juce::StringArray PregledBazeRacunFilter::getConditions() const
{
    juce::StringArray conditions;

    if (tip != -1)
        conditions.add (typeCondition (tip));

    if (useDates)
    {
        // The end is the start of the following day, so 1 to 31 March keeps documents from any
        // hour of the 31st.
        conditions.add (Racun::getSqlDatumDDV (">=", startDate.dayStartSql(), "r"));
        conditions.add (Racun::getSqlDatumDDV ("<", endDate.nextDayStartSql(), "r"));
    }
    else if (leto != -1)
    {
        conditions.add ("r.leto=" + juce::String (leto));
    }

    if (oznaka.isNotEmpty())
        conditions.add ("UPPER(r.oznaka) LIKE '%" + MySQLtoXml::escapeLike (oznaka.toUpperCase()) + "%'");

    if (useCountry)
    {
        if (drzava > 0)
            conditions.add ("drzava.id=" + juce::String (drzava));

        // A buyer without a country has NULL here, so none of these comparisons lets the document
        // through.
        switch (trg)
        {
            case 1:
                conditions.add ("drzava.id=" + juce::String (homeCountry));
                break;
            case 2:
                conditions.add ("drzava.id<>" + juce::String (homeCountry));
                conditions.add ("drzava.eu=1");
                break;
            case 4:
                conditions.add ("drzava.eu=0");
                break;
            default:
                break;
        }
    }

    if (usePartner && partnerId >= 2)
        conditions.add ("r.kupecracun=" + juce::String (partnerId));

    if (useDue && dniZamude.isNotEmpty())
    {
        // The comparison is strict: 10 lists documents from the 11th day overdue, with status 30
        // up to but not including 60.
        conditions.add ("DATEDIFF(CURDATE(),r.datumvalute)>" + juce::String (dniZamude.getIntValue()));
        conditions.add ("r.status<" + juce::String (paidStatus));
        conditions.add ("r.status>=" + juce::String (issuedStatus));
    }

    return conditions;
}

juce::String PregledBazeRacunFilter::getWhere() const
{
    const auto conditions = getConditions();
    if (conditions.isEmpty())
        return {};

    // A year alone also gives one condition, so tip is checked too; that list gets no limit.
    const bool onlyType = conditions.size() == 1 && tip != -1;
    return " WHERE " + conditions.joinIntoString (" AND ") + " ORDER BY r.id DESC" + (onlyType ? " LIMIT 1" : "");
}
