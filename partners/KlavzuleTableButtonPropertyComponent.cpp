/*
 * Supplies a settings row with its clause list window and its caption. The base class decides when
 * to open the list and in which mode; this code adds the Print button and launches the matching
 * browser.
 */
#include "KlavzuleTableButtonPropertyComponent.h"

#include "PregledBazeKlavzule.h"

#include "ui/windows/MostrelWindow.h"

namespace
{
    const char* const clauseTable = "ddv_klavzule";
}

KlavzuleTableButtonPropertyComponent::KlavzuleTableButtonPropertyComponent (const juce::String& label,
                                                                            const juce::String& text,
                                                                            juce::Component* parent)
    : TableButtonPropertyComponent (label, clauseTable, parent, 0, takesNoPick), buttonText (text)
{
    refresh();
}

juce::String KlavzuleTableButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void KlavzuleTableButtonPropertyComponent::declareButtons (bool editing)
{
    // The base call comes first because Print is placed relative to the Close button it declares.
    TableButtonPropertyComponent::declareButtons (editing);
    if (!editing)
        insertButtonAfter (exitClosed, TRANS ("Print"), 8);
}

void KlavzuleTableButtonPropertyComponent::openList (bool editing)
{
    // The browser takes 1 for editing and 0 for choosing.
    childWindow = MostrelWindow::launchNormal (clauseTable, std::make_unique<PregledBazeKlavzule> (editing ? 1 : 0),
                                               parentComponent.getComponent(), this);
}
