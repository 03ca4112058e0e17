/*
 * Checks the FADN money report, which lists issued and received invoices as receipts and
 * expenditures, from its query through its table to the printed page. The fixture adds documents
 * whose amounts and dates sit on the edges of rounding and of the period, and the tests load the
 * report directly or through the report window. Printed output is judged by rendering the
 * PostScript with Ghostscript and looking at the pixels. Several tests change process-wide state,
 * such as the report registry, the print target, the viewer opener and the translations, and put
 * it back at their end.
 */
#include "ReportFixture.h"

#include "print/PrintSettingKeys.h"
#include "reports/ReportSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "data/values/Decimal.h"
#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "reports/Porocilo.h"
#include "reports/PorociloFADNDenar.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDocument.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintTargetFactory.h"
#include "ui/browser/Statistika.h"

#include <set>

/**
    The report fixture's documents (issued invoices of 10 and 20 March and 2
    April, an invoice received on 15 March, a delivery note and a draft) and
    four more: an other invoice of 12 March with a white and a red wine line,
    both discounted; an other received invoice received on 25 March and
    supplied in February; an invoice received on 5 April and supplied in
    March; and a quotation and an unissued received invoice that never count.
*/
class FadnMoneyTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // JUCE takes ownership of the mappings object. The comma entry is why the sums below read
        // "161,41", while texts without an entry, such as the report title, appear as their keys.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
            "\"decimalna_vejica\" = \",\"\n\"belovino\" = \"Belo\"\n\"rdecevino\" = \"Rdece\"\n", false));

        // The argument is the colour stored with the variety: 1 shows as "Belo" in the report and
        // 0 as "Rdece".
        const int white = bottledWine (1);
        const int red = bottledWine (0);

        // 3 x 7.00 less 10 %, the document less 5 %: net 17.955 -> 17.96, VAT 22 % 3.9512 -> 3.95.
        // 1 x 0.79 less 5 %: net 0.7505 -> 0.75, VAT 22 % 0.165 -> 0.17 (a half cent, away from zero).
        wineInvoice = document (2, 60, "5", "2026-03-12 09:00:00", "2026-03-12 09:00:00");
        line (wineInvoice, white, "3", "7.00", "10", 7);
        line (wineInvoice, red, "1", "0.79", "0", 7);
        // 2 x 4.50 at 9.5 %: net 9.00, VAT 0.855 -> 0.86.
        receivedMarch = document (12, 30, "0", "2026-02-01 00:00:00", "2026-03-25 08:00:00");
        line (receivedMarch, 1, "2", "4.50", "0", 3);
        // 1 x 50.00 at 22 %: 61.00.
        receivedApril = document (10, 30, "0", "2026-03-05 00:00:00", "2026-04-05 08:00:00");
        line (receivedApril, 1, "1", "50.00", "0", 7);
        // This and the next document lie inside March on purpose. If either were counted, an extra
        // line of 99.00 plus 22 % VAT, 120.78, would show up in both periods.
        line (document (1, 30, "0", "2026-03-11 09:00:00", "2026-03-11 09:00:00"), 1, "1", "99.00", "0", 7);
        line (document (10, 20, "0", "2026-03-11 09:00:00", "2026-03-11 09:00:00"), 1, "1", "99.00", "0", 7);
    }

    void TearDown() override
    {
        // Passing nullptr deletes the mappings set in SetUp, so later tests see the plain keys
        // again.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        ReportTest::TearDown();
    }

    // Builds the chain by which the report finds the kind of wine: the article links to a batch
    // and the batch to a variety, which holds the colour. Each lastId() is read straight after its
    // insert, since the next insert would change it.
    int bottledWine (int colour)
    {
        const int variety = TestCellar::Variety (db, "V").okrajsano ("V").tip (colour).insert();
        db.exec ("INSERT INTO serija (oznaka, letnik, sorta) VALUES ('S', 2025, " + std::to_string (variety) + ")");
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('Vino', " + std::to_string (lastId())
                 + ", 7, 32, 2, 1)");
        return lastId();
    }

    // The supplied date fills both datum and datumopravila, and the received date is stored apart,
    // so a test can put the two into different months. The percent is the discount on the whole
    // document.
    int document (int tip, int status, const char* percent, const char* supplied, const char* received)
    {
        return TestDocument (db)
            .tip (tip)
            .status (status)
            .metoda (0)
            .kupec (home)
            .leto (2026)
            .datum (supplied)
            .datumopravila (supplied)
            .datumprejeto (received)
            .sql ("popust", percent)
            .insert();
    }

    // The percent here is the discount of this line alone and comes on top of the document's. The
    // ddv code chooses the rate: 7 stands for 22 % and 3 for 9.5 % in the amounts worked out in
    // SetUp.
    void line (int doc, int article, const char* kolicina, const char* cena, const char* percent, int ddv)
    {
        TestDocument::Line (db, doc)
            .tip (2)
            .artikel (article)
            .ident ("x")
            .opis ("x")
            .kolicina (kolicina)
            .cena (cena)
            .sql ("popust", percent)
            .ddv (ddv)
            .insert();
    }

    // Dropping the old conditions first lets one report be loaded again for another period. An
    // empty start or end sets no bound on that side.
    static void load (PorociloFADNDenar& report, const juce::String& start, const juce::String& end)
    {
        report.conditions.clear();
        report.limit = -1;
        if (start.isNotEmpty())
            report.setStartDate (start);
        if (end.isNotEmpty())
            report.setEndDate (end);
        report.reloadData();
    }

    // Gives the text as the table shows it, translated and with the decimal comma, where cents()
    // reads the raw value. The justification is only needed for the call and is dropped.
    static juce::String shown (PregledBaze& report, const juce::XmlElement* row, const char* column)
    {
        auto justification = juce::Justification (juce::Justification::centred);
        return report.getTextForCell (row, column, justification);
    }

    /** An amount as the query gives it, in cents; one with a fraction of a
        cent (a VAT or net left unrounded) shows every digit. */
    static juce::String cents (const juce::XmlElement* row, const char* column)
    {
        const auto raw = row->getStringAttribute (column);
        const auto value = Decimal::fromText (raw);
        // Were the VAT of the white wine line left unrounded, the value 21.9112 would come out as
        // "unrounded 21.9112" and fail against "21.91", instead of being hidden by formatting.
        return value == value.roundedToCents() ? value.toString2() : "unrounded " + raw;
    }

    /** The fixture's issued and received documents in their order. */
    int fixtureDocument (int index) const { return documentFigures()[(size_t) index].document; }

    int wineInvoice = 0, receivedMarch = 0, receivedApril = 0;
};

