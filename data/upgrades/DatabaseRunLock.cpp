/*
 * Holds the upgrade lock on one bound connection. take() opens the session and the lock on first
 * use and storedNumber() reads over the same connection. release(), which the destructor calls
 * too, ends the lock, the session and the connections in that order.
 */
#include "DatabaseRunLock.h"

#include "data/session/BoundSession.h"
#include "data/session/SQLtoXml.h"
#include "data/session/ServerLock.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

DatabaseRunLock::DatabaseRunLock() : work (std::make_unique<SQLtoXml>()) {}

DatabaseRunLock::~DatabaseRunLock()
{
    release();
}

UpgradeRunLock::Take DatabaseRunLock::take (int waitSeconds)
{
    if (session == nullptr)
    {
        // Made once, so a take() after busy waits again on the same session; after release() the
        // next take() builds both anew.
        session = std::make_unique<BoundSession> (*work, "maintenance lock");
        lock = std::make_unique<ServerLock> (*work, SettingsStore::current().getValue (DataSettingKeys::dbname));
    }
    if (!session->isIntact())
        return Take::unreachable;

    switch (lock->take (waitSeconds))
    {
        case ServerLock::Result::taken:
            return Take::taken;
        case ServerLock::Result::busy:
            return Take::busy;
        case ServerLock::Result::unreachable:
            break;
    }
    return Take::unreachable;
}

std::optional<int> DatabaseRunLock::storedNumber (const char* row)
{
    juce::StringArray fields;
    if (session == nullptr
        || !work->sqlFetchFirstRow ("SELECT val_i FROM settings WHERE ime='" + juce::String (row) + "'", fields)
        || fields.isEmpty())
        return std::nullopt;
    const auto text = fields[0].trim();
    // No level stored yet is level 0; a version must be there.
    if (text.isEmpty() && juce::String (row) == "dbmanteinance")
        return 0;
    // Text that is no whole number is refused instead of cut short: "-1" and "28" pass, "2.8"
    // gives nullopt, where getIntValue alone would make it 2.
    if (text.isEmpty() || !text.trimCharactersAtStart ("-").containsOnly ("0123456789"))
        return std::nullopt;
    return text.getIntValue();
}

SQLtoXml* DatabaseRunLock::connection()
{
    // A broken session stays the steps' connection: they fail on it rather
    // than run without the lock.
    return session != nullptr ? work.get() : nullptr;
}

void DatabaseRunLock::release()
{
    // May run twice, by hand and then from the destructor, or with no lock ever taken, hence the
    // null checks.
    if (lock != nullptr)
        lock->release();
    lock.reset();
    if (session != nullptr)
        session->close();
    session.reset();
    work->disconnectAll();
}
