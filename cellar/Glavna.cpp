#include "Glavna.h"

#include "SingleValue.h"
#include "Workstation.h"

#include "data/TableLocks.h"
#include "data/MostrelLog.h"
#include "data/SQLtoXml.h"
#include "data/SettingsStore.h"

namespace
{
    constexpr const char* tag = "Glavna::vknjizi";

    /** The width of the text columns of `host`. */
    constexpr int hostTextLength = 256;

    juce::String hostText (const juce::String& text)
    {
        return escapeSQL (text.substring (0, hostTextLength));
    }
} // namespace

void Glavna::addLockTables (TableLocks& tables)
{
    tables.addWriteLock ("glavna");
    tables.addWriteLock ("host");
}

int Glavna::findOrRegisterHost (SQLtoXml& connection, const Workstation* from)
{
    const auto identifier = hostText (from != nullptr ? from->identifier : Workstation::getIdentifier());

    // Looked up only by a real identifier: the placeholder row 1 has an empty one.
    if (identifier.isNotEmpty())
    {
        const auto found = SingleValue::fetch (connection, "SELECT id FROM host WHERE hash='" + identifier + "'");
        if (found.failed())
            return 0;
        if (found.found() && found.asInt() > 0)
            return found.asInt();
    }

    const auto name = from != nullptr ? from->computerName : Workstation::getComputerName();
    const auto addresses = from != nullptr ? from->addressList : Workstation::getAddressList();
    if (!connection.sqlQueryNA ("INSERT INTO host(hostname,address,hash,active) VALUES('" + hostText (name) + "','"
                                    + hostText (addresses) + "','" + identifier + "',1)",
                                true))
    {
        MostrelLog::write (tag, "ERROR: the workstation could not be registered in host");
        return 0;
    }

    // Only read after our own insert succeeded, so it is that row's id and never
    // one an earlier statement left on the connection.
    const int newId = connection.lastInsertedID();
    if (newId < 1)
        MostrelLog::write (tag, "ERROR: the id of the new host row could not be read back");
    return juce::jmax (0, newId);
}

int Glavna::vknjizi (SQLtoXml* connection, const DateTime& date, int operation, const juce::String& note)
{
    return post (connection, date, operation, note, nullptr);
}

int Glavna::vknjizi (SQLtoXml* connection, const DateTime& date, int operation, const juce::String& note,
                     const Workstation& from)
{
    return post (connection, date, operation, note, &from);
}

int Glavna::post (SQLtoXml* connection, const DateTime& date, int operation, const juce::String& note,
                  const Workstation* from)
{
    if (connection == nullptr)
    {
        MostrelLog::write (tag, "ERROR: rad bi vknjizil ampak ni baze");
        return 0;
    }

    auto& settings = SettingsStore::current();
    opravilo = operation;
    datum = date.toSqlString();
    dt = DateTime().toSqlString();
    opomba = note;

    // As start-up stored them; without a chosen user, the placeholder partner.
    const int userId = settings.getIntValue ("uporabnik:id", 1);
    const auto userName = settings.getValue ("uporabnik");
    stranka = userId > 0 ? userId : 1;
    uporabnik = userName.isNotEmpty() ? userName : juce::String ("neznani");

    host = findOrRegisterHost (*connection, from);
    if (host < 1)
    {
        MostrelLog::write (tag, "ERROR: pri vknjizbi je prislo do napake.");
        return 0;
    }

    const bool inserted = connection->sqlQueryNA ("INSERT INTO glavna(opravilo,datum,dt,opomba,stranka,host) VALUES('"
                                                      + juce::String (opravilo) + "','" + escapeSQL (datum) + "','"
                                                      + escapeSQL (dt) + "','" + escapeSQL (opomba) + "',"
                                                      + juce::String (stranka) + "," + juce::String (host) + ")",
                                                  true);
    const int newId = inserted ? connection->lastInsertedID() : 0;
    if (newId < 1)
    {
        MostrelLog::write (tag, "ERROR: pri vknjizbi je prislo do napake.");
        return 0;
    }

    id = newId;
    return id;
}
