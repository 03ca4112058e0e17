#pragma once

#include "records/stranka.h"

#include <vector>

/**
    How a screen takes the partners chosen for it: a fixed number of slots,
    numbered from 1, each holding a partner record (empty at first). Picker rows
    hand their choice to a slot through setStrankaIDN; a screen overrides it to
    react to a choice. Message thread only.
*/
class StrankaListener
{
public:
    /** numSlots empty slots. */
    explicit StrankaListener (int numSlots);
    virtual ~StrankaListener();

    /** Stores a copy of the partner in slot which (from 1); a slot outside the
        slots stores nothing and logs an error. An override that wants the slot
        kept current calls this one. */
    virtual void setStrankaIDN (const stranka& record, int which);

    /** A copy of slot which; the empty record (id -1) outside the slots. */
    stranka getStranka (int which) const;

private:
    std::vector<stranka> slots;
};
