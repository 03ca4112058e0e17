#pragma once

#include "serija.h"

#include <vector>

/**
    How a screen takes the batches handed to it: slots numbered from 1, each
    holding a batch (the empty one at first). A batch picker stores its choice
    in slot 1; a screen that reacts to a new batch overrides setSerijaIDN and
    calls this one first. Message thread only.
*/
class SerijaListener
{
public:
    /** numSlots empty slots (one unless asked otherwise). */
    explicit SerijaListener (int numSlots = 1);
    virtual ~SerijaListener();

    /** Stores a copy of the batch in slot which (from 1); outside the slots
        nothing changes and an error is logged. */
    virtual void setSerijaIDN (const serija& batch, int which);

    /** A copy of slot 1; the empty batch (id -1) when there is no slot. */
    serija getSerija() const;

private:
    std::vector<serija> slots;
};