TEST_F (FadnMoneyTest, everyLineIsAReceiptOrAnExpenditureInDateOrder)
{
    struct Case
    {
        const char* what;
        const char* start;
        const char* end;
        std::vector<std::pair<int, const char*>>
            rows; // document (a fixture index below 10), prejemek|izdatek|vrstavina
        const char* receipts;
        const char* expenditures;
        const char* difference;
    };
    // These keys start at 100 so that they cannot clash with the indexes of the base fixture's
    // documents, which stay below 10.
    constexpr int wine = 100, inMarch = 101, inApril = 102;
    // The sums can be checked by hand. March receives 25.55 + 22.83 + 102.82 = 151.20 and spends
    // 11.88 + 9.86 = 21.74, which leaves 129.46. Without a period 10.21 of April receipts and
    // 61.00 of April expenditure are added, giving 161.41 less 82.74 = 78.67.
    const Case cases[] = {
        {"without a period every issued and received invoice",
         "",
         "",
         {{0, "24.40|0.00|"},
          {0, "1.15|0.00|"},
          {wine, "21.91|0.00|Belo"},
          {wine, "0.92|0.00|Rdece"},
          {3, "0.00|11.88|"},
          {1, "100.00|0.00|"},
          {1, "2.82|0.00|"},
          {inMarch, "0.00|9.86|"},
          {2, "0.07|0.00|"},
          {2, "0.07|0.00|"},
          {2, "0.07|0.00|"},
          {2, "10.00|0.00|"},
          {inApril, "0.00|61.00|"}},
         "161,41",
         "82,74",
         "78,67"},
        {"March by the date that counts for VAT",
         "2026-03-01 00:00:00",
         "2026-04-01 00:00:00",
         {{0, "24.40|0.00|"},
          {0, "1.15|0.00|"},
          {wine, "21.91|0.00|Belo"},
          {wine, "0.92|0.00|Rdece"},
          {3, "0.00|11.88|"},
          {1, "100.00|0.00|"},
          {1, "2.82|0.00|"},
          {inMarch, "0.00|9.86|"}},
         "151,20",
         "21,74",
         "129,46"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PorociloFADNDenar report;
        load (report, c.start, c.end);
        ASSERT_TRUE (report.isOk()) << report.getLastError();

        // Document ids exist only once SetUp has run, so the case table holds keys that are turned
        // into ids here.
        auto idOf = [this, wine, inMarch] (int key)
        {
            return key == wine      ? wineInvoice
                   : key == inMarch ? receivedMarch
                   : key == inApril ? receivedApril
                                    : fixtureDocument (key);
        };
        // Order and content are compared apart: the sequence of documents must match exactly,
        // while the lines within one document may come in any order. A multiset keeps repeated
        // lines, such as the three of 0.07, where a set would merge them.
        std::vector<int> expectedOrder, order;
        std::multiset<juce::String> expected, found;
        for (auto& [key, cells] : c.rows)
        {
            expectedOrder.push_back (idOf (key));
            expected.insert (juce::String (idOf (key)) + "|" + cells);
        }

        const auto rows = report.getRows();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            auto* row = rows[i];
            // Row numbers start at 1, the loop index at 0.
            EXPECT_EQ (row->getIntAttribute ("_rownumber_"), (int) i + 1);
            order.push_back (row->getIntAttribute ("rid"));
            found.insert (row->getStringAttribute ("rid") + "|" + cents (row, "prejemek") + "|" + cents (row, "izdatek")
                          + "|" + shown (report, row, "vrstavina"));
        }
        EXPECT_EQ (order, expectedOrder) << "ordered by the date of supply or of receipt";
        EXPECT_EQ (found, expected);

        ASSERT_NE (report.getStatistika(), nullptr);
        auto* sums = report.getStatistika()->getStatsItem();
        ASSERT_NE (sums, nullptr);
        EXPECT_EQ (shown (report, sums, "prejemek"), juce::String (c.receipts));
        EXPECT_EQ (shown (report, sums, "izdatek"), juce::String (c.expenditures));
        EXPECT_EQ (shown (report, sums, "razlika"), juce::String (c.difference)) << "receipts less expenditures";
    }
}

