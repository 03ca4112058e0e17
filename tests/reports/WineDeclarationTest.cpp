/*
 * Checks the wine stock declaration by filling a test database with bulk wine in vessels and
 * bottled wine in a warehouse, then loading PrijavaZalogVina and reading its rows back as XML. The
 * rows are looked up by their description, a vessel label or article name followed by the place,
 * so descriptions have to be unique. One test compares market, quality, vintage, colour and
 * litres, and a second shows that the start date changes the title but leaves the rows alone. The
 * third makes the report through the PorociloTypes registry, which is shared state and is
 * therefore emptied before and after.
 */
#include "WineDeclarationFixture.h"

#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"

#include <map>

namespace
{
    // Wine from outside the home country carries 0 in both kakovostid and leto. Table wine without
    // a variety label also has kakovostid 0 but keeps its vintage, so the two fields have to be
    // compared separately.
    struct Expected
    {
        const char* trg;
        const char* kakovost;
        int kakovostid, leto;
        const char* barva;
        double volumen;
    };

    std::map<juce::String, juce::XmlElement*> byDescription (PrijavaZalogVina& report)
    {
        // The map borrows its elements from the report, so the report must outlive it. A repeated
        // description fails the test, and the later row then replaces the earlier one.
        std::map<juce::String, juce::XmlElement*> rows;
        for (auto* row : report.getRows())
        {
            EXPECT_EQ (rows.count (row->getStringAttribute ("opis")), 0u) << row->getStringAttribute ("opis");
            rows[row->getStringAttribute ("opis")] = row;
        }
        return rows;
    }
} // namespace

TEST_F (WineDeclarationTest, everyStockIsDeclaredByItsMarketQualityVintageAndColour)
{
    // Bulk wine in the vessels of "Stara klet".
    typedBulk ("AT", wine (euPlot, sauvignon, 2021), 100, merlot, 2022, 2);
    // The typing (variety, vintage, quality) differs from the wine inside, so the row shows which
    // of them decides the colour: this Merlot typed as Sauvignon is declared white.
    typedBulk ("US", wine (foreignPlot, merlot, 2021), 50, sauvignon, 2022, 4);
    bulk ("US2", wine (foreignPlot, muskat, 2020), 5);
    // Plot 0 means that no origin is known. Such a wine, like one whose plot has no country, is
    // declared as coming from outside the EU, without quality or vintage.
    bulk ("NOPLOT", wine (0, merlot, 2020), 30);
    db.exec ("INSERT INTO parcela (ime) VALUES ('Brez drzave')");
    bulk ("NOCOUNTRY", wine (lastId(), sauvignon, 2019), 20);
    bulk ("UNTYPED", wine (homePlot, sauvignon, 2020), 40);
    typedBulk ("TYPED", wine (homePlot, sauvignon, 2018), 60, merlot, 2019, 4);
    // Variety 2 or 3 typed with quality 1 gives table wine without a variety label. The same
    // variety 2 with quality 4 keeps that quality, and a named variety with quality 1 stays
    // ordinary table wine with kakovostid 1.
    typedBulk ("LABELLESS", wine (homePlot, sauvignon, 2018), 70, 2, 2021, 1);
    typedBulk ("LABELLESS RED", wine (homePlot, merlot, 2018), 80, 3, 2021, 1);
    typedBulk ("LABELLESS 4", wine (homePlot, sauvignon, 2018), 90, 2, 2021, 4);
    typedBulk ("TABLE", wine (homePlot, sauvignon, 2018), 15, muskat, 2017, 1);
    bulk ("NOCOLOUR", wine (homePlot, variety ("Mesano", 2), 2020), 10);
    bulk ("EMPTY", wine (homePlot, sauvignon, 2020), 0);
    const int inactive = bulk ("INACTIVE", wine (homePlot, sauvignon, 2020), 15);
    db.exec ("UPDATE posoda SET active=0 WHERE id=" + std::to_string (inactive));

    // Bottled wine in the warehouse "Glavno".
    lot (bottledWine ("Sauvignon 2020", sauvignon, 2020, 2, plainBottle), 12);
    lot (bottledWine ("Prazno", sauvignon, 2020, 2, plainBottle), 0);
    lot (bottledWine ("Neaktivno", sauvignon, 2020, 2, plainBottle), 10, 0, 0);
    // Kit id 1 leaves this an ordinary lot: 6 bottles of 0.75 l are declared as 4.5 l.
    lot (bottledWine ("Rose", merlot, 2021, 4, plainBottle), 6, 1);
    // The component has no lot of its own. Its row comes from the gift lot and bears the
    // component's name: 3 gifts of 6 bottles of 0.75 l make 13.5 l.
    const int component = bottledWine ("Merlot kit", merlot, 2019, 1, bottle (0.75, 1));
    db.exec ("INSERT INTO artikel (ime, enota, tip) VALUES ('Darilni paket', 32, 3)");
    const int gift = lastId();
    lot (gift, 3, kit ({{component, 6}}));
    lot (gift, 4); // not wine

    auto report = load();
    auto rows = byDescription (*report);

    const std::map<juce::String, Expected> expected{
        {"AT v kleti Stara klet", {"EU", "Brez oznak", 0, 0, "Rdece", 100}},
        {"US v kleti Stara klet", {"izven EU", "Ni oznake", 0, 0, "Belo", 50}},
        {"US2 v kleti Stara klet", {"izven EU", "Ni oznake", 0, 0, "Belo", 5}},
        {"NOPLOT v kleti Stara klet", {"izven EU", "Ni oznake", 0, 0, "Rdece", 30}},
        {"NOCOUNTRY v kleti Stara klet", {"izven EU", "Ni oznake", 0, 0, "Belo", 20}},
        {"UNTYPED v kleti Stara klet", {"SI", "Kakovostno", 2, 2020, "Belo", 40}},
        {"TYPED v kleti Stara klet", {"SI", "Deželno", 4, 2019, "Rdece", 60}},
        {"LABELLESS v kleti Stara klet", {"SI", "Namizno brez oznake sorte", 0, 2021, "Belo", 70}},
        {"LABELLESS RED v kleti Stara klet", {"SI", "Namizno brez oznake sorte", 0, 2021, "Rdece", 80}},
        {"LABELLESS 4 v kleti Stara klet", {"SI", "Deželno", 4, 2021, "Belo", 90}},
        {"TABLE v kleti Stara klet", {"SI", "Namizno", 1, 2017, "Belo", 15}},
        {"NOCOLOUR v kleti Stara klet", {"SI", "Kakovostno", 2, 2020, "", 10}},
        {"Sauvignon 2020 v skladiscu Glavno", {"SI", "Kakovostno", 2, 2020, "Belo", 9}},
        {"Rose v skladiscu Glavno", {"SI", "Deželno", 4, 2021, "Rdece", 4.5}},
        {"Merlot kit v skladiscu Glavno", {"SI", "Namizno", 1, 2019, "Rdece", 13.5}},
    };
    for (auto& [description, e] : expected)
    {
        SCOPED_TRACE (description);
        ASSERT_EQ (rows.count (description), 1u);
        auto* row = rows[description];
        EXPECT_EQ (row->getStringAttribute ("trg"), e.trg);
        // The expected text contains a non-ASCII letter, so it has to be decoded as UTF-8 instead
        // of passing through the plain char constructor of juce::String.
        EXPECT_EQ (row->getStringAttribute ("kakovost"), juce::CharPointer_UTF8 (e.kakovost));
        EXPECT_EQ (row->getIntAttribute ("kakovostid"), e.kakovostid);
        EXPECT_EQ (row->getIntAttribute ("leto"), e.leto);
        EXPECT_EQ (row->getStringAttribute ("barva"), e.barva);
        EXPECT_NEAR (row->getDoubleAttribute ("volumen"), e.volumen, 1e-9);
    }
    // The loop proves that the expected rows exist; the equal size rules out additional ones.
    EXPECT_EQ (rows.size(), expected.size()) << "no row of empty or inactive lots and vessels, nor of other articles";
}

