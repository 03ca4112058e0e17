#pragma once

#include "vino.h"

#include <vector>

/**
    How a screen takes the wines handed to it: numbered slots from 1, each
    holding a wine (the empty wine at first). The variety and plot picker rows
    write their choice into the wine of their slot and hand the wine back
    through setIDN; the wine browser hands its choice the same way. The wine
    browser names this class as its Listener. Message thread only.
*/
class VinoListener
{
public:
    /** Two slots, both the empty wine. */
    VinoListener();
    virtual ~VinoListener();

    /** Replaces slot which (from 1) with the wine; a slot outside the slots
        changes nothing and logs an error. A screen that reacts to a new wine
        overrides it and calls this one first. */
    virtual void setIDN (const vino& wine, int which);

    /** A copy of slot which; the empty wine outside the slots. */
    vino getVino (int which) const;

private:
    std::vector<vino> slots;
};
