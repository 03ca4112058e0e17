#include "Glavna.h"

#include "SingleValue.h"
#include "Workstation.h"

#include "cellar/CellarSettingKeys.h"
#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/PartnerSettingKeys.h"

namespace
{
    constexpr const char* tag = "Glavna::vknjizi";

    /** The width of the text columns of `host`. */
    constexpr int hostTextLength = 256;

    juce::String hostText (const juce::String& text)
    {
        return escapeSQL (text.substring (0, hostTextLength));
    }

    /** The ids of the journal row an insert wrote, as its RETURNING clause reads them back. */
    struct PostedRow
    {
        bool failed = true;
        int id = 0;
        int host = 0;

        bool found() const noexcept { return !failed && id > 0 && host > 0; }

        /** Runs the insert; with shouldRun false, the outcome of an insert that wrote no row. */
        static PostedRow insert (SQLtoXml& connection, const juce::String& sql, bool shouldRun = true)
        {
            PostedRow row;
            row.failed = false;
            if (!shouldRun)
                return row;

            juce::StringArray fields;
            row.failed = !connection.sqlFetchFirstRow (sql + " RETURNING id,host", fields);
            if (fields.size() == 2)
            {
                row.id = fields[0].getIntValue();
                row.host = fields[1].getIntValue();
            }
            return row;
        }
    };
} // namespace

void Glavna::addLockTables (TableLocks& tables)
{
    tables.addWriteLock ("glavna");
    tables.addWriteLock ("host");
}

int Glavna::registerHost (SQLtoXml& connection, const juce::String& identifier, const Workstation* from)
{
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
    const int userId = settings.getIntValue (PartnerSettingKeys::uporabnikId, 1);
    const auto userName = settings.getValue (CellarSettingKeys::uporabnik);
    stranka = userId > 0 ? userId : 1;
    uporabnik = userName.isNotEmpty() ? userName : juce::String ("neznani");

    // The journal insert finds the workstation's row itself and returns the
    // ids it wrote, so that a known workstation posts in one round trip. Only a
    // real identifier is looked up: the placeholder row 1 has an empty one.
    const auto identifier = hostText (from != nullptr ? from->identifier : Workstation::getIdentifier());
    const juce::String insert ("INSERT INTO glavna(opravilo,datum,dt,opomba,stranka,host) ");
    const auto values = "'" + juce::String (opravilo) + "','" + escapeSQL (datum) + "','" + escapeSQL (dt) + "','"
                        + escapeSQL (opomba) + "'," + juce::String (stranka) + ",";
    auto posted = PostedRow::insert (
        *connection, insert + "SELECT " + values + "id FROM host WHERE hash='" + identifier + "' LIMIT 1",
        identifier.isNotEmpty());
    if (!posted.failed && !posted.found())
    {
        const int newHost = registerHost (*connection, identifier, from);
        posted = newHost > 0
                     ? PostedRow::insert (*connection, insert + "VALUES(" + values + juce::String (newHost) + ")")
                     : PostedRow{};
    }

    if (!posted.found())
    {
        MostrelLog::write (tag, "ERROR: pri vknjizbi je prislo do napake.");
        return 0;
    }

    host = posted.host;
    id = posted.id;
    return id;
}
