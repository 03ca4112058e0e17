/*
 * Opens a colour selector window on a click and shows the colour on the button itself. While the
 * window is open, each change in the selector recolours the button as a preview; closing with
 * Select stores the colour, any other exit puts savedColour back. Both the selector and the window
 * report to the same callback, which tells them apart by the sender.
 */
#include "ColourChangeButtonV.h"

#include "MostrelWindow.h"
#include "SelectorBarve.h"

ColourChangeButtonV::ColourChangeButtonV (juce::Component* p)
    : juce::TextButton (TRANS ("Click to change colour...")), parent (p)
{
    setSize (10, 24);
    changeWidthToFitText (24);
}

ColourChangeButtonV::~ColourChangeButtonV()
{
    // The window outlives the button until the window manager deletes it: it
    // must not call back into a deleted button.
    if (auto* open = childWindow.get())
    {
        open->removeChangeListener (this);
        if (auto* selector = dynamic_cast<SelectorBarve*> (open->getWindowAction()))
            selector->removeChangeListener (this);
        open->closeMW();
    }
}

void ColourChangeButtonV::clicked()
{
    // A click while the window is open does nothing, so only one selector is attached at a time.
    if (childWindow != nullptr)
        return;

    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Select"), 1, true, false);

    auto selector = std::make_unique<SelectorBarve>();
    selector->setCurrentColour (findColour (juce::TextButton::buttonColourId));
    selector->addChangeListener (this);
    selector->setColour (juce::ColourSelector::backgroundColourId, juce::Colour (0x00000000));

    childWindow = MostrelWindow::launchNormal (TRANS ("barva"), std::move (selector), parent.getComponent(), this);
}

void ColourChangeButtonV::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    auto* open = childWindow.get();
    // Both sides are compared as ChangeBroadcaster pointers, since a window with several bases may
    // have another address as MostrelWindow.
    if (open == nullptr || source != static_cast<juce::ChangeBroadcaster*> (open))
    {
        if (auto* selector = dynamic_cast<SelectorBarve*> (source))
            setColour (juce::TextButton::buttonColourId, selector->getCurrentColour());
        return;
    }

    // 1 is the value given to the Select button in clicked().
    if (open->getExitValue() == 1)
    {
        if (auto* selector = dynamic_cast<SelectorBarve*> (open->getWindowAction()))
        {
            const auto c = selector->getCurrentColour();
            savedColour = c;
            setColour (juce::TextButton::buttonColourId, c);
            colourValue = (int) c.getARGB();
        }
    }
    else
    {
        setColour (juce::TextButton::buttonColourId, savedColour);
    }

    open->closeMW();
    childWindow = nullptr;
}
