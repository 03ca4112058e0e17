#include "ModelButtonPropertyComponent.h"

#include "PregledBazeModel.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

ModelButtonPropertyComponent::ModelButtonPropertyComponent (const juce::String& text, const juce::String& name,
                                                            juce::Component* owner)
    : TableButtonPropertyComponent (name, "model", owner, 0), buttonText (text)
{
    refresh();
}

ModelButtonPropertyComponent::~ModelButtonPropertyComponent()
{
    // The browser window opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

void ModelButtonPropertyComponent::buttonClicked()
{
    if (!bringWindowToFront())
        launchEdit();
    refresh();
}

juce::String ModelButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void ModelButtonPropertyComponent::openWindow (int editFlags)
{
    childWindow =
        MostrelWindow::launchNormal (TRANS ("modelwindowtitle"), std::make_unique<PregledBazeModel> (editFlags),
                                     parentComponent.getComponent(), this);
}

void ModelButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    openWindow (0);
}

void ModelButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    openWindow (1);
}

void ModelButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "ModelButtonPropertyComponent::changeListenerCallback";

    auto* child = childWindow.get();
    if (source == nullptr || child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            auto* browser = dynamic_cast<PregledBazeModel*> (child->getWindowAction());
            if (browser == nullptr)
            {
                applyCloseMode (3);
                refresh();
                return;
            }

            // The row belongs to the browser, which lives until its window is
            // deleted later on the message loop.
            auto* row = browser->getSelectedRow();
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                return;
            }
            setModel (model::fromXml (row));
            applyCloseMode (3);
            refresh();
            return;
        }
        case 3:
            MostrelLog::write (tag, "edit action");
            return;
        case 4:
            MostrelLog::write (tag, "save action");
            applyCloseMode (3);
            launchEdit();
            return;
        case 0:
            childWindow = nullptr;
            return;
        default:
            return;
    }
}

void ModelButtonPropertyComponent::setModel (const model& record)
{
    chosen = record;
    buttonText = record.id >= 1 ? record.oznaka : TRANS ("Izberi steklenico");
    refresh();
}
