#pragma once

#include "PregledBazeRacun.h"

/**
    The quick payment browser behind the settings row "QuickEditRacun": the
    document browser with every document type, a search button and a pay
    button that opens the quick payment table over the selected documents
    (every listed one when none is selected). Its filters are those of the
    issued-documents browser. Owned by the button bar of its window.
    Message thread only.
*/
class QuickEditRacun : public PregledBazeRacun
{
public:
    /** Builds the browser and loads its list. */
    QuickEditRacun();
    ~QuickEditRacun() override;

    /** Opens the quick payment table in a window titled "PayRacun" with Close
        (2) and Save (1), this browser its parent and listener; returns it. */
    MWindow* payAction() override;

    /** The pay button opens the table (or brings its window forward); the
        search button reloads. */
    void buttonClicked (juce::Button*) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickEditRacun)
};
