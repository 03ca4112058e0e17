/*
 * Builds a dated chain of wine transfers, bottlings and a warehouse movement, and checks which of
 * these journal rows the history of a batch keeps. Bottlings go through the real bottling form,
 * while transfers and movements are written straight into the tables. A history is created, given
 * its batch, which sets its batch and wine id lists, and then loaded from those lists with
 * reloadData. Further tests cover batches with no usable chain, the printed page and an invoice
 * for the bottles.
 */
#include "BottlingFormFixture.h"

#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "cellar/treatments/DnevnikSerija.h"
#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "tests/support/TestDocument.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintTargetFactory.h"

/** The history of batch "S": wine of vessel A moved into B1, bottled from B1
    into S on two days and into another batch S2 between them, moved on
    after the last bottling, and S's bottles moved in the warehouse. */
class BatchHistory : public BottlingForm
{
protected:
    void SetUp() override
    {
        BottlingForm::SetUp();
        a = addVessel ("A");
        s2 = addBatch ("S2", 2022, 0, rebula, model075);

        // The dates, not the order of these calls, tell the story. The bottling into S2 is written
        // before the second transfer but dated five days after it, so its id is lower although it
        // happened later.
        t1 = transfer ("2024-01-10 10:00:00", a, b1);
        bottling1 = bottle (serijaId, "2024-02-01", 10);
        bottlingS2 = bottle (s2, "2024-02-15", 4);
        t2 = transfer ("2024-02-10 10:00:00", a, b1);
        bottling2 = bottle (serijaId, "2024-03-01", 10);
        t3 = transfer ("2024-04-01 10:00:00", b1, a);
        moved = moveBottles ("2024-05-01 10:00:00");
    }

    // Writes the head row that the detail rows point to through glavna, and returns its id. The
    // kinds used here are 6 for a transfer, 11 for a bottling, 14 for an invoice and 20 for a
    // movement of bottles. datum is the given moment and dt the moment of writing.
    // LAST_INSERT_ID() holds for one connection, so both statements must go through the same one.
    int journal (int opravilo, const std::string& datum)
    {
        db.exec ("INSERT INTO glavna (opravilo, datum, dt, opomba, stranka, host) VALUES (" + std::to_string (opravilo)
                 + ", '" + datum + "', NOW(), '', 1, 1)");
        return std::stoi (db.value ("SELECT LAST_INSERT_ID()"));
    }

    /** A transfer of the wine from one vessel to another, as journal rows only. */
    int transfer (const std::string& datum, int from, int to)
    {
        const int id = journal (6, datum);
        // One transfer gives two rows under the same journal id: smer 2 takes the wine out of the
        // first vessel and smer 1 brings it into the second.
        for (auto [vessel, smer] : {std::pair{from, 2}, std::pair{to, 1}})
            db.exec ("INSERT INTO pretok (glavna, posoda, smer, volumen, vino) VALUES (" + std::to_string (id) + ", "
                     + std::to_string (vessel) + ", " + std::to_string (smer) + ", 5, " + std::to_string (wine) + ")");
        return id;
    }

    // Saves through the bottling form, so that the composition, the article and the stored lot
    // come about as they would in use. Returns the id of the journal row that the save wrote.
    int bottle (int batchId, const std::string& day, int bottles)
    {
        auto form = std::make_unique<Steklenice>();
        pick (*form, b1, batchId, glavno);
        form->getBottleCountValue() = bottles;
        pump();
        form->getDateRow()->setDateTime (juce::Time::fromISO8601 (juce::String (day) + "T12:00:00"));
        // Once an article is linked to the batch, the save asks a question, which needs its answer
        // queued beforehand. In SetUp that happens for the second bottling into S and not for the
        // first one into either batch.
        if (count ("artikel WHERE tip=2 AND link=" + std::to_string (batchId)) > 0)
            dialogs.thenAnswer (1);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE (form->saveSteklenice()) << form->getErrorMessage();
        // The highest id is the row of this save as long as nothing else has written to the
        // journal since.
        return std::stoi (db.value ("SELECT MAX(id) FROM glavna"));
    }

    int moveBottles (const std::string& datum)
    {
        const int id = journal (20, datum);
        // The lot is reached through the article linked to the batch. Both exist once S has been
        // bottled, so this has to run after bottle().
        const auto lot = db.value ("SELECT h.id FROM hramba AS h JOIN artikel AS ar ON ar.id=h.artikel WHERE ar.link="
                                   + std::to_string (serijaId));
        db.exec ("INSERT INTO prenos (glavna, hramba, smer, kolicina) VALUES (" + std::to_string (id) + ", " + lot
                 + ", 2, 3)");
        return id;
    }

