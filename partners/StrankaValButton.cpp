#include "StrankaValButton.h"

#include "PregledBazeStranka.h"
#include "StrankaListener.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

StrankaValButton::StrankaValButton (int mask, const juce::Value& value, const juce::String& caption,
                                    juce::Component* form, int ownerSlot, int mode)
    : ValButtonPropertyComponent (value, caption, 2000, true, 0.1f, true), owner (form), slot (ownerSlot),
      kindMask (mask), textMode (mode)
{
    shown.referTo (value);
    setReadOnly();
    refresh();
}

StrankaValButton::~StrankaValButton()
{
    // The browser window opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String StrankaValButton::getButtonText() const
{
    return "...";
}

void StrankaValButton::buttonClicked()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
    refresh();
}

void StrankaValButton::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (PregledBazeStranka::getStrankaTitle (kindMask),
                                               std::make_unique<PregledBazeStranka> (kindMask, false),
                                               owner.getComponent(), this);
}

void StrankaValButton::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow =
        MostrelWindow::launchNormal (PregledBazeStranka::getStrankaTitle (kindMask),
                                     std::make_unique<PregledBazeStranka> (kindMask, true), owner.getComponent(), this);
}

void StrankaValButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "StrankaValButton::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            MostrelLog::write (tag, "select action");
            if (auto* browser = dynamic_cast<PregledBaze*> (child->getWindowAction()))
            {
                auto* row = browser->getSelectedRow();
                if (row == nullptr)
                {
                    MostrelLog::write (tag, "WARNING: row pointer is empty");
                    return;
                }
                chosen = stranka (*row);
                shown = chosen.getText (textMode);
                if (auto* listener = dynamic_cast<StrankaListener*> (owner.getComponent()))
                    listener->setStrankaIDN (chosen, slot);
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

void StrankaValButton::setStranka (const stranka& record)
{
    chosen = record;
    shown = chosen.getText (textMode);
    refresh();
}
