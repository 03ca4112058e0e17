/*
 * Places lots in the database, builds a plan over them and checks the items' pixels, the selection
 * and the stored positions. Lots are inserted before planOf is called, and the tests then drive
 * the plan by calling its methods and the items' mouse handlers directly. Results are read from
 * two sides, the item on the plan and the row in hramba, because a move counts as kept only when
 * both agree. The second fixture adds a wine batch for the lot texts and the variety dot, and
 * follows a manager window through to the rebuilt plan.
 */
#include "PlanWindowsFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "ui/look/LookAndFeel_Mostrel.h"

class WarehousePlan : public PlanWindowsTest
{
protected:
    void SetUp() override
    {
        PlanWindowsTest::SetUp();
        warehouse = addWarehouse ("Klet");
        article = addArticle ("Rebula", 1);
    }

    int warehouse = 0, article = 0;
};

TEST_F (WarehousePlan, aLotIsAHundredUnitSquareScaledByTheZoom)
{
    const int lot = lotAt (article, warehouse, 110, 0);
    struct Case
    {
        float zoom;
        juce::Rectangle<int> bounds;
    };
    // Zoom 10 draws one stored unit as one pixel. At 15 the place 110 becomes 110 · 15/10 = 165
    // and the side 150; at 1 they shrink to 11 and 10.
    for (auto c : {Case{10.0f, {110, 0, 100, 100}}, Case{15.0f, {165, 0, 150, 150}}, Case{1.0f, {11, 0, 10, 10}}})
    {
        auto plan = planOf (warehouse, false, c.zoom);
        EXPECT_EQ (itemOf (plan.get(), lot)->getBounds(), c.bounds) << c.zoom;
    }

    // Back from pixels: 58 · 10/15 + 0.5 = 39.17.
    auto plan = planOf (warehouse, true, 15.0f);
    auto* item = itemOf (plan.get(), lot);
    // The item is placed directly instead of dragged, so the release alone has to turn pixels into
    // stored units. Without the added half, 38.67 would be cut to 38 and the lot would creep left.
    item->setTopLeftPosition (58, 0);
    item->mouseUp (left (*item));
    EXPECT_EQ (item->getHramba().pozx, 39);
    EXPECT_EQ (item->getHramba().pozy, 0);
}

