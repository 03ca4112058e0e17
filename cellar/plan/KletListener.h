#pragma once

#include "klet.h"

#include <vector>

/**
    How a screen takes the cellars handed to it: slots numbered from 1, each
    holding a cellar (the empty one, id -1, at first). The cellar choice and
    the report window store their choice in slot 1. Message thread only.
*/
class KletListener
{
public:
    /** numSlots empty slots (one unless asked otherwise). */
    explicit KletListener (int numSlots = 1);
    virtual ~KletListener();

    /** Stores a copy of the cellar in slot which (from 1); outside the slots
        nothing changes and "ERROR klet is wrong" is logged. */
    virtual void setKletIDN (const klet& cellar, int which);

    /** A copy of slot 1; the empty cellar when there is no slot. */
    klet getKlet() const;

private:
    std::vector<klet> slots;
};
