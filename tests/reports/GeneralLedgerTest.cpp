/*
 * Checks PorociloGlavna against journal entries booked through the fixture: which ones it lists,
 * and the accounts, amounts, texts, dates and order it gives them. A test books its entries first,
 * then loadLedger sets the period and loads, and rowsByLabel and cell turn the loaded rows into
 * strings to compare. Labels serve as row keys, so they must be unique within a test. The last
 * test goes through the PorociloTypes registry instead, filling and emptying it itself.
 */
#include "GeneralLedgerFixture.h"

#include "reports/PorociloGlavna.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"

#include <map>
#include <set>

namespace
{
    // Conditions are cleared before the dates are set, so the period is the only condition a test
    // adds. The end is exclusive: periodEnd, midnight on 1 June, still takes in all of 31 May.
    std::unique_ptr<PorociloGlavna> loadLedger (const juce::String& start, const juce::String& end)
    {
        auto ledger = std::make_unique<PorociloGlavna>();
        ledger->conditions.clear();
        ledger->setStartDate (start);
        ledger->setEndDate (end);
        ledger->reloadData();
        return ledger;
    }

    // The map holds the pointers from getRows, not copies, so keep the ledger alive and do not
    // reload it while the map is in use. Rows with the same p5 collapse into the last one, which a
    // check of the map alone cannot show.
    std::map<std::string, const juce::XmlElement*> rowsByLabel (PorociloGlavna& ledger)
    {
        std::map<std::string, const juce::XmlElement*> rows;
        for (auto* row : ledger.getRows())
            rows[row->getStringAttribute ("p5").toStdString()] = row;
        return rows;
    }

    // A missing row yields a text no column is expected to hold, so the comparison fails readably
    // instead of dereferencing null. An absent attribute reads as "", the same as an empty one.
    std::string cell (const juce::XmlElement* row, const char* column)
    {
        return row == nullptr ? "<no row>" : row->getStringAttribute (column).toStdString();
    }
} // namespace

TEST_F (GeneralLedgerTest, theAccountFollowsPartnerClassPaymentMethodAndSide)
{
    translateAccounts();
    struct Case
    {
        const char* label;
        int tip;
        int partner;
        int nacinplacila;
        const char* account; ///< "" for none
    };
    // Types 0 and 2 give 12xx, types 10 and 12 give 22xx. For home and unregistered EU partners
    // the ending is 01 with payment methods 1 to 3 and 00 with the others. Registered EU partners
    // get 10, and partners outside the EU, without a country or missing altogether get 11,
    // whatever the method. So cash from an unregistered EU partner is 1201, from a registered one
    // 1210.
    const Case cases[] = {
        {"home cheque", 0, home, 1, "1201"},
        {"home cash", 0, home, 2, "1201"},
        {"home card", 2, home, 3, "1201"},
        {"home transfer", 0, home, 4, "1200"},
        {"home other method", 0, home, 7, "1200"},
        {"home supplier cash", 10, home, 2, "2201"},
        {"home supplier transfer", 12, home, 4, "2200"},
        {"eu unregistered transfer", 0, euUnregistered, 4, "1200"},
        {"eu unregistered cash", 0, euUnregistered, 2, "1201"},
        {"eu unregistered supplier", 10, euUnregistered, 5, "2200"},
        {"eu registered cash", 0, euRegistered, 2, "1210"},
        {"eu registered transfer", 2, euRegistered, 4, "1210"},
        {"eu registered supplier cash", 10, euRegistered, 1, "2210"},
        {"outside unregistered cash", 0, outsideEu, 2, "1211"},
        {"outside registered transfer", 0, outsideEuRegistered, 4, "1211"},
        {"outside supplier", 12, outsideEuRegistered, 3, "2211"},
        {"no partner", 0, 0, 2, "1211"},
        {"no partner supplier", 10, 0, 4, "2211"},
        {"no country", 0, noCountry, 2, "1211"},
        {"no country supplier", 10, noCountry, 2, "2211"},
        {"delivery note", 6, home, 2, ""},
    };
    for (auto& c : cases)
    {
        Entry e;
        // Received types are booked under operation 14 here too, so the expected 22xx accounts can
        // only come from the document type.
        e.opravilo = c.tip == 6 ? 33 : 14;
        e.tip = c.tip;
        e.partner = c.partner;
        e.nacinplacila = c.nacinplacila;
        e.label = c.label;
        addEntry (e);
    }

    auto ledger = loadLedger (periodStart, periodEnd);
    ASSERT_TRUE (ledger->isOk()) << ledger->getLastError();
    const auto rows = rowsByLabel (*ledger);
    // Equal sizes show that no label was lost and that no unexpected one was listed.
    EXPECT_EQ (rows.size(), std::size (cases));
    for (auto& c : cases)
    {
        auto found = rows.find (c.label);
        const auto* row = found != rows.end() ? found->second : nullptr;
        EXPECT_EQ (cell (row, "p1"), c.account) << c.label;
        EXPECT_EQ (cell (row, "p2"), *c.account != 0 ? "K" + std::string (c.account) : "") << c.label;
    }
}

