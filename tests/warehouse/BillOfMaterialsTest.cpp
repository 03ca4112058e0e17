/*
 * Exercises adding components to a kit lot, from the form's limits down to the rows written.
 * PregledBazeKosovnica lists the components of one lot, and KosovnicaEdit, built on that browser,
 * carries out the insert. A successful insert takes the count times the kit's units from the
 * component lot, creates the kit if the lot has none, adds to the component's line and records the
 * move under a journal row. Refused or failed inserts are checked by comparing state() before and
 * after.
 */
#include "WarehouseFixture.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "tests/support/PostingRollback.h"
#include "tests/support/TestDocument.h"

#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "ui/browser/Statistika.h"
#include "warehouse/KosovnicaEdit.h"
#include "warehouse/PregledBazeKosovnica.h"

/** A kit lot of 10 units and a component lot of 25 in one warehouse. */
class BillOfMaterials : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        klet = addWarehouse ("Klet");
        kitArticle = addArticle ("Darilni paket", 3);
        partArticle = addArticle ("Kozarec", 3);
        // Ids of their own, so that a test can give a lot the first id.
        kitLot = addLot (kitArticle, klet, "10", "0", 1, 5);
        partLot = addLot (partArticle, klet, "25", "0", 1, 6);
    }

    static Hramba loaded (int lotId)
    {
        Hramba lot;
        lot.id = lotId;
        EXPECT_TRUE (lot.reload (nullptr)) << lotId;
        return lot;
    }

    /** Adds count components of the lot to the kit through a new form of the browser. */
    bool insert (PregledBazeKosovnica& browser, int component, const juce::var& count, juce::String* error = nullptr)
    {
        KosovnicaEdit form (&browser);
        form.setIDN (loaded (component), 1);
        form.countValue = count;
        const bool done = form.insertAction();
        if (error != nullptr)
            *error = form.getErrorMessage();
        return done;
    }

    std::string v (const std::string& sql) { return db.value (sql); }
    // Counts are compared as the text the database returns, so 5 units read "5".
    std::string lotCount (int lot) { return v ("SELECT stevilo FROM hramba WHERE id=" + std::to_string (lot)); }

    /** Everything an Insert writes, as one text. */
    std::string state()
    {
        return v ("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(id,':',stevilo,':',kosovnica) ORDER BY id) FROM hramba),"
                  "'|',(SELECT COUNT(*) FROM glavna),'|',(SELECT COUNT(*) FROM kosovnica),'|',"
                  "(SELECT COUNT(*) FROM pkosovnica),'|',(SELECT COUNT(*) FROM prenos))");
    }

    int klet = 0, kitArticle = 0, partArticle = 0, kitLot = 0, partLot = 0;
};

TEST_F (BillOfMaterials, theBrowserSumsTheKitAndSeesTheLotOnDocumentLines)
{
    // MAX(id) picks the row just inserted, which is then tied to the kit lot by hand so that the
    // browser finds a kit without components.
    db.exec ("INSERT INTO kosovnica (glavna, active) VALUES (1, 1)");
    const auto kit = v ("SELECT MAX(id) FROM kosovnica");
    db.exec ("UPDATE hramba SET kosovnica=" + kit + " WHERE id=" + std::to_string (kitLot));
    db.exec ("UPDATE artikel SET cena=4 WHERE id=" + std::to_string (partArticle));

    auto empty = PregledBazeKosovnica::create (loaded (kitLot));
    pump();
    EXPECT_EQ (empty->getNumRows(), 0);
    // The default of -1 tells a missing total from a real total of 0.
    EXPECT_DOUBLE_EQ (empty->getStatistika()->getStatsItem()->getDoubleAttribute ("cenaskupaj", -1), 0.0);
    EXPECT_FALSE (empty->countPostavke());

    db.exec ("INSERT INTO pkosovnica (kosovnica, artikel, stevilo) VALUES (" + kit + ", " + std::to_string (partArticle)
             + ", 2.5)");
    // A second browser is made because the first was filled before the component line existed.
    auto browser = PregledBazeKosovnica::create (loaded (kitLot));
    pump();
    ASSERT_EQ (browser->getNumRows(), 1);
    juce::Justification justification (0);
    // 2.5 pieces at a price of 4 make 10, shown in the cell with a decimal comma and summed again
    // in the statistics.
    EXPECT_EQ (browser->getTextForCell (browser->getRow (0), "cenaskupaj", justification), "10,00");
    EXPECT_DOUBLE_EQ (browser->getStatistika()->getStatsItem()->getDoubleAttribute ("cenaskupaj"), 10.0);

    const int sale = TestDocument (db).tip (0).status (30).insert();
    TestDocument::Line (db, sale)
        .artikel (kitArticle)
        .link (kitLot)
        .kolicina ("1")
        .cena ("9")
        .popust (0)
        .ddv (7)
        .insert();
    // The sale was written after this browser was filled, so countPostavke has to look at the
    // document lines when called.
    EXPECT_TRUE (browser->countPostavke());
}

