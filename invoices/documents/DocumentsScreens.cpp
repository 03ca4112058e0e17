#include "DocumentsScreens.h"

#include "ObveznostButtonPropertyComponent.h"
#include "PRacun.h"
#include "PregledBazeRacun.h"
#include "PregledPrenosnic.h"
#include "Prenosnica.h"
#include "QRacun.h"
#include "QuickEditRacunProperty.h"
#include "TerjatevButtonPropertyComponent.h"

#include "ui/windows/MainScreens.h"
#include "warehouse/PrenosnicaFactory.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"

void registerDocumentsScreens()
{
    MainScreens::setScreen (8, [] { return std::make_unique<PregledBazeRacun> (true); });
    MainScreens::setScreen (9, [] { return std::make_unique<PregledBazeRacun> (false); });

    // The received invoice, the liability and the claim.
    PregledBazeRacun::setPRacunMaker ([] (int id, int mode) { return std::make_unique<PRacun> (id, mode); });
    MainScreens::setSettingsRow ("Obveznost",
                                 [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent> {
                                     return std::make_unique<ObveznostButtonPropertyComponent> (TRANS ("Edit"), parent);
                                 });
    MainScreens::setSettingsRow ("Terjatev",
                                 [] (juce::Component* parent) -> std::unique_ptr<juce::PropertyComponent> {
                                     return std::make_unique<TerjatevButtonPropertyComponent> (TRANS ("Edit"), parent);
                                 });

    // The delivery note behind the warehouse editor's commands (a new note,
    // the mode flag 1 for a transfer between owners) and behind the document
    // browser (a stored note, whose mode its partners give).
    PrenosnicaFactory::installNote ([] (int id, int kind, int mode)
                                    { return std::make_unique<Prenosnica> (id, kind, mode != 0); });
    PregledBazeRacun::setPrenosnicaMaker ([] (int id, int mode)
                                          { return std::make_unique<Prenosnica> (id, mode, true); });

    // The delivery-note list of the warehouse plan, and the password-guarded
    // quick payment browser on the settings page.
    PrenosnicaFactory::installBrowser ([] { return std::make_unique<PregledPrenosnic>(); });
    MainScreens::setSettingsRow ("QuickEditRacun",
                                 [] (juce::Component*) -> std::unique_ptr<juce::PropertyComponent> {
                                     return std::make_unique<QuickEditRacunProperty> (
                                         juce::Value (juce::String()), TRANS ("QuickEditRacun_Password"));
                                 });
    // The quick cash register behind the main window's "Blagajna" button.
    MainScreens::setScreen (13, [] { return std::make_unique<QRacun>(); });
}
