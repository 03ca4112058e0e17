/*
 * Clicks the plan's list button in the warehouse editor and checks that the delivery note browser
 * opens as the editor's child window, with its title, its buttons and documents of tip 6 in its
 * filter. The set-up stores the rows and settings first and registers the document screens last,
 * before an editor is opened.
 */
#include "tests/warehouse/PlanWindowsFixture.h"

#include "data/settings/SettingsStore.h"
#include "invoices/documents/DocumentsScreens.h"
#include "invoices/documents/PregledPrenosnic.h"
#include "warehouse/WarehouseSettingKeys.h"

/** The warehouse editor with the makers the program installs at start-up. */
class DeliveryNoteList : public PlanWindowsTest
{
protected:
    void SetUp() override
    {
        PlanWindowsTest::SetUp();
        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        // The blagajna row refers to fubprem row 3 through prostor, so the settings below name two
        // ids that belong together.
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, 3);
        settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
        registerDocumentsScreens();
    }
};

TEST_F (DeliveryNoteList, thePlansListCommandOpensTheDeliveryNoteBrowser)
{
    auto* editor = screenOf<SkladisceEditor> (openEditor());
    ASSERT_NE (editor, nullptr);
    editor->buttonClicked (editor->prenosniceButton.get());

    auto* window = editor->childWindow.get();
    auto* browser = screenOf<PregledPrenosnic> (window);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (window)->getTitle(), juce::translate ("Pregled Prenosnic"));
    for (int command : {0, 8, 3})
        EXPECT_TRUE (hasVisibleButton (window, command)) << command;
    EXPECT_EQ (browser->filter.tip, 6);

    click (window, 0);
    pump();
    // An emptied slot shows that the editor let go of the closed browser.
    EXPECT_EQ (editor->childWindow.get(), nullptr);
}
