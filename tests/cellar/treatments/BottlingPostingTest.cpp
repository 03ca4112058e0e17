/*
 * Checks what saving a bottling writes, and that a refused or failed save leaves the data as it
 * was. Each test prepares a form, in places changes the tables behind its back, calls
 * saveSteklenice and compares the message, counts() or the rows themselves. The sum behind the
 * expected volumes is that the outflow of the vessel equals the litres bottled plus the loss, to
 * the hundredth, for the whole bottling and for each wine. The last two tests are about a posting
 * being stored whole or not at all.
 */
#include "BottlingFormFixture.h"

#include "cellar/Glavna.h"
#include "cellar/WineTransfer.h"
#include "cellar/treatments/analiza.h"
#include "tests/support/PostingRollback.h"

#include <functional>

// Holds the save to a fixed order of its checks. For case i the form gets the faults i to the last
// together, and the message of case i has to come back; a new check therefore belongs in the table
// at the place where the save makes it.
TEST_F (BottlingForm, eachRefusalComesInItsOrderBeforeAnyWrite)
{
    const int unitless = addModel ("brez", 0.75, 999);
    const int other = addBatch ("N", 2022, 0, rebula, unitless);
    // Stored with partner 2 and also presented with 2 below, in contrast to the own warehouses
    // with 0 and 1.
    const int consignment = addWarehouse ("Pri kupcu", 2);

    using Break = std::function<void (Steklenice&)>;
    struct Case
    {
        const char* key;
        Break breakIt;
    };
    // The values lie just past their limits. B1 holds 100 l, so a loss of 100.5 is too much, and
    // 134 bottles need 134 x 0.75 = 100.5 l, while 133 would still fit with 99.75 l.
    const std::vector<Case> cases = {
        {"Posoda ni izbrana", [] (Steklenice& f) { f.setPosodaIDN (posoda(), 1); }},
        {"Serija ni izbrana", [] (Steklenice& f) { f.setSerijaIDN (serija(), 1); }},
        {"Stevilo steklenic ni doloceno", [] (Steklenice& f) { f.getBottleCountValue() = 0; }},
        {"Volumen pretoka ni dolocen",
         [&] (Steklenice& f)
         {
             // This batch's model gives 0 litres per bottle, so even 5 bottles make no volume.
             f.setSerijaIDN (batch (other), 1);
             f.getBottleCountValue() = 5;
         }},
        {"Kalo je vecji od zaloge", [] (Steklenice& f) { f.getLossValue() = 100.5; }},
        {"Volumen pretoka je vecji od zaloge", [] (Steklenice& f) { f.getBottleCountValue() = 134; }},
        {"Skladisce ni podano!", [] (Steklenice& f) { f.setSkladisceIDN (skladisce(), 1); }},
        {"Skladisce ne sme bit konsig", [&] (Steklenice& f) { f.setSkladisceIDN (warehouse (consignment, 2), 1); }},
        {"Cena artikla ni podana!", [] (Steklenice& f) { f.getPriceValue() = "0"; }},
        {"DDV artikla ni podan!", [] (Steklenice& f) { f.getVatValue() = 0; }},
    };

    // Taken once for all cases, since none of them may change it.
    const auto before = counts();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        // This case's fault and every later one: the first check must win.
        auto form = makeForm (10);
        // Backwards, because cases share fields: the bottle count becomes 134, then 5, then 0, and
        // the case under test has to set it last. The comparison comes before the decrement, so
        // the last pass has j equal to i, and at i = 0 the wrapped value is not used as an index.
        for (size_t j = cases.size(); j-- > i;)
            cases[j].breakIt (*form);
        // No pump before the save. The form would otherwise bring entries back into range, as it
        // does with a loss above the stock, and the save would not meet the faults.
        const auto refused = form->saveSteklenice();
        EXPECT_FALSE (refused.wasOk()) << cases[i].key;
        EXPECT_EQ (refused.getErrorMessage(), juce::translate (cases[i].key)) << cases[i].key;
        EXPECT_EQ (counts(), before) << cases[i].key;
    }

    // Partners 0 and 1 stand for own warehouses.
    for (int own : {0, 1})
    {
        if (own == 1)
            dialogs.thenAnswer (1); // the product article of the first one is there now
        // A new form reads the vessel and batch again, after the first bottling has changed both.
        auto form = makeForm (2);
        form->setSkladisceIDN (warehouse (glavno, own), 1);
        const auto outcome = form->saveSteklenice();
        EXPECT_TRUE (outcome.wasOk()) << own << " " << outcome.getErrorMessage();
    }
}

