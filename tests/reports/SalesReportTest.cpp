/*
 * Checks the sales and delivery reports against a few documents around January 2017, first on the
 * report objects and then through the window that runs them. SetUp fills the database and keeps
 * the new ids in batches, wines and goods. load() puts a period and picks into a report and
 * reloads it, and labels() reduces its rows to document labels. The window tests go the user's
 * way: pickRow() chooses in a picker's browser, pump() follows, and the Prepare button fills the
 * report. They rely on the shared PorociloTypes registry, so the screens are registered before a
 * window is built.
 */
#include "ReportFixture.h"

#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "reports/Porocilo.h"
#include "reports/PorociloDobaveArtiklov.h"
#include "reports/PorociloProdajeArtiklov.h"
#include "reports/PorociloProdajePoDobavitelju.h"
#include "reports/PorociloProdajePoKupcu.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportSettingKeys.h"
#include "reports/ReportsScreens.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDocument.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/browser/Statistika.h"
#include "warehouse/ArtikelTablePropertyComponent.h"

#include <set>

namespace
{
    juce::String shown (PregledBaze& report, const juce::XmlElement* row, const juce::String& column)
    {
        auto justification = juce::Justification (juce::Justification::centred);
        return report.getTextForCell (row, column, justification);
    }

    // Returns a set, so a document with several matching lines counts once and the order of the
    // rows does not matter.
    std::set<juce::String> labels (PregledBaze& report)
    {
        std::set<juce::String> found;
        for (auto* row : report.getRows())
            if (!row->hasAttribute ("ign_stats")) // not a partial-statistics row
                found.insert (row->getStringAttribute ("oznaka").trim());
        return found;
    }

    /** Selects the row with that id in a picker's browser and sends Select, as the user's choice does. */
    void pickRow (MWindow* browserWindow, int id)
    {
        // An ASSERT in a helper ends only the helper, so after a failure here the calling test
        // runs on without a pick.
        ASSERT_NE (browserWindow, nullptr);
        auto* browser = dynamic_cast<PregledBaze*> (browserWindow->getWindowAction());
        ASSERT_NE (browser, nullptr);
        int row = -1;
        for (int i = 0; i < browser->getNumRows(); ++i)
            if (browser->getRow (i)->getIntAttribute ("id") == id)
                row = i;
        ASSERT_GE (row, 0) << "the browser lists " << id;
        // The selection and the exit value are in place before the listener is told, since it acts
        // on what it finds at that moment.
        browser->getTable().selectRow (row);
        browserWindow->setExitValue (7);
        browserWindow->notifyListener();
    }
} // namespace