    // Sorted by id and not by date, so expected lists have to be in id order too.
    std::vector<int> idsOf (DnevnikSerija& history)
    {
        std::vector<int> ids;
        for (auto* row : history.getRows())
            ids.push_back (row->getIntAttribute ("id"));
        std::sort (ids.begin(), ids.end());
        return ids;
    }

    std::vector<int> historyOf (int batchId)
    {
        auto history = createDnevnikSerija();
        history->setSerijaIDN (batch (batchId), 1);
        history->reloadData();
        return idsOf (*history);
    }

    int a = 0, s2 = 0, t1 = 0, t2 = 0, t3 = 0, bottling1 = 0, bottling2 = 0, bottlingS2 = 0, moved = 0;
};

TEST_F (BatchHistory, keepsTheRowsThatLeadToTheBatchAndDropsTheOthers)
{
    auto history = createDnevnikSerija();
    history->setSerijaIDN (batch (serijaId), 1);
    // Both lists are ready as soon as the batch is set, before a load. They are written as
    // bracketed SQL lists.
    EXPECT_EQ (history->getSerijaIds(), "(" + juce::String (serijaId) + ")");
    EXPECT_EQ (history->getVinoIds(), "(" + juce::String (wine) + ")");
    history->reloadData();

    // The other batch's bottling of the same wine and the transfer after the
    // last bottling are gone; the transfer between the two bottlings leads to
    // the second, and the bottles' movement moved no wine.
    EXPECT_EQ (idsOf (*history), (std::vector<int>{t1, bottling1, t2, bottling2, moved}));
    // The transfer of 1 April is later than the last bottling of 1 March, so its wine cannot have
    // gone into S.
    EXPECT_TRUE (log.contains ("nasel prevec nov pretok id:" + juce::String (t3)));
    EXPECT_TRUE (log.contains ("zadnje steklenicenje:2024-03-01"));
    EXPECT_EQ (history->title, juce::translate ("DnevnikSerijaPorocilo") + " Rebula, 0.75l, 2022-S");

    for (auto* row : history->getRows())
        EXPECT_NE (row->getStringAttribute ("opomba"), "-") << row->getIntAttribute ("id");

    // The other batch has its own bottling and the rows before it.
    auto expected = std::vector<int>{t1, t2, bottlingS2};
    // By date the transfer t2 comes before the S2 bottling, but its id is higher. The sort puts
    // the expected ids into the order that idsOf returns.
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (historyOf (s2), expected);
}

TEST_F (BatchHistory, aBatchNeverBottledOrWithoutCompositionHasAnEmptyHistory)
{
    // Composition but no bottling: nothing can be followed to it.
    const int unbottled = addBatch ("U", 2022, 0, rebula, model075);
    // Writes the composition row by hand, which gives the batch a wine and a vessel although no
    // bottling exists.
    db.exec ("INSERT INTO kompozicija (serija, vino, posoda, volumen) VALUES (" + std::to_string (unbottled) + ", "
             + std::to_string (wine) + ", " + std::to_string (b1) + ", 5)");
    EXPECT_TRUE (historyOf (unbottled).empty());

    // A bottling row without composition: no wine list may stand in for it,
    // least of all one that names a real wine (this fixture's wine is 1).
    ASSERT_EQ (wine, 1);
    const int bare = addBatch ("X", 2022, 0, rebula, model075);
    const int row = journal (11, "2024-06-01 10:00:00");
    db.exec ("INSERT INTO steklenicenje (glavna, serija, skladisce, stevilo, artikel) VALUES (" + std::to_string (row)
             + ", " + std::to_string (bare) + ", " + std::to_string (glavno) + ", 1, 1)");
    auto history = createDnevnikSerija();
    history->setSerijaIDN (batch (bare), 1);
    // IN (NULL) matches no row and is still valid SQL, whereas an empty pair of brackets would be
    // a syntax error.
    EXPECT_EQ (history->getVinoIds(), "(NULL)");
    history->reloadData();
    EXPECT_TRUE (idsOf (*history).empty());
}