TEST_F (BottlingForm, aStockRowOffTheHundredthIsReadToItAndTheVesselEmptiesWithTheLossGiven)
{
    // Set directly in the table to get a third decimal. Read as 10.00 it is used up exactly: 13 x
    // 0.75 = 9.75 l bottled plus 0.25 l lost. Taken as 10.004 it would leave a rest of 0.004 l.
    db.exec ("UPDATE zaloga SET volumen=10.004 WHERE posoda=" + std::to_string (b1));
    auto form = makeForm (13, 0.25);
    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();

    EXPECT_FALSE (log.contains ("Kalo sem povecal")) << "10.004 is 10.00: there is no rest to write off";
    // An emptied vessel has no stock row at all, not one with 0 l.
    EXPECT_EQ (count ("zaloga"), 0);
    EXPECT_EQ (text ("SELECT volumen FROM pretok WHERE smer=2"), "10");
    EXPECT_EQ (text ("SELECT volumen FROM kalo"), "0.25");
    EXPECT_EQ (text ("SELECT volumen FROM kompozicija"), "9.75");
}

// Guards the splitting of one bottling over several wines. Shares rounded one by one need not add
// up: 1.00 l from three equal wines is 0.33 each, which makes only 0.99, so the missing hundredth
// has to go to one of them.
TEST_F (BottlingForm, eachWineGivesTheBatchItsOutflowLessItsLossAndTheLossRowsAddUpToTheLoss)
{
    const int half = addModel ("0,5", 0.5);
    // The stocks and losses are chosen so that plain rounding misses the total. With five like
    // wines, a loss of 0.03 is 0.006 each; rounded to 0.01 that would be 0.05 in all. In the last
    // case 1.5 l bottled and 0.9 l lost take 2.4 of the 2.5 l.
    const struct
    {
        const char* name;
        std::vector<const char*> stocks;
        int model;
        int bottles;
        double loss;
    } cases[] = {
        {"three like wines", {"3", "3", "3"}, half, 2, 0.1},
        // The largest wine's rounded outflow is below its share of the bottles.
        {"five like wines, one bottle", {"2", "2", "2", "2", "2"}, model075, 1, 0.03},
        {"wines that leave rests", {"3.33", "1.01", "0.46"}, model075, 3, 0.33},
        {"a loss of a hundredth", {"7.77", "5.55", "1.11"}, half, 3, 0.01},
        {"nearly the whole vessel", {"1.5", "0.75", "0.25"}, half, 3, 0.9},
    };

    // Counts on through all cases, which gives each wine its own vintage and each batch its own
    // label.
    int letnik = 2000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int vesselId = addVessel (std::string ("V ") + c.name, 1000);
        for (auto* stock : c.stocks)
            setStock (vesselId, addWine (rebula, ++letnik), stock);
        const int batchId = addBatch (std::string ("P") + std::to_string (letnik), 2020, 0, rebula, c.model);

        auto form = std::make_unique<Steklenice>();
        pick (*form, vesselId, batchId, glavno);
        // The loss goes in before the bottles, since it decides how far the range of the bottle
        // count reaches.
        form->getLossValue() = c.loss;
        pump();
        form->getBottleCountValue() = c.bottles;
        pump();
        // The form's sliders keep their own steps: the case must be what it posts.
        ASSERT_EQ ((int) std::floor ((double) form->getBottleCountValue().getValue()), c.bottles);
        ASSERT_NEAR ((double) form->getLossValue().getValue(), c.loss, 0.001);
        const auto outcome = form->saveSteklenice();
        ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();

        // The cases share one database, so the rows of this bottling are found by the newest
        // journal row.
        const auto journal = db.value ("SELECT MAX(id) FROM glavna");
        // Whole hundredths are compared as integers, which keeps floating-point error out of the
        // sums.
        const auto hundredths = [this] (const std::string& sql) { return std::stoll (db.value (sql)); };
        // Selected by batch, which is enough because each case has a batch of its own.
        const auto bottled =
            hundredths ("SELECT ROUND(100*SUM(volumen)) FROM kompozicija WHERE serija=" + std::to_string (batchId));
        const double litres = c.model == half ? 0.5 : 0.75;
        // The batch must get exactly the content of its bottles, for the first case 2 x 0.5 l =
        // 100 hundredths.
        EXPECT_EQ (bottled, std::llround (100 * litres * c.bottles));
        EXPECT_EQ (hundredths ("SELECT ROUND(100*SUM(volumen)) FROM kalo WHERE glavna=" + journal),
                   std::llround (100 * c.loss));

        // Per wine: what left the vessel is what the batch got plus what was lost.
        const auto perWine =
            db.rows ("SELECT ROUND(100*p.volumen), ROUND(100*COALESCE(k.volumen,0)), ROUND(100*COALESCE(m.volumen,0)) "
                     "FROM pretok AS p LEFT JOIN kalo AS k ON k.glavna=p.glavna AND k.vino=p.vino "
                     "LEFT JOIN kompozicija AS m ON m.serija="
                     + std::to_string (batchId) + " AND m.vino=p.vino WHERE p.smer=2 AND p.glavna=" + journal);
        // The left joins keep a wine that has an outflow but no loss row and count its loss as 0.
        // That happens when a loss of 0.01 is split over three wines, since only one of them can
        // bear it.
        ASSERT_EQ (perWine.size(), c.stocks.size());
        for (const auto& row : perWine)
        {
            const auto out = std::stoll (*row[0]), lost = std::stoll (*row[1]), kept = std::stoll (*row[2]);
            EXPECT_EQ (out, kept + lost);
            EXPECT_GE (lost, 0);
            EXPECT_GE (kept, 0);
        }
    }
}