TEST_F (GeneralLedgerTest, debitAndCreditAreTheTotalByMethodAndThePaidAmountBySide)
{
    // Two lines of 1 x 0.07 at 22 %: net 0.14; VAT per line 0.0154 -> 0.02,
    // summed 0.04 (method 0); the document's 0.0308 -> 0.03 (methods 1 and 2).
    struct Case
    {
        const char* label;
        int tip, metoda;
        const char* paid;
        // For issued types p8 is the document total and p9 the paid amount; for received types the
        // two swap. "received m1" thus has 2.50 paid in p8 and its total, 0.14 + 0.03 = 0.17, in
        // p9.
        const char* p8;
        const char* p9;
    };
    const Case twoLines[] = {
        {"issued m0", 0, 0, "5", "0.18", "5.00"},      {"issued m1", 0, 1, "0.17", "0.17", "0.17"},
        {"issued m2", 2, 2, "0", "0.17", "0.00"},      {"received m0", 10, 0, "0.18", "0.18", "0.18"},
        {"received m1", 12, 1, "2.5", "2.50", "0.17"},
    };
    for (auto& c : twoLines)
    {
        Entry e;
        // Pairs each document type with its own operation: 10 with 21, 12 with 32, 2 with 22 and 0
        // with 14.
        e.opravilo = c.tip == 10 ? 21 : c.tip == 12 ? 32 : c.tip == 2 ? 22 : 14;
        e.tip = c.tip;
        e.metoda = c.metoda;
        e.partner = home;
        e.label = c.label;
        e.paid = c.paid;
        const int d = addEntry (e);
        addEntryLine (d, "1", "0.07", general22);
        addEntryLine (d, "1", "0.07", general22);
    }

    // Method 2 at two rates: 3 x (1 x 0.07) at 22 %, net 0.21, VAT of the
    // rate 0.0462 -> 0.05; 1 x 0.16 at 9.5 %, VAT 0.0152 -> 0.02. Per rate
    // 0.07, where method 1 would give 0.0614 -> 0.06 and method 0 0.08.
    Entry e;
    e.tip = 0;
    e.metoda = 2;
    e.partner = home;
    e.label = "two rates";
    int d = addEntry (e);
    for (int i = 0; i < 3; ++i)
        addEntryLine (d, "1", "0.07", general22);
    addEntryLine (d, "1", "0.16", reduced95);

    // No lines: no total, the paid amount still stands on its side.
    e.metoda = 1;
    e.label = "no lines";
    // The same Entry is reused from here on, so this paid amount also goes to the received
    // document and the claim.
    e.paid = "12.3";
    addEntry (e);
    e.tip = 10;
    e.opravilo = 21;
    e.label = "no lines received";
    addEntry (e);

    // A claim of a document type of neither side: no amounts.
    e.tip = 6;
    e.opravilo = 33;
    e.label = "claim";
    // The claim has both a paid amount of 12.30 and a line of 10.00, so its blank columns must
    // come from its type and not from missing figures.
    d = addEntry (e);
    addEntryLine (d, "1", "10.00", general22);

    auto ledger = loadLedger (periodStart, periodEnd);
    ASSERT_TRUE (ledger->isOk()) << ledger->getLastError();
    // Not const, because operator[] is used below; for an unknown label it adds a null pointer,
    // which cell reports as a missing row.
    auto rows = rowsByLabel (*ledger);
    for (auto& c : twoLines)
    {
        EXPECT_EQ (cell (rows[c.label], "p8"), c.p8) << c.label;
        EXPECT_EQ (cell (rows[c.label], "p9"), c.p9) << c.label;
    }
    // Net 0.21 + 0.16 = 0.37, plus VAT of 0.07. Method 1 would give 0.43 and method 0 0.45, so the
    // result tells the three apart.
    EXPECT_EQ (cell (rows["two rates"], "p8"), "0.44");
    // A document without lines has a blank total, not 0.00, whereas a paid amount of zero is
    // written as "0.00" in "issued m2" above.
    EXPECT_EQ (cell (rows["no lines"], "p8"), "");
    EXPECT_EQ (cell (rows["no lines"], "p9"), "12.30");
    EXPECT_EQ (cell (rows["no lines received"], "p8"), "12.30");
    EXPECT_EQ (cell (rows["no lines received"], "p9"), "");
    EXPECT_EQ (cell (rows["claim"], "p8"), "");
    EXPECT_EQ (cell (rows["claim"], "p9"), "");
}

