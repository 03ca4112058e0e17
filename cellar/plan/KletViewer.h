#pragma once

#include "KletGUI.h"

/**
    The vessel picker's window content: the cellar plan, read-only. A click on
    a vessel tells the opener (exit value 7) and leaves the window open; the
    opener reads the selected vessel from the plan (getPlan) and closes the
    window. The window commands are the default ones: 0 closes, 3 closes with
    exit value 3 (the opener then opens the editor instead), 7 tells the opener
    without closing.

    Owned by its window's button bar; message thread only.
*/
class KletViewer : public juce::ComboBox::Listener, public KletGUI
{
public:
    KletViewer();
    ~KletViewer() override;

    /** A vessel click on the shown plan: exit value 7 and the opener is told. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void comboBoxChanged (juce::ComboBox*) override;
    void editKlet() override {}
    void addKlet() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KletViewer)
};
