/*
 * Builds and runs the SQL of the invoice-lines tax extract, the companion of the heads extract. It
 * starts from the line table and joins each line to its invoice, so that the date condition, fixed
 * conditions and tax number step borrowed from DavcnaPorocilo apply unchanged and both extracts
 * select invoices by the same rules. sqlTemplate is cached with its placeholder, and reloadData
 * completes it with the tax number and the text of getPogoj.
 */
#include "DavcnaPorocilo2.h"

#include "DavcnaPorocilo.h"
#include "DavcniIzvoz.h"
#include "KnjigaDDV.h"

#include "data/values/Decimal.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    /** The line's price after both discounts, exact; the quantity as a further factor when asked. */
    juce::String discounted (bool withQuantity)
    {
        // Without the quantity this is the price of one piece, with it the net of the line.
        // Rounding is left to the callers.
        return (withQuantity ? Decimal::sqlValue ("p.kolicina") + "*" : juce::String()) + Decimal::sqlValue ("p.cena")
               + "*" + Decimal::sqlRemainderOfPercent ("r.popust") + "*" + Decimal::sqlRemainderOfPercent ("p.popust");
    }

    juce::String vatWhenKinds (const char* kinds)
    {
        // The VAT is rounded line by line whatever the invoice's method is, so the sum over an
        // invoice can differ by cents from the heads extract. A line of another kind gives NULL,
        // which leaves the column empty instead of showing 0.
        return "CASE WHEN ddv.tip IN (" + juce::String (kinds) + ") THEN "
               + Decimal::sqlCents (discounted (true) + "*" + Decimal::sqlPercent ("ddv.stopnja")) + " ELSE NULL END";
    }

} // namespace

std::unique_ptr<DavcnaPorocilo2> DavcnaPorocilo2::create()
{
    return std::make_unique<DavcnaPorocilo2> (DavcnaPorocilo::withCompanyTaxNumber (sqlTemplate()));
}

DavcnaPorocilo2::DavcnaPorocilo2 (const juce::String& select)
    : PeriodReport ({"DavcnaPorocilo2", 8, 2, 1, 2, false, {}}, select + " WHERE 0", columnSpec(),
                    DavcnaPorocilo::dateCondition)
{
}

const juce::String& DavcnaPorocilo2::sqlTemplate()
{
    static const juce::String text = []
    {
        // b12 and b13 are rounded separately from exact products. At a price of 1.33, 22 % VAT and
        // quantity 3, b12 is 1.62 but b13 is 4.87, not 3 times 1.62.
        const auto withVat = "(1+" + Decimal::sqlPercent ("ddv.stopnja") + ")";
        juce::StringArray columns{
            "'{davcnafirme}' AS b1",
            MySQLtoXml::getSqlDateFormat ("g.datum", "%Y%m%d") + " AS b2",
            MySQLtoXml::getSqlDateFormat ("g.datum", "%H:%i:%S") + " AS b3",
            "pp.oznakapp AS b4,b.oznaka AS b5,r.zaporedna AS b6",
            "NULL AS b7",
            "p.ident AS b8,p.opis AS b9,p.kolicina AS b10,p.enota AS b11",
            Decimal::sqlCents (discounted (false) + "*" + withVat) + " AS b12",
            Decimal::sqlCents (discounted (true) + "*" + withVat) + " AS b13",
            vatWhenKinds ("2") + " AS b14",
            vatWhenKinds ("1") + " AS b15",
            vatWhenKinds ("3") + " AS b16",
            "NULL AS b17",
            vatWhenKinds ("5,4") + " AS b18",
        };
        // Empty columns that bring the record to the 23 fields of columnSpec.
        for (int i = 19; i <= 23; ++i)
            columns.add ("NULL AS b" + juce::String (i));

        // The aliases r and np must keep these names, because the conditions taken from
        // DavcnaPorocilo refer to them.
        return "SELECT " + columns.joinIntoString (",")
               + " FROM postavka AS p LEFT JOIN racun AS r ON r.id=p.racun LEFT JOIN ddv ON ddv.id=p.ddv LEFT JOIN "
                 "glavna AS g ON g.id=r.glavna LEFT JOIN blagajna AS b ON b.id=r.blagajna LEFT JOIN fubprem AS pp ON "
                 "pp.id=r.fubprem LEFT JOIN nacinplacila AS np ON np.id=r.nacinplacila ";
    }();
    return text;
}

const ColumnSpec& DavcnaPorocilo2::columnSpec()
{
    // The three lists run parallel to b1 to b23 of sqlTemplate and have to change together with
    // it.
    static const ColumnSpec spec ("davcnaporocilo_", {},
                                  {"b1",  "b2",  "b3",  "b4",  "b5",  "b6",  "b7",  "b8",  "b9",  "b10", "b11", "b12",
                                   "b13", "b14", "b15", "b16", "b17", "b18", "b19", "b20", "b21", "b22", "b23"},
                                  {6, 6, 6, 6, 6, 19, 6, 6, 6, 11, 6, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 19, 6},
                                  {5, 5, 5, 5, 5, 5, 5, 10, 20, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    return spec;
}

juce::String DavcnaPorocilo2::getPogoj()
{
    DavcnaPorocilo::addFixedConditions (conditions);
    // The same order as in the heads extract, so the lines follow their invoices. Lines within one
    // invoice have no order of their own.
    return PorociloPogoj::getPogoj() + " ORDER BY r.leto,r.zaporedna" + getLimit();
}

void DavcnaPorocilo2::reloadData()
{
    title = KnjigaDDV::heading (NEEDS_TRANS ("PregledDavcnaPorocilo2"), startDate, endDate);
    KnjigaDDV::load (*this, DavcnaPorocilo::withCompanyTaxNumber (sqlTemplate()) + " WHERE " + getPogoj());
}

bool DavcnaPorocilo2::exportAction()
{
    return DavcniIzvoz::exportReport (*this, DavcniIzvoz::Report::davcnaPorocilo2, columnSpec(), startDate, endDate);
}
