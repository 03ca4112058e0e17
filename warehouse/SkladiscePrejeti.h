#pragma once

#include "SkladisceEditor.h"

/**
    The warehouse editor as the invoice editor opens it to add a line from the
    warehouse: the user selects a lot on the plan (Select, 7) or records newly
    received goods (Insert, 6, the received-goods form). Either way the window
    tells its opener with exit value 7, and the opener reads getHramba. A
    warehouse added here does not become the shown one.

    Owned by its window's button bar; message thread only.
*/
class SkladiscePrejeti : public SkladisceEditor
{
public:
    SkladiscePrejeti() = default;

    /** A copy of the chosen lot (the empty lot until one is chosen). */
    Hramba getHramba() const { return chosen; }

    bool buttonAction (int command) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    Hramba chosen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkladiscePrejeti)
};
