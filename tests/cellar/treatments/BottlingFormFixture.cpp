/*
 * Builds the bottling screen with its choices made, so that a test starts from a form ready to
 * save. SetUp adds the rows and installs the test warehouse row; pick chooses vessel, batch and
 * warehouse, and makeForm then sets the bottles and the loss. The warehouse travels through the
 * static nextChoice, which has to be set before the row's button is pressed.
 */
#include "BottlingFormFixture.h"

#include "cellar/treatments/SkladisceRowFactory.h"
#include "records/SkladisceListener.h"

skladisce TestWarehouseRow::nextChoice;

TestWarehouseRow::TestWarehouseRow (const juce::String& caption, juce::Component* ownerToTell)
    : juce::ButtonPropertyComponent (caption, false), owner (ownerToTell)
{
}

void TestWarehouseRow::buttonClicked()
{
    // An owner that is null or is no SkladisceListener makes the press do nothing.
    if (auto* listener = dynamic_cast<SkladisceListener*> (owner))
        listener->setSkladisceIDN (nextChoice, 1);
}

void BottlingForm::SetUp()
{
    BottlingTest::SetUp();
    b1 = addVessel ("B1");
    wine = addWine (rebula, 2022);
    setStock (b1, wine, "100");
    serijaId = addBatch ("S", 2022, 20, rebula, model075);
    glavno = addWarehouse ("Glavno");
    // Has to follow BottlingTest::SetUp, which empties the factory.
    SkladisceRowFactory::install ([] (const juce::String&, const juce::String& caption, juce::Component* owner)
                                  { return std::make_unique<TestWarehouseRow> (caption, owner); });
}

void BottlingForm::pick (Steklenice& form, int vesselId, int batchId, int warehouseId, int konsig)
{
    form.setPosodaIDN (vessel (vesselId), 1);
    pump();
    form.setSerijaIDN (batch (batchId), 1);
    pump();
    TestWarehouseRow::nextChoice = warehouse (warehouseId, konsig);
    if (auto* row = dynamic_cast<TestWarehouseRow*> (form.getSkladisceRow()))
        row->buttonClicked();
}

std::unique_ptr<Steklenice> BottlingForm::makeForm (int bottles, double loss)
{
    auto form = std::make_unique<Steklenice>();
    pick (*form, b1, serijaId, glavno);
    form->getBottleCountValue() = bottles;
    pump();
    form->getLossValue() = loss;
    pump();
    return form;
}

// Equal strings mean equal row counts, bottles of batch S and total stock; a change to other
// columns does not show here.
std::string BottlingForm::counts()
{
    std::string joined;
    for (auto* table : {"glavna", "zaloga", "pretok", "kalo", "kompozicija", "hramba", "prenos", "steklenicenje",
                        "analiza", "artikel"})
        joined += std::string (table) + "=" + std::to_string (count (table)) + " ";
    return joined + "stevilo=" + db.value ("SELECT stevilo FROM serija WHERE id=" + std::to_string (serijaId))
           + " zaloga=" + db.value ("SELECT SUM(volumen) FROM zaloga");
}
