/*
 * Checks the FADN wine report, which walks the cellar journal and books each entry into lines of
 * opening stock, increase, sale, processing, loss and closing stock. The fixture writes journal
 * entries on separate days and keeps its own tally of vessels and bottle lots, from which it
 * finally stores the current stock. Tests load one day or a longer period and compare lines, log
 * and totals, also with the two stock models. A computation runs behind a modal progress window,
 * which helper timers use to cancel it or to repaint the table meanwhile. Print targets that
 * record drawing check the summary.
 */
#include "WineCellarFixture.h"

#include "reports/ReportSettingKeys.h"
#include "tests/ui/RecordingTarget.h"

#include "data/settings/SettingsStore.h"
#include "reports/Porocilo.h"
#include "reports/PorociloFADNVino.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "reports/ZalogaArtiklov.h"
#include "reports/ZalogaVina.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDocument.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
    /** The columns of a line the booking fills. */
    struct Line
    {
        const char* oznaka;
        const char* vrstavina;
        // In each expected line the closing stock follows from the rest: koncno = zacetno +
        // pridelano - prodano - predelava - kalo. For the bottled wine that is 100 - 56.25 - 1 =
        // 42.75.
        double zacetno, pridelano, prodano, predelava, kalo, koncno;
    };

    // Puts the compared columns into the message of a failed check, so that the wrong one can be
    // seen.
    juce::String describe (const juce::XmlElement& row)
    {
        juce::String text;
        for (auto* name : {"oznaka", "vrstavina", "zacetno", "pridelano", "prodano", "predelava", "kalo", "koncno"})
            text << name << "=" << row.getStringAttribute (name) << " ";
        return text;
    }

    bool matches (const juce::XmlElement& row, const Line& line)
    {
        // Litres are sums of doubles, so they are compared within a tiny tolerance. A missing
        // attribute reads as 0 and therefore matches an expected 0.
        const auto near = [&row] (const char* column, double value)
        { return std::abs (row.getDoubleAttribute (column) - value) < 1e-9; };
        return row.getStringAttribute ("oznaka") == line.oznaka
               && row.getStringAttribute ("vrstavina") == line.vrstavina && near ("zacetno", line.zacetno)
               && near ("pridelano", line.pridelano) && near ("prodano", line.prodano)
               && near ("predelava", line.predelava) && near ("kalo", line.kalo) && near ("koncno", line.koncno);
    }

    /** Clicks Cancel of the progress window once the time has come. */
    struct CancelAfter : private juce::Timer
    {
        // The timer works because the modal window keeps the message loop running while the
        // computation goes on. It polls every 10 ms, but acts only when the delay has passed and
        // the progress window is up.
        explicit CancelAfter (int milliseconds)
            : due (juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds)
        {
            startTimer (10);
        }

        void timerCallback() override
        {
            auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr || juce::Time::getMillisecondCounter() < due)
                return;
            // Clicks the first button found among the window's children, then stops, so that the
            // click is sent once.
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                {
                    button->triggerClick();
                    stopTimer();
                    return;
                }
        }

        juce::uint32 due;
    };

    /** Paints the report into an image again and again while the computation
        runs, and keeps the most rows the table offered meanwhile. */
    struct Repainter : private juce::Timer
    {
        explicit Repainter (PorociloFADNVino& r) : report (r) { startTimer (5); }

        void timerCallback() override
        {
            // Counts just the time while a modal window is up, so ticks before or after the
            // computation cannot add rows to mostRows.
            if (juce::Component::getCurrentlyModalComponent() == nullptr)
                return;
            ++paints;
            mostRows = juce::jmax (mostRows, report.getTable().getModel()->getNumRows());
            // A snapshot paints the component at once, so a paint that touched rows still being
            // booked would happen here and not at some later time.
            report.createComponentSnapshot (report.getLocalBounds());
        }

        PorociloFADNVino& report;
        int paints = 0;
        int mostRows = 0;
    };

    /** A print target that keeps the bounds of what it filled. */
    struct BoundsTarget : RecordingTarget
    {
        explicit BoundsTarget (std::vector<juce::String>& calls) : RecordingTarget (calls) {}

        void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
        {
            RecordingTarget::fillPath (path, t);
            // The first path replaces the empty rectangle; later ones extend it. The bounds are
            // the path's own, taken without the transform.
            filled = filled.isEmpty() ? path.getBounds() : filled.getUnion (path.getBounds());
        }

        juce::Rectangle<float> filled;
    };
} // namespace

