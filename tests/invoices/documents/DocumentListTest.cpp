/*
 * Checks the document browser against rows in a database: the columns of its query, the VAT worked
 * out by that query, the filters, and the warning when premises or register are missing. Tests
 * insert documents and lines, then read them either straight through getListQuery() or through a
 * browser whose reload() applies its filter. The filter test uses one browser for all its parts,
 * so it empties the table and resets fields between them, and the order of those steps matters.
 */
#include "BrowserFixture.h"
#include "warehouse/WarehouseSettingKeys.h"

#include "data/values/Decimal.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

namespace
{
    juce::String amount (const juce::XmlElement& row, const char* column)
    {
        // An empty amount stays empty, so a document without lines is not mistaken for one of
        // 0.00.
        const auto text = row.getStringAttribute (column);
        return text.isEmpty() ? text : Decimal::fromText (text).toString2();
    }
} // namespace

TEST_F (BrowserTest, theListQueryHasItsColumnsInOrder)
{
    SQLtoXml data;
    // The condition is false for all rows, yet the result still describes its columns, so no
    // documents are needed.
    ASSERT_NE (data.sqlQuery (PregledBazeRacun::getListQuery (" WHERE 0")), nullptr);
    const juce::StringArray expected{
        "id",           "glavna",    "tip",         "avtor",        "kupecracun", "nacinplacila", "kupecdostava",
        "nacindostave", "besedilo",  "status",      "oznakapp",     "Blagajna",   "Leto",         "Zaporedna",
        "oznaka",       "Dobavnica", "narocilnica", "Datum",        "DatumOpr",   "Rok",          "datumprejeto",
        "Avtor",        "Kupec",     "Naslov",      "Dostava",      "Placilo",    "Popust",       "DDV",
        "Znesek",       "Skupaj",    "Placano",     "DatumPlacila", "sklic",      "kopija",       "drzavaid",
        "drzavaeu",     "dnicezrok", "datumddv"};
    juce::StringArray names;
    for (auto* column : data.getColumns()->getChildWithTagNameIterator ("COLUMN"))
        names.add (column->getStringAttribute ("name"));
    EXPECT_EQ (names, expected);

    PregledBazeRacun browser (true);
    // Column ids are positions in the query counted from 1, so a column added in the middle shifts
    // the ids after it. The lookup must also respect case: avtor is 4 and Avtor is 22.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (browser.getColumnIdForAttributeName (expected[i]), i + 1) << expected[i];
    juce::StringArray visible;
    for (auto* column : browser.getVisibleColumns())
        visible.add (column->getStringAttribute ("name"));
    EXPECT_EQ (visible, juce::StringArray ({"Leto", "oznaka", "Datum", "Rok", "Kupec", "Skupaj", "Placano"}));
}

TEST_F (BrowserTest, theListComputesVatByTheDocumentsMethod)
{
    struct Line
    {
        const char *kolicina, *cena, *popust;
        int ddv;
    };
    struct Document
    {
        const char* name;
        const char* popust;
        std::vector<Line> lines;
        const char* znesek;
        // The index is the method, 0 to 2. The figures show the difference: 0 rounds the VAT of
        // each line, 1 rounds the sum once, and 2 rounds per rate. Document V gives 0.96 + 3.81 +
        // 3.54 + 2.37 = 10.68, then 10.66725 as 10.67, then 4.76 + 5.90 = 10.66.
        const char* ddv[3];
        const char* skupaj[3];
    };
    // 3 is the 9.5 % rate, 7 the 22 % one.
    const Document documents[] = {
        {"two lines of 0.15 at 9.5 %",
         "0",
         {{"1", "0.15", "0", 3}, {"1", "0.15", "0", 3}},
         "0.30",
         {"0.02", "0.03", "0.03"},
         {"0.32", "0.33", "0.33"}},
        {"0.15 at 9.5 % and 0.06 at 22 %",
         "0",
         {{"1", "0.15", "0", 3}, {"1", "0.06", "0", 7}},
         "0.21",
         {"0.02", "0.03", "0.02"},
         {"0.23", "0.24", "0.23"}},
        {"V",
         "0",
         {{"1", "4.35", "0", 7}, {"2", "8.65", "0", 7}, {"5", "7.45", "0", 3}, {"6", "4.15", "0", 3}},
         "83.80",
         {"10.68", "10.67", "10.66"},
         {"94.48", "94.47", "94.46"}},
        {"W",
         "5",
         {{"24", "12.40", "0", 3}, {"24", "6.90", "0", 3}, {"12", "5.90", "0", 7}, {"3", "5.55", "5", 7}},
         "522.33",
         {"59.92", "59.91", "59.90"},
         {"582.25", "582.24", "582.23"}},
        {"no lines", "0", {}, "", {"", "", ""}, {"", "", ""}},
    };

    for (const auto& document : documents)
        for (int metoda = 0; metoda < 3; ++metoda)
        {
            // The strings continue the insert's column list and value list, hence the leading
            // commas. Each method gets a document of its own, and the query below picks it by id.
            const int id = addDocument (0, 30, ", metoda, popust",
                                        ", " + std::to_string (metoda) + ", " + std::string (document.popust));
            for (const auto& line : document.lines)
                addLine (id, line.kolicina, line.cena, line.ddv, line.popust);

            SQLtoXml data;
            data.sqlQuery (PregledBazeRacun::getListQuery (" WHERE r.id=" + juce::String (id)));
            // This must hold for the document without lines too, which an inner join to the lines
            // would lose.
            ASSERT_EQ (data.getNumRows(), 1);
            const auto& row = *data.getRow (0);
            const auto where = std::string (document.name) + ", method " + std::to_string (metoda);
            EXPECT_EQ (amount (row, "Znesek"), document.znesek) << where;
            EXPECT_EQ (amount (row, "DDV"), document.ddv[metoda]) << where;
            EXPECT_EQ (amount (row, "Skupaj"), document.skupaj[metoda]) << where;
        }
}

