#pragma once

#include "ArtikelRecord.h"

#include "cellar/treatments/serija.h"
#include "records/skladisce.h"

#include <vector>

class SQLtoXml;
class TableLocks;

namespace juce
{
    class Component;
}

/**
    One stored lot of table `hramba`: an article in a warehouse, optionally in
    a kit, with its number of pieces and its place on the warehouse plan. The
    stored-lot query reads lots of the types below 4 with their article,
    batch, model, variety, unit, VAT rate and warehouse. Editors hold a copy,
    re-read it under their table locks before they write and refuse to save
    when it changed meanwhile (reloadCompareSet). A plain value.
*/
class Hramba
{
public:
    class Listener;

    /** The empty lot: ids and numbers 0, texts empty, inactive, its article
        created now. */
    Hramba();

    /** The lot of one row of the stored-lot query. A missing or NULL number
        reads as 0 and a text as empty, except the kit, which reads as 99. */
    explicit Hramba (const juce::XmlElement& row);

    /** The stored-lot query: the lots of one warehouse (an id of 0 or more)
        or of all of them (below 0); only the active ones for a lot id below
        0, else the one lot with that id, active or not. */
    static juce::String getSelect (int skladisceId, int hrambaId);

    /** Adds the tables and aliases of the stored-lot query to the data
        object's write locks, so that the query can run inside its locked
        section. A caller that writes `hramba` or `artikel` under their own
        names adds those itself. */
    static void addLockTables (TableLocks& tables);

    /** Reads this lot again by its id (active or not, but only while its
        article's type is below 4) on the data object's connection, or on one
        made for the call, and replaces every field. False, with the lot
        unchanged, when nothing could be read. */
    bool reload (SQLtoXml* data);

    /** Whether two lots agree in every compared field (prices, rates, counts
        and factors within 0.000001). The first difference is logged with the
        value of a and of b. */
    static bool compare (Hramba a, Hramba b);

    /** Whether the stored lot differs from the held one: when it does, and the
        requester is a Hramba::Listener, the stored lot is handed to its slot 1.
        A lot never stored (id below 1) or one that cannot be read counts as
        unchanged, and the first touches no database. */
    static bool reloadCompareSet (Hramba held, SQLtoXml* data, juce::Component* requester);

    int id = 0;
    ::artikel artikel;
    /** The batch the article's link names (meaningful for type 2). */
    ::serija serija;
    ::skladisce skladisce;
    /** The kit, 0 when none. */
    int kosovnica = 0;
    int stevilo = 0;
    int pozx = 0, pozy = 0, pozz = 0;
    bool active = false;
};

/**
    How a screen takes the stored lots handed to it: slots numbered from 1,
    one at first, holding the empty lot. The stored-lot forms also leave their
    result in slot 1 for their opener. Message thread only.
*/
class Hramba::Listener
{
public:
    Listener();
    virtual ~Listener();

    /** Stores a copy of the lot in slot which (from 1); outside the slots
        nothing changes and an error is logged. A screen that reacts to a pick
        overrides this one. */
    virtual void setIDN (const Hramba& lot, int which);

    /** Copies the lot and stores it through this interface's own storing
        setIDN, never an override of it; null stores nothing. */
    virtual void setIDN (const Hramba* lot, int which);

    /** A copy of slot 1, or the empty lot when there is no slot. */
    Hramba getHramba() const;

private:
    std::vector<Hramba> slots;
};
