#include "OperationsFixture.h"

#include "cellar/Glavna.h"
#include "cellar/WineTransfer.h"
#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/plan/Posoda.h"
#include "cellar/treatments/analiza.h"
#include "cellar/treatments/sredstvo.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/support/PostingRollback.h"

using OperationPostings = OperationsTest;

// Each cellar operation, with its treatments and analysis, refused at its
// first, middle and last row and stopped before its commit, leaves its tables
// as they were and posts once afterwards.
TEST_F (OperationPostings, eachIsStoredWholeOrNotAtAll)
{
    TableLocks locks;
    WineTransfer::addLockTables (locks);
    Glavna::addLockTables (locks);
    Posoda::addLockTables (locks);
    for (auto* kind : TreatmentKind::all())
        kind->addLockTables (locks);
    analiza::addLockTables (locks);
    const auto tables = PostingRollback::written (locks);

    KletnaOperacija* editor = nullptr;
    auto withAgentAndTyping = [this] (KletnaOperacija& e, int agentSlot, int typingSection)
    {
        sredstvo agent;
        agent.id = addAgent ("Sredstvo");
        e.setSredstvoIDN (agent, agentSlot);
        sorta rebula;
        rebula.id = data.rebula;
        e.getPanel().setSectionOpen (typingSection, true);
        e.getTypingPicker()->setIDN (rebula);
        e.typingLetnik = "2024";
        e.ddv = 3;
        e.analysis.value[analiza::alkohol] = "12,5";
    };
    auto post = [&] { return editor->post(); };

    const PostingRollback::Case cases[] = {
        {"harvest", tables,
         [&]
         {
             const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2023, "200"}});
             auto* harvest = open<Trgatev>();
             harvest->setPosodaIDN (data.read (vessel), 1);
             sorta rebula;
             rebula.id = data.rebula;
             harvest->getVarietyPicker()->setIDN (rebula);
             parcela plot;
             plot.id = 3;
             harvest->getPlotPicker()->setIDN (plot);
             harvest->grozdje = "300";
             harvest->most = 100.0;
             withAgentAndTyping (*harvest, 1, 2);
             editor = harvest;
         },
         post},
        {"transfer", tables,
         [&]
         {
             const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "300"}, {data.rebula, 2021, "100"}});
             const int target = data.addVessel ("V", 1000);
             auto* transfer = open<Pretok>();
             transfer->setPosodaIDN (data.read (source), 1);
             transfer->setPosodaIDN (data.read (target), 2);
             transfer->kolicina = 100.0;
             transfer->kalo = 8.0;
             withAgentAndTyping (*transfer, 5, 2);
             editor = transfer;
         },
         post},
        {"cellar work", tables,
         [&]
         {
             const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}, {data.rebula, 2021, "10"}});
             auto* work = open<VinskoOpravilo>();
             work->setPosodaIDN (data.read (vessel), 1);
             work->kalo = "1";
             withAgentAndTyping (*work, 1, 1);
             editor = work;
         },
         post},
    };

    for (auto& c : cases)
    {
        PostingRollback::check (data.db, c);
        if (window != nullptr)
            window->closeMW();
        pump();
    }
}
