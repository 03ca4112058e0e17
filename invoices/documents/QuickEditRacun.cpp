/*
 * Adds a search and a pay button to the invoice browser and handles the pay click itself, opening
 * the payment table in a window with Close and Save. Other clicks go on to PregledBazeRacun.
 */
#include "QuickEditRacun.h"

#include "ui/windows/WindowCommand.h"
#include "QERTable.h"

#include "ui/windows/MostrelWindow.h"

namespace
{
    constexpr int searchCommand = 1, payCommand = 3;
}

QuickEditRacun::QuickEditRacun()
{
    for (auto [key, command] : {std::pair{"IsciRacun", searchCommand}, std::pair{"PayRacun", payCommand}})
    {
        // The button, its command and its window slot are added together, because buttonClicked
        // uses one index for all three lists.
        auto* button = buttons.add (new juce::TextButton (juce::translate (key)));
        buttonCommands.add (command);
        buttonWindows.add (nullptr);
        button->addListener (this);
        addAndMakeVisible (button);
    }
    reload();
}

QuickEditRacun::~QuickEditRacun() = default;

MWindow* QuickEditRacun::payAction()
{
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::cancelAsking);
    addButton (TRANS ("Save"), WindowCommand::ok);
    return MostrelWindow::launchNormal (TRANS ("PayRacun"), QERTable::createQERTable (this), this, this);
}

void QuickEditRacun::buttonClicked (juce::Button* button)
{
    const int index = buttons.indexOf (dynamic_cast<juce::TextButton*> (button));
    if (index < 0 || buttonCommands[index] != payCommand)
    {
        PregledBazeRacun::buttonClicked (button);
        return;
    }

    // While the payment window is open, another click brings it forward instead of opening a
    // second one.
    if (auto* open = dynamic_cast<juce::Component*> (buttonWindows[index].get()))
    {
        open->toFront (true);
        return;
    }
    buttonWindows.set (index, payAction());
}
