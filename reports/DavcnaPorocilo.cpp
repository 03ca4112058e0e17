/*
 * Builds the SQL of the invoice-heads tax extract and runs it for a period. The helpers below
 * compose the money columns as correlated subqueries over an invoice's lines, and sqlTemplate
 * joins them into one SELECT whose company tax number is still a placeholder. Both create and
 * reloadData fill that placeholder; reloadData also appends the conditions, order and limit from
 * getPogoj. The date condition, the fixed conditions and the tax number step are shared with the
 * lines extract, so a change to them affects both reports.
 */
#include "DavcnaPorocilo.h"

#include "DavcnaPorocilo2.h"
#include "DavcniIzvoz.h"
#include "KnjigaDDV.h"
#include "SkupinskiIzvoz.h"

#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "data/values/Decimal.h"
#include "data/session/MySQLtoXml.h"
#include "invoices/DocumentAmounts.h"

namespace
{
    /** A line's exact net after both discounts. */
    juce::String lineNet (const juce::String& line, const juce::String& document)
    {
        // Nothing is rounded here; the callers decide where rounding happens, and that place
        // differs between the VAT methods. The aliases are parameters because the subqueries name
        // the line table differently.
        return Decimal::sqlValue (line + ".kolicina") + "*" + Decimal::sqlValue (line + ".cena") + "*"
               + Decimal::sqlRemainderOfPercent (line + ".popust") + "*"
               + Decimal::sqlRemainderOfPercent (document + ".popust");
    }

    // The line's net in cents. For 3 pieces at 9.99 with 10 % line and 5 % document discount the
    // exact net is 25.62435, which becomes 25.62.
    const juce::String& roundedNet()
    {
        static const juce::String text = Decimal::sqlCents (lineNet ("p", "r"));
        return text;
    }

    /** A scalar over the invoice's lines at rates of the VAT kinds. */
    juce::String overLinesOfKinds (const juce::String& value, const juce::String& kinds)
    {
        // The subquery refers to r.id of the outer SELECT, so it works only where the invoice has
        // the alias r. A SUM over an invoice without lines of these kinds gives NULL, not 0.
        return "(SELECT " + value + " FROM postavka AS p LEFT JOIN ddv AS d ON d.id=p.ddv WHERE d.tip IN (" + kinds
               + ") AND p.racun=r.id)";
    }

    juce::String base (const juce::String& kinds)
    {
        // Each line is rounded before the sum, so the base is a sum of whole cents.
        return overLinesOfKinds ("SUM(" + roundedNet() + ")", kinds);
    }

    /** The VAT of one VAT kind by the invoice's method. Any method but 0 and 1
        rounds per VAT rate and sums, as the invoice's own VAT under method 2
        does: a kind with lines at two rates (the old and the current general
        rate) must not take one line's rate for all. */
    juce::String vat (int kind)
    {
        // Method 1 multiplies the rounded nets, sums them and rounds once; method 0 rounds the VAT
        // of each line and then sums. Two lines of 0.33 at 22 % give 0.1452, so 0.15, under method
        // 1, but 0.07 + 0.07 = 0.14 under method 0. The last branch builds its net with the alias
        // po3 because getPerRateVat is given that same alias for the lines.
        const auto rate = Decimal::sqlPercent ("d.stopnja");
        const juce::String k (kind);
        return "CASE r.metoda WHEN 1 THEN "
               + overLinesOfKinds (Decimal::sqlCents ("SUM(" + roundedNet() + "*" + rate + ")"), k) + " WHEN 0 THEN "
               + overLinesOfKinds ("SUM(" + Decimal::sqlCents (lineNet ("p", "r") + "*" + rate) + ")", k) + " ELSE "
               + DocumentAmounts::getPerRateVat (Decimal::sqlCents (lineNet ("po3", "r")), "ddv3.tip=" + k, "po3",
                                                 "ddv3", "pr3")
               + " END";
    }

    // Reads one value from the invoice that the fiscal record refers to. The join can use the
    // alias rr, and the result is NULL when there is no reference or no such invoice.
    juce::String ofReferenced (const juce::String& value, const juce::String& join)
    {
        return "(SELECT " + value + " FROM racun AS rr " + join + " WHERE rr.id=fui.ReferenceInvoiceIdentifier)";
    }

} // namespace

