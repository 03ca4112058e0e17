/*
 * Takes the wine from the vineyard to the bottle: it inserts the variety, vessels and partners,
 * then enters a harvest, a transfer, two cellar jobs and a bottling through the program's forms
 * and checks the tables after each. The steps hand ids on through members, so they depend on their
 * order: the vessels and variety come first, the harvest sets the plot and the wine, and the
 * bottling sets the lot. The stock runs from 700 in T1 to 690 in T2 and ends at 240, and each
 * check builds on the one before.
 */
#include "tests/flow/WineryYear.h"

#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/Steklenice.h"
#include "cellar/treatments/sredstvo.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/ParcelaEditor.h"
#include "partners/PregledBazeParcela.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestPartner.h"

using namespace year;

// Inserts the rows directly, without a form, and keeps the ids of the variety and the vessels for
// the later steps. The vessel query has no filter, so the check also fails if any other vessel
// exists.
void WineryYear::cellarAndVineyard()
{
    varietyId = TestCellar::Variety (*db, "Sauvignon").okrajsano ("Sau").barva (-256).tip (1).active().insert();
    const int cellar = TestCellar (*db, "Klet").active (1).insert();
    t1 = TestCellar::newVessel (*db, "T1", cellar, 1000).tip (1).insert();
    t2 = TestCellar::newVessel (*db, "T2", cellar, 1000).tip (1).insert();
    EXPECT_EQ (text ("SELECT oznaka, volumen FROM posoda ORDER BY id"), "T1:1000 T2:1000");
}

// Inserts the three buyers straight into the tables and writes each new id through a pointer to
// its member, which saves a lookup by name afterwards.
void WineryYear::partners()
{
    struct Partner
    {
        const char *name, *tax;
        int registered;
        int* id;
        const char *street, *postCode, *postName, *account, *bic;
    };
    // A null account means that no account is added. Gostilna has an account with an empty bic,
    // while Trgovina shares the company's bank, and the bank checks at the end rest on this
    // difference.
    const Partner partners[] = {{"Gostilna Pod Brajdo d.o.o.", "SI21436587", 1, &gostilnaId, "Brajda", "1000",
                                 "Ljubljana", gostilnaAccount, ""},
                                {"Trgovina Grozd d.o.o.", "SI31425364", 1, &trgovinaId, "Grozdna ulica", "2000",
                                 "Maribor", trgovinaAccount, bankBic},
                                {"Koncni kupec", "", 0, &buyerId, "Trg", "9240", "Ljutomer", nullptr, nullptr}};
    for (auto& p : partners)
    {
        *p.id = TestPartner (*db, p.name)
                    .dolgoime (p.name)
                    .drzava (185)
                    .davcna (p.tax)
                    .tipdavka (p.registered)
                    .tipstranke (8)
                    .rokplacila (0)
                    .popust (0)
                    .active()
                    .insert();
        // The address and the account need the partner's id, so they come after the insert has
        // filled it.
        giveAddress (*p.id, p.street, "1", p.postCode, p.postName);
        if (p.account != nullptr)
            giveAccount (*p.id, p.account, p.bic);
    }
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM stranka WHERE active=1 AND tipstranke=8"), "3");
    // The company and Trgovina keep their accounts at one bank.
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM banka WHERE swift='TESTSI2X'"), "1");
    // Gostilna must not appear here, as its account was given without a bic. Sorting by partner id
    // puts the company first, so it has to have been inserted before Trgovina.
    EXPECT_EQ (text ("SELECT s.ime FROM iban AS i JOIN stranka AS s ON s.iban=i.id WHERE i.banka>1 ORDER BY s.id"),
               std::string (companyName) + " Trgovina Grozd d.o.o.");
}

