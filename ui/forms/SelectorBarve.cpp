/*
 * Sets up the colour chooser; both actions switch closing off before they notify the listener, so
 * the notified code finds it off.
 */
#include "SelectorBarve.h"

SelectorBarve::SelectorBarve() : juce::ColourSelector (juce::ColourSelector::showColourspace, 4, 7)
{
    setName (TRANS ("barva"));
    setSize (400, 400);
}

bool SelectorBarve::okAction()
{
    setCloseWindow (false);
    notifyMWindowListener();
    return true;
}

bool SelectorBarve::cancelAction()
{
    setCloseWindow (false);
    notifyMWindowListener();
    return true;
}