/**
    One journal entry of every kind the report books, each on a day of its
    own in January 2026 at 10:00, with vessels and lots of its own. The
    current stock (zaloga, hramba) is what the movements leave, so the stock
    on any earlier day follows from undoing them.
*/
class FadnWineTest : public WineCellarTest
{
protected:
    void SetUp() override
    {
        WineCellarTest::SetUp();
        // Two bulk wines, one from each plot, serve all the vessels. The bottled ones come from
        // batches of their own, with 0.75 l and 1 l bottles.
        sauv23 = wine (homePlot, sauvignon, 2023);
        merlot22 = wine (euPlot, merlot, 2022);

        db.exec ("INSERT INTO skladisce (ime) VALUES ('Arhiv')");
        store = lastId();
        const int bordo = model ("Bordo", 0.75);
        const int liter = model ("Liter", 1.0);
        db.exec ("INSERT INTO serija (oznaka, letnik, sorta, model) VALUES ('S1', 2023, " + std::to_string (sauvignon)
                 + ", " + std::to_string (bordo) + ")");
        bottles = article ("Vino S1", lastId());
        db.exec ("INSERT INTO serija (oznaka, letnik, sorta, model) VALUES ('S2', 2024, " + std::to_string (merlot)
                 + ", " + std::to_string (liter) + ")");
        const int litreBottles = article ("Vino S2", lastId());

        // Harvest into two vessels.
        harvestTwo = entry (1, "2026-01-05");
        harvest (harvestTwo, 1000);
        pour (vessel (cellarA, "H1"), sauv23, 1, 300, harvestTwo);
        pour (vessel (cellarA, "H2"), sauv23, 1, 400, harvestTwo);

        // A transfer with loss, A to B; B comes first among the groups, so
        // the line of the group without loss absorbs the one with it.
        const int b = vessel (cellarA, "B");
        const int a = vessel (cellarA, "A");
        // Vessel A gives 200 l of its 500 and B receives 195, so 300 + 195 = 495 l remain and 5 l
        // are lost. These are the figures of the single line the entry ends up with.
        startWith (a, sauv23, 500);
        transferWithLoss = entry (6, "2026-01-07");
        pour (a, sauv23, 2, 200, transferWithLoss);
        pour (b, sauv23, 1, 195, transferWithLoss);
        loss (transferWithLoss, sauv23, 5);

        // A stock increase into three vessels.
        const int f = vessel (cellarA, "F");
        startWith (f, sauv23, 10);
        increase = entry (26, "2026-01-08");
        pour (f, sauv23, 1, 100, increase);
        pour (vessel (cellarA, "G"), sauv23, 1, 50, increase);
        pour (vessel (cellarA, "I"), sauv23, 1, 25, increase);

        // A transfer without loss.
        const int j = vessel (cellarA, "J");
        startWith (j, merlot22, 80);
        transferWithoutLoss = entry (6, "2026-01-09");
        pour (j, merlot22, 2, 80, transferWithoutLoss);
        // The same 80 l leave one vessel and enter the other, so the stock does not change and no
        // line remains.
        pour (vessel (cellarA, "K"), merlot22, 1, 80, transferWithoutLoss);

        // Bottling 75 bottles of 0.75 l with 1 l lost.
        const int m = vessel (cellarA, "M");
        startWith (m, sauv23, 100);
        const int bottledLot = lot (bottles, 0);
        bottling = entry (11, "2026-01-10");
        db.exec ("INSERT INTO steklenicenje (glavna, artikel, stevilo) VALUES (" + std::to_string (bottling) + ", "
                 + std::to_string (bottles) + ", 75)");
        // 75 bottles of 0.75 l hold 56.25 l, and with the litre lost 57.25 l leave the vessel.
        pour (m, sauv23, 2, 57.25, bottling);
        loss (bottling, sauv23, 1);
        moveBottles (bottledLot, 1, 75, bottling);

        // An issued invoice of two bottled wines.
        const int p1 = lot (bottles, 40), p2 = lot (litreBottles, 20);
        issued = entry (14, "2026-01-12");
        invoice (issued, 0);
        moveBottles (p1, 2, 12, issued);
        moveBottles (p2, 2, 6, issued);

        // A received invoice of bulk wine.
        received = entry (21, "2026-01-14");
        invoice (received, 10);
        pour (vessel (cellarA, "N"), merlot22, 1, 150, received);

        // A delivery note.
        deliveryNote = entry (17, "2026-01-16");
        invoice (deliveryNote, 6);
        // Four more bottles, 3 l, leave the first lot. The report takes them off the bottled stock
        // but shows no line for the note.
        moveBottles (p1, 2, 4, deliveryNote);

        // A warehouse posting: bottles entered into stock.
        const int p4 = lot (bottles, 0);
        posting = entry (27, "2026-01-18");
        // 20 bottles of 0.75 l enter an empty lot, which makes a line of 15 l.
        moveBottles (p4, 1, 20, posting);

        // A write-off of wine.
        const int l = vessel (cellarA, "L");
        startWith (l, merlot22, 60);
        writeOff = entry (31, "2026-01-20");
        // The 20 l written off appear in the loss column and leave 40 of 60 l.
        pour (l, merlot22, 2, 20, writeOff);

        // After the last day of the cross-checked period: what the report
        // cannot book in the same way as the stock models.
        unknown = entry (18, "2026-01-30");
        pour (vessel (cellarA, "Q"), merlot22, 1, 10, unknown);
        harvestNone = entry (1, "2026-01-31");
        harvest (harvestNone, 200);
        // The transfer is inserted directly because it has to be inactive. The report then finds 0
        // transfers for the harvest, and the tally of vessels is not touched.
        db.exec ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen, active) VALUES ("
                 + std::to_string (harvestNone) + ", " + std::to_string (vessel (cellarA, "H3")) + ", "
                 + std::to_string (sauv23) + ", 1, 150, 0)");

