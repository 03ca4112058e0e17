/*
 * Checks the harvest report from its loaded rows to its printed forms. SetUp stores growers,
 * plots, vessels and intakes; load() fills a report for a period and a grower, and the tests
 * compare its rows, title, document codes and page counts with that data. Printing takes two
 * passes over the same rows: counting gives the page total that startDocument needs, and drawing
 * must then return the same total. OutlineTarget also notes where text lands, which tells in which
 * half of a column a quantity was printed.
 */
#include "WineCellarFixture.h"

#include "print/myPS.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "reports/TrgatevPorocilo.h"
#include "tests/support/TestPartner.h"
#include "tests/ui/RecordingTarget.h"
#include "tests/support/TestCompany.h"

#include <set>

namespace
{
    constexpr const char* marchStart = "2026-03-01 00:00:00";
    // Midnight after 31 March, so the title ends with 31.03.2026 and the intake of 2 April stays
    // out.
    constexpr const char* marchEnd = "2026-04-01 00:00:00";

    /** Records the box of every text outline drawn, with its page. */
    class OutlineTarget : public RecordingTarget
    {
    public:
        OutlineTarget() : RecordingTarget (calls) {}

        void newPage (int pageNumber) override
        {
            // Counts from 0, so it is the index of the page being drawn as long as the first page
            // comes without a newPage call.
            ++page;
            RecordingTarget::newPage (pageNumber);
        }

        void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
        {
            // The transformed bounds are in page coordinates, which countBetween needs to compare
            // them with column edges.
            outlines.push_back ({page, path.getBoundsTransformed (transform)});
            RecordingTarget::fillPath (path, transform);
        }

        /** The outlines of a page that lie wholly between the two x. */
        int countBetween (int onPage, float left, float right) const
        {
            int n = 0;
            // Both edges count as inside, but an outline that crosses either one is left out.
            for (auto& [p, box] : outlines)
                n += p == onPage && box.getX() >= left && box.getRight() <= right ? 1 : 0;
            return n;
        }

        std::vector<juce::String> calls;
        std::vector<std::pair<int, juce::Rectangle<float>>> outlines;
        int page = 0;
    };

    stranka partner (int id)
    {
        stranka s;
        s.id = id;
        return s;
    }
} // namespace

/**
    Growers (the company and two farms) with their plots, and harvests of
    March 2026 into one vessel, into two, and into none, one of April and one
    cancelled.
*/
class HarvestTest : public WineCellarTest
{
protected:
    void SetUp() override
    {
        WineCellarTest::SetUp();
        // Keep the company first: rows sort by grower id, and the print test expects the company's
        // plot on page 0.
        company = grower ("Vinarstvo Mostrel", "100000001");
        farm = grower ("Kmetija Novak", "100200300");
        otherFarm = grower ("Kmetija Kos", "100200400");
        TestCompany().id (company).dolgoime ("Vinarstvo Mostrel d.o.o.").naselje ("Dobrovo").install();

        ownPlot = plotOf (company, "Lastni breg");
        farmPlot = plotOf (farm, "Novakov breg");
        otherPlot = plotOf (otherFarm, "Kosov breg");
        first = vessel (cellarA, "V1");
        second = vessel (cellarA, "V2");

        // The March intakes give four report lines: one for oneVessel, two for twoVessels and one
        // for noVessel. Another intake here would change the expected rows, codes and page counts
        // of several tests.
        oneVessel = harvest (farmPlot, sauvignon, 1000, "2026-03-05 09:00:00", {{first, 700}});
        twoVessels = harvest (farmPlot, merlot, 800, "2026-03-08 09:00:00", {{first, 300}, {second, 260}});
        noVessel = harvest (ownPlot, sauvignon, 500, "2026-03-09 09:00:00", {});
        april = harvest (otherPlot, muskat, 400, "2026-04-02 09:00:00", {{second, 280}});
        const int cancelled = harvest (ownPlot, merlot, 100, "2026-03-10 09:00:00", {});
        // The row stays in the table with active=0, and no expected list holds its id, so a report
        // that ignored the flag would fail.
        db.exec ("UPDATE trgatev SET active=0 WHERE id=" + std::to_string (cancelled));

        // The first entry turns the date pattern into day.month.year for the title. F and L are
        // the prefixes of the document codes, as in "F1 L2". The header words own and sold must
        // each fit inside half a column, or countBetween would not count them.
        useTranslations ("\"%Y-%m-%d\" = \"%d.%m.%Y\"\n"
                         "\"porocilo_trgatevporocilo_naslov_porocila\" = \"Trgatev\"\n"
                         "\"Porocilo_od\" = \" od \"\n\"Porocilo_do\" = \" do \"\n"
                         "\"porocilo_trgatevporocilo_st_obrazca_za_sifro\" = \"F\"\n"
                         "\"porocilo_trgatevporocilo_zapst_za_sifro\" = \"L\"\n"
                         "\"porocilo_trgatevporocilo_kolicina\" = \"kg\"\n"
                         "\"porocilo_trgatevporocilo_kol_pridelano\" = \"own\"\n"
                         "\"porocilo_trgatevporocilo_kol_prodano\" = \"sold\"\n"
                         "\"decimalna_vejica\" = \",\"\n");
    }

