/*
 * Runs the choice of a colour from the click to the result. A click opens a window holding a
 * picker, and both report to the one change callback, which tells them apart by source: the picker
 * changes just the colour shown, the window ends the choice. savedColour is what a cancelled
 * choice goes back to, so previews must leave it alone.
 */
#include "ColourChangeButtonV.h"

#include "ui/windows/WindowCommand.h"

#include "ui/windows/MostrelWindow.h"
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
    stopPreviewing();
    if (auto* open = childWindow.get())
    {
        open->removeChangeListener (this);
        open->closeMW();
    }
}

void ColourChangeButtonV::stopPreviewing()
{
    // The picker reports its colour asynchronously: a report still queued when
    // the window closes must find no listener here.
    if (auto* s = selector.getComponent())
        s->removeChangeListener (this);
    selector = nullptr;
}

void ColourChangeButtonV::clicked()
{
    // A click while the window is open does nothing, so childWindow must be null again before
    // another choice can start.
    if (childWindow != nullptr)
        return;

    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Select"), WindowCommand::ok, true, false);

    auto picker = std::make_unique<SelectorBarve>();
    picker->setCurrentColour (findColour (juce::TextButton::buttonColourId));
    picker->addChangeListener (this);
    picker->setColour (juce::ColourSelector::backgroundColourId, juce::Colour (0x00000000));
    // Taken before the move below empties picker. The safe pointer turns null by itself once the
    // picker is deleted.
    selector = picker.get();

    childWindow = MostrelWindow::launchNormal (TRANS ("barva"), std::move (picker), parent.getComponent(), this);
}

void ColourChangeButtonV::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    auto* open = childWindow.get();
    // A report from anything but the open window can at most preview: savedColour and colourValue
    // stay as they were.
    if (open == nullptr || source != static_cast<juce::ChangeBroadcaster*> (open))
    {
        if (auto* previewing = dynamic_cast<SelectorBarve*> (source))
            setColour (juce::TextButton::buttonColourId, previewing->getCurrentColour());
        return;
    }

    if (open->getExitValue() == WindowCommand::ok)
    {
        if (auto* picked = dynamic_cast<SelectorBarve*> (open->getWindowAction()))
        {
            const auto c = picked->getCurrentColour();
            savedColour = c;
            setColour (juce::TextButton::buttonColourId, c);
            // The cast keeps the bits and may turn the number negative: opaque red, 0xffff0000, is
            // stored as -65536.
            colourValue = (int) c.getARGB();
        }
    }
    else
    {
        // Undoes whatever the previews painted on the button.
        setColour (juce::TextButton::buttonColourId, savedColour);
    }

    // The picker is let go before the window closes, so that no late preview paints over the
    // colour just settled.
    stopPreviewing();
    open->closeMW();
    childWindow = nullptr;
}