TEST_F (FadnMoneyTest, theTitleNamesThePeriodAndTheTableHidesTheKindOfWineAndTheDifference)
{
    PorociloFADNDenar report;
    // Without dates the title is the bare name. With them it gains the period, whose exclusive end
    // of 1 April is shown as 31 March.
    load (report, "", "");
    EXPECT_EQ (report.getTitle(), "porocilofadndenar_naslov_porocila");
    load (report, "2026-03-01 00:00:00", "2026-04-01 00:00:00");
    EXPECT_EQ (report.getTitle(), "porocilofadndenar_naslov_porocilaPorocilo_od2026-03-01Porocilo_do2026-03-31");

    auto& header = report.getTable().getHeader();
    // The names are checked first, so that the visibility checks below are known to speak of the
    // intended columns.
    EXPECT_EQ (report.getAttributeNameForColumnId (PorociloFADNDenar::vrstavinaColumn), "vrstavina");
    EXPECT_EQ (report.getAttributeNameForColumnId (PorociloFADNDenar::razlikaColumn), "razlika");
    EXPECT_FALSE (header.isColumnVisible (PorociloFADNDenar::vrstavinaColumn));
    EXPECT_FALSE (header.isColumnVisible (PorociloFADNDenar::razlikaColumn));
    EXPECT_TRUE (header.isColumnVisible (report.getColumnIdForAttributeName ("prejemek")));
    EXPECT_FALSE (header.isColumnVisible (report.getColumnIdForAttributeName ("pridx")));
}

