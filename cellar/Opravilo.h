#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class MySQLtoXml;

/**
    The catalogue of operations (table `opravilo`): for every active operation
    id its display name and the detail table whose rows carry a journal row's
    id in their column `glavna` ("glavna": the operation has no detail table).

    Entries keep the order in which the server returned the rows. A table name
    is taken only when it is made of lower-case letters and underscores and
    names a table of the database with an integer column `glavna` (or is
    "glavna" itself); any other row is logged and left out, so every name the
    catalogue hands out can stand in SQL as it is.

    The process-wide catalogue (getInstance) is read once per run and never
    reloaded; it is deleted at shutdown. After loading an object is only read,
    so it may be shared by any number of threads.
*/
class Opravilo
{
public:
    class PretokTools;
    class LogDetails;

    /** Reads the active catalogue rows through the given data object (two
        queries). A failed query leaves the catalogue empty. */
    explicit Opravilo (MySQLtoXml& db);

    /** The process-wide catalogue, loaded through a connection of its own on the
        first call (any thread; concurrent first calls build one catalogue and
        wait for it). Null only after shutdown has deleted it. */
    static Opravilo* getInstance();

    /** Number of entries. */
    int size() const noexcept { return (int) ids.size(); }

    /** The operation id at a 0-based position; 0 outside the range. */
    int getId (int position) const;

    /** The display name (`ime`) at a position; empty outside the range. */
    juce::String getIme (int position) const;

    /** The detail table at a position; empty outside the range. */
    juce::String getTabela (int position) const;

    /** The first position of an operation id; -1 when absent. */
    int indexOf (int id) const;

    /** The table name of entries that have no detail table. */
    static constexpr const char* noDetailTable = "glavna";

private:
    std::vector<int> ids;
    juce::StringArray names, tables;

    JUCE_DECLARE_NON_COPYABLE (Opravilo)
};