    void TearDown() override
    {
        // Takes back the company that SetUp installed, so it does not reach the next test.
        TestCompany::forget();
        WineCellarTest::TearDown();
    }

    int grower (const std::string& name, const std::string& kmgmid)
    {
        return TestPartner (db, name)
            .dolgoime (name)
            .naselje ("Kraj")
            .drzava (185)
            .set ("kmgmid", kmgmid)
            .tipstranke (2)
            .insert();
    }

    int plotOf (int owner, const std::string& name)
    {
        db.exec ("INSERT INTO parcela (ime, vinogradnik, drzava) VALUES ('" + name + "', " + std::to_string (owner)
                 + ", 185)");
        // Must directly follow the insert, as another insert would replace the last id.
        return lastId();
    }

    /** An intake of that mass and the volumes it poured into vessels. */
    int harvest (int plot, int sorta, double mass, const std::string& at, std::vector<std::pair<int, double>> into)
    {
        db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (1, '" + at + "', '" + at + "')");
        // Kept before the wine and the intake are made, because both the intake and its moves
        // refer to this glavna row.
        const int row = lastId();
        const int made = wine (plot, sorta, 2026);
        // The column volumen of trgatev takes the mass here, while the poured volumes go into the
        // moves. For twoVessels the intake holds 800 and the moves 300 and 260; the report gives
        // these back as masa 800 and volumen 300 or 260.
        db.exec ("INSERT INTO trgatev (glavna, vino, volumen) VALUES (" + std::to_string (row) + ", "
                 + std::to_string (made) + ", " + std::to_string (mass) + ")");
        const int id = lastId();
        for (auto& [posoda, volume] : into)
            move (posoda, made, 1, volume, at, row);
        return id;
    }

    /** A report loaded as the report window loads it. */
    std::unique_ptr<TrgatevPorocilo> load (stranka picked, const juce::String& end = marchEnd)
    {
        auto report = std::make_unique<TrgatevPorocilo>();
        reload (*report, picked, end);
        return report;
    }

    static void reload (TrgatevPorocilo& report, stranka picked, const juce::String& end = marchEnd)
    {
        // Everything up to reloadData prepares the load: old conditions go first so that a second
        // load does not add to them, and a limit of -1 asks for all rows. An empty end skips
        // setEndDate, which leaves a new report without an end date.
        report.conditions.clear();
        report.limit = -1;
        report.setStartDate (marchStart);
        if (end.isNotEmpty())
            report.setEndDate (end);
        report.setStrankaIDN (picked, 1);
        report.reloadData();
    }

    static std::multiset<int> intakes (TrgatevPorocilo& report)
    {
        // A multiset, because an intake poured into two vessels gives two rows with the same tid.
        std::multiset<int> ids;
        for (auto* row : report.getRows())
            ids.insert (row->getIntAttribute ("tid"));
        return ids;
    }

    /** The counting pass on a measuring target of A4 or, with draw, the
        drawing pass on a page target in memory. */
    static int count (TrgatevPorocilo& report, bool draw = false)
    {
        auto probe = myPS::initMemory (0, "count");
        MostrelPrintSettings settings;
        settings.setDefaults ("TrgatevPorocilo");
        probe->setPrintSettings (settings);
        const auto area = probe->getPageArea (true);
        if (!draw)
            return report.printReport (area, probe.get(), settings, nullptr, -1);
        // The counting pass runs first, as startDocument takes the page total. The two calls
        // differ only in the fourth argument: null counts, a target draws.
        probe->startDocument (report.printReport (area, probe.get(), settings, nullptr, -1));
        return report.printReport (area, probe.get(), settings, probe.get(), -1);
    }

    int company = 0, farm = 0, otherFarm = 0, ownPlot = 0, farmPlot = 0, otherPlot = 0, first = 0, second = 0;
    // Ids of the trgatev rows, matched with the attribute tid.
    int oneVessel = 0, twoVessels = 0, noVessel = 0, april = 0;
};

