#pragma once

#include "PosodaRecord.h"

#include <vector>

/**
    How a screen takes the vessels handed to it: numbered slots from 1, each a
    vessel (the empty vessel at first), their number fixed at construction.
    Vessel pickers and a save that found its vessel changed (after its locked
    section, see PosodaStore::reloadCompare) hand vessels through setPosodaIDN.
    Message thread only.
*/
class PosodaListener
{
public:
    /** count slots, each the empty vessel (id -1). */
    explicit PosodaListener (int count);
    virtual ~PosodaListener();

    /** Replaces slot which (from 1) with the vessel; a slot outside the slots
        changes nothing and logs "ERROR posoda is wrong". A screen that reacts
        to a new vessel overrides it and calls this one first. */
    virtual void setPosodaIDN (posoda vessel, int which);

    /** A copy of slot which; the empty vessel outside the slots. */
    posoda getPosoda (int which) const;

    /** The number of slots. */
    int getNumSlots() const noexcept { return (int) posode.size(); }

private:
    std::vector<posoda> posode;
};