// Goes from the picker to its browser, from there to the plot form, and back to the picker once
// the form is confirmed. The id the picker then holds is kept in plotId, which the harvest
// compares with the plot of the new wine.
void WineryYear::addPlotFromThePicker (ParcelaButtonPropertyComponent& picker)
{
    // The picker's browser, switched to editing, adds the plot, and the picker takes it.
    picker.getButton()->triggerClick();
    pump();
    auto* browserWindow = dynamic_cast<MostrelWindow*> (picker.childWindow.get());
    ASSERT_NE (browserWindow, nullptr);
    clickCommand (*browserWindow, 3); // Editing
    pump();
    // Fetched again after the switch to editing, because the pointer from before the command may
    // no longer be the picker's current window.
    browserWindow = dynamic_cast<MostrelWindow*> (picker.childWindow.get());
    ASSERT_NE (browserWindow, nullptr);
    auto* browser = dynamic_cast<PregledBazeParcela*> (browserWindow->getWindowAction());
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (browser->insertAction());
    auto* formWindow = dynamic_cast<MostrelWindow*> (browser->childWindow.get());
    auto* form = formWindow != nullptr ? dynamic_cast<ParcelaEditor*> (formWindow->getWindowAction()) : nullptr;
    // The form can be non-null only if its window was found, so this one check also covers the
    // window used for the OK click.
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*form, "parcela_parcela"), "Breg 1"), "Breg 1");
    stranka grower;
    grower.id = companyId;
    grower.ime = companyName;
    form->setStrankaIDN (grower, 1); // the grower picked in its row
    clickOk (*formWindow);
    pump();

    EXPECT_EQ (picker.getParcela().ime, "Breg 1");
    plotId = picker.getParcela().id;
    // The country 185 and the active flag were not entered in this step, so the check covers what
    // the program fills in by itself.
    EXPECT_EQ (text ("SELECT ime, vinogradnik, drzava, active FROM parcela WHERE id=" + std::to_string (plotId)),
               "Breg 1:" + std::to_string (companyId) + ":185:1");
    // The browser may already be gone after the plot is taken, so it is closed only if the picker
    // still holds it.
    if (auto* open = picker.childWindow.get())
        open->closeMW();
    pump();
}

// Enters the harvest into T1 and creates the wine that the later steps follow. The day argument
// falls from 5 here to 1 at the bottling, so the operations lie in order of time.
void WineryYear::harvest()
{
    auto* editor = open<Trgatev>();
    ASSERT_NE (editor, nullptr);
    editor->getDatePicker()->setDateTime (day (5));
    editor->setPosodaIDN (vessel (t1), 1);
    sorta variety;
    variety.id = varietyId;
    editor->getVarietyPicker()->setIDN (variety);
    addPlotFromThePicker (*editor->getPlotPicker());
    editor->letnikValue = day (5).getYear();
    pump();
    editor->grozdje = grapesKg;
    editor->most = juiceLitres;
    editor->ddv = 3;
    ASSERT_TRUE (pressOk()) << errorSeen;

    const auto journal = lastJournal();
    EXPECT_EQ (text ("SELECT opravilo, DATE(datum) FROM glavna WHERE id=" + journal), "1:" + sqlDate (5));
    // The wine is found through the stock of T1, so this has to be read before the transfer
    // empties that vessel.
    wineId = db->value ("SELECT vino FROM zaloga WHERE posoda=" + std::to_string (t1));
    EXPECT_EQ (stockOf (t1), wineId + ":700");
    EXPECT_EQ (text ("SELECT parcela, sorta FROM vino WHERE id=" + wineId),
               std::to_string (plotId) + ":" + std::to_string (varietyId));
    // The volumen column of trgatev holds the weight of the grapes, while the stock of the vessel
    // holds the litres of juice.
    EXPECT_EQ (text ("SELECT vino, volumen FROM trgatev WHERE glavna=" + journal), wineId + ":" + grapesKg);
}

// Moves the wine on from T1 to T2. Of the 700 in T1, 690 arrive and 10 are booked as loss, so the
// two together account for the whole stock.
void WineryYear::transfer()
{
    auto* editor = open<Pretok>();
    ASSERT_NE (editor, nullptr);
    editor->getDatePicker()->setDateTime (day (4));
    editor->setPosodaIDN (vessel (t1), 1);
    // The second argument tells the two vessels apart: 1 is the one emptied and 2 the one filled.
    editor->setPosodaIDN (vessel (t2), 2);
    pump();
    editor->kalo = lossLitres;
    editor->kolicina = transferredLitres;
    editor->ddv = 3;
    ASSERT_TRUE (pressOk()) << errorSeen;

    const auto journal = lastJournal();
    EXPECT_EQ (db->value ("SELECT DATE(datum) FROM glavna WHERE id=" + journal), sqlDate (4));
    // The sum reads 0 whether the stock row of T1 was removed or left at zero, so either way of
    // emptying the vessel passes.
    EXPECT_EQ (db->value ("SELECT COALESCE(SUM(volumen), 0) FROM zaloga WHERE posoda=" + std::to_string (t1)), "0");
    EXPECT_EQ (stockOf (t2), wineId + ":690");
    EXPECT_EQ (text ("SELECT vino, volumen FROM kalo WHERE glavna=" + journal), wineId + ":10");
}

