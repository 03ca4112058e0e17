#include "UporabnikButtonPropertyComponent.h"

#include "app/MostrelApplication.h"
#include "records/stranka.h"
#include "data/settings/SettingsStore.h"

namespace
{
    constexpr int ownSide = 1;

    juce::String storedUser()
    {
        const auto& settings = SettingsStore::current();
        return settings.containsKey ("uporabnik") ? settings.getValue ("uporabnik") : TRANS ("Click to select...");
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
    settings.setValue ("uporabnik:id", row.getIntAttribute ("id", 0));
    settings.setValue ("uporabnik", name);
    settings.setValue ("uporabnik:tax", stranka::stripVatPrefix (row.getStringAttribute ("davcna")));

    if (auto* top = getTopLevelComponent())
        top->setName (juce::String (MostrelApplication::programName) + " (" + name + ")");
    refresh();
}