// A wine whose share of the bottles rounds to nothing gives nothing: no
// movement out of the vessel and no composition row of 0.00 l.
TEST_F (BottlingForm, aWineWhoseShareRoundsToNothingWritesNoRow)
{
    const int vesselId = addVessel ("V drobno", 1000);
    const int large = addWine (rebula, 1990), tiny = addWine (rebula, 1991);
    setStock (vesselId, large, "100");
    // The tiny wine is 0.01 of 100.01 l, so its share of one 0.75 l bottle is about 0.00008 l,
    // which rounds to 0.00.
    setStock (vesselId, tiny, "0.01");
    const int batchId = addBatch ("P1990", 2020, 0, rebula, model075);

    auto form = std::make_unique<Steklenice>();
    pick (*form, vesselId, batchId, glavno);
    form->getBottleCountValue() = 1;
    pump();
    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();

    const auto journal = db.value ("SELECT MAX(id) FROM glavna");
    // The large wine gives the full 0.75 l, so the bottle is complete without the tiny one.
    EXPECT_EQ (db.text ("SELECT vino, volumen FROM pretok WHERE glavna=" + journal), std::to_string (large) + ":0.75");
    EXPECT_EQ (db.text ("SELECT vino, volumen FROM kompozicija WHERE serija=" + std::to_string (batchId)),
               std::to_string (large) + ":0.75");
    EXPECT_EQ (db.value ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (tiny)), "0.01");
}