        // Has to come last: the stock stored is the sum of all starting amounts and movements
        // above.
        writeCurrentStock();
    }

    static constexpr double bordo = 0.75;

    // Adds a journal entry at 10:00 on the given day and returns its id, which the movements then
    // refer to.
    int entry (int operation, const std::string& day)
    {
        db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (" + std::to_string (operation) + ", '" + day
                 + " 10:00:00', '" + day + " 10:00:00')");
        return lastId();
    }

    int model (const std::string& name, double litres)
    {
        db.exec ("INSERT INTO model (oznaka, volumen, enota) VALUES ('" + name + "', " + std::to_string (litres)
                 + ", 7)");
        return lastId();
    }

    // The batch goes into the link column and leads the report to the vintage, the variety and the
    // bottle size.
    int article (const std::string& name, int batch)
    {
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('" + name + "', "
                 + std::to_string (batch) + ", 7, 32, 2, 1)");
        return lastId();
    }

    // The row starts with 0 bottles. The real count is kept in lotCounts, follows each movement
    // and is written to the row by writeCurrentStock().
    int lot (int articleId, int count)
    {
        db.exec ("INSERT INTO hramba (skladisce, artikel, stevilo, active) VALUES (" + std::to_string (store) + ", "
                 + std::to_string (articleId) + ", 0, 1)");
        const int id = lastId();
        lotCounts[id] = count;
        return id;
    }

    void harvest (int glavna, double kilograms)
    {
        db.exec ("INSERT INTO trgatev (glavna, vino, volumen) VALUES (" + std::to_string (glavna) + ", "
                 + std::to_string (sauv23) + ", " + std::to_string (kilograms) + ")");
    }

    // Only the tally changes here. As no journal entry explains these litres, they count as stock
    // from before the period.
    void startWith (int posoda, int vino, double litres) { vesselVolumes[{posoda, vino}] += litres; }

    // Writes the movement and keeps the tally in step, with smer 1 for wine coming in and any
    // other value for wine going out.
    void pour (int posoda, int vino, int smer, double litres, int glavna)
    {
        move (posoda, vino, smer, litres, {}, glavna);
        vesselVolumes[{posoda, vino}] += smer == 1 ? litres : -litres;
    }

    // Leaves the tally alone, because the lost litres are already missing from it: the outgoing
    // amount includes them, as with 200 l out and 195 l in.
    void loss (int glavna, int vino, double litres)
    {
        db.exec ("INSERT INTO kalo (glavna, vino, volumen) VALUES (" + std::to_string (glavna) + ", "
                 + std::to_string (vino) + ", " + std::to_string (litres) + ")");
    }

    void invoice (int glavna, int tip) { TestDocument (db).glavna (glavna).tip (tip).insert(); }

    // The same pairing as pour(), for bottles: a row for the journal and a change of the lot's
    // count.
    void moveBottles (int hramba, int smer, int count, int glavna)
    {
        db.exec ("INSERT INTO prenos (glavna, hramba, smer, kolicina) VALUES (" + std::to_string (glavna) + ", "
                 + std::to_string (hramba) + ", " + std::to_string (smer) + ", " + std::to_string (count) + ")");
        lotCounts[hramba] += smer == 1 ? count : -count;
    }

    void writeCurrentStock()
    {
        for (auto& [key, litres] : vesselVolumes)
            if (litres >= 0.01)
                stock (key.first, key.second, litres);
        for (auto& [id, count] : lotCounts)
            db.exec ("UPDATE hramba SET stevilo=" + std::to_string (count) + " WHERE id=" + std::to_string (id));
    }

    /** Reloads the report from the first moment to the end (excluded; none: open); a day
        stands for its start. */
    static void load (PorociloFADNVino& report, const juce::String& from, const juce::String& to)
    {
        // A text of ten characters is a bare day and gets midnight added. An empty text passes
        // unchanged and leaves the end open.
        const auto moment = [] (const juce::String& text) { return text.length() == 10 ? text + " 00:00:00" : text; };
        report.conditions.clear();
        report.setStartDate (moment (from));
        report.setEndDate (moment (to));
        report.reloadData();
    }

    /** The lines of one entry, in order. */
    static std::vector<juce::XmlElement*> linesOf (PorociloFADNVino& report, int glavna)
    {
        // Keeps the order of the report, which the cases compare line by line. The pointers refer
        // to the report's rows and must not be used after it is loaded again.
        std::vector<juce::XmlElement*> found;
        for (auto* row : report.getRows())
            if (row->getIntAttribute ("gid") == glavna)
                found.push_back (row);
        return found;
    }

    int sauv23 = 0, merlot22 = 0, store = 0, bottles = 0;
    int harvestTwo = 0, transferWithLoss = 0, increase = 0, transferWithoutLoss = 0, bottling = 0, issued = 0;
    int received = 0, deliveryNote = 0, posting = 0, writeOff = 0, unknown = 0, harvestNone = 0;
    // Litres by vessel and wine, in the state after all the movements so far.
    std::map<std::pair<int, int>, double> vesselVolumes;
    std::map<int, int> lotCounts;
};