TEST_F (FadnMoneyTest, theWindowOffersBothReportsOfThisFolder)
{
    // The registry is shared by the whole process, so it is emptied before registering and again
    // at the end, whatever an earlier test had left in it.
    PorociloTypes::clear();
    registerReportsScreens();
    struct Case
    {
        int type;
        const char* name;
    };
    for (auto& c : {Case{6, "PorociloProdajaVinaTrgi"}, Case{17, "PorociloFADNDenar"}})
    {
        auto maker = PorociloTypes::getMaker (c.type);
        ASSERT_NE (maker, nullptr) << c.type;
        auto report = maker();
        EXPECT_EQ (report->getName(), c.name);
        // A cast to a reference throws when the type is wrong, so a report that is not a
        // PorociloPogoj fails here.
        auto& condition = dynamic_cast<PorociloPogoj&> (*report);
        EXPECT_TRUE (condition.usesStartDate() && condition.usesEndDate()) << c.name;
        // Apart from the two dates, the report must ask for none of these conditions.
        EXPECT_FALSE (condition.usesSerija() || condition.usesStranka() || condition.usesArtikel()
                      || condition.usesSkladisce() || condition.usesKlet() || condition.hasOwnPrint())
            << c.name;
    }
    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    EXPECT_TRUE (values.contains (6) && values.contains (17));
    PorociloTypes::clear();
}

namespace
{
    /** The lines of a statistics block as Ghostscript renders it: the bands of
        ink inside the block's frame that are taller than a frame line. */
    int renderedStatisticsLines (PorociloFADNDenar& report, bool browsersOwnBlock)
    {
        // The statistics block is printed alone into a PostScript file, which is rendered and
        // scanned row by row. The result is -1 when no page came out.
        const auto file = juce::File::createTempFile ("fadn-stats.ps");
        int y = 0;
        // The area is declared outside the block because the scan needs it after the print target
        // is gone. The block ends before rendering, so the target is released before Ghostscript
        // opens the file.
        juce::Rectangle<int> area;
        {
            MostrelPrintSettings settings;
            settings.setDefaults ("PorociloFADNDenar");
            auto target = myPS::initFile (file, 1, "fadn", true);
            target->setPrintSettings (settings);
            area = target->getPageArea (true);
            target->startDocument (1);
            report.printTableInit (target.get(), area, juce::Font (11.0f), settings);
            // Naming the base class bypasses the report's own override, which gives the block as
            // the general browser would print it. In both calls y returns where the block ended.
            if (browsersOwnBlock)
                report.PregledBaze::printTableStats (target.get(), area, 0, y);
            else
                report.printTableStats (target.get(), area, 0, y);
            target->save ({});
        }
        const auto rendering = GhostscriptPeer::render (file, 144);
        file.deleteFile();
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        if (rendering.pages.isEmpty())
            return -1;

        const auto& page = rendering.pages.getReference (0);
        int lines = 0, run = 0;
        // At 144 dots per inch a point is two pixels, hence the doubled coordinates. The scan runs
        // from the top of the area to just past the end of the block.
        for (int py = area.getY() * 2; py <= y * 2 + 2 && py < page.getHeight(); ++py)
        {
            bool ink = false;
            // Four points are left out on each side so that the upright lines of the frame do not
            // make every row look inked.
            for (int px = (area.getX() + 4) * 2; px < (area.getRight() - 4) * 2 && !ink; ++px)
                ink = page.getPixelAt (px, py).getBrightness() < 0.5f;
            if (ink)
                ++run;
            else
            {
                // A band counts from 6 pixels, or 3 points, of height. Bands of 2, 14, 14 and 2
                // pixels would give two lines, the thin ones being the frame.
                lines += run >= 6 ? 1 : 0;
                run = 0;
            }
        }
        // A band that reaches the last scanned row has not been closed inside the loop and is
        // counted here.
        return lines + (run >= 6 ? 1 : 0);
    }
} // namespace

