#include "DatabaseRunLock.h"

#include "data/session/SQLtoXml.h"
#include "data/session/ServerLock.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

DatabaseRunLock::DatabaseRunLock()
    : lock (std::make_unique<ServerLock> ("upgrade", SettingsStore::current().getValue (DataSettingKeys::dbname))),
      reader (std::make_unique<SQLtoXml>())
{
}

DatabaseRunLock::~DatabaseRunLock() = default;

UpgradeRunLock::Take DatabaseRunLock::take (int waitSeconds)
{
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
    if (!reader->sqlFetchFirstRow ("SELECT val_i FROM settings WHERE ime='" + juce::String (row) + "'", fields)
        || fields.isEmpty())
        return std::nullopt;
    const auto text = fields[0].trim();
    if (text.isEmpty() || !text.trimCharactersAtStart ("-").containsOnly ("0123456789"))
        return std::nullopt;
    return text.getIntValue();
}

void DatabaseRunLock::release()
{
    lock->release();
}
