#include "UporabnikButtonPropertyComponent.h"

#include "app/MostrelApplication.h"
#include "app/StartUp.h"
#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "partners/PregledBazeStranka.h"

namespace
{
    constexpr const char* tag = "UporabnikButtonPropertyComponent::changeListenerCallback";
    constexpr int ownSide = 1;

    juce::String storedUser()
    {
        const auto& settings = SettingsStore::current();
        return settings.containsKey ("uporabnik") ? settings.getValue ("uporabnik") : TRANS ("Click to select...");
    }
} // namespace

UporabnikButtonPropertyComponent::UporabnikButtonPropertyComponent (juce::Component* parent)
    : StrankaButtonPropertyComponent (ownSide, storedUser(), TRANS ("Uporabnik"), parent)
{
    refresh();
}

UporabnikButtonPropertyComponent::~UporabnikButtonPropertyComponent()
{
    // The browser opens over the component and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

void UporabnikButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    MostrelLog::write (tag, "doing action");
    if (source == nullptr)
        return;

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelLog::write (tag, "done");
        return;
    }

    if (child->getExitValue() != 7)
    {
        if (child->getExitValue() == 0)
            childWindow = nullptr;
        StrankaButtonPropertyComponent::changeListenerCallback (source);
        MostrelLog::write (tag, "done");
        return;
    }

    MostrelLog::write (tag, "select action");
    if (auto* browser = dynamic_cast<PregledBazeStranka*> (child->getWindowAction()))
    {
        auto* row = browser->getSelectedRow();
        if (row == nullptr)
        {
            MostrelLog::write (tag, "WARNING: row pointer is empty");
            return;
        }

        const auto name = row->getStringAttribute ("ime");
        shownText = name;
        auto& settings = SettingsStore::current();
        settings.setValue ("uporabnik:id", row->getIntAttribute ("id", 0));
        settings.setValue ("uporabnik", name);
        settings.setValue ("uporabnik:tax", StartUp::stripVatPrefix (row->getStringAttribute ("davcna")));

        if (auto* top = getTopLevelComponent())
            top->setName (juce::String (MostrelApplication::programName) + " (" + name + ")");
    }

    MostrelLog::write (tag, "closing window");
    childWindow = nullptr;
    child->closeMW();
    refresh();
}