TEST_F (FadnMoneyTest, thePrintedStatisticsShowTheDifferenceWhichTheTableKeepsHidden)
{
    ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
    // Replaces the program that would open the result, so that no viewer starts during the test.
    DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
    PorociloFADNDenar report;
    load (report, "2026-03-01 00:00:00", "2026-04-01 00:00:00");
    auto& header = report.getTable().getHeader();

    for (bool shownByTheUser : {false, true})
    {
        SCOPED_TRACE (shownByTheUser ? "the user had shown the difference" : "the difference hidden");
        // Both states are tried because printing has to show the difference and then leave the
        // column hidden, even if the user had made it visible.
        header.setColumnVisible (PorociloFADNDenar::razlikaColumn, shownByTheUser);
        EXPECT_EQ (renderedStatisticsLines (report, false), 3) << "receipts, expenditures and their difference";
        EXPECT_FALSE (header.isColumnVisible (PorociloFADNDenar::razlikaColumn));
    }
    // What the browser prints of the table as it is shown lacks the difference.
    EXPECT_EQ (renderedStatisticsLines (report, true), 2);
    DesktopViewer::setOpener ({});
}

TEST_F (FadnMoneyTest, theReportWindowPrintsItAndTheDifferenceStaysHidden)
{
    ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
    // createTempFile only returns an unused name, so the folder itself has to be created.
    const auto folder = juce::File::createTempFile ("mostrel-fadn");
    folder.createDirectory();
    auto& settings = SettingsStore::current();
    settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
    // Dates saved by earlier use would otherwise be able to set the window's period, so they are
    // removed before it is built.
    for (const auto& key : {ReportSettingKeys::porociloUsecalendar, ReportSettingKeys::porociloStartdate,
                            ReportSettingKeys::porociloEnddate})
        settings.removeValue (key);
    settings.setValue (ReportSettingKeys::porociloTip, 17);
    DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
    myPS::registerAsPageTarget();
    PorociloTypes::clear();
    registerReportsScreens();

    {
        Porocilo window;
        setCalendarDate (*window.getStartPicker(), "2026-03-01");
        // The picker holds the last day itself, unlike the exclusive end given to load(). The
        // title must still end with 31 March.
        setCalendarDate (*window.getEndPicker(), "2026-03-31");
        window.buttonClicked (window.getPrepareButton());
        auto* report = dynamic_cast<PorociloFADNDenar*> (window.getReport());
        ASSERT_NE (report, nullptr);
        // Two lines each from three issued invoices and one from each of two received ones make 8.
        EXPECT_EQ (report->getNumRows(), 8) << "the lines of March";
        EXPECT_EQ (report->getTitle(), "porocilofadndenar_naslov_porocilaPorocilo_od2026-03-01Porocilo_do2026-03-31");

        auto& header = report->getTable().getHeader();
        header.setColumnVisible (PorociloFADNDenar::razlikaColumn, true);
        MostrelPrintSettings print;
        print.setDefaults ("PorociloFADNDenar");
        // Preview keeps the print job in a file, found again below by the same name, "fadn".
        print.setValue ("preview", true);
        print.setValue ("printname", "fadn");
        print.setValue ("ncopies", 1);
        pump (50);
        EXPECT_TRUE (window.printAction (print));
        const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("fadn"));
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        EXPECT_FALSE (rendering.pages.isEmpty());
        // Printing through the window has to hide the column again too, although it was shown just
        // before.
        EXPECT_FALSE (header.isColumnVisible (PorociloFADNDenar::razlikaColumn));
    }

    PorociloTypes::clear();
    // An empty factory removes the target that registerAsPageTarget had installed.
    PrintTargetFactory::install ({});
    DesktopViewer::setOpener ({});
    folder.deleteRecursively();
}