/**
    January 2017: two batches of bottled wine (0.75 l bottles) and one article
    of goods, sold on issued invoices and bought on received ones, beside
    documents that no report may list.
*/
class SalesReportTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Only the decimal comma is translated. Other keys come back unchanged, which is why the
        // tests expect texts such as "racunpregled_kupec". JUCE takes ownership of the object.
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));

        const auto sorta = TestCellar::Variety (db, "Modra frankinja").okrajsano ("MF").insert();
        db.exec ("INSERT INTO model (oznaka, volumen, enota) VALUES ('Bordo', 0.75, 7)");
        const auto model = lastId();
        db.exec ("INSERT INTO kvaliteta (oznaka) VALUES ('Vrhunsko')");
        const auto quality = lastId();
        // Each label makes a batch and the wine article that sells it, so batches[i] and wines[i]
        // belong together: index 0 is S1, index 1 is S2.
        for (auto* label : {"S1", "S2"})
        {
            db.exec ("INSERT INTO serija (oznaka, letnik, sorta, model, kvaliteta) VALUES ('" + std::string (label)
                     + "', 2016, " + std::to_string (sorta) + ", " + std::to_string (model) + ", "
                     + std::to_string (quality) + ")");
            batches.push_back (lastId());
            // lastId() still gives the batch here, because the text is built before the INSERT
            // runs. After the INSERT the same call gives the article.
            db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('Vino " + std::string (label)
                     + "', " + std::to_string (lastId()) + ", 7, 33, 2, 1)");
            wines.push_back (lastId());
        }
        // Goods have link 0 and tip 3 where the wines have a batch and tip 2. The article reports
        // leave such lines out, so P-2, which holds goods alone, is missing from the deliveries.
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('Kozarec', 0, 3, 32, 3, 1)");
        goods = lastId();

        // Sold: 6 x 5.00 of S1 at 22 %: net 30.00, VAT 6.60; 2 x 3.00 of goods
        // at 9.5 %: net 6.00, VAT 0.57. The document: 36.00, 7.17, 43.17.
        int d = addDoc (0, 30, home, "R-1", "2017-01-31 10:00:00", "0", "40.00");
        addDocLine (d, wines[0], "6", "5.00", "0", 7);
        addDocLine (d, goods, "2", "3.00", "0", 3);
        // 3 x 8.00 of S2 less 10 %, the document less 5 %, at 22 %: net 20.52,
        // VAT 4.5144 -> 4.51, total 25.03; unit price 6.84, 2.25 litres.
        d = addDoc (2, 30, euRegistered, "R-2", "2017-01-15 10:00:00", "5", "0");
        // The discounts follow one another: 24.00 less 10 % is 21.60, and that less 5 % is 20.52.
        // Added up to 15 % they would give 20.40.
        addDocLine (d, wines[1], "3", "8.00", "10", 7);
        // The first day after the period, one not issued, one without lines.
        addDocLine (addDoc (0, 30, home, "R-3", "2017-02-01 00:00:00", "0", "0"), wines[0], "1", "5.00", "0", 7);
        // R-4 has a date in the period and a wine line, so only its status, 20 instead of 30,
        // keeps it out.
        addDocLine (addDoc (0, 20, home, "R-4", "2017-01-20 10:00:00", "0", "0"), wines[0], "1", "5.00", "0", 7);
        addDoc (0, 30, home, "R-5", "2017-01-20 10:00:00", "0", "0");

        // Bought: 12 x 2.50 of S1 (net 30.00, VAT 6.60), received in January,
        // supplied in March; 1 x 100.00 of goods.
        d = addDoc (10, 30, euRegistered, "P-1", "2017-03-01 10:00:00", "0", "0", "2017-01-20 10:00:00");
        addDocLine (d, wines[0], "12", "2.50", "0", 7);
        d = addDoc (12, 30, home, "P-2", "2017-01-05 10:00:00", "0", "0", "2017-01-05 10:00:00");
        addDocLine (d, goods, "1", "100.00", "0", 7);
    }

    void TearDown() override
    {
        // Drops the mappings of SetUp, so that later tests do not inherit the decimal comma.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        ReportTest::TearDown();
    }

    /** A document with its date of supply and, for a received one, its date received. */
    int addDoc (int tip, int status, int partner, const std::string& label, const std::string& supplied,
                const std::string& popust, const std::string& paid, const std::string& received = "2000-01-01")
    {
        // The default date received lies far outside January 2017, so a sale would vanish from the
        // expected lists if its report went by that date.
        return TestDocument (db)
            .tip (tip)
            .status (status)
            .metoda (0)
            .kupec (partner)
            .leto (2017)
            .oznaka (label)
            .datum (supplied)
            .datumopravila (supplied)
            .datumprejeto (received)
            .sql ("popust", popust)
            .sql ("placanavrednost", paid)
            .insert();
    }

    void addDocLine (int document, int article, const std::string& kolicina, const std::string& cena,
                     const std::string& popust, int ddv)
    {
        // The ddv value is the id of a rate, not a percentage: in the sales above 7 goes with 22 %
        // and 3 with 9.5 %.
        TestDocument::Line (db, document)
            .tip (2)
            .artikel (article)
            .ident ("x")
            .opis ("x")
            .kolicina (kolicina)
            .cena (cena)
            .sql ("popust", popust)
            .ddv (ddv)
            .insert();
    }

    // Sets partner, batch and article on every call, with -1 for no pick, so none is left from an
    // earlier load. The casts are to references and throw std::bad_cast if a report lacks one of
    // the interfaces. Even the reports by customer and supplier must have them all, although their
    // window offers no batch or article picker.
    static void load (PregledBaze& report, int partner = -1, int batch = -1, int article = -1)
    {
        auto& condition = dynamic_cast<PorociloPogoj&> (report);
        condition.conditions.clear();
        condition.setStartDate ("2017-01-01 00:00:00");
        // The end is the first moment after the period. Midnight of 1 February gives a report of
        // January, whose title names 2017-01-31 as the last day.
        condition.setEndDate ("2017-02-01 00:00:00");
        stranka p;
        p.id = partner;
        dynamic_cast<StrankaListener&> (report).setStrankaIDN (p, 1);
        serija s;
        s.id = batch;
        dynamic_cast<SerijaListener&> (report).setSerijaIDN (s, 1);
        artikel a;
        a.id = article;
        dynamic_cast<ArtikelListener&> (report).setIDN (a, 1);
        report.reloadData();
    }

    std::vector<int> batches, wines;
    int goods = 0;
};

