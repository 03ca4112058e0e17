/*
 * Shows the chosen warehouse without editing and passes a pick on the plan to the opener. The
 * constructor listens to the chooser and then fills it; the asynchronous selection calls
 * comboBoxChanged, which builds the plan, and the plan's change messages come back to
 * changeListenerCallback.
 */
#include "SkladisceViewer.h"

#include "ui/windows/WindowCommand.h"

#include "data/system/MostrelLog.h"
#include "ui/look/LookAndFeel_Mostrel.h"

SkladisceViewer::SkladisceViewer()
{
    chooser.setEditableText (false);
    chooser.setBounds (0, 0, 150, getLabelRowHeight());
    chooser.addListener (this);
    chooser.setTextWhenNothingSelected (TRANS ("Izberi skladisce"));
    chooser.setTextWhenNoChoicesAvailable (TRANS ("Ni nobene skladisca!"));
    addAndMakeVisible (chooser);
    setArraySkladisca();
}

SkladisceViewer::~SkladisceViewer()
{
    chooser.removeListener (this);
}

void SkladisceViewer::comboBoxChanged (juce::ComboBox* box)
{
    savePositions();
    if (box == &chooser)
        showChosenSkladisce (false);
}

void SkladisceViewer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "SkladisceViewer::changeListenerCallback";
    MostrelLog::write (tag, "inside");
    if (source == nullptr)
        return;

    if (plan != nullptr && source == static_cast<juce::ChangeBroadcaster*> (plan.get()))
    {
        // Set before the opener is notified, so that it finds the value when it is told.
        if (window != nullptr)
            window->setExitValue (WindowCommand::select);
        notifyMWindowListener();
        MostrelLog::write (tag, "Artikel je bila izbran");
    }
    childWindow = nullptr;
}