TEST_F (BottlingForm, anExistingProductArticleAnsweredNoWritesNothing)
{
    // The article is linked to batch S, which is what makes the save ask. Its price 3 differs from
    // the vessel's 2.5.
    db.exec ("INSERT INTO artikel (ime, link, link2, cena, ddv, enota, tip, parent, active) VALUES ('Rebula 2022', "
             + std::to_string (serijaId) + ", 0, 3, 3, 32, 2, 1, 1)");
    auto form = makeForm (10);
    const auto before = counts();

    // Answer 2 is the No of the dialog, and the save then ends with a message of its own.
    dialogs.thenAnswer (2);
    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    // Exactly one question may have been shown by now.
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, juce::translate ("Podobna serija ") + "L 2022-S"
                                               + juce::translate (" ze obstaja!\nZelis povecati stevilo serije?"));
    EXPECT_EQ (refused.getErrorMessage(),
               juce::translate ("Podobna serija ") + "L 2022-S" + juce::translate (" ze obstaja!\nSpremeni serijo"));
    EXPECT_EQ (counts(), before);

    // Yes adds the bottles to the product that is there, at its own price.
    dialogs.thenAnswer (1);
    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
    // Still one product article, so the bottles were added to it and no second one was created.
    EXPECT_EQ (count ("artikel WHERE tip=2"), 1);
    EXPECT_EQ (text ("SELECT cena FROM artikel WHERE tip=2"), "3");
}

TEST_F (BottlingForm, aVesselChangedOnAnotherWorkstationStopsTheSaveBeforeTheJournalRow)
{
    auto form = makeForm (10);
    // Changes the stock after the form has read the vessel, as another workstation would.
    db.exec ("UPDATE zaloga SET volumen=80 WHERE posoda=" + std::to_string (b1));
    // Taken after the change, because counts() includes the sum of the stock.
    const auto before = counts();

    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(),
               juce::translate ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
    EXPECT_EQ (counts(), before);
    // The refusal also reloads the vessel into the form.
    EXPECT_DOUBLE_EQ (form->getVessel().zaloga, 80.0);

    // The form now holds the fresh vessel, so the next save goes through.
    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
    // 10 x 0.75 = 7.5 l from the fresh 80 l leave 72.5, not the 92.5 that the old 100 l would
    // give.
    EXPECT_EQ (text ("SELECT volumen FROM zaloga"), "72.5");
}

TEST_F (BottlingForm, aBatchChangedOnAnotherWorkstationStopsTheSave)
{
    auto form = makeForm (10);
    // The form was built while the batch still had 20 bottles.
    db.exec ("UPDATE serija SET stevilo=25 WHERE id=" + std::to_string (serijaId));
    const auto before = counts();

    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("Serija se je med urejanjem spremenila. Preverite."));
    EXPECT_EQ (counts(), before);
    // The refused save has taken over the new count. Without this the next refusal could still
    // come from the count and would prove nothing about the active flag.
    EXPECT_EQ (form->getBatch().stevilo, 25);

    // Now only the flag differs from what the form holds, and that alone has to stop the save.
    db.exec ("UPDATE serija SET active=0 WHERE id=" + std::to_string (serijaId));
    const auto refusedAgain = form->saveSteklenice();
    EXPECT_FALSE (refusedAgain.wasOk());
    EXPECT_EQ (refusedAgain.getErrorMessage(), juce::translate ("Serija se je med urejanjem spremenila. Preverite."));
    EXPECT_EQ (counts(), before);
}