TEST_F (SalesReportTest, eachReportListsTheDocumentsOrLinesOfItsPickedPartnerBatchOrArticle)
{
    enum Report
    {
        byCustomer,
        bySupplier,
        articleSales,
        articleDeliveries
    };
    struct Case
    {
        const char* what;
        Report report;
        int partner, batch, article; // -1 none; 1 as none; -2 the fixture's own
        std::set<juce::String> expected;
    };
    // In "the batch wins" the two picks contradict each other: S1 is sold on R-1 and S2 on R-2.
    // Joining both conditions would leave nothing, so getting R-1 shows that the article is
    // ignored once a batch is picked.
    const Case cases[] = {
        {"nothing picked", byCustomer, -1, -1, -1, {"R-1", "R-2"}},
        {"a customer", byCustomer, -2, -1, -1, {"R-1"}},
        {"id 1 is none", byCustomer, 1, -1, -1, {"R-1", "R-2"}},
        {"purchases by date received", bySupplier, -1, -1, -1, {"P-1", "P-2"}},
        {"a supplier", bySupplier, -2, -1, -1, {"P-2"}},
        {"wine lines only", articleSales, -1, -1, -1, {"R-1", "R-2"}},
        {"a batch", articleSales, -1, -2, -1, {"R-1"}},
        {"an article", articleSales, -1, -1, -2, {"R-2"}},
        {"the batch wins", articleSales, -1, -2, -2, {"R-1"}},
        {"ids 1 are none", articleSales, 1, 1, 1, {"R-1", "R-2"}},
        {"a partner on lines", articleSales, -2, -1, -1, {"R-1"}},
        {"deliveries", articleDeliveries, -1, -1, -1, {"P-1"}},
    };
    for (auto& c : cases)
    {
        std::unique_ptr<PregledBaze> report;
        switch (c.report)
        {
            case byCustomer:
                report = std::make_unique<PorociloProdajePoKupcu>();
                break;
            case bySupplier:
                report = std::make_unique<PorociloProdajePoDobavitelju>();
                break;
            case articleSales:
                report = std::make_unique<PorociloProdajeArtiklov>();
                break;
            case articleDeliveries:
                report = std::make_unique<PorociloDobaveArtiklov>();
                break;
        }
        // The marker -2 becomes the partner home, batch S1 or article S2, so a batch case expects
        // R-1 and an article case R-2.
        load (*report, c.partner == -2 ? home : c.partner, c.batch == -2 ? batches[0] : c.batch,
              c.article == -2 ? wines[1] : c.article);
        // Comes before the labels, so that a failed query shows its error and not just a wrong
        // list.
        ASSERT_TRUE (report->isOk()) << c.what << ": " << report->getLastError();
        EXPECT_EQ (labels (*report), c.expected) << c.what;
    }
}