TEST_F (FadnWineTest, booksEachKindOfEntryIntoItsLines)
{
    struct Case
    {
        const char* what;
        int glavna;
        const char* day;
        const char* nextDay;
        // The lines expected for the entry; an empty list means that it is walked and logged but
        // leaves none.
        std::vector<Line> lines;
        juce::String logLine;
        // The litres by which the totals of bulk wine and bottled wine move over the day. They are
        // given apart from the lines because a harvest or a delivery note changes the stock
        // without leaving a line.
        double wineChange, articleChange;
    };
    // The label of a bottled wine is made of the article's name, the bottle size and the vintage.
    const char* const s1 = "Vino S1, 0.75l, 2023";
    const Case cases[] = {
        {"harvest into two vessels",
         harvestTwo,
         "2026-01-05",
         "2026-01-06",
         {},
         "ERROR: trgatev stevilo pretokov:2 != 1.",
         700,
         0},
        {"transfer with loss: both vessels on one line",
         transferWithLoss,
         "2026-01-07",
         "2026-01-08",
         {{"Sauvignon 2023", "1", 500, 0, 0, 0, 5, 495}},
         "INFO: pretok stevilo pretokov:2",
         -5,
         0},
        {"stock increase into three vessels: the first line absorbs the second",
         increase,
         "2026-01-08",
         "2026-01-09",
         {{"Sauvignon 2023", "1", 10, 150, 0, 0, 0, 160}, {"Sauvignon 2023", "1", 0, 25, 0, 0, 0, 25}},
         "INFO: pretok stevilo pretokov:3",
         175,
         0},
        {"transfer without loss",
         transferWithoutLoss,
         "2026-01-09",
         "2026-01-10",
         {},
         "INFO: pretok stevilo pretokov:2",
         0,
         0},
        {"bottling with loss",
         bottling,
         "2026-01-10",
         "2026-01-11",
         {{s1, "1", 100, 0, 0, 56.25, 1, 42.75}, {s1, " ", 0, 56.25, 0, 0, 0, 56.25}},
         "hramba:",
         -57.25,
         56.25},
        {"issued invoice of two bottled wines",
         issued,
         "2026-01-12",
         "2026-01-13",
         {{s1, " ", 30, 0, 9, 0, 0, 21}, {"Vino S2, 1l, 2024", " ", 20, 0, 6, 0, 0, 14}},
         "INFO: racun stevilo prenosov:2",
         0,
         -15},
        {"received invoice of bulk wine",
         received,
         "2026-01-14",
         "2026-01-15",
         {{"Merlot 2022", "0", 0, 150, 0, 0, 0, 150}},
         "INFO: racun stevilo prenosov:1",
         150,
         0},
        {"delivery note", deliveryNote, "2026-01-16", "2026-01-17", {}, "INFO: prenos stevilo prenosov:1", 0, -3},
        {"bottles entered into stock",
         posting,
         "2026-01-18",
         "2026-01-19",
         {{s1, " ", 0, 15, 0, 0, 0, 15}},
         "INFO: prenos stevilo prenosov:1",
         0,
         15},
        {"wine written off",
         writeOff,
         "2026-01-20",
         "2026-01-21",
         {{"Merlot 2022", "0", 60, 0, 0, 0, 20, 40}},
         "INFO: pretok stevilo pretokov:1",
         -20,
         0},
        {"unknown operation",
         unknown,
         "2026-01-30",
         "2026-01-31",
         {},
         "ERROR: ne poznam opravila ali pa opravilo nima veze z porocilom. ID opravila:18 ime opravila:Prenos "
         "posode glavna:"
             + juce::String (unknown),
         0,
         0},
        {"harvest without an active transfer",
         harvestNone,
         "2026-01-31",
         "2026-02-01",
         {},
         "ERROR: trgatev stevilo pretokov:0 != 1.",
         0,
         0},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The log is emptied for each case, so that a message of an earlier entry cannot satisfy
        // the check below.
        log.clear();
        PorociloFADNVino report;
        load (report, c.day, c.nextDay);
        ASSERT_TRUE (report.isDone());

        // As each entry has a day of its own, the whole report must hold just the lines of this
        // one.
        EXPECT_EQ (report.getNumRows(), (int) c.lines.size()) << "only the entry of the day";
        const auto lines = linesOf (report, c.glavna);
        ASSERT_EQ (lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE (matches (*lines[i], c.lines[i])) << "line " << i << ": " << describe (*lines[i]);

        EXPECT_TRUE (log.contains (c.logLine)) << c.logLine;
        // Bottling shows why both totals are checked: 57.25 l leave the bulk wine, but only 56.25
        // l arrive in bottles.
        EXPECT_NEAR (report.zalogaVinaPo - report.zalogaVinaPred, c.wineChange, 1e-9);
        EXPECT_NEAR (report.zalogaArtiklovPo - report.zalogaArtiklovPred, c.articleChange, 1e-9);
    }
}

TEST_F (FadnWineTest, theLinesOfAnEntryKeepItsVesselOrLot)
{
    PorociloFADNVino report;
    load (report, "2026-01-10", "2026-01-13");

    const auto bottled = linesOf (report, bottling);
    ASSERT_EQ (bottled.size(), 2u);
    // The first line is the wine taken from the vessel, the second the bottles put into the lot,
    // so each keeps a different reference.
    EXPECT_TRUE (bottled[0]->hasAttribute ("posoda"));
    EXPECT_TRUE (bottled[1]->hasAttribute ("hramba"));

    const auto sold = linesOf (report, issued);
    ASSERT_EQ (sold.size(), 2u);
    EXPECT_NE (sold[0]->getIntAttribute ("hramba"), sold[1]->getIntAttribute ("hramba")) << "one lot per line";
    EXPECT_FALSE (log.contains ("iz dveh razlicnih"));
}

TEST_F (FadnWineTest, theWalkVisitsEveryEntryOnceAndNumbersTheLinesThatRemain)
{
    PorociloFADNVino report;
    load (report, "2026-01-01", "2026-02-01");
    ASSERT_TRUE (report.isDone());

    // Each group of an entry is booked once: an inserted line walked again
    // would book its entry's groups a second time.
    const std::map<int, int> groups = {{harvestTwo, 2}, {transferWithLoss, 2}, {increase, 3}, {transferWithoutLoss, 2},
                                       {bottling, 2},   {issued, 2},           {received, 1}, {deliveryNote, 1},
                                       {posting, 1},    {writeOff, 1}};
    for (auto& [glavna, count] : groups)
    {
        // The text after the id closes the number, so that looking for entry 1 does not also count
        // entry 12.
        const auto prefix = "gid:" + juce::String (glavna) + " oid:";
        EXPECT_EQ (log.count (prefix), count) << prefix;
    }

    // 0 + 1 + 2 + 0 + 2 + 2 + 1 + 0 + 1 + 1 lines remain, numbered in order.
    ASSERT_EQ (report.getNumRows(), 10);
    for (int i = 0; i < report.getNumRows(); ++i)
    {
        EXPECT_EQ (report.getRow (i)->getIntAttribute ("_rownumber_"), i + 1);
        // Lines absorbed by others or dropped must be gone from the result, not merely marked as
        // deleted.
        EXPECT_FALSE (SQLtoXml::isDeleted (report.getRow (i)));
    }
    EXPECT_EQ (report.getTable().getNumRows(), 10) << "the table shows the computed lines";
}

TEST_F (FadnWineTest, theStockBeforeAndAfterAgreeWithTheStockModelsOfBothDays)
{
    // Up to the 29th only entries that the stock models book alike.
    PorociloFADNVino report;
    load (report, "2026-01-01", "2026-01-30");
    ASSERT_TRUE (report.isDone());

    const auto stockOn = [this] (const juce::String& moment)
    {
        // Declared before the two models that use it, so it is destroyed after them.
        SQLtoXml connection;
        ZalogaVina wine (&connection);
        wine.setStartDate (moment);
        wine.reloadPregled();
        ZalogaArtiklov articles (&connection);
        articles.setStartDate (moment);
        articles.reloadPregled();
        return std::make_pair (wine.getTotalVolume(), articles.getTotalVolume());
    };
    const auto before = stockOn ("2026-01-01 00:00:00");
    const auto after = stockOn ("2026-01-30 00:00:00");

    // Over these days the bulk wine changes by 700 - 5 + 175 - 57.25 + 150 - 20 = 942.75 l and the
    // bottles by 56.25 - 15 - 3 + 15 = 53.25 l.
    EXPECT_NEAR (report.zalogaVinaPred, before.first, 1e-9);
    EXPECT_NEAR (report.zalogaArtiklovPred, before.second, 1e-9);
    EXPECT_NEAR (report.zalogaVinaPo, after.first, 1e-9);
    EXPECT_NEAR (report.zalogaArtiklovPo, after.second, 1e-9);
    // Guards against a comparison that holds merely because nothing moved.
    EXPECT_GT (std::abs (after.first - before.first), 1.0) << "the period moved wine";
    EXPECT_GT (std::abs (after.second - before.second), 1.0) << "and bottles";
}

TEST_F (FadnWineTest, anEntryAtTheFirstInstantOfThePeriodIsCountedOnce)
{
    const int w = vessel (cellarA, "W");
    const int first = entry (26, "2026-01-07");
    // entry() sets 10:00, so the time is moved to midnight, exactly where the period begins.
    db.exec ("UPDATE glavna SET datum='2026-01-07 00:00:00' WHERE id=" + std::to_string (first));
    // The movement and the stock are written directly, since SetUp has already turned the tally
    // into stock rows and a later change of it would not be stored.
    move (w, merlot22, 1, 40, {}, first);
    stock (w, merlot22, 40);

    PorociloFADNVino report;
    load (report, "2026-01-07", "2026-01-08");
    ASSERT_TRUE (report.isDone());
    ASSERT_EQ (linesOf (report, first).size(), 1u);
    // The 40 l must be booked as an increase and not be part of the opening stock as well, which
    // would count them twice.
    EXPECT_NEAR (linesOf (report, first)[0]->getDoubleAttribute ("zacetno"), 0.0, 1e-9) << "W was empty before";

    SQLtoXml connection;
    ZalogaVina after (&connection);
    after.setStartDate ("2026-01-08 00:00:00");
    after.reloadPregled();
    EXPECT_NEAR (report.zalogaVinaPo, after.getTotalVolume(), 1e-9);
    // The transfer of the same day at 10:00 loses 5 l, so the total grows by 35 l.
    EXPECT_NEAR (report.zalogaVinaPo - report.zalogaVinaPred, 40.0 - 5.0, 1e-9) << "the 40 l in, the 5 l lost";
}

TEST_F (FadnWineTest, anEmptyPeriodLeavesTheStockAsItWas)
{
    PorociloFADNVino report;
    load (report, "2025-06-01", "2025-06-02");
    ASSERT_TRUE (report.isDone());
    EXPECT_EQ (report.getNumRows(), 0);
    // The stock is not zero, since some vessels and lots held wine before the first entry. Without
    // this check the two equalities below could hold for 0 and 0.
    EXPECT_GT (report.zalogaVinaPred, 0.0);
    // Compared exactly and without a tolerance, because in a period without entries nothing is
    // added or taken away.
    EXPECT_EQ (report.zalogaVinaPred, report.zalogaVinaPo);
    EXPECT_EQ (report.zalogaArtiklovPred, report.zalogaArtiklovPo);
}

TEST_F (FadnWineTest, theTitleShowsThePeriodsLastDayAndAnOpenEndHasNoUpperBound)
{
    useTranslations ("\"porocilofadnvino_naslov_porocila\" = \"FADN\"\n\"Porocilo_od\" = \" from \"\n"
                     "\"Porocilo_do\" = \" to \"\n");
    PorociloFADNVino report;
    load (report, "2026-01-20", "2026-01-31");
    // The end is exclusive, so 31 January is shown as the 30th.
    EXPECT_EQ (report.getTitle(), "FADN from 2026-01-20 to 2026-01-30");
    EXPECT_EQ (report.getNumRows(), 1) << "the write-off; the later entries are not booked";

    load (report, "2026-01-20", {});
    // With an open end the title leaves out the closing date together with its label.
    EXPECT_EQ (report.getTitle(), "FADN from 2026-01-20");
    EXPECT_TRUE (report.isDone());
    EXPECT_EQ (linesOf (report, writeOff).size(), 1u);
    EXPECT_TRUE (log.contains ("ID opravila:18")) << "the entries after the 30th are walked too";
}

TEST_F (FadnWineTest, theSummaryIsRightAlignedBelowTheTableOrWaitsWholeForTheNextPage)
{
    PorociloFADNVino report;
    load (report, "2026-01-01", "2026-02-01");
    std::vector<juce::String> calls;
    BoundsTarget target (calls);
    const auto page = target.getPageArea (true);
    MostrelPrintSettings settings = report.printSettings;
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain);
    // Prepares the print layout, whose cell border is read next and which the summary is drawn
    // with.
    report.printTableInit (&target, page, font, settings);
    const float margin = report.printLayout.cellborder;

    // Starts at an impossible value, so that the later check on y can only pass if the call has
    // set it.
    int y = -1;
    // A result of 0 means that the block is finished, and y then holds the position below it. All
    // three lines are drawn as one text, hence the single recorded call.
    EXPECT_EQ (report.printTableStats (&target, page, -1, y), 0);
    EXPECT_EQ (calls, std::vector<juce::String> ({"text"}));
    EXPECT_NEAR (target.filled.getRight(), (float) page.getRight() - margin, 1.0f) << "right-aligned";
    EXPECT_GT (target.filled.getHeight(), 2.0f * font.getHeight()) << "three lines";
    EXPECT_GT (target.filled.getY(), (float) page.getY() + font.getHeight()) << "below an empty first line";
    EXPECT_GE (y, (int) target.filled.getBottom());

    // Too little room: nothing drawn, the block comes back on the next page.
    calls.clear();
    const int needed = y - page.getY();
    // Two units less than the block has just used is enough to refuse it.
    auto tight = page.withHeight (needed - 2);
    // A result of -1 asks for another page. As nothing has been drawn and y is back at the top,
    // the caller can simply repeat the call there.
    EXPECT_EQ (report.printTableStats (&target, tight, -1, y), -1);
    EXPECT_TRUE (calls.empty());
    EXPECT_EQ (y, tight.getY());
}