// Records a sulphuring and an analysis as separate journal entries on T2, neither of which may
// change its stock.
void WineryYear::cellarWork()
{
    db->exec ("INSERT INTO sredstvo (oznaka, opis, tip, active) VALUES ('SO2', '', 16, 1)");
    const auto agentId = lastId();
    // MIN gives a single id even if several units are named g. If there is none the text is
    // expected to be empty, and the check stops the step before std::stoi would throw on it.
    const auto grams = db->value ("SELECT MIN(id) FROM enota WHERE oznaka='g'");
    ASSERT_FALSE (grams.empty());

    // Sulphuring on one day: slot 5 is the protection kind.
    auto* editor = open<VinskoOpravilo>();
    ASSERT_NE (editor, nullptr);
    editor->getDatePicker()->setDateTime (day (3));
    editor->setPosodaIDN (vessel (t2), 1);
    pump();
    editor->ddv = 3;
    sredstvo agent;
    agent.id = agentId;
    editor->setSredstvoIDN (agent, 5);
    editor->getTreatment (5).kolicina = "20";
    editor->getTreatment (5).e_kolicina = std::stoi (grams);
    ASSERT_TRUE (pressOk()) << errorSeen;
    const auto sulphuring = lastJournal();
    EXPECT_EQ (text ("SELECT opravilo, DATE(datum) FROM glavna WHERE id=" + sulphuring), "30:" + sqlDate (3));
    // The 690 was not typed in: it is the volume of T2 at the time, recorded with the treatment.
    EXPECT_EQ (text ("SELECT sredstvo, kolicina, e_kolicina, volumen FROM zascita WHERE glavna=" + sulphuring),
               std::to_string (agentId) + ":20:" + grams + ":690");

    // The analysis on the next.
    editor = open<VinskoOpravilo>();
    ASSERT_NE (editor, nullptr);
    editor->getDatePicker()->setDateTime (day (2));
    editor->setPosodaIDN (vessel (t2), 1);
    pump();
    editor->ddv = 3;
    // The values are typed with a decimal comma and come back from the database as 12.5 and 6.
    editor->analysis.value[analiza::alkohol] = "12,50";
    editor->analysis.value[analiza::skis] = "6,00";
    ASSERT_TRUE (pressOk()) << errorSeen;
    const auto analysis = lastJournal();
    EXPECT_EQ (db->value ("SELECT DATE(datum) FROM glavna WHERE id=" + analysis), sqlDate (2));
    EXPECT_EQ (text ("SELECT alkohol, skis FROM analiza"), "12.5:6");
    EXPECT_EQ (db->value ("SELECT glavna FROM analiza"), analysis);
    // Still one treatment, so saving the analysis did not repeat the sulphuring.
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM zascita"), "1");
    EXPECT_EQ (stockOf (t2), wineId + ":690");
}

// Bottles from T2 and leaves the lot that the invoices sell from. The 600 bottles of 0.75 take 450
// litres, so 690 falls to 240.
void WineryYear::bottling()
{
    db->exec ("INSERT INTO model (oznaka, volumen, enota, active) VALUES ('0,75', 0.75, 7, 1)");
    // The id is read right after its insert, because the next insert would replace it. The batch
    // and the warehouse below follow the same order.
    const auto model = std::to_string (lastId());
    db->exec ("INSERT INTO serija (oznaka, letnik, stevilo, sorta, model, kvaliteta, datum, active) VALUES ('SB-1', "
              + std::to_string (day (5).getYear()) + ", 0, " + std::to_string (varietyId) + ", " + model + ", 1, '"
              + sqlDate (1) + "', 1)");
    serija batch;
    batch.id = lastId();
    // Only the id of the batch is set by hand, and the reload brings in the rest of its row before
    // the form gets it.
    ASSERT_TRUE (PregledBazeSerija::reloadSerija (batch, nullptr));
    db->exec ("INSERT INTO skladisce (ime, konsig, active) VALUES ('Skladisce 1', 1, 1)");
    skladisce warehouse;
    warehouse.id = lastId();
    warehouse.ime = "Skladisce 1";
    warehouse.konsig.id = 1;

    Steklenice form;
    form.getDateRow()->setDateTime (day (1));
    form.setPosodaIDN (vessel (t2), 1);
    pump();
    form.setSerijaIDN (batch, 1);
    pump();
    form.setSkladisceIDN (warehouse, 1);
    form.getBottleCountValue() = bottles;
    pump();
    form.getPriceValue() = "8";
    form.getVatValue() = 3;
    const auto outcome = form.saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();

    EXPECT_EQ (db->value ("SELECT DATE(datum) FROM glavna WHERE id=" + lastJournal()), sqlDate (1));
    EXPECT_EQ (stockOf (t2), wineId + ":240");
    EXPECT_EQ (text ("SELECT skladisce, stevilo FROM hramba"), std::to_string (warehouse.id) + ":600");
    // Read without a filter, as the check above has shown that there is a single lot. Later steps
    // use this id to follow the number of bottles left.
    lotId = db->value ("SELECT id FROM hramba");
}
