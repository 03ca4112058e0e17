/*
 * Checks how the bottling screen keeps bottles, litres, loss, price and VAT in step, and which
 * entries it refuses to save. A test sets a value, pumps so that the dependent values are
 * recomputed, and then reads the form; around a refused save it compares counts() before and
 * after. The last test starts from the plain BottlingTest fixture and reaches a stored bottling
 * through the windows, from defining the bottle to saving.
 */
#include "BottlingFormFixture.h"

#include "app/MainContentComponent.h"
#include "cellar/plan/Klet.h"
#include "cellar/plan/KletViewer.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "cellar/plan/Posoda.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "cellar/treatments/ModelChoicePropertyComponent.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "cellar/treatments/SkladisceRowFactory.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "data/settings/SettingsStore.h"
#include "ui/forms/DisabledPropertyComponent.h"
#include "ui/windows/MainScreens.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"

TEST_F (BottlingForm, bottlesAndWineVolumeFollowEachOtherByTheLitresOfOneBottle)
{
    auto form = makeForm (0);
    EXPECT_DOUBLE_EQ (form->getLitresPerBottle(), 0.75);

    // 100 bottles of 0.75 l take 75 l.
    form->getBottleCountValue() = 100;
    pump();
    EXPECT_NEAR ((double) form->getWineVolumeValue().getValue(), 75.0, 0.001);

    // The volume typed stays as typed; the bottles are the whole ones it fills.
    form->getWineVolumeValue() = 10.0;
    pump();
    // 10 / 0.75 is 13.33, so 13 whole bottles.
    EXPECT_EQ ((int) form->getBottleCountValue().getValue(), 13);
    EXPECT_NEAR ((double) form->getWineVolumeValue().getValue(), 10.0, 0.001);

    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
    // The outflow is counted from the bottles, 13 x 0.75 = 9.75 l, and not from the 10 l that
    // still stand in the volume row.
    EXPECT_EQ (text ("SELECT volumen FROM pretok WHERE smer=2"), "9.75");
}

TEST_F (BottlingForm, aSmallerLossRaisesTheMaximumOfTheWineVolume)
{
    // The sliders' ranges end on their own steps, at most one step short.
    auto form = makeForm (0, 5.0);
    // The loss comes off the stock first: 100 - 5 leaves 95 l to bottle.
    EXPECT_NEAR (form->getWineVolumeRow()->getSlider().getMaximum(), 95.0, 0.001);
    // 95 / 0.75 is 126.67, so 126 whole bottles; the tolerance of 1 is for the slider's step.
    EXPECT_NEAR (form->getBottleCountRow()->getSlider().getMaximum(), 126.0, 1.0);

    form->getLossValue() = 1.0;
    pump();
    EXPECT_NEAR (form->getWineVolumeRow()->getSlider().getMaximum(), 99.0, 0.001);
    // 99 / 0.75 is exactly 132, yet the slider may end one step lower.
    EXPECT_NEAR (form->getBottleCountRow()->getSlider().getMaximum(), 132.0, 1.0);

    // A loss above the stock comes back as the stock.
    form->getLossValue() = 150.0;
    pump();
    EXPECT_DOUBLE_EQ ((double) form->getLossValue().getValue(), 100.0);
}

TEST_F (BottlingForm, aNegativePriceBecomesZeroAndAPriceOfZeroIsRefused)
{
    auto form = makeForm (10);
    // The 2.5 that addVessel gave B1, shown with two decimals and a decimal comma.
    EXPECT_EQ (form->getPriceValue().toString(), "2,50");

    // The form itself turns the negative price into zero, and the save then treats zero as no
    // price given.
    form->getPriceValue() = "-3,20";
    pump();
    EXPECT_EQ (form->getPriceValue().toString(), "0,00");

    const auto before = counts();
    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("Cena artikla ni podana!"));
    EXPECT_EQ (counts(), before);
}