TEST_F (GeneralLedgerTest, entriesAreChosenByStatusOperationAndTheVatDateOfTheirDocument)
{
    struct Case
    {
        const char* label;
        int opravilo, tip, status;
        const char* vatDate;
        const char* bookingDate;
        bool listed;
    };
    // Each unlisted case fails on one point only: its status, VAT date or operation. The fixture
    // adds 10:00:00 to the VAT date, so 31 May falls inside the period and 1 June after its end,
    // while the booking date has no say.
    const Case cases[] = {
        {"issued", 14, 0, 30, "2024-05-10", "2024-05-11", true},
        {"cancelled", 14, 0, 26, "2024-05-10", "2024-05-11", true},
        {"being issued", 14, 0, 20, "2024-05-10", "2024-05-11", false},
        {"draft", 14, 0, 10, "2024-05-10", "2024-05-11", false},
        {"booked in June", 21, 10, 30, "2024-05-31", "2024-06-03", true},
        {"booked in May, VAT in April", 21, 10, 30, "2024-04-30", "2024-05-02", false},
        {"VAT on the first day", 22, 2, 30, "2024-05-01", "2024-05-01", true},
        {"VAT on the exclusive end", 14, 0, 30, "2024-06-01", "2024-05-20", false},
        {"other received", 32, 12, 40, "2024-05-15", "2024-05-15", true},
        {"claim", 33, 10, 30, "2024-05-16", "2024-05-16", true},
        {"other operation", 1, 0, 30, "2024-05-17", "2024-05-17", false},
    };
    std::set<std::string> expected;
    for (auto& c : cases)
    {
        Entry e;
        e.opravilo = c.opravilo;
        e.tip = c.tip;
        e.status = c.status;
        e.partner = home;
        e.label = c.label;
        e.vatDate = c.vatDate;
        e.bookingDate = c.bookingDate;
        addEntry (e);
        if (c.listed)
            expected.insert (c.label);
    }
    // A journal entry of a booking operation without a document.
    db.exec ("INSERT INTO glavna (opravilo, datum, dt, opomba) VALUES (14, '2024-05-12 08:00:00', "
             "'2024-05-12 08:00:00', 'brez racuna')");

    auto ledger = loadLedger (periodStart, periodEnd);
    ASSERT_TRUE (ledger->isOk()) << ledger->getLastError();
    std::set<std::string> listed;
    for (auto& [label, row] : rowsByLabel (*ledger))
        listed.insert (label);
    EXPECT_EQ (listed, expected);
    // The set hides duplicates, so the row count is what would reveal an entry listed twice.
    EXPECT_EQ (ledger->getNumRows(), (int) expected.size());
}

TEST_F (GeneralLedgerTest, theLabelAndTheNoteAreCutAndTheDatesWrittenAsDayMonthYear)
{
    Entry e;
    e.partner = home;
    // The "b" is the 30th character and the "c" the 31st, so a limit one too short or too long
    // changes the result. The note does the same around 160.
    e.label = std::string (29, 'a') + "bc";
    e.note = std::string (159, 'n') + "op";
    e.documentDate = "2024-05-02";
    e.bookingDate = "2024-05-03";
    addEntry (e);

    auto ledger = loadLedger (periodStart, periodEnd);
    ASSERT_EQ (ledger->getNumRows(), 1);
    const auto* row = ledger->getRows()[0];
    EXPECT_EQ (cell (row, "p5"), std::string (29, 'a') + "b");
    EXPECT_EQ (cell (row, "p10"), std::string (159, 'n') + "o");
    EXPECT_EQ (cell (row, "p3"), "03052024");
    EXPECT_EQ (cell (row, "p4"), "02052024");
    EXPECT_EQ (cell (row, "p6"), "");
    // The literal holds a non-ASCII letter, so it is decoded explicitly as UTF-8.
    EXPECT_EQ (cell (row, "p7"), juce::String::fromUTF8 ("Račun").toStdString());
    // Unlike p3 and p4, this column keeps the date in its stored form, time included.
    EXPECT_EQ (cell (row, "datumddv"), "2024-05-10 10:00:00");
}

