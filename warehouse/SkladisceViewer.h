#pragma once

#include "SkladisceGUI.h"

/**
    The read-only warehouse plan that the pickers open: a lot pressed with the
    left button, or taken with Return, is a pick: the window's exit value
    becomes 7 and the opener is told; the opener reads the plan's selected lot
    (getPlan) or the shown warehouse (getSkladisce) and closes the window. Lots
    cannot be moved here.

    Owned by its window's button bar; message thread only.
*/
class SkladisceViewer : public juce::ComboBox::Listener, public SkladisceGUI
{
public:
    SkladisceViewer();
    ~SkladisceViewer() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void editSkladisce() override {}
    void addSkladisce() override {}

    /** A pick on the shown plan: exit value 7 and the opener is told. Any
        report forgets the child window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkladisceViewer)
};