TEST_F (BottlingForm, aModelWithoutItsUnitOffersNoBottlesAndIsRefused)
{
    // The volume is 0.75 like that of the usual model, so the 0 litres per bottle expected below
    // come from the third argument alone.
    const int unitless = addModel ("brez", 0.75, 999);
    const int other = addBatch ("N", 2022, 0, rebula, unitless);
    auto form = makeForm (0);
    // Replaces the batch that makeForm picked; vessel and warehouse stay, so they cannot be the
    // reason for the refusal.
    form->setSerijaIDN (batch (other), 1);
    pump();

    EXPECT_EQ (form->getLitresPerBottle(), 0.0);
    // A bound instead of an equality, so a maximum a hair above zero still counts as empty.
    EXPECT_EQ (form->getBottleCountRow()->getSlider().getMaximum() <= 1e-6, true);
    EXPECT_FALSE (form->getBottleCountRow()->getSlider().isEnabled());

    form->getWineVolumeValue() = 10.0;
    pump();
    // With 0 litres per bottle there is nothing to divide by, and 10 l give 0 bottles.
    EXPECT_EQ ((int) form->getBottleCountValue().getValue(), 0);

    // A count forced into the row is taken back by its empty range.
    const auto before = counts();
    form->getBottleCountValue() = 5;
    pump();
    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    // The pump has put the count back to 0, so the check on the bottles answers. Saved without a
    // pump, as in the test of the refusal order, the same model is refused for its missing volume
    // instead.
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("Stevilo steklenic ni doloceno"));
    EXPECT_EQ (counts(), before);
}

TEST_F (BottlingForm, withoutAnInstalledWarehouseRowTheRowIsDisabledAndTheBottlingRefused)
{
    // Removes the row that SetUp installed, and does so before the form is created.
    SkladisceRowFactory::install ({});
    auto form = std::make_unique<Steklenice>();
    auto* row = dynamic_cast<DisabledPropertyComponent*> (form->getSkladisceRow());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getButtonText(), juce::translate ("Skladisce"));

    form->setPosodaIDN (vessel (b1), 1);
    form->setSerijaIDN (batch (serijaId), 1);
    pump();
    form->getBottleCountValue() = 10;
    pump();

    // Vessel, batch and bottles are set by now, which leaves the warehouse as the reason for the
    // refusal.
    const auto before = counts();
    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("Skladisce ni podano!"));
    EXPECT_EQ (counts(), before);
}

TEST_F (BottlingForm, pickingABatchWithAProductArticlePresetsItsPriceAndVat)
{
    // Inserted before the form exists, because the presets are taken when the batch is picked. The
    // price 7.4 and VAT 4 differ from the vessel's 2.5 and 3, so the values read below can only be
    // the article's.
    db.exec ("INSERT INTO artikel (ime, link, link2, cena, ddv, enota, tip, parent, active) VALUES ('Rebula 2022', "
             + std::to_string (serijaId) + ", 0, 7.4, 4, 32, 2, 1, 1)");
    auto form = makeForm (10);
    EXPECT_EQ (form->getPriceValue().toString(), "7,40");
    EXPECT_EQ ((int) form->getVatValue().getValue(), 4);
}

using NewWinery = BottlingTest;

