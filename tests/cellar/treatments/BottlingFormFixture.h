#pragma once

#include "BottlingFixture.h"

#include "cellar/treatments/Steklenice.h"

/** A warehouse row as the warehouse screens install it: its button hands the
    warehouse it was given to the owner's slot 1. */
class TestWarehouseRow : public juce::ButtonPropertyComponent
{
public:
    TestWarehouseRow (const juce::String& caption, juce::Component* owner);

    void buttonClicked() override;
    juce::String getButtonText() const override { return "test"; }

    static skladisce nextChoice;

private:
    juce::Component* owner;
};

/** The bottling screen over a vessel "B1" of 100 l of Rebula 2022 (price
    2.50, VAT rate 3), a batch "S" of 0.75 l bottles with 20 bottles so far and
    the own warehouse "Glavno", with the test warehouse row installed. */
class BottlingForm : public BottlingTest
{
protected:
    void SetUp() override;

    /** A new screen with the vessel, batch and warehouse picked. */
    std::unique_ptr<Steklenice> makeForm (int bottles, double loss = 0.0);

    /** Picks on the screen as the pickers do, and lets the recomputation run. */
    void pick (Steklenice& form, int vesselId, int batchId, int warehouseId, int konsig = 1);

    /** The number of rows of each table a bottling writes, joined. */
    std::string counts();

    int b1 = 0, wine = 0, serijaId = 0, glavno = 0;
};
