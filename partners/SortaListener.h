#pragma once

#include "records/sorta.h"

#include <vector>

/**
    How a screen takes the varieties chosen for it: a fixed number of slots,
    numbered from 1, each holding a variety (empty at first). Each variety
    picker row fills the slot of its own number through setSortaIDN; a screen
    overrides it to react to a choice. Message thread only.
*/
class SortaListener
{
public:
    /** numSlots empty slots. */
    explicit SortaListener (int numSlots);
    virtual ~SortaListener();

    /** Stores a copy of the variety in slot which (from 1); a slot outside the
        slots stores nothing and logs an error. An override that wants the slot
        kept current calls this one. */
    virtual void setSortaIDN (const sorta& record, int which);

    /** A copy of slot which; the empty variety (id -1) outside the slots. */
    sorta getSorta (int which) const;

private:
    std::vector<sorta> slots;
};
