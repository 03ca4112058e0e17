/*
 * Shows the chosen cellar as a read-only plan and reports vessel clicks to the window's opener.
 * The chooser leads to showChosenKlet, and a change message from the plan leads to the exit value
 * and the notice.
 */
#include "KletViewer.h"

#include "ui/windows/WindowCommand.h"

#include "data/system/MostrelLog.h"
#include "ui/look/LookAndFeel_Mostrel.h"

KletViewer::KletViewer()
{
    kletChooser.setBounds (0, 0, 150, getLabelRowHeight());
    kletChooser.addListener (this);
    kletChooser.setTextWhenNothingSelected (TRANS ("Izberi klet"));
    kletChooser.setTextWhenNoChoicesAvailable (TRANS ("Ni nobene kleti!"));
    addAndMakeVisible (kletChooser);
    setArrayKleti();
}

KletViewer::~KletViewer()
{
    kletChooser.removeListener (this);
}

void KletViewer::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &kletChooser)
        showChosenKlet (false);
}

void KletViewer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "KletViewer::changeListenerCallback";
    MostrelLog::write (tag, "inside");
    // A message from a plan that has since been replaced is dropped.
    if (source == nullptr || source != static_cast<juce::ChangeBroadcaster*> (klet.get()))
        return;

    // Set before the notice, so that the opener finds the value when it is told.
    if (window != nullptr)
        window->setExitValue (WindowCommand::select);
    notifyMWindowListener();
    MostrelLog::write (tag, "Posoda je bila izbrana");
}
