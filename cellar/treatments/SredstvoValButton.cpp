#include "SredstvoValButton.h"

#include "PregledBazeSredstvo.h"
#include "SredstvoListener.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

SredstvoValButton::SredstvoValButton (int bit, juce::Value& shown, const juce::String& label, juce::Component* form,
                                      int ownerSlot)
    : ValButtonPropertyComponent (shown, label, 200, false, 0.1f, true), owner (form), slot (ownerSlot), typeBit (bit)
{
    value.referTo (shown);
    refresh();
}

SredstvoValButton::~SredstvoValButton()
{
    // The list opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String SredstvoValButton::getButtonText() const
{
    return "...";
}

void SredstvoValButton::buttonClicked()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
    refresh();
}

void SredstvoValButton::openList (int editFlags)
{
    childWindow = MostrelWindow::launchNormal ("sredstvo", std::make_unique<PregledBazeSredstvo> (typeBit, editFlags),
                                               owner.getComponent(), this);
}

void SredstvoValButton::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    openList (0);
}

void SredstvoValButton::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    openList (1);
}

void SredstvoValButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "SredstvoValButton::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            MostrelLog::write (tag, "select action");
            if (auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction()))
            {
                // The row belongs to the list, alive until its window is deleted.
                auto* row = list->getSelectedRow();
                if (row == nullptr)
                {
                    MostrelLog::write (tag, "WARNING: row pointer is empty");
                    return;
                }
                MostrelLog::writeFormatted (tag, "selected id:%d oznaka:", row->getIntAttribute ("id"));
                chosen = PregledBazeSredstvo::interpretXml (row);
                value = chosen.getText();
                if (auto* listener = dynamic_cast<SredstvoListener*> (owner.getComponent()))
                    listener->setSredstvoIDN (chosen, slot);
                refresh();
            }
            MostrelLog::write (tag, "closing window");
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
            break;
    }
}
