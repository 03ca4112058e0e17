#include "UporabnikButtonPropertyComponent.h"

#include "app/MostrelApplication.h"
#include "cellar/CellarSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "records/stranka.h"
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
    const auto name = row.getStringAttribute ("ime");
    shownText = name;
    auto& settings = SettingsStore::current();
    settings.setValue (PartnerSettingKeys::uporabnikId, row.getIntAttribute ("id", 0));
    settings.setValue (CellarSettingKeys::uporabnik, name);
    settings.setValue (PartnerSettingKeys::uporabnikTax, stranka::stripVatPrefix (row.getStringAttribute ("davcna")));

    if (auto* top = getTopLevelComponent())
        top->setName (juce::String (MostrelApplication::programName) + " (" + name + ")");
    refresh();
}