TEST_F (WarehousePlan, aNewZoomScalesEveryLotAndThePlanFollows)
{
    const int a = lotAt (article, warehouse, 0, 0);
    const int b = lotAt (article, warehouse, 300, 150);
    auto plan = planOf (warehouse, false);
    // The plan ends 20 pixels beyond the farthest lot: 300 + 100 + 20 = 420 wide and 150 + 100 +
    // 20 = 270 high.
    EXPECT_EQ (plan->getBounds(), juce::Rectangle<int> (0, 0, 420, 270));

    plan->setZoom (20.0f);
    EXPECT_EQ (itemOf (plan.get(), a)->getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
    EXPECT_EQ (itemOf (plan.get(), b)->getBounds(), juce::Rectangle<int> (600, 300, 200, 200));
    // The margin does not scale with the zoom: 600 + 200 + 20 = 820 and 300 + 200 + 20 = 520.
    EXPECT_EQ (plan->getBounds(), juce::Rectangle<int> (0, 0, 820, 520));

    // A zoom of zero is refused with a log entry, and the last good zoom stays in force.
    plan->setZoom (0.0f);
    EXPECT_EQ (plan->getZoom(), 20.0f);
    EXPECT_TRUE (log.contains ("ERROR zoom je"));
}

TEST_F (WarehousePlan, arrangingPutsTheLotsOnAGridAndStoresThem)
{
    struct Case
    {
        int lots;
        bool dropPlace;
        std::vector<juce::Point<int>> positions;
    };
    // Cells are 110 apart, a lot's 100 and a gap of 10, with three to a row in these cases. The
    // drop place takes the first cell, so lot i moves to cell i + 1: with three lots the last is
    // in cell 3, which is column 0 of row 1, or (0, 110).
    const Case cases[] = {
        {5, false, {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {3, true, {{110, 0}, {220, 0}, {0, 110}}},
        {1, true, {{110, 0}}},
    };
    for (const auto& c : cases)
    {
        // Retires the lots of the case before, which would otherwise take cells of this grid.
        db.exec ("UPDATE hramba SET active=0");
        SettingsStore::current().setValue (CellarSettingKeys::dostavniplac, c.dropPlace ? 1 : 0);
        std::vector<int> lots;
        // The starting places 500, 507, 514 and so on are all off the grid, so a lot found in its
        // cell was put there by arrangeAll.
        for (int i = 0; i < c.lots; ++i)
            lots.push_back (lotAt (article, warehouse, 500 + 7 * i, 300));

        auto plan = planOf (warehouse, true);
        const auto arranged = plan->arrangeAll();
        ASSERT_TRUE (arranged.wasOk()) << arranged.getErrorMessage();
        for (size_t i = 0; i < lots.size(); ++i)
        {
            const auto expected = c.positions[i];
            auto* item = itemOf (plan.get(), lots[i]);
            EXPECT_EQ (item->getPosition(), expected) << c.lots << " lot " << i;
            // A successful save clears the flag; one left set would mean the place still waits to
            // be written.
            EXPECT_FALSE (item->moved);
            EXPECT_EQ (lotColumn (lots[i], "CONCAT(pozx,',',pozy)"),
                       std::to_string (expected.x) + "," + std::to_string (expected.y))
                << c.lots << " lot " << i;
        }
    }
}

TEST_F (WarehousePlan, anEmptyWarehouseKeepsItsSizeTakesNoKeysAndStillDrawsTheDropPlace)
{
    SettingsStore::current().setValue (CellarSettingKeys::dostavniplac, 1);
    auto plan = planOf (warehouse, true);
    EXPECT_TRUE (plan->empty);
    EXPECT_EQ (plan->selected, nullptr);
    // With no lots to measure, the plan has the fixed size 600 by 450 instead of shrinking to its
    // margin.
    EXPECT_EQ (plan->getBounds(), juce::Rectangle<int> (0, 0, 600, 450));
    EXPECT_FALSE (plan->selectToLeft());
    EXPECT_FALSE (plan->selectToRight());
    EXPECT_FALSE (plan->selectToUp());
    EXPECT_FALSE (plan->selectToDown());
    EXPECT_FALSE (plan->returnPressed());

    // The outline of the drop place at zoom 10 runs at x 6 to 94.
    const auto withPlace = painted (*plan).getPixelAt (6, 50);
    // The first picture is taken before the setting changes, and a second plan is built after it,
    // so each picture belongs to one state of the setting.
    SettingsStore::current().setValue (CellarSettingKeys::dostavniplac, 0);
    auto bare = planOf (warehouse, true);
    EXPECT_NE (withPlace, painted (*bare).getPixelAt (6, 50));
    // With the drop place off, the pixel where its outline ran equals one from the open middle of
    // the plan.
    EXPECT_EQ (painted (*bare).getPixelAt (6, 50), painted (*bare).getPixelAt (300, 300));
}

TEST_F (WarehousePlan, theArrowsTakeTheNearestLotInTheirConeAndNeverOneOnTop)
{
    struct Case
    {
        const char* what;
        std::vector<juce::Point<int>> others; // in result order; the selected lot at (200, 200) is made last
        bool (Skladisce::*arrow)();
        int expected; // index into others, -1 for no move
    };
    // The first two cases mirror each other: both lots lie 110 across and 10 off the axis, so only
    // their order can decide. The lot at (300, 260) is 100 across and 60 down, about 31 degrees
    // off the axis, and that already falls outside the cone. A lot at distance zero has no
    // direction and is not reached by any arrow tried here.
    const Case cases[] = {
        {"equal scores: the earlier wins", {{310, 190}, {310, 210}}, &Skladisce::selectToRight, 0},
        {"equal scores, other order", {{310, 210}, {310, 190}}, &Skladisce::selectToRight, 0},
        {"nearer wins", {{400, 200}, {310, 200}}, &Skladisce::selectToRight, 1},
        {"outside the cone", {{300, 260}}, &Skladisce::selectToRight, -1},
        {"on top is never reached", {{200, 200}}, &Skladisce::selectToRight, -1},
        {"on top, up", {{200, 200}}, &Skladisce::selectToUp, -1},
        {"left", {{90, 200}, {310, 200}}, &Skladisce::selectToLeft, 0},
        {"up", {{200, 90}, {200, 310}}, &Skladisce::selectToUp, 0},
        {"down", {{200, 90}, {200, 310}}, &Skladisce::selectToDown, 1},
        {"level is not up", {{90, 200}}, &Skladisce::selectToUp, -1},
    };
    for (const auto& c : cases)
    {
        db.exec ("UPDATE hramba SET active=0");
        std::vector<int> others;
        for (auto p : c.others)
            others.push_back (lotAt (article, warehouse, p.x, p.y));
        const int start = lotAt (article, warehouse, 200, 200);

        auto plan = planOf (warehouse, false);
        // Everything after this assumes the walk starts at (200, 200), so a different first
        // selection ends the test here.
        ASSERT_EQ (plan->selected, itemOf (plan.get(), start)) << c.what;
        // The outer parentheses are required, since a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ ((plan.get()->*c.arrow)(), c.expected >= 0) << c.what;
        const int now = plan->selected->getHramba().id;
        // A refused arrow must leave the selection where it was, not clear it.
        EXPECT_EQ (now, c.expected >= 0 ? others[(size_t) c.expected] : start) << c.what;
    }
}

TEST_F (WarehousePlan, aPressOrReturnPicksTheLotButOnlyTheEditorMovesIt)
{
    const int a = lotAt (article, warehouse, 0, 0);
    const int b = lotAt (article, warehouse, 200, 0);

    // The same gestures run first on the viewer and then on the editor, so editable doubles as the
    // expected answer for whether the lot moved.
    for (bool editable : {false, true})
    {
        auto plan = planOf (warehouse, editable);
        PickCounter counter;
        plan->addChangeListener (&counter);

        auto* item = itemOf (plan.get(), a);
        item->mouseDown (left (*item, {10, 10}));
        item->mouseDrag (left (*item, {40, 30}));
        item->mouseUp (left (*item, {40, 30}));
        // Picks are counted only after pump, because a change message sent asynchronously waits
        // for the message loop.
        pump();
        EXPECT_EQ (plan->selected, item) << editable;
        EXPECT_EQ (counter.picks, 1) << editable;
        EXPECT_EQ (item->moved, editable);
        // Lot a starts at the origin, so any other position means that the drag took effect.
        EXPECT_EQ (item->getPosition() != juce::Point<int>(), editable);

        EXPECT_TRUE (plan->returnPressed());
        pump();
        EXPECT_EQ (counter.picks, 2);

        // The viewer writes nothing, and keeps the flags as they are.
        db.exec ("UPDATE hramba SET pozx=999 WHERE id=" + std::to_string (b));
        // The row now says 999 while the item still holds 200. In the editor, a release without a
        // drag marks the lot and the update writes 200 back; in the viewer the 999 survives,
        // although the update reports success.
        itemOf (plan.get(), b)->mouseUp (left (*itemOf (plan.get(), b)));
        EXPECT_TRUE (plan->updateNewPositionsToDB().wasOk());
        EXPECT_EQ (lotColumn (b, "pozx"), editable ? "200" : "999") << "a plain click stores the same place";
        // Both lots return to their first places, so the second pass starts from the same rows as
        // the first.
        db.exec ("UPDATE hramba SET pozx=200,pozy=0 WHERE id=" + std::to_string (b));
        db.exec ("UPDATE hramba SET pozx=0,pozy=0 WHERE id=" + std::to_string (a));
        // The counter is declared after the plan and is destroyed before it, so it has to leave
        // the listener list first.
        plan->removeChangeListener (&counter);
    }
    EXPECT_TRUE (log.contains ("WARNING: Can't edit in viewer mode!"));
}

TEST_F (WarehousePlan, aRefusedPositionWriteKeepsEveryMoveAndSaysSo)
{
    const int a = lotAt (article, warehouse, 0, 0);
    const int b = lotAt (article, warehouse, 200, 0);
    // The trigger fails only an update that changes the pozx of lot b, which arranging does by
    // moving it from 200 to 110. Other updates of the table go through.
    db.exec ("CREATE TRIGGER refuse_b BEFORE UPDATE ON hramba FOR EACH ROW BEGIN IF NEW.id = " + std::to_string (b)
             + " AND NEW.pozx <> OLD.pozx THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");

    auto plan = planOf (warehouse, true);
    const auto refused = plan->arrangeAll();
    EXPECT_TRUE (refused.getErrorMessage().startsWith (juce::translate ("Error occured: "))
                 && refused.getErrorMessage().contains ("refused"))
        << refused.getErrorMessage();
    // Both flags stay set after the failed save, so a later save knows which lots it still has to
    // write.
    for (int lot : {a, b})
        EXPECT_TRUE (itemOf (plan.get(), lot)->moved) << lot;
    EXPECT_EQ (lotColumn (b, "pozx"), "200");
    EXPECT_EQ (lotColumn (a, "CONCAT(pozx,',',pozy)"), "0,0") << "the other lot of the save goes back too";

    db.exec ("DROP TRIGGER refuse_b");
    // No second arranging is needed: the items kept their new places, and the retry stores 110 for
    // lot b.
    EXPECT_TRUE (plan->updateNewPositionsToDB().wasOk());
    EXPECT_EQ (lotColumn (b, "pozx"), "110");
    EXPECT_FALSE (itemOf (plan.get(), b)->moved);
}

//==============================================================================
class StoredLotItem : public PlanWindowsTest
{
protected:
    // The order of the inserts matters: the batch refers to the newest model through MAX(id), and
    // the batch's own id is read the same way straight after its insert.
    void SetUp() override
    {
        PlanWindowsTest::SetUp();
        warehouse = addWarehouse ("Klet");
        db.exec ("INSERT INTO model(oznaka,volumen,enota,active) VALUES('Bordo',0.75,7,1)");
        // A variety colour without alpha: pure blue, transparent.
        db.exec ("UPDATE sorta SET barva=255 WHERE id=2");
        db.exec ("INSERT INTO serija(oznaka,letnik,stevilo,sorta,model,kvaliteta,datum,active) "
                 "VALUES('12',2016,300,2,(SELECT MAX(id) FROM model),3,NOW(),1)");
        batch = std::stoi (db.value ("SELECT MAX(id) FROM serija"));
    }

    int warehouse = 0, batch = 0;
};

TEST_F (StoredLotItem, aBottledWineShowsItsBatchCountAndAnOpaqueVarietyDot)
{
    const int wine = lotAt (addArticle ("Belo 2016", 2, batch), warehouse, 0, 0, "12");
    const int box = lotAt (addArticle ("Darilna skatla", 1), warehouse, 200, 0, "12");
    auto plan = planOf (warehouse, false);
    // The unit's name is read from its row, so the expected texts follow whatever the table holds.
    const auto unit = juce::String (db.value ("SELECT oznaka FROM enota WHERE id=32"));

    const auto font = getScaledLabelFont (1.0f);
    const auto wineText = itemOf (plan.get(), wine)->getText (font).getText();
    // The two twelves have different sources: the one after the year is the batch's oznaka, the
    // one before the unit is the lot's count.
    EXPECT_EQ (wineText, "Belo 2016\nLOT: 2016-12 Bordo\n12 " + unit + "\n");
    EXPECT_EQ (itemOf (plan.get(), box)->getText (font).getText(), "Darilna skatla\n12 " + unit + "\n");

    // The dot's box: from 0.9 of the width, in the last tenth of the height.
    auto* item = itemOf (plan.get(), wine);
    const auto image = painted (*item);
    // The drawn square is inset by 2 pixels on each side. For an item of 100 pixels the side is
    // 96, and the sample falls at x = 2 + 91.2 and y = 98 - 4.8, which is pixel (93, 93), the
    // middle of the dot's box.
    const float side = (float) item->getWidth() - 4.0f;
    const auto dot = image.getPixelAt ((int) (2 + 0.95f * side), (int) (2 + side - 0.05f * side));
    EXPECT_EQ (dot, juce::Colour (0xff0000ff));
    EXPECT_EQ (
        painted (*itemOf (plan.get(), box)).getPixelAt ((int) (2 + 0.95f * side), (int) (2 + side - 0.05f * side)),
        juce::Colours::white)
        << "other lots have no dot";
}

TEST_F (StoredLotItem, aDoubleClickOpensOneManagerWhoseReportRebuildsThePlan)
{
    const int lot = lotAt (addArticle ("Rebula", 1), warehouse, 0, 0);
    auto* window = openEditor();
    auto* editor = screenOf<SkladisceEditor> (window);
    ASSERT_NE (editor, nullptr);
    auto* item = itemOf (editor->getPlan(), lot);
    ASSERT_NE (item, nullptr);

    item->mouseDoubleClick (left (*item, {5, 5}, 2));
    // The second double click finds the manager already open and must not open another, so the
    // list holds the lot once.
    item->mouseDoubleClick (left (*item, {5, 5}, 2));
    EXPECT_EQ (managersOpened, std::vector<int>{lot});
    auto* manager = item->childWindow.get();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (dynamic_cast<juce::DocumentWindow*> (manager)->getName(),
               juce::translate ("ArtikelManager") + " Rebula");

    // What the manager changed shows once it has reported.
    db.exec ("UPDATE hramba SET stevilo=7 WHERE id=" + std::to_string (lot));
    click (manager, 0);
    pump();
    // The item is looked up again because the rebuilt plan has new items; the pointer taken before
    // the report must not be used here.
    ASSERT_NE (itemOf (editor->getPlan(), lot), nullptr);
    EXPECT_EQ (itemOf (editor->getPlan(), lot)->getHramba().stevilo, 7);
    EXPECT_EQ (openWindows(), 1);
}
