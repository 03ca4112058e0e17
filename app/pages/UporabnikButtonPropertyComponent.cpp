#include "UporabnikButtonPropertyComponent.h"

#include "app/MostrelApplication.h"
#include "app/StartUp.h"
#include "cellar/CellarSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "data/session/MySQLtoXml.h"
#include "data/settings/SettingsStore.h"

namespace
{
    constexpr int ownSide = 1;

    juce::String storedUser()
    {
        const auto& settings = SettingsStore::current();
        return settings.containsKey (CellarSettingKeys::uporabnik) ? settings.getValue (CellarSettingKeys::uporabnik)
                                                                   : TRANS ("Click to select...");
    }
} // namespace

UporabnikButtonPropertyComponent::UporabnikButtonPropertyComponent (juce::Component* parent)
    : StrankaButtonPropertyComponent (ownSide, storedUser(), TRANS ("Uporabnik"), parent, usual)
{
    refresh();
}

void UporabnikButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    // The user's settings are the ones a start stores, read from the user's
    // row: the prints name the user by the long name, which the list's row
    // does not carry.
    auto& settings = SettingsStore::current();
    settings.setValue (PartnerSettingKeys::uporabnikId, row.getIntAttribute ("id", 0));
    MySQLtoXml database;
    StartUp::selectUser (database);
    const auto name = settings.getValue (CellarSettingKeys::uporabnik);
    shownText = name;

    if (auto* top = getTopLevelComponent())
        top->setName (juce::String (MostrelApplication::programName) + " (" + name + ")");
    refresh();
}
