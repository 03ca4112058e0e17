/*
 * Checks how the document browser sums the money of its rows, and which colour a document's status
 * and due date give it in the list and in the two legends. The database tests store documents,
 * load them with getListQuery and sqlQuery, and call updateTableContent before reading the totals.
 * The colour rules are tested on functions that take the current time as an argument, so those
 * results don't depend on the clock. The legends are compared entry by entry, painted into an
 * image, and built again after their status table is dropped, so that step has to stay last.
 */
#include "BrowserFixture.h"

#include "invoices/documents/RStatusColorsPrenosnica.h"
#include "invoices/documents/RStatusColorsRacun.h"

namespace
{
    // Gives a calendar day relative to the given one, without a time; the caller appends one. From
    // 2024-03-15, -1 gives 2024-03-14.
    juce::String sqlDay (juce::Time today, int daysFromToday)
    {
        return (today + juce::RelativeTime::days (daysFromToday)).formatted ("%Y-%m-%d");
    }

    // The six sums as the browser prints them, each net amount followed by its VAT. The
    // initialisers below rely on this order.
    struct Totals
    {
        const char *open, *openVat, *paid, *paidVat, *intime, *intimeVat;
    };

    // Compares the printed text, not numbers, so rounding and the decimal comma are tested too.
    // The where text tells which case failed.
    void expectTotals (const PregledBazeRacun& b, const Totals& t, const std::string& where)
    {
        EXPECT_EQ (b.openTotal.toString(), t.open) << where;
        EXPECT_EQ (b.openVat.toString(), t.openVat) << where;
        EXPECT_EQ (b.paidTotal.toString(), t.paid) << where;
        EXPECT_EQ (b.paidVat.toString(), t.paidVat) << where;
        EXPECT_EQ (b.intimeTotal.toString(), t.intime) << where;
        EXPECT_EQ (b.intimeVat.toString(), t.intimeVat) << where;
    }
} // namespace

