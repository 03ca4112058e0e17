#pragma once

#include "data/values/DateTime.h"

#include <juce_core/juce_core.h>

class SQLtoXml;
class TableLocks;
class Workstation;

/**
    One row of the journal (table `glavna`): which operation was done, for
    which date, when it was entered, by which user, from which workstation and
    with which note. Its id is the posting id that every detail row and stock
    movement of the operation carries.

    A plain value record, used on the thread of the data object it posts on.

    Posting an operation: add the lock lists of the movements it runs
    (WineTransfer::addLockTables, ItemTransfer::addLockTables), addLockTables
    and the operation's own tables to one TableLocks, make a LockedSection
    with it on one SQLtoXml, vknjizi on that object, run the movements with
    the returned id, then commit(). The section is one transaction: a commit
    that fails means nothing of the posting was stored, and a posting that
    gives up before its commit is rolled back.
*/
class Glavna
{
public:
    /** The empty record: every number 0, every text empty. */
    Glavna() = default;

    /** Writes the journal row on the caller's data object (borrowed) and returns
        its id, or 0 when nothing was posted. Makes sure the workstation has its
        row in `host` first (inserting it on its first posting). The partner is
        always the current user (setting `uporabnik:id`, partner 1 without one).
        Every statement is checked: a failed host lookup or host insert fails
        the posting before the journal row is written. On success the record
        holds the eight fields of the posted row. */
    int vknjizi (SQLtoXml* connection, const DateTime& date, int opravilo, const juce::String& opomba);

    /** The same, recording the posting as coming from the given workstation. */
    int vknjizi (SQLtoXml* connection, const DateTime& date, int opravilo, const juce::String& opomba,
                 const Workstation& from);

    /** Adds "glavna" and "host" to the data object's write-lock list; locks nothing. */
    static void addLockTables (TableLocks& tables);

    //==============================================================================
    int id = 0;
    int opravilo = 0;
    juce::String datum;
    juce::String dt;
    juce::String opomba;
    juce::String uporabnik;
    int stranka = 0;
    int host = 0;

private:
    int post (SQLtoXml* connection, const DateTime& date, int opravilo, const juce::String& opomba,
              const Workstation* from);

    /** Inserts the workstation's row into `host` (this computer's without one
        given) and returns its id; 0 on failure. */
    static int registerHost (SQLtoXml& connection, const juce::String& identifier, const Workstation* from);
};
