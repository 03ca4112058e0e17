#include "PosodaButtonPropertyComponent.h"

#include "KletEditor.h"
#include "KletViewer.h"
#include "PosodaListener.h"

#include "data/MostrelLog.h"
#include "data/NumberFormat.h"
#include "ui/MostrelWindow.h"

PosodaButtonPropertyComponent::PosodaButtonPropertyComponent (const juce::String& text, const juce::String& label,
                                                              juce::Component* ownerComponent, int ownerSlot)
    : TableButtonPropertyComponent (label, "posoda", ownerComponent, 0), slot (ownerSlot), owner (ownerComponent),
      buttonText (text)
{
    refresh();
}

PosodaButtonPropertyComponent::~PosodaButtonPropertyComponent()
{
    // The window opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String PosodaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

juce::String PosodaButtonPropertyComponent::getVesselText (const posoda& vessel)
{
    return TRANS ("Cellar label") + " " + vessel.klet.ime + " " + TRANS ("Cistern label") + " " + vessel.oznaka + "-"
           + formatNumber0 (vessel.volumen) + "L";
}

void PosodaButtonPropertyComponent::setPosoda (const posoda& vessel)
{
    buttonText = getVesselText (vessel);
    refresh();
}

void PosodaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (TRANS ("Posoda"), std::make_unique<KletViewer>(),
                                               parentComponent.getComponent(), this);
}

void PosodaButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow =
        MostrelWindow::launchNormal (TRANS ("Posoda"), KletEditor::launch(), parentComponent.getComponent(), this);
}

void PosodaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PosodaButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "inside");
    if (source == nullptr)
        return;

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelLog::write (tag, "going out");
        return;
    }

    MostrelLog::write (tag, "KletViewer emitted change");
    switch (child->getExitValue())
    {
        case 7:
        {
            // A window that shows no plan has nothing selected.
            auto* content = dynamic_cast<KletGUI*> (child->getWindowAction());
            auto* plan = content != nullptr ? content->getPlan() : nullptr;
            if (plan == nullptr || plan->noSelection)
            {
                buttonText = TRANS ("Nobena posoda ni izbrana!");
            }
            else
            {
                const auto vessel = plan->getSelectedPosoda();
                if (auto* listener = dynamic_cast<PosodaListener*> (owner))
                    listener->setPosodaIDN (vessel, slot);
                buttonText = getVesselText (vessel);
            }
            refresh();
            childWindow = nullptr;
            child->closeMW();
            break;
        }
        case 3:
            MostrelLog::write (tag, "edit action");
            MostrelLog::write (tag, "closing window to open new one");
            childWindow = nullptr;
            child->closeMW();
            launchEdit();
            break;
        case 4:
            MostrelLog::write (tag, "save action");
            childWindow = nullptr;
            child->closeMW();
            launchSelect();
            break;
        case 0:
            childWindow = nullptr;
            break;
        default:
            MostrelLog::write (tag, "going out");
            break;
    }
}
