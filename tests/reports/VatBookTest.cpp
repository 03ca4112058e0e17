/*
 * Runs the issued and received VAT books over the fixture's March 2024 documents and compares the
 * rows with figures worked out by hand. The helpers at the top load a book for a period and reduce
 * it to plain lists of column names or labels, which the tests then compare. Two tests check full
 * figures, others check exclusions, a partner without a settlement, and the screen's columns,
 * title and order. The last two reach the books through the report registry and the report window,
 * both of which depend on shared state that has to be set up before use.
 */
#include "VatBookFixture.h"

#include "data/settings/SettingsStore.h"
#include "reports/Porocilo.h"
#include "reports/PorociloTypes.h"
#include "reports/RacuniIzdani.h"
#include "reports/RacuniPrejeti.h"
#include "reports/ReportSettingKeys.h"
#include "reports/ReportsScreens.h"
#include "tests/support/TestPartner.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

#include <set>

namespace
{
    // Loads a book for a half-open period: the end is the first instant no longer included. The
    // conditions are emptied and both dates set before reloadData, so the rows depend on the
    // period alone. The caller owns the book, and any row pointer taken from it must not outlive
    // it.
    template <class Book> std::unique_ptr<Book> loadBook (const juce::String& start, const juce::String& end)
    {
        auto book = std::make_unique<Book>();
        book->conditions.clear();
        book->setStartDate (start);
        book->setEndDate (end);
        book->reloadData();
        return book;
    }

    // Names keep the book's column order, so a comparison also catches a moved column. A book
    // without a column description gives an empty list, which fails the comparison instead of
    // crashing.
    std::vector<std::string> columnNames (PregledBaze& book)
    {
        std::vector<std::string> names;
        if (auto* columns = book.getColumns())
            for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
                names.push_back (column->getStringAttribute ("name").toStdString());
        return names;
    }

    std::vector<std::string> visibleColumnNames (PregledBaze& book)
    {
        std::vector<std::string> names;
        for (auto* column : book.getVisibleColumns())
            names.push_back (column->getStringAttribute ("name").toStdString());
        return names;
    }

    // Keeps row order and repeated labels. The sorting test needs the first, the
    // one-row-per-document checks the second.
    std::vector<std::string> labels (PregledBaze& book, const char* labelColumn)
    {
        std::vector<std::string> result;
        for (auto* row : book.getRows())
            result.push_back (row->getStringAttribute (labelColumn).toStdString());
        return result;
    }

    // Both ends of the range are included: (nullptr, 2, 20, {"p20a"}) gives p2 to p20 and then
    // p20a.
    std::vector<std::string> columnList (const char* first, int from, int to, std::vector<std::string> tail = {})
    {
        std::vector<std::string> names;
        if (first != nullptr)
            names.push_back (first);
        for (int i = from; i <= to; ++i)
            names.push_back ("p" + std::to_string (i));
        names.insert (names.end(), tail.begin(), tail.end());
        return names;
    }

    // Every column of every listed document against its hand-computed text;
    // a column the figures leave out must be NULL.
    void expectFigures (PregledBaze& book, const char* labelColumn, const std::vector<VatBookTest::Listed>& listed)
    {
        // A repeated label would overwrite the earlier row here, so the callers compare the row
        // count separately.
        std::map<std::string, const juce::XmlElement*> rows;
        for (auto* row : book.getRows())
            rows[row->getStringAttribute (labelColumn).toStdString()] = row;

        for (auto& document : listed)
        {
            auto found = rows.find (document.label);
            // A fatal assertion leaves only this helper: the remaining documents go unchecked, but
            // the calling test carries on.
            ASSERT_NE (found, rows.end()) << document.label << " is missing";
            for (auto& name : columnNames (book))
            {
                // The fixture's figures have no entry for this column, so the rule below would
                // demand that it be empty.
                if (name == "datumddv")
                    continue;
                // An attribute that is not there reads as an empty string, which is how NULL is
                // told from zero: 24-0004 leaves p7 out and must show nothing, while 24-0005 must
                // show "0.00" in p8.
                auto expected = document.columns.find (name);
                EXPECT_EQ (found->second->getStringAttribute (name).toStdString(),
                           expected != document.columns.end() ? expected->second : std::string())
                    << document.label << " " << name;
            }
        }
    }

    // Drops the order, because the fixture lists documents as written while a book sorts them its
    // own way.
    std::set<std::string> labelSet (const std::vector<VatBookTest::Listed>& listed)
    {
        std::set<std::string> set;
        for (auto& document : listed)
            set.insert (document.label);
        return set;
    }
} // namespace

