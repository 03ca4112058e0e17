#pragma once

#include "skladisce.h"

#include <vector>

/**
    How a screen takes the warehouses handed to it: slots numbered from 1, each
    holding a warehouse (the empty one at first). The warehouse picker row and
    the report window store their choice into slot 1. Message thread only.
*/
class SkladisceListener
{
public:
    /** numSlots empty slots (one unless asked otherwise). */
    explicit SkladisceListener (int numSlots = 1);
    virtual ~SkladisceListener();

    /** Stores a copy of the warehouse in slot which (from 1); outside the slots
        nothing changes and an error is logged. A screen that reacts to a new
        warehouse overrides it and calls this one first. */
    virtual void setSkladisceIDN (const skladisce& record, int which);

    /** A copy of slot 1; the empty warehouse (id -1) when there is no slot. */
    skladisce getSkladisce() const;

private:
    std::vector<skladisce> slots;
};