TEST_F (BottlingForm, aFullBottlingWritesEveryRowItOwes)
{
    // The numbers expected below: 10 x 0.75 = 7.5 l bottled plus 0.5 l loss make 8 l of outflow,
    // which leaves 92 of the 100 l; the batch goes from 20 to 30 bottles.
    auto form = makeForm (10, 0.5);
    form->getNotesValue() = "prvo polnjenje";
    // One analysis value is filled in, so that there is an analysis to store with the bottling.
    form->getAnalysisValues().value[0] = "0,99";
    pump();
    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();

    const auto journal = db.value ("SELECT MAX(id) FROM glavna");
    EXPECT_EQ (text ("SELECT opravilo, opomba FROM glavna WHERE id=" + journal), "11:prvo polnjenje");
    EXPECT_EQ (text ("SELECT posoda, vino, volumen FROM zaloga"),
               std::to_string (b1) + ":" + std::to_string (wine) + ":92");
    EXPECT_EQ (text ("SELECT glavna, posoda, smer, volumen, vino FROM pretok"),
               journal + ":" + std::to_string (b1) + ":2:8:" + std::to_string (wine));
    EXPECT_EQ (text ("SELECT glavna, vino, volumen FROM kalo"), journal + ":" + std::to_string (wine) + ":0.5");
    EXPECT_EQ (text ("SELECT serija, vino, posoda, volumen FROM kompozicija"),
               std::to_string (serijaId) + ":" + std::to_string (wine) + ":" + std::to_string (b1) + ":7.50");
    EXPECT_EQ (db.value ("SELECT stevilo FROM serija WHERE id=" + std::to_string (serijaId)), "30");

    // The product article is created by this save, so its id is read back to check the rows that
    // refer to it.
    const auto article = db.value ("SELECT id FROM artikel WHERE tip=2");
    EXPECT_EQ (text ("SELECT ime, link, link2, cena, ddv, enota, tip, parent, active FROM artikel WHERE tip=2"),
               "Rebula 2022:" + std::to_string (serijaId) + ":0:2.5:3:32:2:1:1");
    EXPECT_EQ (text ("SELECT skladisce, artikel, kosovnica, stevilo FROM hramba"),
               std::to_string (glavno) + ":" + article + ":0:10");
    EXPECT_EQ (text ("SELECT glavna, smer, kolicina FROM prenos"), journal + ":1:10");
    EXPECT_EQ (text ("SELECT glavna, serija, skladisce, stevilo, artikel FROM steklenicenje"),
               journal + ":" + std::to_string (serijaId) + ":" + std::to_string (glavno) + ":10:" + article);
    EXPECT_EQ (text ("SELECT glavna FROM analiza"), journal);
}

TEST_F (BottlingForm, aRefusedBottlingRowLeavesNothingOfTheBottling)
{
    auto form = makeForm (10, 0.5);
    form->getAnalysisValues().value[0] = "0,99";
    pump();
    // The server rejects this one insert, so the save fails inside the posting and not in the
    // checks before it. What has been written up to then must be gone again.
    refuse ("steklenicenje", "INSERT");
    const auto before = counts();

    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("belezenje steklenicenja ni uspela"));
    EXPECT_EQ (counts(), before);
    EXPECT_EQ (text ("SELECT volumen FROM zaloga"), "100");
}

TEST_F (BottlingForm, aBottlingIsStoredWholeOrNotAtAll)
{
    // Gathers the tables that the posting writes, partly from the classes that write them and
    // partly by name. A table that a bottling newly writes has to get in here by one of the two
    // ways, or the check below does not know of it.
    TableLocks locks;
    WineTransfer::addLockTables (locks);
    Glavna::addLockTables (locks);
    serija::addLockTables (locks);
    analiza::addLockTables (locks);
    for (auto* table : {"steklenicenje", "kompozicija", "hramba", "prenos"})
        locks.addWriteLock (table);

    // Declared outside the lambdas because the first one builds the form and the second one saves
    // it. Each call of the first replaces the form with a freshly picked one.
    std::unique_ptr<Steklenice> form;
    PostingRollback::check (db, {"bottling", PostingRollback::written (locks), [&] { form = makeForm (10, 0.5); },
                                 [&] { return form->saveSteklenice(); }});
}