// The lists have three states: "()" before a batch is set, a bracketed list of ids for a valid
// batch, and an empty string after a batch with id 0. In the last state reloadData logs an error
// and leaves the rows as they were.
TEST_F (BatchHistory, noBatchClearsBothListsAndALoadKeepsTheRows)
{
    auto history = createDnevnikSerija();
    EXPECT_EQ (history->getSerijaIds(), "()");
    EXPECT_EQ (history->getVinoIds(), "()");

    history->setSerijaIDN (batch (serijaId), 1);
    history->reloadData();
    const auto shown = idsOf (*history);
    // Without rows here, the comparison at the end would hold for two empty lists and prove
    // nothing.
    ASSERT_FALSE (shown.empty());

    serija none;
    none.id = 0;
    history->setSerijaIDN (none, 1);
    EXPECT_EQ (history->getSerijaIds(), "");
    EXPECT_EQ (history->getVinoIds(), "");
    EXPECT_TRUE (log.contains ("ERROR: serijaid ni podano"));
    history->reloadData();
    EXPECT_TRUE (log.contains ("ERROR: ne vem kaj nalozit"));
    EXPECT_EQ (idsOf (*history), shown);
}

TEST_F (BatchHistory, thePrintoutHasTitleRowsFooterAndClosingBlockOnLandscapePages)
{
    ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
    auto folder = juce::File::createTempFile ("mostrel-history-print");
    // createTempFile only chooses an unused name, so the directory still has to be made before the
    // print writes into it.
    folder.createDirectory();
    SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
    // Stands in for the desktop viewer, so that the preview reports success without starting a
    // program.
    DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
    myPS::registerAsPageTarget();

    auto history = createDnevnikSerija();
    history->setSerijaIDN (batch (serijaId), 1);
    history->reloadData();
    pump (50);

    MostrelPrintSettings settings;
    settings = history->printSettings;
    settings.setValue ("preview", true);
    // The print name decides which preview file is written, so getPreviewFile below has to be
    // asked for the same one.
    settings.setValue ("printname", "dnevnikserija");
    settings.setValue ("ncopies", 1);
    ASSERT_TRUE (history->printAction (settings)) << history->getErrorMessage();

    const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("dnevnikserija"));
    EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
    ASSERT_EQ (rendering.pages.size(), 1);
    const auto& page = rendering.pages.getReference (0);
    EXPECT_GT (page.getWidth(), page.getHeight());

    // Ink in each band: the title, the rows, the closing block, the footer.
    auto inkRows = [&page] (float from, float to)
    {
        // Counts the pixel rows between two fractions of the page height that hold at least one
        // dark pixel; the break keeps a row from counting twice. On a page 600 pixels high, 0.92
        // to 1.0 covers rows 552 to 599, and more than 3 of them must have ink.
        int rows = 0;
        for (int y = (int) (page.getHeight() * from); y < (int) (page.getHeight() * to); ++y)
            for (int x = 0; x < page.getWidth(); ++x)
                if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_GT (inkRows (0.0f, 0.5f), 20);
    EXPECT_GT (inkRows (0.92f, 1.0f), 3);

    // The page target and the opener are static and would stay in force for later tests, so both
    // are reset before the folder goes.
    PrintTargetFactory::install ({});
    DesktopViewer::setOpener ({});
    folder.deleteRecursively();
}

// The invoice is dated after the last bottling, like the dropped transfer, yet it stays because it
// concerns the bottles and not the wine. The link runs from the batch to its article, from there
// to the lot, and from both to the invoice line.
TEST_F (BatchHistory, anInvoiceOfTheBatchBottlesStaysDescribedAndOnlyInThatBatchHistory)
{
    const int invoice = journal (14, "2024-06-01 10:00:00");
    const int buyer = addPartner ("Kupec d.o.o.", 1);
    const int racun = TestDocument (db).glavna (invoice).tip (1).oznaka ("R-7").kupecracun (buyer).insert();
    const auto article = db.value ("SELECT id FROM artikel WHERE tip=2 AND link=" + std::to_string (serijaId));
    const auto lot = db.value ("SELECT id FROM hramba WHERE artikel=" + article);
    TestDocument::Line (db, racun)
        .tip (1)
        .artikel (std::stoi (article))
        .link (std::stoi (lot))
        .opis ("Rebula")
        .kolicina ("6")
        .cena ("7")
        .ddv (3)
        .insert();

    auto history = createDnevnikSerija();
    history->setSerijaIDN (batch (serijaId), 1);
    history->reloadData();
    const juce::XmlElement* found = nullptr;
    for (auto* row : history->getRows())
        if (row->getIntAttribute ("id") == invoice)
            found = row;
    ASSERT_NE (found, nullptr);
    // The journal row was written with an empty opomba, so the number R-7 must have been taken
    // from the document.
    EXPECT_TRUE (found->getStringAttribute ("opomba").contains ("R-7")) << found->getStringAttribute ("opomba");

    const auto other = historyOf (s2);
    EXPECT_EQ (std::count (other.begin(), other.end(), invoice), 0);
}
