#pragma once

#include "UpgradeRunLock.h"

#include <memory>

class BoundSession;
class ServerLock;
class SQLtoXml;

/**
    The configured database's lock of its upgrade and maintenance runs: the
    database's maintenance lock (ServerLock, which restores take too), held on
    a connection of this object's own that the runs' steps run on, so that the
    lock stays taken until the server has finished the last statement even of
    a workstation that died. The stored numbers are read on it too.

    The connection is bound for the lock's whole life: nothing reconnects
    behind it, and a lost connection means a lost lock.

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
    SQLtoXml* connection() override;

    /** Lets the lock go and ends its connection. */
    void release();

private:
    std::unique_ptr<SQLtoXml> work;
    std::unique_ptr<BoundSession> session; // ends before the data object
    std::unique_ptr<ServerLock> lock;      // let go before the session ends

    JUCE_DECLARE_NON_COPYABLE (DatabaseRunLock)
};