TEST_F (BillOfMaterials, insertTakesWhatEveryKitUnitNeedsAndWritesTheLine)
{
    struct Case
    {
        const char* kitUnits;
        int count;
        double maximum;
        const char* partLeft;
    };
    // With 10 kit units, 25 parts allow 2 whole pieces per unit; inserting 2 takes 20 and leaves
    // 5. With 0 units nothing is used up, so the limit is the full stock of 25 and inserting 3
    // leaves it at 25.
    for (auto c : {Case{"10", 2, 2, "5"}, Case{"0", 3, 25, "25"}})
    {
        db.exec (std::string ("UPDATE hramba SET stevilo=") + c.kitUnits + " WHERE id=" + std::to_string (kitLot));
        db.exec ("UPDATE hramba SET stevilo=25 WHERE id=" + std::to_string (partLot));
        // Unties the kit made by the previous round, so each round starts from a lot without one.
        // All three updates must come before the lots are loaded, as the form works from those
        // copies.
        db.exec ("UPDATE hramba SET kosovnica=0 WHERE id=" + std::to_string (kitLot));
        auto browser = PregledBazeKosovnica::create (loaded (kitLot));

        KosovnicaEdit form (browser.get());
        form.setIDN (loaded (partLot), 1);
        EXPECT_DOUBLE_EQ (form.getCountSlider()->getSlider().getMaximum(), c.maximum) << c.kitUnits;
        form.countValue = c.count;
        ASSERT_TRUE (form.insertAction()) << form.getErrorMessage();
        EXPECT_TRUE (form.getCloseWindow());

        EXPECT_EQ (lotCount (partLot), c.partLeft) << c.kitUnits;
        const auto kit = v ("SELECT kosovnica FROM hramba WHERE id=" + std::to_string (kitLot));
        // A kit id above 1 shows that a new row was made, since the table starts with a
        // placeholder row.
        EXPECT_GT (std::stoi (kit), 1);
        // The line keeps the count per kit unit, 2 in the first round, and not the 20 pieces taken
        // from stock.
        EXPECT_EQ (v ("SELECT CONCAT(artikel,':',stevilo) FROM pkosovnica WHERE kosovnica=" + kit),
                   std::to_string (partArticle) + ":" + std::to_string (c.count));
        EXPECT_EQ (v ("SELECT g.opravilo FROM kosovnica AS k JOIN glavna AS g ON g.id=k.glavna WHERE k.id=" + kit),
                   "36");
    }
}

TEST_F (BillOfMaterials, refusedInsertsChangeNothing)
{
    const int otherKind = addLot (addArticle ("Steklenica", 1), klet, "5");
    struct Case
    {
        int kit, component;
        juce::var count;
        const char* error;
    };
    // A count of 0.5 is refused as if none were given, and 3 for each of 10 units would need 30 of
    // the 25 parts. A lot cannot be its own component, a component of 0 leaves the form without an
    // article, and a type 1 lot cannot be a kit.
    const Case cases[] = {
        {kitLot, partLot, 0.5, "Kolicina artikla ni podana!"}, {kitLot, partLot, 3, "Kolicina polizdelkov prevelika"},
        {kitLot, kitLot, 1, "Artikel je enak parentu"},        {kitLot, 0, 1, "Artikel ni podan"},
        {otherKind, partLot, 1, "kosovnica_add_not_drugo"},
    };
    const auto before = state();
    for (auto& c : cases)
    {
        auto browser = PregledBazeKosovnica::create (loaded (c.kit));
        KosovnicaEdit form (browser.get());
        if (c.component > 0)
            form.setIDN (loaded (c.component), 1);
        form.countValue = c.count;
        EXPECT_FALSE (form.insertAction()) << c.error;
        EXPECT_EQ (form.getErrorMessage(), TRANS (c.error));
        EXPECT_EQ (state(), before) << c.error;
    }
}

