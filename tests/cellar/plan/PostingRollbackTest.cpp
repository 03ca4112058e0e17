/*
 * Puts five postings of the cellar plan through PostingRollback::check, each as a case made of a
 * name, the tables to compare, an arranging step and the posting itself. The lambdas capture the
 * ids and forms declared ahead of the array by reference, so an arranging step must have run
 * before its posting reads them. Two cases call a posting with a filled record, one calls
 * PosodaStore directly, and two save through a form built beforehand.
 */
#include "PlanFixture.h"

#include "cellar/WineTransfer.h"
#include "cellar/plan/KletAddPosoda.h"
#include "cellar/plan/KletEditPosoda.h"
#include "cellar/plan/UrediZalogPosting.h"
#include "cellar/plan/VnosZalogPosting.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/support/PostingRollback.h"
#include "cellar/plan/PosodaStore.h"

#include <gtest/gtest.h>

// Each posting of the cellar plan (the stock, the vessels), refused at its first, middle and last row
// and stopped before its commit, leaves its tables as they were.
TEST (PlanPostings, eachIsStoredWholeOrNotAtAll)
{
    PlanData data;
    const std::vector<std::string> stockTables = {
        "glavna",           "host",         "vino",       "pretok", "zaloga", "starovino",
        "razknjizenjevino", "prenosposode", "tipizacija", "posoda"};
    // Each arranging step overwrites these, so a posting acts on the vessel made last. The forms
    // are pointers because they are built inside their arranging step.
    int vessel = 0, other = 0, wine = 0;
    std::unique_ptr<KletAddPosoda> form;
    std::unique_ptr<KletEditPosoda> editForm;
    // The last case takes its table list from these locks through PostingRollback::written, so the
    // list follows what the two addLockTables calls register.
    TableLocks editLocks;
    PosodaStore::addLockTables (editLocks);
    WineTransfer::addLockTables (editLocks);

    const PostingRollback::Case cases[] = {
        {"stock entry", stockTables, [&] { vessel = data.addVessel ("E1"); },
         [&]
         {
             VnosZalogPosting::Vnos vnos;
             vnos.posoda = data.read (vessel);
             vnos.sorta = data.merlot;
             vnos.letnik = 2023;
             vnos.kolicina = 200;
             return VnosZalogPosting::vknjizi (vnos, nullptr);
         }},
        {"stock correction into another vessel", stockTables,
         [&]
         {
             vessel = data.addVessel ("C1");
             other = data.addVessel ("C2");
             wine = data.addWine (data.rebula, 2020);
             data.setStock (vessel, wine, "300");
         },
         [&]
         {
             UrediZalogPosting::Popravek p;
             p.odprta = data.read (vessel);
             p.posoda = data.read (other);
             p.vinoOdprto.id = wine;
             // Must equal the 300 put in stock above: a differing opened quantity is refused as a
             // change made meanwhile, and no row would be written.
             p.vinoOdprto.volumen = 300;
             p.vinoOdprto.sorta.id = data.rebula;
             p.vinoOdprto.letnik = 2020;
             p.vinoOdprto.parcela.id = 1;
             p.vino = p.vinoOdprto;
             // The quantity stays at 300 because a move with another quantity is refused. The
             // vintage, from 2020 to 2021, gives the wine row a change of its own.
             p.vino.volumen = 300;
             p.vino.letnik = 2021;
             return UrediZalogPosting::shrani (p, nullptr);
         }},
        {"vessel change with a new typing",
         {"glavna", "host", "prenosposode", "tipizacija", "posoda"},
         [&] { vessel = data.addVessel ("V1"); },
         [&]
         {
             auto old = data.read (vessel);
             auto nova = old;
             nova.volumen = 800;
             nova.tipizacija.id = -1;
             nova.tipizacija.sorta.id = data.rebula;
             nova.tipizacija.letnik = 2024;
             nova.tipizacija.kvalitetaid = 2;
             return PosodaStore::prenosPosode (nullptr, old, nova, "", -1);
         }},
        {"new vessel with its first typing",
         {"glavna", "host", "prenosposode", "tipizacija", "posoda"},
         [&]
         {
             form = std::make_unique<KletAddPosoda>();
             form->setKlet (2, "Klet B");
             form->oznaka = "N1";
             form->volumen = "250";
             form->getPanel().setSectionOpen (0, true);
             sorta rebula;
             rebula.id = data.rebula;
             form->getSortaPicker()->setIDN (rebula);
             form->letnik = "2021";
             form->kvaliteta = 3;
         },
         [&]
         {
             // Empties the message first, so that what the form reports afterwards comes from this
             // save.
             form->setErrorMessage ({});
             return form->save();
         }},
        {"vessel edited into another cellar", PostingRollback::written (editLocks),
         [&]
         {
             vessel = data.addVessel ("E2");
             auto edited = data.read (vessel);
             // The vessel starts in cellar 1; kletValue then picks cellar 2, so one save changes
             // cellar, label and capacity together.
             edited.klet.ime = "Klet A";
             editForm = std::make_unique<KletEditPosoda>();
             editForm->setPosoda (edited);
             editForm->kletValue = 2;
             editForm->oznaka = "E2b";
             editForm->volumen = "900";
         },
         [&]
         {
             editForm->setErrorMessage ({});
             return editForm->save();
         }},
    };

    for (auto& c : cases)
        PostingRollback::check (data.db, c);
}
