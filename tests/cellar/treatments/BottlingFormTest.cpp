#include "BottlingFormFixture.h"

#include "ui/DisabledPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "cellar/treatments/SkladisceRowFactory.h"

TEST_F (BottlingForm, bottlesAndWineVolumeFollowEachOtherByTheLitresOfOneBottle)
{
    auto form = makeForm (0);
    EXPECT_DOUBLE_EQ (form->getLitresPerBottle(), 0.75);

    form->getBottleCountValue() = 100;
    pump();
    EXPECT_NEAR ((double) form->getWineVolumeValue().getValue(), 75.0, 0.001);

    // The volume typed stays as typed; the bottles are the whole ones it fills.
    form->getWineVolumeValue() = 10.0;
    pump();
    EXPECT_EQ ((int) form->getBottleCountValue().getValue(), 13);
    EXPECT_NEAR ((double) form->getWineVolumeValue().getValue(), 10.0, 0.001);

    const auto outcome = form->saveSteklenice();
    ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
    EXPECT_EQ (text ("SELECT volumen FROM pretok WHERE smer=2"), "9.75");
}

TEST_F (BottlingForm, aSmallerLossRaisesTheMaximumOfTheWineVolume)
{
    // The sliders' ranges end on their own steps, at most one step short.
    auto form = makeForm (0, 5.0);
    EXPECT_NEAR (form->getWineVolumeRow()->getSlider().getMaximum(), 95.0, 0.001);
    EXPECT_NEAR (form->getBottleCountRow()->getSlider().getMaximum(), 126.0, 1.0);

    form->getLossValue() = 1.0;
    pump();
    EXPECT_NEAR (form->getWineVolumeRow()->getSlider().getMaximum(), 99.0, 0.001);
    EXPECT_NEAR (form->getBottleCountRow()->getSlider().getMaximum(), 132.0, 1.0);

    // A loss above the stock comes back as the stock.
    form->getLossValue() = 150.0;
    pump();
    EXPECT_DOUBLE_EQ ((double) form->getLossValue().getValue(), 100.0);
}

TEST_F (BottlingForm, aNegativePriceBecomesZeroAndAPriceOfZeroIsRefused)
{
    auto form = makeForm (10);
    EXPECT_EQ (form->getPriceValue().toString(), "2,50");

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
    const int unitless = addModel ("brez", 0.75, 999);
    const int other = addBatch ("N", 2022, 0, rebula, unitless);
    auto form = makeForm (0);
    form->setSerijaIDN (batch (other), 1);
    pump();

    EXPECT_EQ (form->getLitresPerBottle(), 0.0);
    EXPECT_EQ (form->getBottleCountRow()->getSlider().getMaximum() <= 1e-6, true);
    EXPECT_FALSE (form->getBottleCountRow()->getSlider().isEnabled());

    form->getWineVolumeValue() = 10.0;
    pump();
    EXPECT_EQ ((int) form->getBottleCountValue().getValue(), 0);

    // A count forced into the row is taken back by its empty range.
    const auto before = counts();
    form->getBottleCountValue() = 5;
    pump();
    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("Stevilo steklenic ni doloceno"));
    EXPECT_EQ (counts(), before);
}

TEST_F (BottlingForm, withoutAnInstalledWarehouseRowTheRowIsDisabledAndTheBottlingRefused)
{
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

    const auto before = counts();
    const auto refused = form->saveSteklenice();
    EXPECT_FALSE (refused.wasOk());
    EXPECT_EQ (refused.getErrorMessage(), juce::translate ("Skladisce ni podano!"));
    EXPECT_EQ (counts(), before);
}

TEST_F (BottlingForm, pickingABatchWithAProductArticlePresetsItsPriceAndVat)
{
    db.exec ("INSERT INTO artikel (ime, link, link2, cena, ddv, enota, tip, parent, active) VALUES ('Rebula 2022', "
             + std::to_string (serijaId) + ", 0, 7.4, 4, 32, 2, 1, 1)");
    auto form = makeForm (10);
    EXPECT_EQ (form->getPriceValue().toString(), "7,40");
    EXPECT_EQ ((int) form->getVatValue().getValue(), 4);
}