TEST_F (FadnWineTest, thePrintedSummaryStaysWholeOnOnePageAboveTheFooter)
{
    /** Keeps the page of every text and frame drawn. */
    struct PagesTarget : RecordingTarget
    {
        explicit PagesTarget (std::vector<juce::String>& calls) : RecordingTarget (calls) {}
        void newPage (int number) override { page = number; }
        void fillPath (const juce::Path& path, const juce::AffineTransform&) override
        {
            texts.push_back ({page, path.getBounds()});
        }
        // Rectangles are taken as the frames of the table, so a page without any carries no part
        // of it.
        void fillRect (const juce::Rectangle<float>&) override { framedPages.insert (page); }

        int page = 0;
        std::vector<std::pair<int, juce::Rectangle<float>>> texts;
        std::set<int> framedPages;
    };

    PorociloFADNVino report;
    load (report, "2026-01-01", "2026-02-01");
    ASSERT_EQ (report.getNumRows(), 10);

    // Pages of falling height end the table at every place of a page, so
    // the summary sometimes fits below it and sometimes has to move on.
    int moved = 0, below = 0;
    // 140 heights, each 4 units smaller than the one before.
    for (int cut = 0; cut < 560; cut += 4)
    {
        std::vector<juce::String> calls;
        PagesTarget target (calls);
        auto area = target.getPageArea (true);
        area.setHeight (area.getHeight() - cut);
        MostrelPrintSettings settings = report.printSettings;
        const int pages = report.printReport (area, &target, settings, &target, -1);
        ASSERT_FALSE (target.texts.empty());

        // The summary is the last text drawn, on the last page, clear of the footer.
        const auto [page, summary] = target.texts.back();
        EXPECT_EQ (page, pages - 1) << cut;
        // The footer takes a twentieth of the height, cut to whole units: for a height of 790 that
        // is 39. The half unit allowed below covers rounding of the text bounds.
        const float footerTop = (float) area.getBottom() - (float) (int) (area.getHeight() * 0.05);
        EXPECT_LE (summary.getBottom(), footerTop + 0.5f) << cut;
        EXPECT_GE (summary.getY(), (float) area.getY()) << cut;
        EXPECT_GT (summary.getHeight(), 2.0f * report.printLayout.printfont.getHeight()) << "all three lines together";

        // No frame on the page of the summary means that the table ended on the page before and
        // the block had to move on.
        if (target.framedPages.count (page) == 0)
            ++moved;
        else
            ++below;
    }
    // Both situations have to occur among the heights, otherwise the loop would have checked only
    // one of them.
    EXPECT_GT (moved, 0) << "some page ends left no room below the table";
    EXPECT_GT (below, 0);
}

