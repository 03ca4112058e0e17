#pragma once

#include "sredstvo.h"

#include <vector>

/**
    How a form takes the treatment agents handed to it: slots numbered from 1,
    each holding an agent (the empty one at first). The agent picker rows store
    their choice in the slot they were given; a cellar-operation editor has
    nine, one per treatment kind, the new-agent form one. Message thread only.
*/
class SredstvoListener
{
public:
    /** count empty slots. */
    explicit SredstvoListener (int count);
    virtual ~SredstvoListener();

    /** Stores a copy of the agent in slot which (from 1); outside the slots
        nothing changes and an error is logged. */
    virtual void setSredstvoIDN (sredstvo agent, int which);

    /** A copy of slot which; the empty agent (id -1) outside the slots. */
    sredstvo getSredstvo (int which) const;

    int getNumSlots() const noexcept { return (int) slots.size(); }

private:
    std::vector<sredstvo> slots;
};
