#include "DocumentsScreens.h"

#include "ObveznostButtonPropertyComponent.h"
#include "PRacun.h"
#include "PregledBazeRacun.h"
#include "TerjatevButtonPropertyComponent.h"

#include "app/MainScreens.h"

void registerDocumentsScreens()
{
    MainScreens::setScreen (8, [] { return std::make_unique<PregledBazeRacun> (true); });
    MainScreens::setScreen (9, [] { return std::make_unique<PregledBazeRacun> (false); });

    // The received invoice, the liability and the claim.
    PregledBazeRacun::setPRacunMaker ([] (int id, int mode) { return std::make_unique<PRacun> (id, mode); });
    MainScreens::setSettingsRow (
        "Obveznost",
        [] (juce::Component* parent) -> juce::PropertyComponent*
        { return std::make_unique<ObveznostButtonPropertyComponent> (TRANS ("Edit"), parent).release(); });
    MainScreens::setSettingsRow (
        "Terjatev",
        [] (juce::Component* parent) -> juce::PropertyComponent*
        { return std::make_unique<TerjatevButtonPropertyComponent> (TRANS ("Edit"), parent).release(); });
}
