#pragma once

#include "PosodaRecord.h"

#include "data/session/SQLtoXml.h"
#include "data/session/TableLocks.h"

#include <optional>

/**
    The record operations on vessels that every saving screen uses: a vessel
    read again, the check that nobody changed it meanwhile, and the record of
    its change in the journal. They work on the data object the caller gives,
    inside its locked section when it has one, and show nothing: a failure is
    returned with its reason. Any thread that owns the data object.
*/
class PosodaStore
{
public:
    /** Re-reads the vessel of the record's id, on the data object given (inside
        its locked section, if any) or on a connection of its own. True with the
        record replaced by the fresh one; false when the query failed or found no
        row. Never shows anything. */
    static bool reloadPosoda (posoda& vessel, SQLtoXml* data);

    /** Whether somebody changed the vessel since the caller read its copy:
        the fresh record when a fresh read differs, nothing otherwise. A
        record never saved (id 0 or less) and a failed read count as
        unchanged, without a query for the former. It tells no screen: a
        caller inside a locked section hands the fresh record to its form only
        once the section is over, so that the form's reaction (which may read
        the database on connections of its own) never waits behind the lock. */
    static std::optional<posoda> reloadCompare (const posoda& vessel, SQLtoXml* data);

    /** Records a change of a vessel: a journal row (operation 18 for a change
        of the vessel, 34 for a change of its typing alone) unless journal id
        glavna (negative for none) is given, a `prenosposode` row for a change of
        the vessel, and a new `tipizacija` row that the vessel then points to
        for a change of typing; nova receives that typing's id. Succeeds at
        once when nothing changed.

        Inside the data object's locked section it writes there and locks
        nothing (its tables must be on that section's list, see addLockTables);
        otherwise it locks its own tables on the data object (a connection of
        its own when none is given). The change is stored whole or not at all:
        at the first failure it stops, leaves nova as it was, and fails with the
        translated reason; the caller's section then fails at its unlock. */
    static juce::Result prenosPosode (SQLtoXml* data, const posoda& old, posoda& nova, const juce::String& opomba,
                                      int glavna);

    //==============================================================================
    // The writes of a vessel's row. Each runs on the data object given, inside
    // its locked section when it has one (the caller's posting), and returns
    // whether the server stored it; none records a change in the journal, which
    // stays the caller's business (prenosPosode in the same section).

    /** Adds the vessel: label, capacity, cellar, kind, price and VAT rate of
        the record, at the plan's corner, active and untyped until its change
        record types it. The new id, or 0 when the row was refused. */
    static int insertPosoda (SQLtoXml& data, const posoda& vessel);

    /** Writes what the vessel form edits: label, capacity, cellar, kind,
        price and VAT rate of the record, to the row of its id. */
    static bool writeDetails (SQLtoXml& data, const posoda& vessel);

    /** Writes the price and VAT rate of the vessel's wine; a rate below 1
        stores none (the rate is a key of `ddv`). */
    static bool writePriceAndVat (SQLtoXml& data, int vesselId, double price, int vatId);

    /** Writes where the vessel stands on its cellar's plan (pozx, pozy, pozz). */
    static bool writePosition (SQLtoXml& data, const posoda& vessel);

    /** Marks the vessel deleted (active 0). */
    static bool deactivate (SQLtoXml& data, int vesselId);

    /** Adds the tables prenosPosode writes (glavna, host, prenosposode,
        tipizacija, posoda) to the data object's write-lock list; locks nothing. */
    static void addLockTables (TableLocks& tables);
};