TEST_F (BillOfMaterials, laterInsertsAddToTheSameKitAndShareTheJournalRowOfTheDay)
{
    // With a single kit unit, the pieces taken from stock equal the count entered.
    db.exec ("UPDATE hramba SET stevilo=1 WHERE id=" + std::to_string (kitLot));
    const int secondLot = addLot (partArticle, addWarehouse ("Trgovina"), "10");

    // One browser, as one manager keeps it: its lot still has no kit after the
    // first Insert made one.
    auto browser = PregledBazeKosovnica::create (loaded (kitLot));
    ASSERT_TRUE (insert (*browser, partLot, 1));
    const auto kit = v ("SELECT kosovnica FROM hramba WHERE id=" + std::to_string (kitLot));
    const auto journal = v ("SELECT glavna FROM kosovnica WHERE id=" + kit);
    // Taken from another lot of the same article, so 1 and 2 must end up as one line of 3 in the
    // kit the first insert made, although the browser's copy of the lot knows of none.
    ASSERT_TRUE (insert (*browser, secondLot, 2));

    EXPECT_EQ (v ("SELECT COUNT(*) FROM kosovnica"), "2") << "the placeholder and one kit";
    EXPECT_EQ (v ("SELECT GROUP_CONCAT(CONCAT(artikel,':',stevilo)) FROM pkosovnica WHERE kosovnica=" + kit),
               std::to_string (partArticle) + ":3");
    EXPECT_EQ (v ("SELECT COUNT(*) FROM glavna WHERE opravilo=36"), "1");
    // The moves out of both lots must hang on one journal row, not just leave a single row of that
    // kind in the table.
    EXPECT_EQ (v ("SELECT COUNT(DISTINCT glavna) FROM prenos WHERE hramba IN (" + std::to_string (partLot) + ","
                  + std::to_string (secondLot) + ")"),
               "1");

    // Dating the journal row a day back makes the next insert belong to a new day. It needs a
    // second journal row, while the kit keeps the row it was created with and its line grows from
    // 3 to 4.
    db.exec ("UPDATE glavna SET datum=DATE_SUB(datum, INTERVAL 1 DAY) WHERE id=" + journal);
    ASSERT_TRUE (insert (*browser, partLot, 1));
    EXPECT_EQ (v ("SELECT COUNT(*) FROM glavna WHERE opravilo=36"), "2");
    EXPECT_EQ (v ("SELECT glavna FROM kosovnica WHERE id=" + kit), journal);
    EXPECT_EQ (v ("SELECT stevilo FROM pkosovnica WHERE kosovnica=" + kit), "4");
}

TEST_F (BillOfMaterials, aComponentThatIsAKitAsksFirst)
{
    db.exec ("INSERT INTO kosovnica (glavna, active) VALUES (1, 1)");
    // Tying the component lot to a kit of its own is what triggers the question. One unit on each
    // side keeps a count of 1 within the limit.
    db.exec ("UPDATE hramba SET stevilo=1, kosovnica=(SELECT MAX(id) FROM kosovnica) WHERE id="
             + std::to_string (partLot));
    db.exec ("UPDATE hramba SET stevilo=1 WHERE id=" + std::to_string (kitLot));
    auto browser = PregledBazeKosovnica::create (loaded (kitLot));
    const auto before = state();

    KosovnicaEdit form (browser.get());
    form.setIDN (loaded (partLot), 1);
    form.countValue = 1;
    // Answer 2 declines: the action counts as handled, but the form stays open and nothing is
    // written. The same form, with its count kept, is then used for the accepted try.
    dialogs.thenAnswer (2);
    EXPECT_TRUE (form.insertAction());
    EXPECT_FALSE (form.getCloseWindow());
    EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Dodani artikel ima polizdelke")));
    EXPECT_EQ (state(), before);

    dialogs.thenAnswer (1);
    EXPECT_TRUE (form.insertAction());
    EXPECT_TRUE (form.getCloseWindow());
    EXPECT_NE (state(), before);
}

// An id of 1 must get no special treatment: 2 units times 3 pieces take 6 of the 25 parts and
// leave 19.
TEST_F (BillOfMaterials, aKitLotWithTheFirstIdIsAnOrdinaryKit)
{
    const int first = addLot (kitArticle, klet, "2", "0", 1, 1);
    auto browser = PregledBazeKosovnica::create (loaded (first));
    ASSERT_TRUE (insert (*browser, partLot, 3));
    EXPECT_EQ (lotCount (partLot), "19");
    EXPECT_EQ (v ("SELECT p.stevilo FROM hramba AS h JOIN pkosovnica AS p ON p.kosovnica=h.kosovnica WHERE h.id=1"),
               "3");
}

