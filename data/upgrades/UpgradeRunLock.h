#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class SQLtoXml;

/**
    What an upgrade or maintenance run needs so that, of all the
    workstations that share the database, one runs at a time: a lock the run
    holds from before its first step to its end, the number the database
    stores, read while the lock is held (another workstation may have moved
    it while this one waited), and the connection holding the lock, on which
    the steps run.

    DatabaseRunLock is the database's own; tests give a run a stand-in.
    Used on one thread at a time.
*/
class UpgradeRunLock
{
public:
    virtual ~UpgradeRunLock() = default;

    enum class Take
    {
        taken,      ///< held by this run (also when it already was)
        busy,       ///< another workstation's run holds it, still after the wait
        unreachable ///< the database could not be asked
    };

    /** Takes the lock, waiting up to the given seconds while another run holds it. */
    virtual Take take (int waitSeconds) = 0;

    /** The number stored in the settings row ("dbversion", "dbmanteinance")
        now; nullopt when it cannot be read or is no number. */
    virtual std::optional<int> storedNumber (const char* row) = 0;

    /** The data object whose connection holds the lock, for the steps to run
        on (see UpgradeStep::runOn); null when the steps connect for
        themselves. */
    virtual SQLtoXml* connection() { return nullptr; }
};
