#include "SkladisceButtonPropertyComponent.h"
#include "SkladisceEditor.h"
#include "SkladisceViewer.h"

#include "data/MostrelLog.h"
#include "records/SkladisceListener.h"
#include "ui/MostrelWindow.h"

SkladisceButtonPropertyComponent::SkladisceButtonPropertyComponent (const juce::String& text, const juce::String& label,
                                                                    juce::Component* parentComponent)
    : ArtikelButtonPropertyComponent (text, label, parentComponent)
{
}

void SkladisceButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, true, false);
    auto viewer = std::make_unique<SkladisceViewer>();
    viewer->setName ("skladisce");
    childWindow = MostrelWindow::launchNormal (TRANS ("Skladisce"), std::move (viewer), parent.getComponent(), this);
}

void SkladisceButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Select"), 7, true, false);
    childWindow =
        MostrelWindow::launchNormal (TRANS ("Skladisce"), SkladisceEditor::launch(), parent.getComponent(), this);
}

void SkladisceButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "SkladisceButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "inside");
    auto* child = childWindow.get();
    if (source == nullptr || child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelLog::write (tag, "going out");
        return;
    }

    MostrelLog::write (tag, "SkladisceViewer emitted change");
    switch (child->getExitValue())
    {
        case 7:
            if (auto* screen = getChildScreen())
            {
                const auto warehouse = screen->getSkladisce();
                if (auto* listener = dynamic_cast<SkladisceListener*> (parent.getComponent()))
                    listener->setSkladisceIDN (warehouse, slot);
                buttonText = warehouse.ime;
            }
            else
            {
                MostrelLog::write (tag, "ni izbranega skladisca");
                buttonText = {};
            }
            refresh();
            closeChild();
            break;
        case 3:
            MostrelLog::write (tag, "edit action");
            MostrelLog::write (tag, "closing window to open new one");
            closeChild();
            launchEdit();
            break;
        case 4:
            MostrelLog::write (tag, "save action");
            closeChild();
            launchSelect();
            break;
        case 0:
            MostrelLog::write (tag, "cancel action");
            childWindow = nullptr;
            break;
        default:
            break;
    }
    MostrelLog::write (tag, "going out");
}