TEST_F (BrowserTest, theFiltersSelectTheRightDocuments)
{
    PregledBazeRacun browser (true);
    // With -1 no year is set, so the section being tested does the narrowing.
    browser.filter.leto = -1;

    // The VAT date: the date of service of invoices, the date of a delivery
    // note, the date received of a received invoice; both end days whole.
    const int lastDay = addDocument (0, 30, ", datumopravila, datum", ", '2024-03-31 23:59:00', '2024-04-02'");
    const int firstDay = addDocument (2, 30, ", datumopravila", ", '2024-03-01 00:00:00'");
    const int outside = addDocument (0, 30, ", datumopravila, datum", ", '2024-04-01 00:00:00', '2024-03-10'");
    const int note = addDocument (6, 30, ", datum, datumopravila", ", '2024-03-15 10:00:00', '2024-05-01'");
    const int received = addDocument (10, 30, ", datumprejeto, datumopravila", ", '2024-03-20', '2024-05-01'");
    // The times 15:00 and 08:00 must not cut the range: the documents of 00:00 on the first day
    // and 23:59 on the last are both expected.
    setCalendarDate (*browser.startCalendar, "2024-03-01 15:00:00");
    setCalendarDate (*browser.endCalendar, "2024-03-31 08:00:00");
    for (auto [tip, expected] : {std::pair{3, std::vector<int>{lastDay, firstDay}}, {6, {note}}, {10, {received}}})
    {
        browser.filter.tip = tip;
        reloadWith (browser, PregledBazeRacun::sectionDates, true);
        EXPECT_EQ (listedIds (browser), expected) << "type " << tip;
    }
    EXPECT_EQ (browser.letoValue.toString(), "");
    EXPECT_EQ (browser.filter.leto, -1);
    // The exact comparison above already proves that this document is left out; the call just
    // keeps the compiler from warning about the unused id.
    juce::ignoreUnused (outside);
    // An open section would go on narrowing the later parts, so it is closed before the table is
    // emptied.
    browser.getFilterPanel().setSectionOpen (PregledBazeRacun::sectionDates, false);
    db.exec ("DELETE FROM racun");

    // The number, anywhere and in any case.
    browser.filter.tip = 0;
    const int ab = addDocument (0, 30, ", oznaka", ", 'AB-12'");
    const int xab = addDocument (0, 30, ", oznaka", ", 'xab'");
    addDocument (0, 30, ", oznaka", ", 'A-B'");
    // The doubled quote is SQL for a single one, so the stored number is O'AB, which contains AB
    // and belongs in the first result too.
    const int quoted = addDocument (0, 30, ", oznaka", ", 'O''AB'");
    browser.filter.oznaka = "ab";
    browser.reload();
    EXPECT_EQ (listedIds (browser), (std::vector<int>{ab, xab, quoted}));
    browser.filter.oznaka = "o'a";
    browser.reload();
    EXPECT_EQ (listedIds (browser), std::vector<int>{quoted});
    db.exec ("DELETE FROM racun");

    // A percent sign, an underscore and a backslash are looked for as typed.
    const int percent = addDocument (0, 30, ", oznaka", ", '50%-1'");
    addDocument (0, 30, ", oznaka", ", '501'");
    const int underscore = addDocument (0, 30, ", oznaka", ", 'A_B'");
    addDocument (0, 30, ", oznaka", ", 'AXB'");
    // Four backslashes in the source are two in the SQL and one in the stored number. The unlisted
    // neighbours 501, AXB and AB would turn up if the percent sign or underscore worked as a
    // wildcard or the backslash were swallowed.
    const int backslash = addDocument (0, 30, ", oznaka", ", 'A\\\\B'");
    addDocument (0, 30, ", oznaka", ", 'AB'");
    for (auto [typed, expected] : {std::pair{"50%", std::vector<int>{percent}},
                                   {"a_b", {underscore}},
                                   {"a\\b", {backslash}},
                                   {"%", {percent}},
                                   {"_", {underscore}}})
    {
        browser.filter.oznaka = typed;
        browser.reload();
        EXPECT_EQ (listedIds (browser), expected) << typed;
    }
    browser.filter.oznaka = {};
    db.exec ("DELETE FROM racun");

    // The buyer's sales area.
    std::map<int, int> byBuyer;
    // The last buyer, nowhere, appears in none of the expected lists, so all three areas must
    // leave it out.
    for (int buyer : {slovenian, austrian, norwegian, nowhere})
        byBuyer[buyer] = addDocument (0, 30, ", kupecracun", ", " + std::to_string (buyer));
    // The section has to be open, because the area has no effect while it is closed.
    browser.getFilterPanel().setSectionOpen (PregledBazeRacun::sectionCountry, true);
    for (auto [trg, expected] :
         {std::pair{1, std::vector<int>{byBuyer[slovenian]}}, {2, {byBuyer[austrian]}}, {4, {byBuyer[norwegian]}}})
    {
        browser.trgValue = trg;
        browser.reload();
        EXPECT_EQ (listedIds (browser), expected) << "area " << trg;
    }
    browser.trgValue = 0;
    browser.getFilterPanel().setSectionOpen (PregledBazeRacun::sectionCountry, false);
    db.exec ("DELETE FROM racun");

    // Issued and not fully paid, more than 30 days past due.
    const std::string longAgo = ", DATE_SUB(NOW(), INTERVAL 31 DAY)", lately = ", DATE_SUB(NOW(), INTERVAL 29 DAY)";
    std::vector<int> overdue;
    // 30 and 59 are the ends of the accepted status range, while 20, 26 and 60 lie outside it. The
    // due dates of 31 and 29 days ago stand on either side of the 30-day limit.
    for (int status : {30, 50, 59})
        overdue.push_back (addDocument (0, status, ", datumvalute", longAgo));
    for (int status : {20, 26, 60})
        addDocument (0, status, ", datumvalute", longAgo);
    addDocument (0, 30, ", datumvalute", lately);
    browser.filter.tip = -1;
    browser.dniZamudeValue = "30";
    reloadWith (browser, PregledBazeRacun::sectionDue, true);
    EXPECT_EQ (listedIds (browser), overdue);
}