TEST_F (FadnWineTest, theReportWindowOffersTheFadnWineReport)
{
    registerReportsScreens();
    auto maker = PorociloTypes::getMaker (18);
    ASSERT_TRUE (maker != nullptr);
    auto made = maker();
    EXPECT_NE (dynamic_cast<PorociloFADNVino*> (made.get()), nullptr);

    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    EXPECT_TRUE (values.contains (18));
    EXPECT_TRUE (captions.contains (juce::translate ("porocilofadnvino_menu_porocila")));

    // Chosen and prepared in the window, as the user does.
    for (const auto& key : {ReportSettingKeys::porociloTip, ReportSettingKeys::porociloUsecalendar,
                            ReportSettingKeys::porociloStartdate, ReportSettingKeys::porociloEnddate})
        SettingsStore::current().removeValue (key);
    Porocilo window;
    window.tipValue = 18;
    // The change of the value reaches the window through the message loop, so messages are
    // delivered before the report is fetched.
    pump();
    auto* report = dynamic_cast<PorociloFADNVino*> (window.getReport());
    ASSERT_NE (report, nullptr);
    // The pickers take whole days and the last one is included, so the same day twice covers all
    // of the 7th, with the transfer at 10:00.
    setCalendarDate (*window.getStartPicker(), "2026-01-07 00:00:00");
    setCalendarDate (*window.getEndPicker(), "2026-01-07 00:00:00");
    window.buttonClicked (window.getPrepareButton());
    EXPECT_TRUE (report->isDone());
    ASSERT_EQ (report->getNumRows(), 1) << "the transfer of the 7th";
    EXPECT_EQ (report->getRow (0)->getIntAttribute ("gid"), transferWithLoss);
    PorociloTypes::clear();
}