TEST_F (WineDeclarationTest, theStartDateNamesTheDeclarationOnly)
{
    bulk ("UNTYPED", wine (homePlot, sauvignon, 2020), 40);
    lot (bottledWine ("Sauvignon 2020", sauvignon, 2020, 2, plainBottle), 12);
    auto march = load ("2026-03-31 00:00:00");
    auto later = load ("2027-01-15 00:00:00");
    EXPECT_EQ (march->getTitle(), "Prijava zalog 31.03.2026");
    EXPECT_EQ (later->getTitle(), "Prijava zalog 15.01.2027");
    const auto before = byDescription (*march), after = byDescription (*later);
    ASSERT_EQ (before.size(), 2u);
    ASSERT_EQ (after.size(), 2u);
    for (auto& [description, row] : before)
    {
        ASSERT_EQ (after.count (description), 1u) << description;
        // With false the attributes must also come in the same order.
        EXPECT_TRUE (row->isEquivalentTo (after.at (description), false)) << description;
    }

    // Reloading again does not pile the conditions up.
    march->reloadData();
    EXPECT_EQ (march->conditions.size(), 3);
    EXPECT_EQ (march->getNumRows(), 2);
}

TEST_F (WineDeclarationTest, theWindowOffersTheDeclarationAsTypeThree)
{
    PorociloTypes::clear();
    registerReportsScreens();
    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    EXPECT_TRUE (values.contains (3));

    // The returned pointer owns the report and the cast below only borrows it, so it has to stay
    // in scope to the end of the test.
    auto made = PorociloTypes::getMaker (3)();
    auto* report = dynamic_cast<PrijavaZalogVina*> (made.get());
    ASSERT_NE (report, nullptr);
    EXPECT_EQ (report->getNumRows(), 0);
    EXPECT_TRUE (report->usesStartDate() && report->hasOwnPrint());
    EXPECT_FALSE (report->usesEndDate() || report->usesKlet() || report->usesSerija() || report->usesArtikel()
                  || report->usesSkladisce() || report->usesStranka() || report->hasPrintTable());
    EXPECT_EQ (report->printSettings.getValue ("papersize").toString(), "1");
    PorociloTypes::clear();
}
