#pragma once

#include "PosodaRecord.h"

#include "data/SQLtoXml.h"
#include "data/TableLocks.h"

class PosodaListener;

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

    /** Whether somebody changed the vessel since the caller read its copy: true
        when a fresh read differs, and then the listener (when given) gets the
        fresh record in slot which. A record never saved (id 0 or less) and a
        failed read count as unchanged, without a query for the former. */
    static bool reloadCompareSet (const posoda& vessel, SQLtoXml* data, PosodaListener* listener, int which);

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

    /** Adds the tables prenosPosode writes (glavna, host, prenosposode,
        tipizacija, posoda) to the data object's write-lock list; locks nothing. */
    static void addLockTables (TableLocks& tables);
};
