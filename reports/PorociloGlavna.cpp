#include "PorociloGlavna.h"

#include "DavcniIzvoz.h"
#include "KnjigaDDV.h"
#include "RacuniIzdani.h"
#include "RacuniPrejeti.h"
#include "SkupinskiIzvoz.h"

#include "data/values/Decimal.h"
#include "data/session/MySQLtoXml.h"
#include "invoices/DocumentAmounts.h"
#include "invoices/Racun.h"

namespace
{
    constexpr const char* issuedCondition = "r.tip IN (0,2)";
    constexpr const char* receivedCondition = "r.tip IN (10,12)";
    constexpr const char* paidAtOnce = "r.nacinplacila IN (1,2,3)";

    // The four account codes of the issued side; the received side's start with 2.
    const char* const accounts[] = {"1200", "1201", "1210", "1211", "2200", "2201", "2210", "2211"};

    const std::vector<const char*> ledgerShown{"id", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"};
    const std::vector<const char*> ledgerHidden{"datumddv"};

    /** The account category of the row's document; account(code) gives the
        SQL value that stands for a code. Another document type gives NULL. */
    template <class Account> juce::String category (Account account)
    {
        const auto side = [&] (const char* prefix)
        {
            const juce::String p (prefix);
            return "CASE WHEN " + juce::String (KnjigaDDV::homeOrUnregisteredInEu) + " THEN CASE WHEN " + paidAtOnce
                   + " THEN " + account (p + "201") + " ELSE " + account (p + "200") + " END WHEN d.eu=1 THEN "
                   + account (p + "210") + " ELSE " + account (p + "211") + " END";
        };
        return "CASE WHEN " + juce::String (issuedCondition) + " THEN " + side ("1") + " WHEN " + receivedCondition
               + " THEN " + side ("2") + " END";
    }

    juce::String onSide (const char* side, const juce::String& amount)
    {
        return "WHEN " + juce::String (side) + " THEN " + amount;
    }
} // namespace

PorociloGlavna::PorociloGlavna()
    : PeriodReport ({"PorociloGlavna", 10, 2, 0, 1, false, {1, 3, 7, 11}}, sqlTemplate() + " WHERE 0", columnSpec())
{
}

const juce::String& PorociloGlavna::sqlTemplate()
{
    static const juce::String text = []
    {
        using K = KnjigaDDV;
        const auto total = DocumentAmounts::getTotalExpression (DocumentAmounts::UnknownMethod::asMethod0);
        // Cents, as the totals: a CASE mixing the stored double with decimals
        // would turn the totals into doubles too.
        const auto paid = Decimal::sqlCents (Decimal::sqlValue ("r.placanavrednost"));
        juce::StringArray columns{
            "g.id AS id",
            category ([] (const juce::String& code) { return "'" + code + "'"; }) + " AS p1",
            category ([] (const juce::String& code) { return "'{konto" + code + "}'"; }) + " AS p2",
            K::dateText ("g.dt", "%d%m%Y") + " AS p3",
            K::dateText ("r.datum", "%d%m%Y") + " AS p4",
            "substr(r.oznaka,1,30) AS p5",
            "NULL AS p6",
            "o.ime AS p7",
            "CASE " + onSide (issuedCondition, total) + " " + onSide (receivedCondition, paid) + " END AS p8",
            "CASE " + onSide (issuedCondition, paid) + " " + onSide (receivedCondition, total) + " END AS p9",
            "substr(g.opomba,1,160) AS p10",
            K::vatDate() + " AS datumddv",
        };
        // Every row has its document (the condition asks for its status), so
        // the period's documents are read first and then their journal rows:
        // left to choose, the server read the booking operations' whole
        // journal, of every year.
        return "SELECT STRAIGHT_JOIN " + columns.joinIntoString (",")
               + " FROM racun AS r JOIN glavna AS g ON r.glavna=g.id LEFT JOIN opravilo AS o ON o.id=g.opravilo"
                 " LEFT JOIN stranka AS s ON s.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=s.drzava";
    }();
    return text;
}

juce::String PorociloGlavna::withAccounts (const juce::String& sql)
{
    // The translations are the user's text: escaped, a quote in one cannot end
    // the literal and change what the statement does.
    auto text = sql;
    for (const char* code : accounts)
        text =
            text.replace ("{konto" + juce::String (code) + "}",
                          MySQLtoXml::escapeString (juce::translate ("furs_glavnaknjiga_konto" + juce::String (code))));
    return text;
}

const ColumnSpec& PorociloGlavna::columnSpec()
{
    static const ColumnSpec spec ("furs_glavnaknjiga_", ledgerHidden, ledgerShown,
                                  {20, 20, 6, 23, 23, 2, 2, 7, 11, 11, 6}, {7, 7, 50, 15, 15, 15, 3, 15, 10, 10, 160},
                                  {"id", "p8", "p9"}, {2, 3, 3});
    return spec;
}

const ColumnSpec& PorociloGlavna::exportColumnSpec()
{
    static const ColumnSpec spec ("furs_glavnaknjiga_export_", ledgerHidden, ledgerShown,
                                  {20, 21, 6, 6, 6, 6, 6, 7, 12, 12, 6}, {10, 10, 50, 8, 8, 30, 3, 50, 16, 16, 160});
    return spec;
}

juce::String PorociloGlavna::getPogoj()
{
    conditions.add ("r.status>" + juce::String (20));
    conditions.add ("o.id IN (14,21,22,32,33)");
    return PorociloPogoj::getPogoj() + " ORDER BY g.datum ASC" + getLimit();
}

void PorociloGlavna::reloadData()
{
    title = KnjigaDDV::heading (NEEDS_TRANS ("obrazec_porociloglavna"), startDate, endDate);
    KnjigaDDV::load (*this, withAccounts (sqlTemplate()) + " WHERE " + getPogoj());
}

bool PorociloGlavna::exportAction()
{
    return DavcniIzvoz::exportReport (*this, DavcniIzvoz::Report::porociloGlavna, exportColumnSpec(), startDate,
                                      endDate);
}

bool PorociloGlavna::groupExport()
{
    return SkupinskiIzvoz::run (*this, *this, NEEDS_TRANS ("porociloglavna_groupexport_folder"),
                                {{DavcniIzvoz::Report::porociloGlavna, nullptr, &exportColumnSpec()},
                                 {DavcniIzvoz::Report::racuniPrejeti,
                                  [] { return std::unique_ptr<PregledBaze> (std::make_unique<RacuniPrejeti>()); },
                                  &RacuniPrejeti::exportColumnSpec()},
                                 {DavcniIzvoz::Report::racuniIzdani,
                                  [] { return std::unique_ptr<PregledBaze> (std::make_unique<RacuniIzdani>()); },
                                  &RacuniIzdani::exportColumnSpec()}});
}
