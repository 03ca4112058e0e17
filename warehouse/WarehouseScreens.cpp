/*
 * Hands the makers of the warehouse's screens and form row to the places that open them, so those
 * need not know the classes.
 */
#include "WarehouseScreens.h"
#include "Artikel.h"
#include "ArtikelManager.h"
#include "SkladisceButtonPropertyComponent.h"
#include "SkladisceEditor.h"

#include "ui/windows/MainScreens.h"
#include "cellar/treatments/SkladisceRowFactory.h"

void registerWarehouseScreens()
{
    // Each maker builds a new object per call and passes its ownership to the caller.
    MainScreens::setScreen (6, [] { return std::unique_ptr<MostrelWindowAction> (SkladisceEditor::launch()); });
    Artikel::setManagerScreenMaker ([] (const Hramba& lot) { return std::make_unique<ArtikelManager> (lot); });
    SkladisceRowFactory::install (
        [] (const juce::String& buttonText, const juce::String& caption, juce::Component* owner)
        {
            return std::unique_ptr<juce::PropertyComponent> (
                std::make_unique<SkladisceButtonPropertyComponent> (buttonText, caption, owner));
        });
}
