#include "tests/flow/WineryYear.h"
#include "tests/support/ToolChecks.h"

#include "data/values/DateTime.h"
#include "reports/DavcniIzvoz.h"
#include "reports/Porocilo.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/browser/PregledBaze.h"
#include "ui/browser/Statistika.h"

#include <algorithm>
#include <map>

using namespace year;

namespace
{
    // The report window's types of the two reports the winemaker reads.
    constexpr int wineStockType = 4, issuedBookType = 0;

    struct VesselStock
    {
        const char* vessel;
        const char* litres; ///< as the table shows it
    };

    struct StockOnDay
    {
        int before; ///< days before the run
        std::vector<VesselStock> rows;
        const char* total;
    };

    // Harvested into T1 on D-5; on D, after the transfer and the bottling, T2
    // alone holds wine.
    const StockOnDay stockOnDays[] = {
        {5, {{"T1", "700,00"}}, "700,00"},
        {0, {{"T2", "240,00"}}, "240,00"},
    };

    struct BookRow
    {
        const char* buyer; ///< p5
        const char* net;   ///< p7, taxable at home
        const char* vat;   ///< p14, VAT at the general rate
    };

    // Invoice A, receipt R and e-invoice E in the order of their issue, all
    // at 22 %; each is found by its label (p3) and date (p4) as stored.
    const BookRow issuedBook[] = {
        {"Gostilna Pod Brajdo d.o.o.", "480.00", "105.60"},
        {"Koncni kupec", "60.00", "13.20"},
        {"Trgovina Grozd d.o.o.", "900.00", "198.00"},
    };
    constexpr const char* bookNet = "1440,00";
    constexpr const char* bookVat = "316,80";

    // The book and its statistics bar show amounts with the decimal comma.
    juce::String shown (const char* amount)
    {
        return juce::String (amount).replaceCharacter ('.', ',');
    }

    /** The window as the menu opens it, the report type chosen in its type row. */
    std::unique_ptr<Porocilo> reportWindow (int type)
    {
        auto window = std::make_unique<Porocilo>();
        window->setSize (1000, 700);
        window->tipValue = type;
        return window;
    }

    void prepare (Porocilo& window)
    {
        window.buttonClicked (window.getPrepareButton());
    }

    juce::String shownTotal (PregledBaze& report, const char* column)
    {
        auto* bar = report.getStatistika();
        if (bar == nullptr || bar->getStatsItem() == nullptr)
            return "no statistics";
        auto justification = juce::Justification (juce::Justification::centred);
        return report.getTextForCell (bar->getStatsItem(), column, justification);
    }

    juce::String shownCell (PregledBaze& report, const juce::XmlElement* row, const char* column)
    {
        auto justification = juce::Justification (juce::Justification::centred);
        return report.getTextForCell (row, column, justification);
    }
} // namespace

void WineryYear::wineStock()
{
    checkWineStock();
}

void WineryYear::vatBook()
{
    checkVatBook (true);
}

/** The stock on a date as the report window gives it: one row per vessel
    holding wine at the end of that day, the volume totalled under them. */
void WineryYear::checkWineStock()
{
    auto window = reportWindow (wineStockType);
    pump();
    ASSERT_EQ (window->getType(), wineStockType);
    for (auto& expected : stockOnDays)
    {
        SCOPED_TRACE ("stock on " + sqlDate (expected.before));
        const auto boxesBefore = dialogs.getShown().size();
        setCalendarDate (*window->getStartPicker(), sqlDate (expected.before));
        prepare (*window);
        pump();

        auto* report = window->getReport();
        ASSERT_NE (report, nullptr);
        std::map<juce::String, juce::String> rows;
        for (auto* row : report->getRows())
            if (report->getDelnaStatistikaColumn (row) == 0) // the cellar's sub-total row is no vessel
                rows[row->getStringAttribute ("posodaoznaka")] = shownCell (*report, row, "volumen");
        std::map<juce::String, juce::String> wanted;
        for (auto& vessel : expected.rows)
            wanted[vessel.vessel] = vessel.litres;
        EXPECT_EQ (rows, wanted);
        EXPECT_EQ (shownTotal (*report, "volumen"), juce::String (expected.total));
        EXPECT_EQ (dialogs.getShown().size(), boxesBefore) << "no vessel may be below nothing";
    }
}

/** The book of issued invoices for the months the documents fall in, loaded
    and, when asked, exported from the report window: a row per document with
    its taxable amount and VAT, the sums under them, and a file whose envelope
    counts its records and carries the digests the system's tools give. */
