#pragma once

#include "cellar/plan/PosodaRecord.h"
#include "tests/support/TestDatabase.h"
#include "ui/windows/MostrelWindowAction.h"

#include <memory>
#include <string>
#include <vector>

/**
    A form that notes, each time a vessel is handed to it while watched, whether
    another workstation could lock the vessel tables at that moment: false while
    a posting holds them, so the form's reaction would have run inside the lock.
*/
template <typename Form> class LockWatching : public Form
{
public:
    /** The form as its window opens it. */
    static std::unique_ptr<MostrelWindowAction> launch() { return std::make_unique<LockWatching>(); }

    void setPosodaIDN (posoda vessel, int which) override
    {
        Form::setPosodaIDN (std::move (vessel), which);
        if (watched != nullptr)
            tablesFree.push_back (watched->takesWriteLocks ({"posoda", "zaloga"}));
    }

    /** The other workstation's connection; nothing is noted while it is null. */
    TestDatabase* watched = nullptr;
    std::vector<bool> tablesFree;
};