TEST_F (SalesReportTest, amountsAreThoseOfTheDocumentsRoundedPerLine)
{
    PorociloProdajePoKupcu documents;
    load (documents);
    EXPECT_EQ (documents.getTitle(),
               "porociloprodajepokupcu_naslov_porocilaPorocilo_od2017-01-01Porocilo_do2017-01-31");
    struct Amounts
    {
        const char* label;
        const char* znesek;
        const char* ddv;
        const char* skupaj;
        const char* placano;
    };
    // The amount paid is the one stored with the document and not its total: R-1 shows 40,00
    // against 43,17.
    for (auto& a :
         {Amounts{"R-1", "36,00", "7,17", "43,17", "40,00"}, Amounts{"R-2", "20,52", "4,51", "25,03", "0,00"}})
        for (auto* row : documents.getRows())
            if (row->getStringAttribute ("oznaka") == a.label)
            {
                EXPECT_EQ (shown (documents, row, "znesek"), a.znesek) << a.label;
                EXPECT_EQ (shown (documents, row, "ddv"), a.ddv) << a.label;
                EXPECT_EQ (shown (documents, row, "skupaj"), a.skupaj) << a.label;
                EXPECT_EQ (shown (documents, row, "placano"), a.placano) << a.label;
                EXPECT_EQ (row->getStringAttribute ("leto"), " 2017 ");
            }

    // The statistics bar adds the amounts the rows show.
    ASSERT_NE (documents.getStatistika(), nullptr);
    auto* sums = documents.getStatistika()->getStatsItem();
    ASSERT_NE (sums, nullptr);
    // The sums are 7.17 + 4.51 = 11.68 and 43.17 + 25.03 = 68.20. With the unrounded VAT of R-2,
    // 4.5144, the first would be 11.6844 and fail.
    EXPECT_DOUBLE_EQ (sums->getDoubleAttribute ("ddv"), 11.68);
    EXPECT_DOUBLE_EQ (sums->getDoubleAttribute ("skupaj"), 68.20);

    PorociloProdajeArtiklov lines;
    load (lines, -1, -1, wines[1]);
    ASSERT_EQ (labels (lines), (std::set<juce::String>{"R-2"}));
    juce::XmlElement* row = nullptr;
    // Partial-statistics rows stand among the report's rows and must not be taken for the line of
    // R-2.
    for (auto* r : lines.getRows())
        if (!r->hasAttribute ("ign_stats"))
            row = r;
    ASSERT_NE (row, nullptr);
    // The unit price is the one after both discounts: 8.00 x 0.90 x 0.95 = 6.84, and 3 x 6.84 =
    // 20.52. The volume is 3 x 0.75 = 2.25 litres.
    EXPECT_EQ (shown (lines, row, "cena"), "6,84");
    EXPECT_EQ (shown (lines, row, "znesek"), "20,52");
    EXPECT_EQ (shown (lines, row, "ddv"), "4,51");
    EXPECT_EQ (shown (lines, row, "skupaj"), "25,03");
    EXPECT_EQ (shown (lines, row, "volumen"), "2,25");
    EXPECT_EQ (row->getStringAttribute ("addv"), "7") << "the article's rate id";
    // The text joins the variety's full name, not its short form "MF", the bottle volume of the
    // model, the year with the batch label, and the quality.
    EXPECT_EQ (row->getStringAttribute ("lot"), "Modra frankinja, 0.75l, 2016-S2, Vrhunsko");
    EXPECT_EQ (row->getStringAttribute ("rstatus"), "RacunStatus_issued");
}