/**
    A long journal: one stock increase of a litre a second from 1 March 2027
    on, 20 000 entries.
*/
class FadnWineLongTest : public FadnWineTest
{
protected:
    void SetUp() override
    {
        // The base entries are needed too: the tests load days of January 2026 from the same
        // journal. They lie more than a year before the long run and do not mix with it.
        FadnWineTest::SetUp();
        const int target = vessel (cellarB, "Z");
        // seq_1_to_20000 is a table that MariaDB's sequence engine makes up on the fly. It starts
        // at 1, so the first entry is at 00:00:01 and the last, 20 000 seconds in, at 05:33:20.
        db.exec ("INSERT INTO glavna (opravilo, datum, dt) SELECT 26, '2027-03-01 00:00:00' + INTERVAL seq SECOND, "
                 "'2027-03-01' FROM seq_1_to_20000");
        // The date condition picks the new entries alone, because the others are of 2026.
        db.exec ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT id, " + std::to_string (target) + ", "
                 + std::to_string (sauv23) + ", 1, 1 FROM glavna WHERE datum>='2027-03-01 00:00:00'");
        // The vessel holds the sum of all the increases, so that undoing them leads back to an
        // empty vessel.
        TestCellar::stock (db, target, sauv23, "20000");
    }
};

TEST_F (FadnWineLongTest, cancelEndsTheComputationWithNoTotalsAndAnEmptyTable)
{
    PorociloFADNVino report;
    {
        // The delay lets the computation get under way, and the number of entries is meant to keep
        // it busy for longer than that. The inner block ends the timer once the load returns.
        CancelAfter cancel (400);
        load (report, "2027-03-01", "2027-03-02");
    }
    // A cancelled run must not look like a finished one: it keeps neither half-booked lines nor
    // totals.
    EXPECT_FALSE (report.isDone());
    EXPECT_EQ (report.getNumRows(), 0);
    EXPECT_EQ (report.getTable().getNumRows(), 0);
    EXPECT_EQ (report.zalogaVinaPo, 0.0);
    EXPECT_EQ (report.zalogaArtiklovPo, 0.0);
    EXPECT_TRUE (log.contains ("Exit called"));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // The same report runs again to its end.
    load (report, "2026-01-20", "2026-01-21");
    EXPECT_TRUE (report.isDone());
    EXPECT_EQ (report.getNumRows(), 1);
}

TEST_F (FadnWineLongTest, theTablePaintsNoRowsWhileTheWorkerBooks)
{
    PorociloFADNVino report;
    // The report needs a size and a place on the desktop for the snapshots to have rows to paint.
    report.setBounds (0, 0, 900, 500);
    report.addToDesktop (0);
    report.setVisible (true);
    {
        Repainter repainter (report);
        // The end is excluded and lies 33 x 60 + 21 = 2001 seconds after midnight, so the entries
        // of seconds 1 to 2000 are loaded.
        load (report, "2027-03-01", "2027-03-01 00:33:21");
        // Without this the next check could pass simply because nothing was painted during the
        // run.
        EXPECT_GT (repainter.paints, 3) << "painted while the computation ran";
        // The table must offer no rows until the worker has finished; all 2000 appear afterwards.
        EXPECT_EQ (repainter.mostRows, 0);
    }
    EXPECT_TRUE (report.isDone());
    EXPECT_EQ (report.getNumRows(), 2000);
    EXPECT_EQ (report.getTable().getNumRows(), 2000);
    EXPECT_NEAR (report.zalogaVinaPo - report.zalogaVinaPred, 2000.0, 1e-6);
    report.removeFromDesktop();
}