std::unique_ptr<DavcnaPorocilo> DavcnaPorocilo::create()
{
    return std::make_unique<DavcnaPorocilo> (withCompanyTaxNumber (sqlTemplate()));
}

DavcnaPorocilo::DavcnaPorocilo (const juce::String& select)
    : PeriodReport ({"DavcnaPorocilo", 8, 2, 1, 2, false, {}}, select + " WHERE 0", columnSpec(),
                    DavcnaPorocilo::dateCondition)
{
}

const juce::String& DavcnaPorocilo::sqlTemplate()
{
    // Built once, at the first call. The tax number stays a placeholder in this cached text, so
    // that each create and reload puts in the number the company record holds at that time.
    static const juce::String text = []
    {
        const auto total = DocumentAmounts::getTotalExpression (DocumentAmounts::UnknownMethod::asMethod0);
        // Fills one column for one payment method and leaves it NULL for the others: an invoice
        // with method 3 has its total in a14 and nothing in a13 and a15.
        const auto paidBy = [&total] (int method)
        { return "CASE WHEN r.nacinplacila=" + juce::String (method) + " THEN " + total + " ELSE NULL END"; };
        // The server's minutes are "%i"; its "%M" would write the month's name.
        const auto date = [] (const juce::String& column, const char* format)
        { return MySQLtoXml::getSqlDateFormat (column, format); };
        const juce::String referencedEntry ("LEFT JOIN glavna AS rg ON rg.id=rr.glavna");

        juce::StringArray columns{
            "'{davcnafirme}' AS a1",
            date ("g.datum", "%Y%m%d") + " AS a2",
            date ("g.datum", "%H:%i:%S") + " AS a3",
            "'B' AS a4",
            "pp.oznakapp AS a5",
            "b.oznaka AS a6",
            "r.zaporedna AS a7",
            "substr(s1.ime || ' ' || COALESCE(s1.naselje,''),1,50) AS a8",
            "substr(s1.davcna,1,20) AS a9",
            total + " AS a10",
            "NULL AS a11",
            total + " AS a12",
            paidBy (2) + " AS a13",
            paidBy (3) + " AS a14",
            paidBy (1) + " AS a15",
            "NULL AS a16",
            base ("2") + " AS a17",
            vat (2) + " AS a18",
            base ("1") + " AS a19",
            vat (1) + " AS a20",
            base ("3") + " AS a21",
            vat (3) + " AS a22",
            "NULL AS a23",
            base ("4,5") + " AS a24",
            "NULL AS a25",
            "NULL AS a26",
            "NULL AS a27",
            "s3.ime AS a28,s3.davcna AS a29",
            "fui.ZOI AS a30,fui.EOR AS a31,fui.SubsequentSubmit AS a32",
            ofReferenced ("rpp.oznakapp", "LEFT JOIN fubprem AS rpp ON rpp.id=rr.fubprem") + " AS a33",
            ofReferenced ("rb.oznaka", "LEFT JOIN blagajna AS rb ON rb.id=rr.blagajna") + " AS a34",
            "(SELECT racun.zaporedna FROM racun WHERE racun.id=fui.ReferenceInvoiceIdentifier) AS a35",
            ofReferenced (date ("rg.datum", "%Y%m%d"), referencedEntry) + " AS a36",
            ofReferenced (date ("rg.datum", "%H:%i:%S"), referencedEntry) + " AS a37",
        };
        // The unused columns a38 to a44 are still selected, so that a45 keeps its place and the
        // record has the 45 fields of columnSpec.
        for (int i = 38; i <= 44; ++i)
            columns.add ("NULL AS a" + juce::String (i));
        columns.add ("fui.opombe AS a45");

        // The left joins keep an invoice that lacks a customer, an issuer or a fiscal record. The
        // alias np selects nothing here but must stay, because addFixedConditions tests np.furs.
        return "SELECT " + columns.joinIntoString (",")
               + " FROM racun AS r LEFT JOIN glavna AS g ON g.id=r.glavna LEFT JOIN blagajna AS b ON b.id=r.blagajna "
                 "LEFT JOIN "
                 "fubprem AS pp ON pp.id=r.fubprem LEFT JOIN stranka AS s1 ON s1.id=r.kupecracun LEFT JOIN drzava "
                 "AS d1 ON d1.id=s1.drzava LEFT JOIN stranka AS s3 ON s3.id=r.avtor LEFT JOIN fuinvoice AS fui ON "
                 "fui.racunid=r.id LEFT JOIN nacinplacila AS np ON np.id=r.nacinplacila ";
    }();
    return text;
}

