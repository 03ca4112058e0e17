#pragma once

#include "PregledBazeRacun.h"

/**
    The browser of delivery notes that the warehouse plan opens: the document
    browser fixed to type 6 (its type choice disabled), with the columns year,
    number, date, recipient and delivery address, rows coloured by the
    delivery note's own states, its own legend and one search button. Its
    filters are written under "PregledPrenosnic:" when it closes. Owned by
    the button bar of its window. Message thread only.
*/
class PregledPrenosnic : public PregledBazeRacun
{
public:
    /** Builds the browser and loads its list. */
    PregledPrenosnic();
    ~PregledPrenosnic() override;

    /** Light blue under a selected row, then the status colour over the whole
        row: 10, 20 and 30 in blue and green tints, any other status white. */
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;

    /** The delivery notes' legend, replacing the one before. */
    RStatusColors* createRStatusColors() override;

    /** The colour of a row of that status. */
    static juce::Colour getRowColour (int status);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledPrenosnic)
};
