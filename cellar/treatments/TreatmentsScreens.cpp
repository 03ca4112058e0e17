#include "TreatmentsScreens.h"

#include "AnalizaProperty.h"
#include "ModelButtonPropertyComponent.h"

#include "app/MainScreens.h"

void registerTreatmentsScreens()
{
    // The settings panel takes ownership of the rows the makers return.
    MainScreens::setSettingsRow ("Model",
                                 [] (juce::Component* parent) -> juce::PropertyComponent* {
                                     return std::make_unique<ModelButtonPropertyComponent> (TRANS ("Steklenica"),
                                                                                            TRANS ("Edit"), parent)
                                         .release();
                                 });
    MainScreens::setSettingsRow ("Analiza",
                                 [] (juce::Component* parent) -> juce::PropertyComponent* {
                                     return std::make_unique<AnalizaProperty> (juce::Value (juce::String()),
                                                                               TRANS ("Analiza"), parent)
                                         .release();
                                 });
}