TEST_F (SalesReportTest, aBlankRunGivesAnEmptyTableWithEveryColumn)
{
    PorociloProdajeArtiklov lines;
    PorociloProdajePoKupcu documents;
    for (auto* report : {(PregledBaze*) &lines, (PregledBaze*) &documents})
    {
        // Has to be set before load(), which reloads the report and leaves limit as it is.
        dynamic_cast<PorociloPogoj&> (*report).limit = 0;
        load (*report);
        EXPECT_EQ (report->getNumRows(), 0);
        EXPECT_TRUE (report->isOk()) << report->getLastError();
    }
    // With false the hidden columns are counted too, so the figure does not depend on which ones
    // are visible.
    EXPECT_EQ (lines.getTable().getHeader().getNumColumns (false), 21);
    EXPECT_EQ (documents.getTable().getHeader().getNumColumns (false), 16);
}

TEST_F (SalesReportTest, theWindowOffersThePickersEachReportTakes)
{
    // The registry is shared between tests, so it is emptied before the screens are registered and
    // again at the end.
    PorociloTypes::clear();
    registerReportsScreens();
    struct Case
    {
        int type;
        int kind;
        const char* label;
        bool articles;
        const char* name;
    };
    // Types 7 and 8 list article lines and take a batch and an article; 9 and 10 list documents
    // and take neither. Sales ask for a partner of kind 8, purchases for one of kind 4.
    for (auto& c : {Case{7, 8, "racunpregled_kupec", true, "PorociloProdajeArtiklov"},
                    Case{8, 4, "racunpregled_dobavitelj", true, "PorociloDobaveArtiklov"},
                    Case{9, 8, "racunpregled_kupec", false, "PorociloProdajePoKupcu"},
                    Case{10, 4, "racunpregled_dobavitelj", false, "PorociloProdajePoDobavitelju"}})
    {
        auto maker = PorociloTypes::getMaker (c.type);
        ASSERT_NE (maker, nullptr) << c.type;
        auto report = maker();
        auto& condition = dynamic_cast<PorociloPogoj&> (*report);
        EXPECT_EQ (report->getName(), c.name);
        EXPECT_EQ (condition.getStrankaKind(), c.kind) << c.name;
        EXPECT_EQ (condition.getStrankaLabel(), c.label) << c.name;
        EXPECT_TRUE (condition.usesStranka() && condition.usesStartDate() && condition.usesEndDate()) << c.name;
        EXPECT_EQ (condition.usesSerija(), c.articles) << c.name;
        EXPECT_EQ (condition.usesArtikel(), c.articles) << c.name;
        EXPECT_FALSE (condition.usesSkladisce() || condition.usesKlet()) << c.name;
    }
    PorociloTypes::clear();
}

TEST_F (SalesReportTest, theWindowFiltersTheLinesByTheBatchOrArticlePickedInIt)
{
    PorociloTypes::clear();
    registerReportsScreens();
    // Stored before the window is made, so that it opens with the sales by article.
    SettingsStore::current().setValue (ReportSettingKeys::porociloTip, 7);
    Porocilo window;
    setCalendarDate (*window.getStartPicker(), "2017-01-01");
    // The picker is given the last day itself, unlike load(), which gets the day after. R-3 of 1
    // February must stay out here too.
    setCalendarDate (*window.getEndPicker(), "2017-01-31");
    // Asks the window for its report on each call, because a change of type puts another report in
    // its place.
    const auto prepare = [&window]
    {
        window.buttonClicked (window.getPrepareButton());
        return labels (*window.getReport());
    };
    using Labels = std::set<juce::String>;
    EXPECT_EQ (prepare(), (Labels{"R-1", "R-2"}));

    window.getArticlePicker()->launchSelect();
    pickRow (window.getArticlePicker()->getChildWindow(), wines[1]);
    pump();
    EXPECT_EQ (window.getArticlePicker()->getButtonText(), "Vino S2");
    EXPECT_EQ (window.getReport()->getNumRows(), 0) << "a pick empties the report";
    EXPECT_EQ (prepare(), (Labels{"R-2"}));

    // Article S2 is still picked at this point. No line belongs to both S1 and S2, so R-1 can only
    // come from the batch.
    window.getBatchPicker()->launchSelect();
    pickRow (window.getBatchPicker()->childWindow.get(), batches[0]);
    pump();
    EXPECT_EQ (window.getBatchPicker()->getSerija().id, batches[0]);
    EXPECT_EQ (window.getReport()->getNumRows(), 0);
    EXPECT_EQ (prepare(), (Labels{"R-1"})) << "the batch wins over the article";

    // The deliveries take the batch at once, the article only when picked again.
    window.tipValue = 8;
    pump();
    ASSERT_EQ (window.getReport()->getName(), "PorociloDobaveArtiklov");
    // P-1 is the purchase of S1, so the new report received the batch picked under the old type.
    // S2 was never bought, so a filter by that article would leave the list empty.
    EXPECT_EQ (prepare(), (Labels{"P-1"}));
    PorociloTypes::clear();
}

