#include "PoslovniprostorButtonPropertyComponent.h"
#include "PregledBazeProstor.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "ui/MostrelWindow.h"

namespace
{
    constexpr const char* prostorButtonTag = "PoslovniprostorButtonPropertyComponent::changeListenerCallback";

    fubprem storedPremises()
    {
        const auto& settings = SettingsStore::current();
        fubprem record (settings.getIntValue ("oznakapp.id", 0), settings.getValue ("oznakapp"));
        record.active = true;
        return record;
    }
} // namespace

PoslovniprostorButtonPropertyComponent::PoslovniprostorButtonPropertyComponent (juce::Component* parent,
                                                                                juce::Component* targetComponent)
    : TableButtonPropertyComponent (TRANS ("Poslovni prostor"), "fubprem", parent, 0), ProstorListener (1),
      target (targetComponent)
{
    show (storedPremises());
}

PoslovniprostorButtonPropertyComponent::PoslovniprostorButtonPropertyComponent (juce::Component* parent,
                                                                                const juce::String& label,
                                                                                int premisesId,
                                                                                juce::Component* targetComponent)
    : TableButtonPropertyComponent (TRANS ("Poslovni prostor"), "fubprem", parent, 0), ProstorListener (1),
      target (targetComponent)
{
    show (fubprem (premisesId, label));
}

PoslovniprostorButtonPropertyComponent::~PoslovniprostorButtonPropertyComponent()
{
    // The list opens over the parent and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

void PoslovniprostorButtonPropertyComponent::show (const fubprem& chosen)
{
    auto record = chosen;
    if (record.oznakapp.isEmpty())
    {
        record.id = -1;
        buttonText = TRANS ("Click to select...");
    }
    else
    {
        buttonText = record.oznakapp;
    }
    ProstorListener::setProstorIDN (record, 1);
    refresh();
}

juce::String PoslovniprostorButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void PoslovniprostorButtonPropertyComponent::launch (int editFlags)
{
    childWindow =
        MostrelWindow::launchNormal (TRANS ("Poslovni prostor"), std::make_unique<PregledBazeProstor> (editFlags),
                                     parentComponent.getComponent(), this);
}

void PoslovniprostorButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    launch (0);
}

void PoslovniprostorButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    launch (1);
}

void PoslovniprostorButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    MostrelLog::write (prostorButtonTag, "doing action");
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelLog::write (prostorButtonTag, "done");
        return;
    }

    if (child->getExitValue() != 7)
    {
        TableButtonPropertyComponent::changeListenerCallback (source);
        MostrelLog::write (prostorButtonTag, "done");
        return;
    }

    MostrelLog::write (prostorButtonTag, "select action");
    auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction());
    auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write (prostorButtonTag, "WARNING: row pointer is empty");
        return;
    }

    show (fubprem (*row));
    if (auto* listener = dynamic_cast<ProstorListener*> (target.getComponent()))
        listener->setProstorIDN (getProstor(), 1);

    MostrelLog::write (prostorButtonTag, "closing window");
    childWindow = nullptr;
    child->closeMW();
    refresh();
    MostrelLog::write (prostorButtonTag, "done");
}