TEST_F (BrowserTest, withoutPremisesOrRegisterEveryReloadWarnsAndKeepsTheRows)
{
    const int id = addDocument (0, 30);
    PregledBazeRacun browser (true);
    browser.filter.leto = 2024;
    browser.reload();
    ASSERT_EQ (listedIds (browser), std::vector<int>{id});

    auto& settings = SettingsStore::current();
    for (auto [key, message] : {std::pair{WarehouseSettingKeys::oznakappId, "ERROR.MAIN.002"},
                                {WarehouseSettingKeys::blagajnaid, "ERROR.MAIN.007"}})
    {
        settings.setValue (key, 99);
        // This document would join the list if the reload went through, so an unchanged list
        // proves that the old rows were kept.
        addDocument (0, 30);
        // The second round shows that the warning comes again and is not given just once.
        for (int i = 0; i < 2; ++i)
        {
            const auto before = dialogs.getShown().size();
            browser.reload();
            ASSERT_EQ (dialogs.getShown().size(), before + 1) << key;
            EXPECT_EQ (dialogs.getShown().back().text, juce::translate (message));
            EXPECT_EQ (listedIds (browser), std::vector<int>{id});
        }
        // The valid id is put back so that the next round fails on the register alone.
        settings.setValue (key, key == WarehouseSettingKeys::oznakappId ? 3 : 5);
    }
    EXPECT_TRUE (log.contains ("WARNING: ni dolocenega poslovnega prostora ali blagajne"));
}