TEST_F (SalesReportTest, theWindowOffersTheBatchHistoryAndShowsThePickedBatch)
{
    // S1 bottled from the wine of one vessel on 20 December 2016.
    const auto vessel = std::to_string (TestCellar::Vessel (db, "B1").klet (cellarA).volumen (100).insert());
    const auto wine = std::to_string (TestCellar::Wine (db).letnik (2016).insert());
    // The bottling is spread over tables that must agree: the same batch, wine and vessel return
    // in the inserts below, and 6 bottles of 0.75 l make the 4.5 l of the flow.
    db.exec ("INSERT INTO kompozicija (serija, vino, posoda, volumen) VALUES (" + std::to_string (batches[0]) + ", "
             + wine + ", " + vessel + ", 4.5)");
    db.exec ("INSERT INTO glavna (opravilo, datum, dt, opomba, stranka, host) VALUES (11, '2016-12-20 10:00:00', "
             "NOW(), '', 1, 1)");
    // Kept at once, since the next INSERT changes what lastId() gives while both rows below need
    // this id.
    const int bottling = lastId();
    db.exec ("INSERT INTO steklenicenje (glavna, serija, skladisce, stevilo, artikel) VALUES ("
             + std::to_string (bottling) + ", " + std::to_string (batches[0]) + ", " + std::to_string (warehouse)
             + ", 6, " + std::to_string (wines[0]) + ")");
    db.exec ("INSERT INTO pretok (glavna, posoda, smer, volumen, vino) VALUES (" + std::to_string (bottling) + ", "
             + vessel + ", 2, 4.5, " + wine + ")");

    PorociloTypes::clear();
    registerReportsScreens();
    Porocilo window;
    const auto& offered = window.getTypeChoice()->getChoices();
    const int at = offered.indexOf (juce::translate ("porocilo_dnevnikserija"));
    ASSERT_GE (at, 0) << "the batch history is offered";
    EXPECT_EQ (offered[at - 1], juce::translate ("porocilo_prodajavina_potrgih")) << "in its place";
    // StringArray gives an empty string for an index past its end, so this holds for an empty
    // entry as well as for the end of the list.
    EXPECT_TRUE (offered[at + 1].isEmpty());

    window.tipValue = 11;
    pump();
    ASSERT_NE (window.getReport(), nullptr);
    EXPECT_EQ (window.getReport()->getName(), "DnevnikSerija");
    EXPECT_TRUE (window.getBatchPicker()->isEnabled());
    EXPECT_FALSE (window.getArticlePicker()->isEnabled());
    window.buttonClicked (window.getPrepareButton());
    EXPECT_EQ (window.getReport()->getNumRows(), 0) << "no batch, no history";

    window.getBatchPicker()->launchSelect();
    pickRow (window.getBatchPicker()->childWindow.get(), batches[0]);
    pump();
    window.buttonClicked (window.getPrepareButton());
    ASSERT_EQ (window.getReport()->getNumRows(), 1);
    // The row carries the id of the glavna entry, not that of the steklenicenje row.
    EXPECT_EQ (window.getReport()->getRow (0)->getIntAttribute ("id"), bottling);
    PorociloTypes::clear();
}
