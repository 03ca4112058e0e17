#include "KlavzuleTableButtonPropertyComponent.h"

#include "PregledBazeKlavzule.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

namespace
{
    const char* const clauseTable = "ddv_klavzule";
}

KlavzuleTableButtonPropertyComponent::KlavzuleTableButtonPropertyComponent (const juce::String& label,
                                                                            const juce::String& text,
                                                                            juce::Component* parent)
    : TableButtonPropertyComponent (label, clauseTable, parent, 0), buttonText (text)
{
    refresh();
}

juce::String KlavzuleTableButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void KlavzuleTableButtonPropertyComponent::buttonClicked()
{
    MostrelLog::write ("KlavzuleTableButtonPropertyComponent::buttonClicked", "tukaj");
    if (bringWindowToFront())
        return;
    launchSelect();
    refresh();
}

void KlavzuleTableButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Print"), 8, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (clauseTable, std::make_unique<PregledBazeKlavzule> (0),
                                               parentComponent.getComponent(), this);
}

void KlavzuleTableButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (clauseTable, std::make_unique<PregledBazeKlavzule> (1),
                                               parentComponent.getComponent(), this);
}
