#include "BlagajnaButtonPropertyComponent.h"
#include "PregledBazeBlagajna.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "ui/MostrelWindow.h"

namespace
{
    constexpr const char* blagajnaButtonTag = "BlagajnaButtonPropertyComponent::changeListenerCallback";
} // namespace

BlagajnaButtonPropertyComponent::BlagajnaButtonPropertyComponent (juce::Component* parent)
    : TableButtonPropertyComponent (TRANS ("Blagajna"), "blagajna", parent, 0)
{
    refresh();
}

BlagajnaButtonPropertyComponent::~BlagajnaButtonPropertyComponent()
{
    // The list opens over the parent and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String BlagajnaButtonPropertyComponent::getButtonText() const
{
    const auto label = SettingsStore::current().getValue ("blagajna");
    return label.isNotEmpty() ? label : TRANS ("Click to select...");
}

void BlagajnaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);

    // A register outside the workstation's premises is refused at start-up,
    // so the choosing list never offers one, not even while no premises is
    // chosen (premises 0 has no registers).
    const int premises = juce::jmax (0, SettingsStore::current().getIntValue ("oznakapp.id", 0));
    auto* parent = parentComponent.getComponent();
    childWindow = MostrelWindow::launchNormal (
        TRANS ("blagajna"), std::make_unique<PregledBazeBlagajna> (0, parent, premises), parent, this);
}

void BlagajnaButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);

    auto* parent = parentComponent.getComponent();
    childWindow = MostrelWindow::launchNormal (TRANS ("blagajna"),
                                               std::make_unique<PregledBazeBlagajna> (1, parent, -1), parent, this);
}

void BlagajnaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (child->getExitValue() != 7)
    {
        TableButtonPropertyComponent::changeListenerCallback (source);
        return;
    }

    auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction());
    auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write (blagajnaButtonTag, "WARNING: row pointer is empty");
        return;
    }

    auto& settings = SettingsStore::current();
    settings.setValue ("blagajna", row->getStringAttribute ("oznaka"));
    settings.setValue ("blagajnaid", row->getIntAttribute ("id", 0));

    childWindow = nullptr;
    child->closeMW();
    refresh();
}
