#include "OperationsFixture.h"

#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/treatments/sredstvo.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"

#include <functional>

using RefusedStatement = OperationsTest;

TEST_F (RefusedStatement, aStatementTheServerRefusesAfterTheJournalRowLeavesNothingAndTheNextOkPostsOnce)
{
    struct Case
    {
        const char* name;
        std::string trigger;
        const char* message;
        std::function<KletnaOperacija*()> fill;
        std::string rowsOfTheOperation; // a table and its row count once posted
        int rows;
    };

    auto agent = [this]
    {
        sredstvo chosen;
        chosen.id = addAgent ("Sredstvo");
        return chosen;
    };
    auto typed = [this] (KletnaOperacija& editor, int section)
    {
        sorta rebula;
        rebula.id = data.rebula;
        editor.getPanel().setSectionOpen (section, true);
        editor.getTypingPicker()->setIDN (rebula);
        editor.typingLetnik = "2024";
    };

    const Case cases[] = {
        {"harvest",
         "CREATE TRIGGER refuse_harvest BEFORE INSERT ON trgatev FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'",
         "belezenje trgatev ni uspela",
         [&]() -> KletnaOperacija*
         {
             const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2023, "200"}});
             auto* editor = open<Trgatev>();
             editor->setPosodaIDN (data.read (vessel), 1);
             sorta rebula;
             rebula.id = data.rebula;
             editor->getVarietyPicker()->setIDN (rebula);
             parcela plot;
             plot.id = 3;
             editor->getPlotPicker()->setIDN (plot);
             editor->grozdje = "300";
             editor->most = 100.0;
             editor->ddv = 3;
             typed (*editor, 2);
             editor->setSredstvoIDN (agent(), 1);
             editor->analysis.value[analiza::alkohol] = "12,5";
             return editor;
         },
         "trgatev", 1},
        {"transfer",
         "CREATE TRIGGER refuse_second_loss BEFORE INSERT ON kalo FOR EACH ROW BEGIN "
         "IF (SELECT COUNT(*) FROM kalo WHERE glavna = NEW.glavna) > 0 THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END",
         "belezenje pretok ni uspela",
         [&]() -> KletnaOperacija*
         {
             const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "300"}, {data.rebula, 2021, "100"}});
             const int target = data.addVessel ("V", 1000);
             auto* editor = open<Pretok>();
             editor->setPosodaIDN (data.read (source), 1);
             editor->setPosodaIDN (data.read (target), 2);
             editor->kolicina = 100.0;
             editor->kalo = 8.0;
             editor->ddv = 3;
             typed (*editor, 2);
             editor->setSredstvoIDN (agent(), 5);
             editor->analysis.value[analiza::alkohol] = "12,5";
             return editor;
         },
         "kalo", 2},
        {"cellar work",
         "CREATE TRIGGER refuse_treatment BEFORE INSERT ON sladkanje FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'",
         "sladkanje_napakainsert",
         [&]() -> KletnaOperacija*
         {
             const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}, {data.rebula, 2021, "10"}});
             auto* editor = open<VinskoOpravilo>();
             editor->setPosodaIDN (data.read (vessel), 1);
             editor->kalo = "1";
             editor->ddv = 3;
             typed (*editor, 1);
             editor->setSredstvoIDN (agent(), 1);
             editor->analysis.value[analiza::alkohol] = "12,5";
             return editor;
         },
         "vinopravilo", 2},
    };

    for (const auto& c : cases)
    {
        auto* editor = c.fill();
        ASSERT_NE (editor, nullptr) << c.name;
        data.db.exec (c.trigger);
        const int journal = data.count ("glavna");

        const auto before = snapshot();
        EXPECT_FALSE (pressOk()) << c.name;
        EXPECT_EQ (lastError(), juce::translate (c.message)) << c.name;
        EXPECT_TRUE (isOpen()) << c.name;
        EXPECT_EQ (snapshot(), before) << c.name;

        data.db.exec ("DROP TRIGGER " + c.trigger.substr (15, c.trigger.find (' ', 15) - 15));
        ASSERT_TRUE (pressOk()) << c.name << ": " << lastError();
        EXPECT_EQ (data.count ("glavna"), journal + 1) << c.name;
        const auto glavna = data.db.value ("SELECT MAX(id) FROM glavna");
        EXPECT_EQ (data.count (c.rowsOfTheOperation + " WHERE glavna=" + glavna), c.rows) << c.name;
        EXPECT_EQ (data.count ("analiza WHERE glavna=" + glavna), 1) << c.name;
        EXPECT_EQ (data.count ("tipizacija WHERE glavna=" + glavna), 1) << c.name;
    }
}