TEST_F (BrowserTest, theTotalsSplitEachDocumentIntoPaidOpenAndInTime)
{
    struct Case
    {
        const char* name;
        int status;
        // Gross amount already paid, held as text because it is spliced into the SQL as it stands.
        const char* placano;
        // Negative is overdue, positive is still in time; this decides whether the unpaid rest
        // counts as open or as in time.
        int dueInDays;
        bool withLine;
        // The expected sums start from a gross of 122.00. A payment is split by dividing it by
        // 1.22, and the rest is what remains of net and VAT: 40.67 gives 33.34 and 7.33, leaving
        // 66.66 and 14.67. Paying 150 gives 122.95 and 27.05, so the open sums turn negative,
        // -22.95 and -5.05.
        Totals totals;
    };
    // One line of 100.00 at 22 %.
    const Case cases[] = {
        {"unpaid, due yesterday", 30, "0", -1, true, {"100,00", "22,00", "0,00", "0,00", "0,00", "0,00"}},
        {"61.00 paid, due tomorrow", 50, "61", 1, true, {"0,00", "0,00", "50,00", "11,00", "50,00", "11,00"}},
        {"paid in full", 60, "122", -5, true, {"0,00", "0,00", "100,00", "22,00", "0,00", "0,00"}},
        {"overpaid", 60, "150", -5, true, {"-22,95", "-5,05", "122,95", "27,05", "0,00", "0,00"}},
        {"a third paid", 41, "40.67", -1, true, {"66,66", "14,67", "33,34", "7,33", "0,00", "0,00"}},
        {"cancelled", 26, "0", -1, true, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
        {"being issued", 20, "0", -1, true, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
        {"no lines, no net", 30, "10", -1, false, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
    };

    // Taken once, so all cases count from the same day even if the run passes midnight.
    const auto now = juce::Time::getCurrentTime();
    // One browser serves all the cases, so each reload has to replace the sums of the previous
    // case, not add to them.
    PregledBazeRacun browser (true);
    for (const auto& c : cases)
    {
        // The due time is fixed at 08:00, so a day back is past and a day ahead is still to come
        // at whatever hour the test runs.
        const int id = addDocument (0, c.status, ", placanavrednost, datumvalute",
                                    ", " + std::string (c.placano) + ", '" + sqlDay (now, c.dueInDays).toStdString()
                                        + " 08:00:00'");
        // Without a line there is no net amount to set the paid 10 against, and all six sums are
        // expected to stay at zero.
        if (c.withLine)
            addLine (id, "1", "100", 7);
        browser.sqlQuery (PregledBazeRacun::getListQuery (" WHERE r.id=" + juce::String (id)));
        browser.updateTableContent();
        expectTotals (browser, c.totals, c.name);
    }

    // Rows add up; a row flagged deleted in the list is left out.
    browser.sqlQuery (PregledBazeRacun::getListQuery (" WHERE r.status IN (30,50)"));
    // Of the cases above three match, two with status 30 and one with 50. The one without lines
    // adds nothing, so the open 100,00 comes from the unpaid document alone.
    browser.updateTableContent();
    expectTotals (browser, {"100,00", "22,00", "50,00", "11,00", "50,00", "11,00"}, "both");
    // Flags both rows with status 30, which leaves the half-paid document as the only source of
    // the sums.
    for (auto* row : browser.getRows())
        if (row->getIntAttribute ("status") == 30)
            SQLtoXml::setDeleted (row, true);
    browser.updateTableContent();
    expectTotals (browser, {"0,00", "0,00", "50,00", "11,00", "50,00", "11,00"}, "one deleted");
}

TEST (DocumentRowColours, aDateOnlyDueDateTurnsOverdueAtNoon)
{
    // juce::Time counts months from 0, so 2 is March: both moments fall on the due day itself, one
    // second either side of noon.
    const juce::Time beforeNoon (2024, 2, 15, 11, 59, 59), afterNoon (2024, 2, 15, 12, 0, 1);
    EXPECT_FALSE (PregledBazeRacun::isOverdue ("2024-03-15", beforeNoon));
    EXPECT_TRUE (PregledBazeRacun::isOverdue ("2024-03-15", afterNoon));
    // A due date that has a time is taken at that time: 11:00 has passed at 11:59:59, while the
    // bare date has not yet.
    EXPECT_TRUE (PregledBazeRacun::isOverdue ("2024-03-15 11:00:00", beforeNoon));
    // An empty or unreadable due date counts as not overdue.
    EXPECT_FALSE (PregledBazeRacun::isOverdue ("", afterNoon));
    EXPECT_FALSE (PregledBazeRacun::isOverdue ("kmalu", afterNoon));
}

TEST (DocumentRowColours, everyStatusHasItsColour)
{
    // Just past noon, so the bare 2024-03-15 in the last case is already overdue.
    const juce::Time now (2024, 2, 15, 12, 0, 1);
    const char* const yesterday = "2024-03-14 10:00:00";
    const char* const tomorrow = "2024-03-16";
    struct Case
    {
        int status;
        const char* rok;
        // The top byte is the alpha: 0x33FF0000 is red at 20 %, and the overdue 0x7FFF0000 is the
        // same red at about 50 %.
        juce::uint32 argb;
    };
    // Statuses 30 and 40 are listed with both due dates and get the stronger red once overdue. An
    // empty due date leaves 30 in the weaker shade, and 26 and 0 give opaque white.
    const Case cases[] = {
        {10, tomorrow, 0x660000FF},  {20, tomorrow, 0x4C0000FF},  {30, yesterday, 0x7FFF0000},
        {30, tomorrow, 0x33FF0000},  {40, yesterday, 0x7FFF0000}, {40, tomorrow, 0x33FF0000},
        {41, yesterday, 0x7F800080}, {50, yesterday, 0x66FF0000}, {51, yesterday, 0x73800080},
        {60, yesterday, 0x4C008000}, {61, yesterday, 0x33800080}, {26, yesterday, 0xFFFFFFFF},
        {0, yesterday, 0xFFFFFFFF},  {30, "", 0x33FF0000},        {30, "2024-03-15", 0x7FFF0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PregledBazeRacun::getStatusColour (c.status, c.rok, now).getARGB(), c.argb)
            << c.status << " " << c.rok;
}

TEST_F (BrowserTest, aSelectedRowShowsItsStatusColourOverTheSelection)
{
    // Stored first and so given the lower id; with the ORDER BY below, row 0 is status 26 and row
    // 1 is status 60.
    const int storno = addDocument (0, 26);
    const int paid = addDocument (0, 60);
    PregledBazeRacun browser (true);
    browser.sqlQuery (PregledBazeRacun::getListQuery (" WHERE r.id IN (" + juce::String (storno) + ","
                                                      + juce::String (paid) + ") ORDER BY r.id"));
    // White is opaque and hides the selection's light blue, while the green has an alpha of 0x4C
    // and lets it show through.
    for (auto [row, expected] :
         {std::pair{0, juce::Colours::white}, {1, juce::Colours::lightblue.overlaidWith (juce::Colour (0x4C008000))}})
    {
        // The image starts out transparent, so the full alpha checked below can come only from the
        // painting.
        juce::Image image (juce::Image::ARGB, 20, 10, true);
        juce::Graphics g (image);
        browser.paintRowBackground (g, row, 20, 10, true);
        const auto pixel = image.getPixelAt (10, 5);
        // Blending rounds each channel, so a difference of one is accepted.
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 1) << row;
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 1) << row;
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 1) << row;
        EXPECT_EQ (pixel.getAlpha(), 255) << row;
    }
}

TEST_F (BrowserTest, theLegendsListTheirEntries)
{
    RStatusColorsRacun documents;
    // The order is part of the check: status 30 stands at index 2 in its in-time shade and at
    // index 3 in its overdue one. The legend shows 26 in a translucent grey, whereas
    // getStatusColour gives white for it, so the two lists can't be exchanged.
    const std::vector<std::pair<int, juce::uint32>> expected{
        {10, 0x660000FF}, {20, 0x4C0000FF}, {30, 0x33FF0000}, {30, 0x7FFF0000}, {50, 0x66FF0000}, {60, 0x4C008000},
        {26, 0x4C808080}, {40, 0x7FFF0000}, {41, 0x7F800080}, {51, 0x73800080}, {61, 0x33800080}};
    // Ends the test on a wrong count, because the loops below index the entries by position.
    ASSERT_EQ (documents.getEntries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (documents.getEntries()[i].status, expected[i].first) << i;
        EXPECT_EQ (documents.getEntries()[i].colour.getARGB(), expected[i].second) << i;
    }
    EXPECT_EQ (documents.getEntries()[2].text, juce::translate ("RacunStatus_vroku"));
    EXPECT_EQ (documents.getEntries()[3].text, juce::translate ("RacunStatus_issued"));
    EXPECT_EQ (documents.getEntries()[6].text, juce::translate ("RacunStatus_storno"));

    RStatusColorsPrenosnica notes;
    ASSERT_EQ (notes.getEntries().size(), 4u);
    EXPECT_EQ (notes.getEntries()[2].colour.getARGB(), 0x4C008000u);
    EXPECT_EQ (notes.getEntries()[2].text, juce::translate ("RacunStatus_prenosnicaizdana"));
    EXPECT_EQ (notes.getEntries()[3].text, juce::translate ("RacunStatus_storno"));

    // Painted: each swatch in its row, outlined in its colour made opaque.
    documents.setSize (200, 30 + 11 * 30);
    juce::Image image (juce::Image::ARGB, documents.getWidth(), documents.getHeight(), true);
    {
        juce::Graphics g (image);
        documents.paintEntireComponent (g, false);
    }
    // Repeats the legend's layout to find the middle of each row. With a font height of 14 the top
    // strip is 21 pixels and a row is (360 - 21) / 11 = 30, so the probes run from y = 36 to y =
    // 336. A change of the legend's layout has to be followed here.
    const int top = (int) (juce::Font().getHeight() * 1.5f);
    const int rowHeight = (documents.getHeight() - top) / 11;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int y = top + (int) i * rowHeight + rowHeight / 2;
        EXPECT_EQ (image.getPixelAt (5, y).getARGB(), documents.getEntries()[i].colour.withAlpha (1.0f).getARGB()) << i;
    }

    // Without the status table the colours stay and only the fixed texts remain.
    db.exec ("DROP TABLE racunstatus");
    // Built after the drop, so this object meets the missing table; the one above had already
    // taken its texts.
    RStatusColorsRacun unread;
    ASSERT_EQ (unread.getEntries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (unread.getEntries()[i].colour.getARGB(), expected[i].second) << i;
        EXPECT_EQ (unread.getEntries()[i].text, i == 2 ? juce::translate ("RacunStatus_vroku") : juce::String()) << i;
    }
    RStatusColorsPrenosnica unreadNotes;
    EXPECT_EQ (unreadNotes.getEntries()[2].text, juce::translate ("RacunStatus_prenosnicaizdana"));
    EXPECT_EQ (unreadNotes.getEntries()[0].text, juce::String());
}
