/*
 * Builds one SQL expression that rounds once, after both discounts; the query must define p and r.
 */
#include "LineNetSql.h"

#include "data/values/Decimal.h"

juce::String LineNetSql::rounded()
{
    return Decimal::sqlCents (Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
                              + Decimal::sqlRemainderOfPercent ("r.popust") + "*"
                              + Decimal::sqlRemainderOfPercent ("p.popust"));
}