TEST_F (HarvestTest, listsTheIntakesOfThePeriodAndTheChosenGrower)
{
    struct Case
    {
        const char* name;
        stranka picked;
        const char* end;
        std::multiset<int> expected;
    };
    // Partner 1 is expected to list the same as no grower, so that id does not narrow the report.
    // Without an end date the April intake joins the four March lines.
    const Case cases[] = {
        {"no grower", {}, marchEnd, {oneVessel, twoVessels, twoVessels, noVessel}},
        {"partner 1", partner (1), marchEnd, {oneVessel, twoVessels, twoVessels, noVessel}},
        {"one grower", partner (farm), marchEnd, {oneVessel, twoVessels, twoVessels}},
        {"no end", {}, "", {oneVessel, twoVessels, twoVessels, noVessel, april}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto report = load (c.picked, c.end);
        EXPECT_EQ (intakes (*report), c.expected);
        int lastGrower = 0, lastPlot = 0;
        for (auto* row : report->getRows())
        {
            // The plot id may fall when the grower changes, but within one grower it must not.
            const int grower = row->getIntAttribute ("pid"), plot = row->getIntAttribute ("parid");
            EXPECT_TRUE (grower > lastGrower || (grower == lastGrower && plot >= lastPlot)) << "by grower, then plot";
            lastGrower = grower;
            lastPlot = plot;
        }
    }
}

TEST_F (HarvestTest, anIntakeGivesOneLinePerVesselWithItsFullMass)
{
    auto report = load ({});
    std::map<double, juce::XmlElement*> byVolume;
    double totalMass = 0.0;
    for (auto* row : report->getRows())
    {
        totalMass += row->getDoubleAttribute ("masa");
        if (row->getIntAttribute ("tid") == twoVessels)
            byVolume[row->getDoubleAttribute ("volumen")] = row;
        if (row->getIntAttribute ("tid") == noVessel)
        {
            // Compared as text, because getDoubleAttribute would also give 0 for an empty value.
            EXPECT_EQ (row->getStringAttribute ("volumen"), "");
            EXPECT_EQ (row->getStringAttribute ("ratio"), "");
        }
    }
    // Stops the test here if a volume is missing; the map would otherwise add a null row for it,
    // which the next lines dereference.
    ASSERT_EQ (byVolume.size(), 2u);
    EXPECT_DOUBLE_EQ (byVolume[300]->getDoubleAttribute ("masa"), 800);
    // The ratio is the volume per 100 of mass: 300 / 800 gives 37.5, and 260 / 800 gives 32.5.
    EXPECT_DOUBLE_EQ (byVolume[300]->getDoubleAttribute ("ratio"), 37.5);
    EXPECT_DOUBLE_EQ (byVolume[260]->getDoubleAttribute ("ratio"), 32.5);
    EXPECT_DOUBLE_EQ (totalMass, 1000 + 800 + 800 + 500) << "the mass of two vessels counts twice";
}

TEST_F (HarvestTest, theTitleEndsWithTheLastDayAndAReloadAddsItsConditionsOnce)
{
    auto report = load ({});
    EXPECT_EQ (report->getTitle(), "Trgatev od 01.03.2026 do 31.03.2026");
    reload (*report, {});
    // Equal first and last positions mean the condition was not added a second time by the reload.
    EXPECT_EQ (report->sql.indexOf ("t.active>0"), report->sql.lastIndexOf ("t.active>0"));
    EXPECT_EQ (intakes (*report).size(), 4u);
}

TEST_F (HarvestTest, theWindowOffersTheHarvestReportAsTypeTwo)
{
    // The registry is shared, so it is emptied before registering and again at the end.
    PorociloTypes::clear();
    registerReportsScreens();
    auto made = PorociloTypes::getMaker (2)();
    auto* report = dynamic_cast<TrgatevPorocilo*> (made.get());
    ASSERT_NE (report, nullptr);
    EXPECT_EQ (report->getNumRows(), 0);
    EXPECT_TRUE (report->usesStartDate() && report->usesEndDate() && report->usesStranka() && report->hasOwnPrint());
    EXPECT_FALSE (report->usesKlet() || report->usesSerija() || report->usesArtikel() || report->usesSkladisce());
    // The same number that grower() stores as tipstranke.
    EXPECT_EQ (report->getStrankaKind(), 2);
    PorociloTypes::clear();
}

TEST_F (HarvestTest, theFormsNumberTheLinesThatTheVarietyFormsList)
{
    struct Case
    {
        const char* name;
        stranka picked;
        std::vector<int> selectedRows;
        int pages;
        std::vector<juce::String> codes; ///< of the rows in table order
    };
    const juce::String blanks = juce::String::repeatedString (" ", 10);
    // Pages are plot forms plus variety forms. The farm has one plot and two varieties, 1 + 2 = 3;
    // all growers together have two plots and still two varieties, 2 + 2 = 4. Line numbers restart
    // with each plot form. With selected rows the form number is left blank, the lines number on
    // across plots, and the other rows get no code.
    const Case cases[] = {
        {"one plot, two varieties", partner (farm), {}, 3, {"F1 L1", "F1 L2", "F1 L3"}},
        {"selected rows", {}, {0, 3}, 2, {"F" + blanks + "L1", "", "", "F" + blanks + "L2"}},
        {"two plots", {}, {}, 2 + 2, {"F1 L1", "F2 L1", "F2 L2", "F2 L3"}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto report = load (c.picked);
        ASSERT_EQ ((size_t) report->getNumRows(), c.codes.size());
        // The last false keeps the rows selected so far; with true only row 3 would remain.
        for (int row : c.selectedRows)
            report->getTable().selectRow (row, false, false);
        // Must come before the codes are read, since printReport writes them into the rows,
        // already in the counting pass.
        EXPECT_EQ (count (*report), c.pages);
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ (report->getRow ((int) i)->getStringAttribute ("sifradokumenta"), c.codes[i]) << i;
        EXPECT_EQ (count (*report, true), c.pages) << "drawn as counted";
    }

    // The first intake is on 5 March, so this period has no rows and prints no page.
    auto empty = load ({}, "2026-03-02 00:00:00");
    EXPECT_EQ (empty->getNumRows(), 0);
    EXPECT_EQ (count (*empty), 0);
}

TEST_F (HarvestTest, aPlotFormThatOverflowsGoesOnOnTheNextPage)
{
    // Sixty lines on the same plot join the farm's three, so the last of the 63 rows must still
    // carry form 1.
    for (int i = 0; i < 60; ++i)
        harvest (farmPlot, sauvignon, 100 + i, "2026-03-20 09:00:00", {{first, 50}});
    auto report = load (partner (farm));
    ASSERT_EQ (report->getNumRows(), 63);
    const int pages = count (*report);
    EXPECT_GE (pages, 4) << "the plot form takes two pages at least, then the two variety forms";
    EXPECT_EQ (report->getRow (62)->getStringAttribute ("sifradokumenta"), "F1 L63") << "numbered on";
    EXPECT_EQ (count (*report, true), pages);
}

TEST_F (HarvestTest, aSectionTallerThanAPageStillEndsTheDocument)
{
    useTranslations ("\"porocilo_trgatevporocilo_opomba2\" = \""
                     + juce::String::repeatedString ("A very long note that wraps. ", 900) + "\"\n");
    auto report = load (partner (farm));
    const int pages = count (*report);
    // The farm's forms take 3 pages without the long note, so that is the floor; the ceiling
    // catches a section that keeps starting new pages.
    EXPECT_GE (pages, 3);
    EXPECT_LT (pages, 10);
    EXPECT_EQ (count (*report, true), pages);
}

TEST_F (HarvestTest, theCompanysOwnPlotListsItsQuantitiesAsProcessedAnOtherGrowersAsSold)
{
    auto report = load ({});
    OutlineTarget target;
    MostrelPrintSettings settings;
    const auto area = target.getPageArea (true);
    const int pages = report->printReport (area, &target, settings, nullptr, -1);
    target.startDocument (pages);
    EXPECT_EQ (report->printReport (area, &target, settings, &target, -1), pages);
    // Four pages, for example, mean three newPage calls.
    EXPECT_EQ (target.page + 1, pages) << "a new page for every page after the first";

    // The quantity column of the plot form: its processed half, then its sold half.
    const float w = (float) area.getWidth(), x = (float) area.getX();
    // Each width is cut to a whole number by itself, so the edge can differ from a single sum.
    // With w = 1000 and x = 0 it is 55 + 236 + 152 = 443, where 8/18 of the width would give 444;
    // sold then starts at 568 and the column ends at 693.
    const float processed = x + (int) (w / 18) + (int) (w * 4.25f / 18) + (int) (w * 2.75f / 18);
    const float sold = processed + (int) ((int) (w * 4.5f / 18) * 0.5);
    const float end = processed + (int) (w * 4.5f / 18);
    struct Case
    {
        const char* form;
        int page, lines;
        bool own;
    };
    // The company's plot comes first (its partner id is the lowest), then the farm's three lines.
    for (auto& c : {Case{"own plot", 0, 1, true}, Case{"farm plot", 1, 3, false}})
    {
        SCOPED_TRACE (c.form);
        // Each half holds its header text, and the quantities of its lines.
        EXPECT_EQ (target.countBetween (c.page, processed, sold), 1 + (c.own ? c.lines : 0));
        // For the company's plot the halves hold 2 and 1 outlines, for the farm's plot 1 and 4.
        EXPECT_EQ (target.countBetween (c.page, sold, end), 1 + (c.own ? 0 : c.lines));
    }
}
