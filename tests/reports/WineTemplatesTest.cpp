/*
 * Runs the SQL templates of the wine reports on the fixture's database and holds the columns that
 * come back against the report layouts. The templates stop before their conditions, so the tests
 * append their own and let WinePlaceholders fill in the placeholders. The later tests look at what
 * fill takes from the translations and the settings, which therefore have to be set before it is
 * called.
 */
#include "WineCellarFixture.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "reports/PorociloFADNVino.h"
#include "reports/PorociloProdajaVinaTrgi.h"
#include "reports/PorociloZalogVina.h"
#include "reports/PrijavaZalogVina.h"
#include "reports/TrgatevPorocilo.h"
#include "reports/WinePlaceholders.h"
#include "reports/ZalogaVina.h"

#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

namespace
{
    using Source = WinePlaceholders::Source;

    // A result without a column list gives an empty array, which orderProblem then reports as the
    // first shown column missing.
    juce::StringArray columnsOf (SQLtoXml& result)
    {
        juce::StringArray names;
        if (auto* columns = result.getColumns())
            for (auto* column : columns->getChildIterator())
                names.add (column->getStringAttribute ("name"));
        return names;
    }

    /** The layout's columns in the order the layout lists them that the
        result's column order breaks, or an empty text. */
    juce::String orderProblem (const juce::StringArray& columns, const ColumnSpec& layout)
    {
        // Starts below index 0 so that the first column may stand there. With a layout of a, b, c
        // and a result of a, c, b the positions are 0, 2, 1, and the answer is "c out of order".
        // Extra columns in the result are passed over.
        int last = -1;
        for (auto& name : layout.shownColumns)
        {
            const int at = columns.indexOf (name);
            if (at < 0)
                return "missing " + name;
            if (at < last)
                return name + " out of order";
            last = at;
        }
        // Hidden columns only have to be present; their position is not compared.
        for (auto& name : layout.hiddenColumns)
            if (!columns.contains (name))
                return "missing hidden " + name;
        return {};
    }
} // namespace

TEST_F (WineCellarTest, everyTemplateRunsOnAFreshSchemaWithTheColumnsOfItsLayout)
{
    using P = PorociloProdajaVinaTrgi;
    using Z = PrijavaZalogVina;
    struct Case
    {
        const char* name;
        juce::String sql;
        const ColumnSpec& layout;
    };
    // WHERE 0 lets the database check tables and columns without returning rows. In a UNION ALL
    // each inner select needs its own, as a condition belongs to one select only.
    const Case cases[] = {
        {"harvest", TrgatevPorocilo::sqlTemplate() + " WHERE 0 ORDER BY pid,parid", TrgatevPorocilo::columnSpec()},
        {"stock", WinePlaceholders::fill (ZalogaVina::sqlTemplate(), Source::stock) + " WHERE 0",
         PorociloZalogVina::columnSpec()},
        {"movements", WinePlaceholders::fill (ZalogaVina::sqlTemplate(), Source::movements) + " WHERE 0",
         PorociloZalogVina::columnSpec()},
        {"sales",
         WinePlaceholders::fill (P::sqlTemplate() + " (" + P::sqlPostavke() + " WHERE 0 UNION ALL " + P::sqlKosovnice()
                                 + " WHERE 0 ) AS sql2 GROUP BY trg,barva,kakovost ORDER BY kakovost,barva,trg"),
         P::columnSpec()},
        {"declaration",
         WinePlaceholders::fill (Z::sqlTemplate() + " (" + Z::sqlHramba() + " WHERE 0 UNION ALL " + Z::sqlKosovnice()
                                 + " WHERE 0 UNION ALL " + Z::sqlZaloga()
                                 + " WHERE p.active=1 AND 0 ) AS sql3  GROUP BY trg,kakovost,leto,barva,opis ORDER BY "
                                   "barva,leto,kakovost,trg"),
         Z::columnSpec()},
        {"fadn", PorociloFADNVino::sqlTemplate() + " WHERE 0 GROUP BY g.id ORDER BY datum ASC ",
         PorociloFADNVino::columnSpec()},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The harvest and fadn cases skip fill, so for them this shows that the template itself
        // holds no placeholder.
        EXPECT_FALSE (c.sql.contains ("{")) << "a placeholder left in " << c.sql;
        SQLtoXml result;
        ASSERT_NE (result.sqlQuery (c.sql), nullptr) << result.getLastError();
        EXPECT_EQ (result.getNumRows(), 0);
        EXPECT_EQ (orderProblem (columnsOf (result), c.layout), juce::String());
    }

    // orderProblem asks only for the columns a layout names, so these two are asked for by name.
    SQLtoXml movements;
    movements.sqlQuery (WinePlaceholders::fill (ZalogaVina::sqlTemplate(), Source::movements) + " WHERE 0");
    EXPECT_TRUE (columnsOf (movements).contains ("smer") && columnsOf (movements).contains ("gid"));
}