TEST_F (GeneralLedgerTest, accountTranslationsAreInsertedAsEscapedTextsOrAsTheirKeys)
{
    // 1201 holds quotes and a backslash; 2211 is not translated at all.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings ("\"furs_glavnaknjiga_konto1201\" = \"12'01 \\\\'; DROP TABLE glavna; -- \"\n"
                                    "\"furs_glavnaknjiga_konto1200\" = \"Kupci \\\"doma\\\"\"\n",
                                    false));
    // The mapping parser unescapes the text, so the expected value is read back through JUCE
    // rather than spelled out again. The assertion then makes sure that a quote survived, without
    // which the test would prove little.
    const auto translated1201 = juce::translate ("furs_glavnaknjiga_konto1201");
    ASSERT_TRUE (translated1201.contains ("'"));

    Entry e;
    e.partner = home;
    e.nacinplacila = 2;
    e.label = "cash";
    addEntry (e);
    e.nacinplacila = 4;
    e.label = "transfer";
    addEntry (e);
    e.tip = 10;
    e.opravilo = 21;
    e.partner = outsideEu;
    e.label = "outside";
    addEntry (e);

    // Counted before and after the load: the translation has to arrive as plain text and leave the
    // journal rows untouched.
    const auto entries = db.value ("SELECT COUNT(*) FROM glavna");
    auto ledger = loadLedger (periodStart, periodEnd);
    ASSERT_TRUE (ledger->isOk()) << ledger->getLastError();
    auto rows = rowsByLabel (*ledger);
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (cell (rows["cash"], "p2"), translated1201.toStdString());
    EXPECT_EQ (cell (rows["transfer"], "p2"), "Kupci \"doma\"");
    // JUCE returns the key itself when it has no translation, so the key becomes the account text.
    EXPECT_EQ (cell (rows["outside"], "p2"), "furs_glavnaknjiga_konto2211");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM glavna"), entries);
}

TEST_F (GeneralLedgerTest, theScreenShowsTheLedgerSortedByEntryWithItsTitle)
{
    Entry e;
    e.partner = home;
    e.label = "later";
    e.bookingDate = "2024-05-20";
    addEntry (e);
    // The entry with the later date is inserted first, so ordering by id and ordering by booking
    // date give opposite results.
    const int laterEntry = lastEntry;
    e.label = "earlier";
    e.bookingDate = "2024-05-04";
    addEntry (e);
    const int earlierEntry = lastEntry;

    auto ledger = loadLedger (periodStart, periodEnd);
    EXPECT_EQ (ledger->getName(), "PorociloGlavna");
    // The title names the last day included, 31 May, although the period's end is set to 1 June.
    EXPECT_EQ (ledger->getTitle(), "obrazec_porociloglavna Porocilo_od2024-05-01Porocilo_do2024-05-31");
    EXPECT_TRUE (ledger->hasGroupExport());

    std::vector<std::string> visible;
    for (auto* column : ledger->getVisibleColumns())
        visible.push_back (column->getStringAttribute ("name").toStdString());
    // The columns p2, p6 and p10 are not shown, yet the rows still carry p2 and p10, as other
    // tests read them.
    EXPECT_EQ (visible, (std::vector<std::string>{"p1", "p3", "p4", "p5", "p7", "p8", "p9"}));

    ASSERT_EQ (ledger->getNumRows(), 2);
    const auto& header = ledger->getTable().getHeader();
    EXPECT_EQ (header.getSortColumnId(), 1);
    EXPECT_TRUE (header.isSortedForwards());
    std::vector<int> order;
    for (auto* row : ledger->getRows())
        order.push_back (row->getIntAttribute ("id"));
    EXPECT_EQ (order, (std::vector<int>{laterEntry, earlierEntry}));
}

TEST_F (GeneralLedgerTest, theReportWindowOffersTheLedgerFromTheRegistration)
{
    // The registry is shared state: it is emptied first so that only registerReportsScreens can
    // have supplied the offer, and again at the end so that nothing is left for later tests.
    PorociloTypes::clear();
    registerReportsScreens();
    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    // This 14 is the report's key in the registry, not the journal operation of the same number.
    EXPECT_TRUE (values.contains (14));
    EXPECT_TRUE (captions.contains (juce::translate ("obrazec_porociloglavna_menu")));

    auto report = PorociloTypes::getMaker (14)();
    EXPECT_NE (dynamic_cast<PorociloGlavna*> (report.get()), nullptr);
    auto* condition = dynamic_cast<PorociloPogoj*> (report.get());
    // An assertion rather than an expectation, because the pointer is dereferenced next.
    ASSERT_NE (condition, nullptr);
    EXPECT_TRUE (condition->usesStartDate() && condition->usesEndDate());
    EXPECT_FALSE (condition->usesStranka() || condition->usesArtikel() || condition->usesSerija()
                  || condition->usesSkladisce() || condition->usesKlet());
    EXPECT_EQ (report->getNumRows(), 0) << "made empty";
    PorociloTypes::clear();
}