TEST_F (VatBookTest, theIssuedBookListsTheIssuedInvoicesOfThePeriodWithTheirFigures)
{
    auto book = loadBook<RacuniIzdani> (periodStart, periodEnd);
    ASSERT_TRUE (book->isOk()) << book->getLastError();

    EXPECT_EQ (columnNames (*book), columnList ("datumddv", 1, 24));
    const auto listed = labels (*book, "p3");
    EXPECT_EQ (std::set<std::string> (listed.begin(), listed.end()), labelSet (issued));
    // The set above hides repeats. This catches a document listed once per line, such as 24-0001
    // with its three lines.
    EXPECT_EQ (listed.size(), issued.size()) << "one row per document";
    expectFigures (*book, "p3", issued);
}

TEST_F (VatBookTest, theReceivedBookListsTheReceivedInvoicesOfThePeriodWithTheirFigures)
{
    auto book = loadBook<RacuniPrejeti> (periodStart, periodEnd);
    ASSERT_TRUE (book->isOk()) << book->getLastError();

    // No document has a figure for p21, so expectFigures requires it to be empty in every row.
    EXPECT_EQ (columnNames (*book), columnList ("datumddv", 1, 20, {"p20a", "p21"}));
    const auto listed = labels (*book, "p4");
    EXPECT_EQ (std::set<std::string> (listed.begin(), listed.end()), labelSet (received));
    EXPECT_EQ (listed.size(), received.size()) << "one row per document";
    expectFigures (*book, "p4", received);
}

TEST_F (VatBookTest, neitherBookListsDocumentsOutsideItsTypesStatusesOrPeriod)
{
    auto issuedBook = loadBook<RacuniIzdani> (periodStart, periodEnd);
    auto receivedBook = loadBook<RacuniPrejeti> (periodStart, periodEnd);
    const auto a = labels (*issuedBook, "p3");
    const auto b = labels (*receivedBook, "p4");
    // The labels mix issued and received documents, and each is looked for in both books, so one
    // turning up in the wrong book fails too.
    for (auto& label : neverListed)
    {
        EXPECT_EQ (std::count (a.begin(), a.end(), label), 0) << label;
        EXPECT_EQ (std::count (b.begin(), b.end(), label), 0) << label;
    }

    // The April book takes the invoice whose service was in April, though
    // it is dated March, and not the one of a March service dated April.
    auto april = loadBook<RacuniIzdani> ("2024-04-01 00:00:00", "2024-05-01 00:00:00");
    EXPECT_EQ (labels (*april, "p3"), std::vector<std::string> ({"X-april-service"}));
    auto receivedApril = loadBook<RacuniPrejeti> ("2024-04-01 00:00:00", "2024-05-01 00:00:00");
    EXPECT_EQ (labels (*receivedApril, "p4"), std::vector<std::string> ({"X-received-april"}));
}

TEST_F (VatBookTest, aPartnerWithoutASettlementKeepsItsNameInBothBooks)
{
    // Partners made by an import carry no settlement at all.
    const int partner = TestPartner (db, "Gostilna Brez Kraja")
                            .dolgoime ("Gostilna Brez Kraja")
                            .drzava (185)
                            .davcna ("SI 99887766")
                            .tipdavka (1)
                            .tipstranke (31)
                            .insert();
    // The inner call inserts the document first and passes its id to the line. Rate 7 is the
    // fixture's 22 % rate, whose constant is local to the fixture's source.
    addBookLine (addBookDocument (0, 0, 30, partner, "24-0020", "2024-03-22", "2024-03-22", "2024-03-22"), 5, "1",
                 "10.00", 7);
    addBookLine (addBookDocument (10, 0, 30, partner, "P-120", "2024-03-22", "2024-03-22", "2024-03-22"), 101, "1",
                 "10.00", 7);

    struct Case
    {
        std::unique_ptr<PregledBaze> book;
        const char *labelColumn, *label, *nameColumn;
    };
    // Loaded only now, after both documents are inserted, since a book holds the rows of its last
    // load.
    Case cases[] = {{loadBook<RacuniIzdani> (periodStart, periodEnd), "p3", "24-0020", "p5"},
                    {loadBook<RacuniPrejeti> (periodStart, periodEnd), "p4", "P-120", "p6"}};
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const juce::XmlElement* found = nullptr;
        for (auto* row : c.book->getRows())
            if (row->getStringAttribute (c.labelColumn) == c.label)
                found = row;
        ASSERT_NE (found, nullptr);
        // The column joins name and settlement with a space, as in "Gostilna Doma Kraj", so a
        // blank may remain at the end when there is no settlement.
        EXPECT_EQ (found->getStringAttribute (c.nameColumn).trimEnd(), juce::String ("Gostilna Brez Kraja"));
    }
}