// Without BottlingForm's set-up there is no vessel, wine, batch or warehouse yet, so the test
// makes them itself. Most steps need the one before: the batch form can offer only a bottle that
// is stored, and the bottling can pick only a batch that is.
TEST_F (NewWinery, definesItsBottleAndBottlesAWholeVesselThroughTheWindows)
{
    // A new database has no bottle model of its own.
    db.exec ("DELETE FROM model WHERE id=" + std::to_string (model075));
    // 150 l are a whole number of 0.75 l bottles, exactly 200, so the vessel can be emptied
    // without a rest.
    const int t1 = addVessel ("T1", 150);
    setStock (t1, addWine (rebula, 2025), "150");
    const int glavno = addWarehouse ("Glavno");
    SkladisceRowFactory::install ([] (const juce::String&, const juce::String& caption, juce::Component* owner)
                                  { return std::make_unique<TestWarehouseRow> (caption, owner); });
    SettingsStore::current().removeValue (PlanSettingKeys::kletGUIId);

    // The bottle, under the code lists: added, named and sized 0,75 l.
    {
        // The braces end this row before the main window is built.
        ModelButtonPropertyComponent row ("Steklenica", "Edit", &parent);
        ASSERT_NO_FATAL_FAILURE (addModelThroughList (row, "Bordo", "0,75"));
        click (row.childWindow.get(), 0);
        pump();
    }
    // The size typed with a decimal comma has to arrive as the number 0.75.
    EXPECT_EQ (db.value ("SELECT CONCAT(oznaka,'|',volumen+0) FROM model WHERE id>1"), "Bordo|0.75");

    // The screens are registered through static calls, so they are cleared before registering and
    // again at the end of the test.
    MainScreens::clear();
    registerTreatmentsScreens();
    MainContentComponent content;
    const int bottling = MainContentComponent::buttonIndexOf (4);
    ASSERT_GE (bottling, 0);
    content.buttonClicked (content.getButton (bottling));
    // A weak reference, because a successful save closes the window; it then reads as null, which
    // is how the end of the test recognises the save.
    juce::WeakReference<MWindow> window = content.getOpenWindow (bottling);
    auto* form = screenOf<Steklenice> (window.get());
    ASSERT_NE (form, nullptr);

    // The vessel, pressed on the plan of its picker.
    auto* vesselRow = rowsOf<PosodaButtonPropertyComponent> (*form).getFirst();
    ASSERT_NE (vesselRow, nullptr);
    vesselRow->buttonClicked();
    pump();
    auto* viewer = screenOf<KletViewer> (vesselRow->childWindow.get());
    ASSERT_TRUE (viewer != nullptr && viewer->getPlan() != nullptr);
    // The widget is found by the vessel's id and pressed with a mouse down and up, so the choice
    // takes the same path as a user's click.
    for (auto* widget : viewer->getPlan()->getPosode())
        if (widget->getPosoda().id == t1)
        {
            widget->mouseDown (mouseEventAt (*widget, {5, 5}, juce::ModifierKeys::leftButtonModifier));
            widget->mouseUp (mouseEventAt (*widget, {5, 5}, juce::ModifierKeys::leftButtonModifier));
        }
    pump();
    // Shows that the press went from the plan through the picker to the form.
    ASSERT_EQ (form->getVessel().id, t1);

    // "Nova serija" in the batch picker, with the new bottle; one click picks it.
    auto* batchRow = form->getSerijaRow();
    batchRow->buttonClicked();
    pump();
    auto* batches = screenOf<PregledBazeSerija> (batchRow->childWindow.get());
    ASSERT_NE (batches, nullptr);
    click (batchRow->childWindow.get(), 6);
    auto* batchForm = screenOf<CreateSerijaAction> (batches->getChildWindow());
    ASSERT_NE (batchForm, nullptr);
    typeInto (rowCaptioned<juce::TextPropertyComponent> (*batchForm, "Serija"), "SB-1");
    typeInto (rowCaptioned<juce::TextPropertyComponent> (*batchForm, "Letnik"), "2025");
    sorta variety;
    variety.id = rebula;
    variety.sorta = "Rebula";
    rowsOf<SortaButtonPropertyComponent> (*batchForm).getFirst()->setIDN (variety);
    // "Bordo" is the model added above; the choice fails if the list does not offer it.
    ASSERT_TRUE (choose (rowCaptioned<ModelChoicePropertyComponent> (*batchForm, "Steklenica"), "Bordo"));
    ASSERT_TRUE (choose (rowCaptioned<KvalitetaChoicePropertyComponent> (*batchForm, "Kvaliteta"), "Kakovostno"));
    pump();
    click (batches->getChildWindow(), 4);
    pump();
    // The windows do not hand the new id over, so it is read back by the label typed above and
    // then used to find the row to click.
    const int batchId = std::stoi (db.value ("SELECT id FROM serija WHERE oznaka='SB-1'"));
    clickRow (*batches, rowWithId (*batches, batchId));
    pump();
    ASSERT_EQ (form->getBatch().id, batchId);
    EXPECT_DOUBLE_EQ (form->getLitresPerBottle(), 0.75);

    TestWarehouseRow::nextChoice = warehouse (glavno);
    // The same hand-over as in BottlingForm::pick: nextChoice first, then the press.
    dynamic_cast<TestWarehouseRow*> (form->getSkladisceRow())->buttonClicked();

    // 200 bottles are all the 150 l hold.
    auto& bottles = form->getBottleCountRow()->getSlider();
    EXPECT_DOUBLE_EQ (bottles.getMaximum(), 200.0);
    // Sent synchronously, so the slider's listeners have run when the call returns.
    bottles.setValue (200, juce::sendNotificationSync);
    pump();
    EXPECT_NEAR ((double) form->getWineVolumeValue().getValue(), 150.0, 0.001);

    click (window.get(), 1);
    pump();
    EXPECT_EQ (window.get(), nullptr) << "the bottling was stored";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    // SUM over no rows is NULL, so IFNULL makes a vessel whose stock row is gone read as 0.
    EXPECT_EQ (db.value ("SELECT IFNULL(SUM(volumen), 0) + 0 FROM zaloga WHERE posoda=" + std::to_string (t1)), "0");
    // The batch was created in this test, so its count is just the 200 bottles of this bottling.
    EXPECT_EQ (db.value ("SELECT stevilo FROM serija WHERE id=" + std::to_string (batchId)), "200");
    EXPECT_EQ (text ("SELECT skladisce, stevilo FROM hramba"), std::to_string (glavno) + ":200");
    MainScreens::clear();
}
