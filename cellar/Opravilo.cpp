/*
 * Loads the active operations from the database into memory and answers lookups by position or id.
 * The constructor first asks the server which tables have a usable glavna column, then keeps the
 * catalogue rows that name one of them or need no table. getInstance builds one shared object on
 * first use and hands out its pointer until JUCE's shutdown deletes the holder.
 */
#include "Opravilo.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <atomic>
#include <mutex>

namespace
{
    const char* const catalogueQuery = "SELECT * FROM opravilo WHERE active=1;";

    // The tables a catalogue row may name: those of this database that carry a
    // journal row's id in an integer column `glavna`.
    const char* const detailTablesQuery =
        "SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND COLUMN_NAME='glavna'"
        " AND DATA_TYPE IN ('tinyint','smallint','mediumint','int','bigint')";

    // The names are spliced into SQL unquoted, so only plain lower-case
    // identifiers are ever considered.
    bool isPlainName (const juce::String& name)
    {
        return name.isNotEmpty() && name.containsOnly ("abcdefghijklmnopqrstuvwxyz_");
    }

    std::atomic<Opravilo*> sharedInstance{nullptr};

    // Holds the process-wide catalogue until JUCE's shutdown deletes it.
    struct SharedCatalogue : public juce::DeletedAtShutdown
    {
        // Clearing the pointer makes later getInstance calls return null instead of the address of
        // a deleted object.
        ~SharedCatalogue() override { sharedInstance = nullptr; }
        std::unique_ptr<Opravilo> catalogue;
    };
} // namespace

Opravilo::Opravilo (MySQLtoXml& db)
{
    static const char* const tag = "Opravilo::Opravilo";

    const auto rows = db.sqlFetch (catalogueQuery);
    if (rows == nullptr)
        return;

    // If this lookup fails the list stays empty, and then only rows naming "glavna" itself are
    // kept.
    juce::StringArray detailTables;
    if (const auto found = db.sqlFetch (detailTablesQuery))
        if (const auto* data = found->getChildByName ("DATA"))
            for (const auto* row : data->getChildIterator())
                detailTables.add (row->getStringAttribute ("TABLE_NAME"));

    const auto* data = rows->getChildByName ("DATA");
    if (data == nullptr)
        return;

    for (const auto* row : data->getChildIterator())
    {
        const int id = row->getIntAttribute ("id");
        const auto table = row->getStringAttribute ("tabela");

        // The "glavna" marker is tested first because it needs no entry in detailTables.
        const bool usable = table == noDetailTable || (isPlainName (table) && detailTables.contains (table));
        if (!usable)
        {
            MostrelLog::write (tag, "ERROR: opravilo " + juce::String (id)
                                        + " names no table with a column glavna, it gets no journal text: \"" + table
                                        + "\"");
            continue;
        }

        // The three lists grow together, so one position addresses the same entry in each of them.
        ids.push_back (id);
        names.add (row->getStringAttribute ("ime"));
        tables.add (table);
    }
}

Opravilo* Opravilo::getInstance()
{
    static std::once_flag once;
    std::call_once (once,
                    []
                    {
                        SQLtoXml db;
                        // Owned by JUCE's list of objects deleted at shutdown.
                        auto* holder = new SharedCatalogue();
                        // The catalogue is filled before its pointer is published. A failed load
                        // is published as well, as an empty catalogue, and call_once does not
                        // repeat it.
                        holder->catalogue = std::make_unique<Opravilo> (db);
                        sharedInstance = holder->catalogue.get();
                    });
    return sharedInstance.load();
}

int Opravilo::getId (int position) const
{
    // The vector needs this range check; names and tables do without one because StringArray
    // returns an empty string outside its range.
    return juce::isPositiveAndBelow (position, size()) ? ids[(size_t) position] : 0;
}

juce::String Opravilo::getIme (int position) const
{
    return names[position];
}

juce::String Opravilo::getTabela (int position) const
{
    return tables[position];
}

int Opravilo::indexOf (int id) const
{
    const auto it = std::find (ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : (int) (it - ids.begin());
}
