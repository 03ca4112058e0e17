#pragma once

#include "Opravilo.h"

#include <functional>
#include <vector>

namespace juce
{
    class XmlElement;
}

/**
    Tells whether the wine of one journal row reached a given bottling through
    a chain of later operations: from the row's vessel to the earliest later
    row that takes wine out of that vessel, from there to that row's vessel,
    and so on until the bottling itself is reached (linked) or no later row
    before the bottling leaves the vessel (not linked).

    The rows walked are the rows of a result tree: one "ITEM" per row with the
    attributes `id`, `datum` ("%Y-%m-%d %H:%M:%S"), `pretokinposoda`,
    `pretokoutposoda` and `vinopraviloposoda` (a missing one counts as 0). Rows
    flagged deleted are ignored. A journal row may stand in several rows (one
    per vessel its wine left); its first row gives its own vessels.

    Made for one tested journal row and dropped after the test; it keeps no
    state between calls and runs on the caller's thread.
*/
class Opravilo::PretokTools
{
public:
    /** The journal row under test, and the data object (borrowed, may be null)
        that is read only when a walk is given no rows. */
    PretokTools (int journalId, MySQLtoXml* db);

    /** True when the wine of the row under test reaches the bottling journal
        row. rows is a result tree ("MYSQL_DATA" or its "DATA") or null: then
        the rows are read through the data object in one query. False (with a
        log line) when the bottling row is not there or moved no wine out of a
        vessel. */
    bool greDoSteklenicenja (int bottlingId, const juce::XmlElement* rows);

    /** Tests the rows of `tested` in turn, skipping those flagged deleted, and
        calls `unlinked` for each whose wine reaches none of the bottlings
        (journal ids) through the rows of the result tree `rows` (both borrowed;
        `tested` are rows of that tree). The callback may flag the row deleted:
        it is then no step of the walks that follow. Each answer is the one
        greDoSteklenicenja gives at that point, bottling by bottling in the
        order given, but the rows are indexed once and a walk ends at a row that
        an earlier walk to the same bottling passed, so the rows of one chain
        cost one walk between them. */
    static void findUnlinked (const std::vector<juce::XmlElement*>& tested, const juce::XmlElement* rows,
                              const std::vector<int>& bottlingIds,
                              const std::function<void (juce::XmlElement*)>& unlinked);

    /** The walk from the current row on, for a bottling whose vessel, journal
        row and date (SQL text) are given: the same answer for the chain that
        starts at the current row. A row without any vessel counts as linked. */
    bool greDoSteklenicenjaRecursive (int currentId, int bottlingVessel, int bottlingId,
                                      const juce::String& bottlingDate, const juce::XmlElement* rows);

    /** The query that reads the rows of a walk from the tested row to the
        bottling when no rows are given: both rows themselves and every row dated
        after the tested one and not after the bottling that moved wine out of a
        vessel (once per such vessel), oldest first. */
    static juce::String getChainRowsSql (int journalId, int bottlingId);

private:
    int journalId;
    MySQLtoXml* db;

    JUCE_DECLARE_NON_COPYABLE (PretokTools)
};
