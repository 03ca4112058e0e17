/*
 * Connects this folder's windows and rows to the main program through makers registered under a
 * screen number or a row name. Nothing is built at registration: each maker creates a new object
 * when it is called, and a settings row gets the parent component passed in at that moment. The
 * callers therefore need no knowledge of the concrete classes.
 */
#include "PartnersScreens.h"

#include "DDVTableButtonPropertyComponent.h"
#include "DefaultSortaPropertyComponent.h"
#include "DrzavaTableButtonPropertyComponent.h"
#include "KlavzuleTableButtonPropertyComponent.h"
#include "PregledBazeStranka.h"

#include "ui/windows/MainScreens.h"

void registerPartnersScreens()
{
    // The main window's "Stranke": every kind of partner, for editing.
    MainScreens::setScreen (11, [] { return std::make_unique<PregledBazeStranka> (31, true); });

    // The settings panel takes ownership of each row the makers return.
    for (int slot : {1, 2})
        MainScreens::setSettingsRow ("Sorta" + juce::String (slot),
                                     [slot] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent>
                                     { return std::make_unique<DefaultSortaPropertyComponent> (slot, parent); });
    // This maker and the two below capture nothing; the Sorta ones copy their slot by value, since
    // the loop variable is gone by the time they run.
    MainScreens::setSettingsRow ("DDV",
                                 [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent>
                                 {
                                     // TRANS runs inside the maker, so the texts follow the
                                     // language in force when the row is built, not the one at
                                     // registration.
                                     return std::make_unique<DDVTableButtonPropertyComponent> (
                                         TRANS ("Edit"), TRANS ("ddv_naslov_okna"), "ddv", parent);
                                 });
    MainScreens::setSettingsRow ("Drzava",
                                 [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent>
                                 {
                                     return std::make_unique<DrzavaTableButtonPropertyComponent> (
                                         TRANS ("Edit"), TRANS ("drzava_naslov_okna"), "drzava", parent, 1);
                                 });
    MainScreens::setSettingsRow ("Klavzule",
                                 [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent> {
                                     return std::make_unique<KlavzuleTableButtonPropertyComponent> (
                                         TRANS ("Edit"), TRANS ("DDV klavzule"), parent);
                                 });
}