TEST_F (WineCellarTest, aTranslationWithAQuoteStaysInsideItsLiteral)
{
    // The quote would end an SQL literal early and the -- would turn the rest of the line into a
    // comment. The second key and its text both end in a blank, which parts 'kleti' from "Stara
    // klet" in the opis expected below.
    useTranslations ("\"belovino\" = \"Bel' OR 1=1 -- \\\\\"\n\"log_v kleti \" = \"v 'kleti' \"\n");
    const int barrel = vessel (cellarA, "S1");
    stock (barrel, wine (homePlot, sauvignon, 2023), 10);
    stock (barrel, wine (homePlot, merlot, 2023), 5);

    SQLtoXml result;
    ASSERT_NE (result.sqlQuery (WinePlaceholders::fill (ZalogaVina::sqlTemplate(), Source::stock)
                                + " WHERE z.posoda=" + juce::String (barrel) + " ORDER BY zid"),
               nullptr)
        << result.getLastError();
    ASSERT_EQ (result.getNumRows(), 2);
    EXPECT_EQ (result.getRow (0)->getStringAttribute ("sortatip"), juce::translate ("belovino"));
    // The translations loaded above have no entry for this key, and a key without an entry comes
    // back unchanged.
    EXPECT_EQ (result.getRow (1)->getStringAttribute ("sortatip"), "rdecevino");

    ASSERT_NE (result.sqlQuery (WinePlaceholders::fill (PrijavaZalogVina::sqlZaloga())
                                + " WHERE z.posoda=" + juce::String (barrel)),
               nullptr)
        << result.getLastError();
    EXPECT_EQ (result.getRow (0)->getStringAttribute ("opis"), "S1 v 'kleti' Stara klet");
}

TEST_F (WineCellarTest, theUnlabelledVarietiesAreTheSettingsReadAsNumbers)
{
    auto& settings = SettingsStore::current();
    settings.removeValue (UpgradeSettingKeys::beloBrezOznakeId);
    settings.removeValue (UpgradeSettingKeys::rdeceBrezOznakeId);
    // A setting that is not there counts as 1.
    EXPECT_EQ (WinePlaceholders::unlabelledVarieties(), "1,1");
    // Only the leading number of the text survives, so 2 and the stored 3 give "2,3", in the order
    // belo, rdece.
    settings.setValue (UpgradeSettingKeys::beloBrezOznakeId, "2) OR (1=1");
    settings.setValue (UpgradeSettingKeys::rdeceBrezOznakeId, 3);
    EXPECT_EQ (WinePlaceholders::fill ("IN({brezoznakesorte})"), "IN(2,3)");
    // The EXPECT checks above do not end the test when they fail, so the values are taken out
    // again either way.
    settings.removeValue (UpgradeSettingKeys::beloBrezOznakeId);
    settings.removeValue (UpgradeSettingKeys::rdeceBrezOznakeId);
}
