#include "TreatmentsScreens.h"

#include "ModelButtonPropertyComponent.h"

#include "app/MainScreens.h"

void registerTreatmentsScreens()
{
    // The settings panel takes ownership of the row the maker returns.
    MainScreens::setSettingsRow ("Model",
                                 [] (juce::Component* parent) -> juce::PropertyComponent* {
                                     return std::make_unique<ModelButtonPropertyComponent> (TRANS ("Steklenica"),
                                                                                            TRANS ("Edit"), parent)
                                         .release();
                                 });
}