juce::String DavcnaPorocilo::withCompanyTaxNumber (const juce::String& select)
{
    // The company record is the user's text: escaped, a quote in it cannot end
    // the literal and change what the statement does.
    const auto taxNumber = stranka::stripVatPrefix (CompanyRecord::getPodjetje().facts.davcna);
    // The prefix is removed before escaping, so the escaped text goes into the literal unchanged.
    return select.replace ("{davcnafirme}", MySQLtoXml::escapeString (taxNumber));
}

const ColumnSpec& DavcnaPorocilo::columnSpec()
{
    // The three lists each hold 45 entries in the order of a1 to a45. A column added to or moved
    // in sqlTemplate needs the same change in all three.
    static const ColumnSpec spec (
        "davcnaporocilo_", {},
        {"a1",  "a2",  "a3",  "a4",  "a5",  "a6",  "a7",  "a8",  "a9",  "a10", "a11", "a12", "a13", "a14", "a15",
         "a16", "a17", "a18", "a19", "a20", "a21", "a22", "a23", "a24", "a25", "a26", "a27", "a28", "a29", "a30",
         "a31", "a32", "a33", "a34", "a35", "a36", "a37", "a38", "a39", "a40", "a41", "a42", "a43", "a44", "a45"},
        {6,  6,  6,  6,  6, 6, 19, 6, 6, 11, 11, 11, 11, 11, 11, 6, 11, 11, 11, 11, 11, 11, 11,
         11, 11, 11, 11, 6, 6, 6,  6, 6, 6,  6,  10, 6,  6,  6,  6, 6,  6,  6,  6,  10, 6},
        {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
         5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    return spec;
}

juce::String DavcnaPorocilo::dateCondition (const char* comparison, const juce::String& date)
{
    // With ">=" and 2024-01-01 this gives r.datum>='2024-01-01'. The alias r is the invoice in
    // both extracts, which is why they can share the condition.
    return "r.datum" + juce::String (comparison) + "'" + MySQLtoXml::escapeString (date) + "'";
}

void DavcnaPorocilo::addFixedConditions (juce::StringArray& conditions)
{
    conditions.add ("r.status>=" + juce::String (30));
    // A bare column is true when it is not zero. An invoice without a matching payment method has
    // NULL here through the left join and therefore drops out.
    conditions.add ("np.furs");
    conditions.add ("r.tip IN (" + juce::String (0) + "," + juce::String (2) + ")");
}

juce::String DavcnaPorocilo::getPogoj()
{
    addFixedConditions (conditions);
    // The result is more than a condition: it ends with the order and the limit, so nothing can be
    // added to it with AND.
    return PorociloPogoj::getPogoj() + " ORDER BY r.leto,r.zaporedna" + getLimit();
}

void DavcnaPorocilo::reloadData()
{
    // The macro only marks the key for translation and passes it on unchanged.
    title = KnjigaDDV::heading (NEEDS_TRANS ("PregledDavcnaPorocilo"), startDate, endDate);
    KnjigaDDV::load (*this, withCompanyTaxNumber (sqlTemplate()) + " WHERE " + getPogoj());
}

bool DavcnaPorocilo::exportAction()
{
    return DavcniIzvoz::exportReport (*this, DavcniIzvoz::Report::davcnaPorocilo, columnSpec(), startDate, endDate);
}

bool DavcnaPorocilo::groupExport()
{
    // Only the lines entry brings a factory, since this object already is the heads report. The
    // lambda states its return type because create gives a pointer to the derived class.
    return SkupinskiIzvoz::run (
        *this, *this, NEEDS_TRANS ("groupexport_PregledDavcnaPorocilo_folder"),
        {{DavcniIzvoz::Report::davcnaPorocilo, nullptr, &columnSpec()},
         {DavcniIzvoz::Report::davcnaPorocilo2, [] { return std::unique_ptr<PregledBaze> (DavcnaPorocilo2::create()); },
          &DavcnaPorocilo2::columnSpec()}});
}
