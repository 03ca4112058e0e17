/*
 * Hands the main window factories instead of finished components: one for a numbered screen and
 * three for named settings rows. The lambdas capture nothing and build a new component on each
 * call, so nothing is created at registration.
 */
#include "TreatmentsScreens.h"

#include "AnalizaProperty.h"
#include "ModelButtonPropertyComponent.h"
#include "SerijaButtonPropertyComponent.h"
#include "Steklenice.h"

#include "ui/windows/MainScreens.h"

void registerTreatmentsScreens()
{
    // The number is the key under which the main window finds the screen.
    MainScreens::setScreen (4, [] { return std::make_unique<Steklenice>(); });

    // The settings panel takes ownership of the rows the makers return.
    MainScreens::setSettingsRow (
        "Model",
        [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent>
        { return std::make_unique<ModelButtonPropertyComponent> (TRANS ("Steklenica"), TRANS ("Edit"), parent); });
    // TRANS runs inside the maker, so the label follows the language in force when the row is
    // built, not at registration.
    MainScreens::setSettingsRow (
        "Analiza",
        [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent>
        { return std::make_unique<AnalizaProperty> (juce::Value (juce::String()), TRANS ("Analiza"), parent); });
    MainScreens::setSettingsRow ("Serija",
                                 [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent> {
                                     return std::make_unique<SerijaButtonPropertyComponent> (
                                         TRANS ("Serija"), TRANS ("Edit"), parent, true, true);
                                 });
}
