#pragma once

#include "UpgradeRunLock.h"

#include <memory>

class ServerLock;
class SQLtoXml;

/**
    The configured database's lock of its upgrade and maintenance runs: a
    server lock of the work "upgrade" on the database (ServerLock), which the
    server lets go when this object or its workstation ends, and the stored
    numbers read on a connection of its own.

    Start-up may take it before it offers a backup and hand it to the runs,
    which then hold it on. Used on one thread at a time.
*/
class DatabaseRunLock : public UpgradeRunLock
{
public:
    DatabaseRunLock();
    ~DatabaseRunLock() override;

    Take take (int waitSeconds) override;
    std::optional<int> storedNumber (const char* row) override;

    /** Lets the lock go. */
    void release();

private:
    std::unique_ptr<ServerLock> lock;
    std::unique_ptr<SQLtoXml> reader;

    JUCE_DECLARE_NON_COPYABLE (DatabaseRunLock)
};
