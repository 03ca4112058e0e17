#pragma once

#include "KletRecord.h"

#include <vector>

/**
    How a screen takes the cellar chosen for it (the reports): one slot,
    numbered 1, holding a cellar (the empty cellar at first). Message thread
    only.
*/
class KletListener
{
public:
    /** One slot with the empty cellar (id -1). */
    KletListener();
    virtual ~KletListener();

    /** Replaces slot which (only 1 exists) with the cellar; another number
        changes nothing and logs "ERROR klet is wrong". A screen that reacts
        to a new cellar overrides it and calls this one first. */
    virtual void setKletIDN (::klet cellar, int which);

    /** A copy of the slot's cellar. */
    ::klet getKlet() const;

private:
    std::vector<::klet> kleti;
};
