#pragma once

#include "fubprem.h"

#include <vector>

/**
    How a screen takes the business premises chosen for it: a fixed number of
    slots, numbered from 1, each holding a premises (none at first). The
    premises row hands its choice to a slot through setProstorIDN; a screen
    overrides it to react to a choice and calls this one first. Message thread
    only.
*/
class ProstorListener
{
public:
    /** numSlots empty slots (no premises, id -1). */
    explicit ProstorListener (int numSlots = 1);
    virtual ~ProstorListener();

    /** Stores a copy of the premises in slot which (from 1); a slot outside the
        slots stores nothing and logs "ERROR posoda is wrong". */
    virtual void setProstorIDN (const fubprem& record, int which);

    /** A copy of slot which; no premises (id -1) outside the slots. */
    fubprem getProstor (int which = 1) const;

private:
    std::vector<fubprem> slots;
};
