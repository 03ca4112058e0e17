/*
 * Double-clicks a lot on the warehouse plan and expects the real article manager for that lot,
 * with a kit's four tabs.
 */
#include "PlanWindowsFixture.h"

#include "warehouse/ArtikelManager.h"
#include "warehouse/ManagerTabbedComponent.h"
#include "warehouse/WarehouseScreens.h"

// The program's own screens, as the start-up registers them.
TEST_F (PlanWindowsTest, aDoubleClickOnALotOfThePlanOpensItsArticleManager)
{
    registerWarehouseScreens();
    const int lot = lotAt (addArticle ("Darilni paket", 3), addWarehouse ("Klet"), 0, 0, "3");
    auto* window = openEditor();
    auto* editor = dynamic_cast<SkladisceEditor*> (window->getWindowAction());
    ASSERT_NE (editor, nullptr);
    auto* item = itemOf (editor->getPlan(), lot);
    ASSERT_NE (item, nullptr);

    item->mouseDoubleClick (left (*item, {5, 5}, 2));
    auto* opened = item->childWindow.get();
    ASSERT_NE (opened, nullptr);
    auto* manager = dynamic_cast<ArtikelManager*> (opened->getWindowAction());
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (manager->getHramba().id, lot);
    EXPECT_EQ (manager->getTabs()->getNumTabs(), 4);
}