TEST_F (BillOfMaterials, aRefusedLineLeavesTheStockAndTheJournalAsTheyWere)
{
    auto browser = PregledBazeKosovnica::create (loaded (kitLot));
    // The trigger makes the database reject the component line itself, so whatever the insert
    // wrote beside it has to be undone. It is created before the snapshot and after the browser.
    db.exec ("CREATE TRIGGER refuse_line BEFORE INSERT ON pkosovnica FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
             "MESSAGE_TEXT = 'refused by the test'");
    const auto before = state();
    juce::String error;
    EXPECT_FALSE (insert (*browser, partLot, 2, &error));
    EXPECT_EQ (error, TRANS ("Napaka pri vnasanju kosovnice v hrambo"));
    EXPECT_EQ (state(), before);
}

TEST_F (BillOfMaterials, oneFormAtATimeAndOnlyAnAddedComponentReloads)
{
    // Declared before the browser, so the parent outlives the browser that points to it and the
    // windows it opens.
    juce::Component parent;
    auto browser = PregledBazeKosovnica::create (loaded (kitLot));
    browser->windowParent = &parent;
    ASSERT_TRUE (browser->insertAction());
    auto* window = browser->childWindow.get();
    ASSERT_NE (window, nullptr);
    // A second insert is handled too, but it keeps the form already open.
    ASSERT_TRUE (browser->insertAction());
    EXPECT_EQ (browser->childWindow.get(), window);
    EXPECT_EQ (openWindows(), 1);

    // A line written meanwhile shows only after a reload.
    db.exec ("INSERT INTO kosovnica (glavna, active) VALUES (1, 1)");
    const auto kit = v ("SELECT MAX(id) FROM kosovnica");
    db.exec ("UPDATE hramba SET kosovnica=" + kit + " WHERE id=" + std::to_string (kitLot));
    db.exec ("INSERT INTO pkosovnica (kosovnica, artikel, stevilo) VALUES (" + kit + ", " + std::to_string (partArticle)
             + ", 1)");
    // Command 0 closes the form without adding anything. The browser must still show 0 rows,
    // although the database now holds a line.
    click (window, 0);
    settle();
    EXPECT_EQ (browser->childWindow.get(), nullptr);
    EXPECT_EQ (browser->getNumRows(), 0);

    ASSERT_TRUE (browser->insertAction());
    window = browser->childWindow.get();
    auto* form = dynamic_cast<KosovnicaEdit*> (window->getWindowAction());
    form->setIDN (loaded (partLot), 1);
    form->countValue = 1;
    // Command 6 adds one piece to the line written above, so the reloaded browser shows a single
    // row with 1 + 1 = 2.
    click (window, 6);
    settle();
    EXPECT_EQ (browser->childWindow.get(), nullptr);
    ASSERT_EQ (browser->getNumRows(), 1);
    EXPECT_EQ (browser->getRow (0)->getStringAttribute ("stevilo"), "2");
}

TEST_F (BillOfMaterials, anInsertIsStoredWholeOrNotAtAll)
{
    // The tables the insert touches: three named here, the rest contributed by the transfer and
    // journal classes. The rollback check derives the written tables from this list, so a table
    // added to the insert must be added here as well.
    TableLocks locks{"kosovnica", "pkosovnica", "artikel"};
    ItemTransfer::addLockTables (locks);
    Glavna::addLockTables (locks);

    // Both live outside the lambdas because the second one uses the form that the first one made.
    // The form is declared last and therefore destroyed before its browser.
    std::unique_ptr<PregledBazeKosovnica> browser;
    std::unique_ptr<KosovnicaEdit> form;
    PostingRollback::check (db, {"two components into the kit", PostingRollback::written (locks),
                                 [&]
                                 {
                                     browser = PregledBazeKosovnica::create (loaded (kitLot));
                                     form = std::make_unique<KosovnicaEdit> (browser.get());
                                     form->setIDN (loaded (partLot), 1);
                                     form->countValue = 2;
                                 },
                                 [&]
                                 {
                                     // Clears the message of an earlier run, so that a failure
                                     // reports its own text.
                                     form->setErrorMessage ({});
                                     return form->insertAction() ? juce::Result::ok()
                                                                 : juce::Result::fail (form->getErrorMessage());
                                 }});
    // 25 - 2 * 10 = 5: the insert took effect exactly once.
    EXPECT_EQ (lotCount (partLot), "5");
}
