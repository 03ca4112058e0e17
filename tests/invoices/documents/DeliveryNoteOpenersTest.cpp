/*
 * Opens delivery notes from the warehouse editor by its two commands, one between partners and one
 * between warehouses. The first note is closed unused. The second takes a lot and a receiving
 * warehouse and is issued, after which the editor has to close it and show the reduced stock. Both
 * share the editor's one child slot, so the first must be closed before the second command.
 */
#include "tests/warehouse/PlanWindowsFixture.h"

#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/PregledBazePostavkaPrenos.h"
#include "invoices/documents/DocumentsScreens.h"
#include "invoices/documents/Prenosnica.h"
#include "tests/support/TestCompany.h"
#include "warehouse/WarehouseSettingKeys.h"

/** The warehouse editor of the program, its makers installed as at start-up. */
class DeliveryNoteOpeners : public PlanWindowsTest
{
protected:
    void SetUp() override
    {
        PlanWindowsTest::SetUp();
        TestCompany().id (addPartner ("Klet d.o.o.", 1)).install();
        a = addWarehouse ("A");
        b = addWarehouse ("B");
        // The lot starts with 10 pieces in warehouse A; the issue below is measured against this
        // number.
        lot = lotAt (addArticle ("Rebula", 2), a, 0, 0, "10");

        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, 3);
        settings.setValue (InvoiceSettingKeys::oznakapp, "PP1");
        settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
        settings.setValue (InvoiceSettingKeys::blagajna, "B2");
        registerDocumentsScreens();
    }

    void TearDown() override
    {
        // The company was installed outside the fixture, so it is taken back here to keep it from
        // reaching later tests.
        TestCompany::forget();
        PlanWindowsTest::TearDown();
    }

    int a = 0, b = 0, lot = 0;
};

TEST_F (DeliveryNoteOpeners, theWarehouseEditorOpensRealNotesAndRefillsAfterTheIssue)
{
    auto* editor = screenOf<SkladisceEditor> (openEditor());
    ASSERT_NE (editor, nullptr);
    // Command 14 opens the note between partners, 13 the one between warehouses.
    for (auto [command, partners] : {std::pair{14, true}, {13, false}})
    {
        SCOPED_TRACE (command);
        EXPECT_TRUE (editor->buttonAction (command));
        auto* window = editor->childWindow.get();
        auto* note = screenOf<Prenosnica> (window);
        ASSERT_NE (note, nullptr);
        EXPECT_EQ (note->isMedStrankama(), partners);
        EXPECT_EQ (note->getRacun().tip, 6);
        EXPECT_EQ (dynamic_cast<juce::DocumentWindow*> (window)->getName(), juce::translate ("PrenosButton"));
        if (partners)
        {
            click (window, 0);
            pump();
            continue;
        }

        Hramba picked;
        picked.id = lot;
        // The lot is read back by its id, so the note gets the stored row with its warehouse.
        ASSERT_TRUE (picked.reload (nullptr));
        ASSERT_TRUE (note->takeLot (picked, picked.skladisce));
        note->skladisceValue = b;
        pump();
        // The issue's exit value 1 makes the editor close the note and show the plan anew.
        click (window, 1);
        pump();
        EXPECT_EQ (editor->childWindow.get(), nullptr);
        EXPECT_EQ (openWindows(), 1);
        // One piece was taken, so 10 becomes 9 in the plan on show.
        EXPECT_EQ (editor->getPlan()->getItems()[0]->getHramba().stevilo, 9);
    }
}