TEST_F (VatBookTest, theScreenShowsTheBooksSortedWithTheirTitleAndPeriod)
{
    auto issuedBook = loadBook<RacuniIzdani> (periodStart, periodEnd);
    // datumddv, p1, p23 and p24 are among the book's columns but are not shown.
    EXPECT_EQ (visibleColumnNames (*issuedBook), columnList (nullptr, 2, 22));
    // The title names the last day included, 31 March, although the period was set with the
    // exclusive end of 1 April.
    EXPECT_EQ (issuedBook->getTitle(), juce::translate ("obrazec_porociloobracun_ddv") + " "
                                           + juce::translate ("Porocilo_od") + "2024-03-01"
                                           + juce::translate ("Porocilo_do") + "2024-03-31");

    auto receivedBook = loadBook<RacuniPrejeti> (periodStart, periodEnd);
    EXPECT_EQ (visibleColumnNames (*receivedBook), columnList (nullptr, 2, 20, {"p20a"}));
    EXPECT_EQ (receivedBook->getTitle(), juce::translate ("obrazec_porociloodbitek_ddv") + " "
                                             + juce::translate ("Porocilo_od") + "2024-03-01"
                                             + juce::translate ("Porocilo_do") + "2024-03-31");

    // The received book in order of receipt, not of writing.
    EXPECT_EQ (labels (*receivedBook, "p4"),
               std::vector<std::string> ({"P-102", "P-103", "P-104", "P-101", "P-105", "P-106", "P-107"}));
}

TEST_F (VatBookTest, theReportWindowOffersBothBooksFromTheRegistration)
{
    // The registry is shared by the whole process, so it is emptied before registering and again
    // at the end.
    PorociloTypes::clear();
    registerReportsScreens();
    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    EXPECT_TRUE (values.contains (0) && values.contains (1));
    EXPECT_TRUE (captions.contains (juce::translate ("obrazec_porociloobracun_ddv_menu")));
    EXPECT_TRUE (captions.contains (juce::translate ("obrazec_porociloodbitek_ddv_menu")));

    auto issuedBook = PorociloTypes::getMaker (0)();
    auto receivedBook = PorociloTypes::getMaker (1)();
    EXPECT_NE (dynamic_cast<RacuniIzdani*> (issuedBook.get()), nullptr);
    EXPECT_NE (dynamic_cast<RacuniPrejeti*> (receivedBook.get()), nullptr);
    auto* condition = dynamic_cast<PorociloPogoj*> (issuedBook.get());
    ASSERT_NE (condition, nullptr);
    EXPECT_TRUE (condition->usesStartDate() && condition->usesEndDate());
    EXPECT_FALSE (condition->usesStranka() || condition->usesArtikel() || condition->usesSerija()
                  || condition->usesSkladisce() || condition->usesKlet());
    // The maker only builds the book; rows come with a later load.
    EXPECT_EQ (issuedBook->getNumRows(), 0) << "made empty";
    PorociloTypes::clear();
}

TEST_F (VatBookTest, theReportWindowLoadsEachBookForThePickedDays)
{
    PorociloTypes::clear();
    registerReportsScreens();
    auto& settings = SettingsStore::current();
    // Stored dates or a stored calendar choice could otherwise influence the window built below.
    for (const auto& key : {ReportSettingKeys::porociloUsecalendar, ReportSettingKeys::porociloStartdate,
                            ReportSettingKeys::porociloEnddate})
        settings.removeValue (key);

    struct Case
    {
        int type;
        const char* labelColumn;
        std::set<std::string> expected;
    };
    const Case cases[] = {{0, "p3", labelSet (issued)}, {1, "p4", labelSet (received)}};
    for (auto& c : cases)
    {
        // Set before the window is constructed, because this setting is the only thing here that
        // tells it which book to prepare.
        settings.setValue (ReportSettingKeys::porociloTip, c.type);
        Porocilo window;
        window.setSize (1000, 700);
        // The last day picked is the 31st: the window hands the day after it.
        setCalendarDate (*window.getStartPicker(), "2024-03-01");
        // An end one day too late would let in X-april-service, supplied on 1 April at 10:00.
        setCalendarDate (*window.getEndPicker(), "2024-03-31");
        window.buttonClicked (window.getPrepareButton());

        auto* book = window.getReport();
        ASSERT_NE (book, nullptr);
        const auto listed = labels (*book, c.labelColumn);
        EXPECT_EQ (std::set<std::string> (listed.begin(), listed.end()), c.expected) << c.type;
    }
    // Settings outlive the window, so the chosen type is removed for whatever test runs next.
    settings.removeValue (ReportSettingKeys::porociloTip);
    PorociloTypes::clear();
}