void WineryYear::checkVatBook (bool withExport)
{
    ASSERT_EQ (issuedDocuments.size(), std::size (issuedBook));
    // From the first day of the earliest document's month to the last day of
    // the latest one's: the book takes each by its date of service, which the
    // documents share with their dates.
    auto dates = std::minmax_element (issuedDocuments.begin(), issuedDocuments.end(),
                                      [] (const Issued& a, const Issued& b) { return a.date < b.date; });
    const auto earliest = DateTime (juce::String (dates.first->date)).time;
    const auto latest = DateTime (juce::String (dates.second->date)).time;
    const auto first = juce::Time (earliest.getYear(), earliest.getMonth(), 1, 12, 0);
    const auto next =
        juce::Time (latest.getYear() + (latest.getMonth() == 11 ? 1 : 0), (latest.getMonth() + 1) % 12, 1, 12, 0);
    const auto last = next - juce::RelativeTime::days (1);

    auto window = reportWindow (issuedBookType);
    pump();
    ASSERT_EQ (window->getType(), issuedBookType);
    setCalendarDate (*window->getStartPicker(), first.formatted ("%Y-%m-%d"));
    setCalendarDate (*window->getEndPicker(), last.formatted ("%Y-%m-%d"));
    prepare (*window);
    pump();

    auto* book = window->getReport();
    ASSERT_NE (book, nullptr);
    ASSERT_TRUE (book->isOk()) << book->getLastError();
    // A label names one document within its year only.
    std::map<std::pair<juce::String, juce::String>, const juce::XmlElement*> rows;
    for (auto* row : book->getRows())
        rows[{row->getStringAttribute ("p3"), row->getStringAttribute ("p4")}] = row;
    for (size_t i = 0; i < issuedDocuments.size(); ++i)
    {
        const auto& document = issuedDocuments[i];
        const auto& expected = issuedBook[i];
        SCOPED_TRACE (document.label() + " of " + document.date);
        auto found = rows.find ({document.label(), document.bookDate()});
        if (found == rows.end())
        {
            ADD_FAILURE() << document.label() << " of " << document.date << " is not in the book";
            continue;
        }
        EXPECT_EQ (found->second->getStringAttribute ("p5").trimEnd(), juce::String (expected.buyer));
        EXPECT_EQ (found->second->getStringAttribute ("p7"), expected.net);
        EXPECT_EQ (found->second->getStringAttribute ("p14"), expected.vat);
        EXPECT_EQ (shownCell (*book, found->second, "p7"), shown (expected.net));
    }
    EXPECT_EQ (book->getNumRows(), (int) std::size (issuedBook)) << "one row per document, no other";
    EXPECT_EQ (shownTotal (*book, "p7"), juce::String (bookNet));
    EXPECT_EQ (shownTotal (*book, "p14"), juce::String (bookVat));

    if (!withExport)
        return;

    const TempFolder temp ("mostrel-year-book");
    ASSERT_TRUE (temp.folder.isDirectory());
    const auto file = temp.folder.getChildFile ("IZPIS OBRACUNANEGA DDV.txt");
    dialogs.thenChoose (file);
    EXPECT_TRUE (window->buttonAction (15));
    pump();
    ASSERT_FALSE (dialogs.getShown().empty());
    const auto& told = dialogs.getShown().back();
    EXPECT_EQ (told.iconKind, 3) << told.text;

    juce::StringArray records;
    records.addTokens (file.loadFileAsString(), "\r\n", {});
    records.removeEmptyStrings();
    ASSERT_FALSE (records.isEmpty()) << "no file written";
    records.remove (0); // the header
    EXPECT_EQ (records.size(), (int) std::size (issuedBook));
    for (const auto& document : issuedDocuments)
    {
        const auto fields = ";" + document.label() + ";" + document.bookDate() + ";";
        EXPECT_TRUE (records.joinIntoString ("\n").contains (fields)) << document.label() << " has no record";
    }

    juce::StringArray envelope;
    envelope.addTokens (DavcniIzvoz::getEnvelopeFile (file).loadFileAsString(), "\r\n", {});
    envelope.removeEmptyStrings();
    ASSERT_FALSE (envelope.isEmpty()) << "no envelope written";
    EXPECT_EQ (envelope[0], juce::String (companyName) + ", 55667788");
    EXPECT_TRUE (
        envelope.contains (juce::translate ("nzapisov_ddv_report") + "=" + juce::String ((int) std::size (issuedBook))))
        << envelope.joinIntoString ("|");
    EXPECT_TRUE (envelope.contains ("MD5=" + ToolChecks::digest ("md5sum", file))) << envelope.joinIntoString ("|");
    EXPECT_TRUE (envelope.contains ("SHA1=" + ToolChecks::digest ("sha1sum", file))) << envelope.joinIntoString ("|");
}
