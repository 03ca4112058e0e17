/*
 * Reads vessel rows back, writes chosen columns of them, and stores a vessel's change together
 * with its journal entry as one unit. The functions share no state of their own: what ties them
 * together is the data object passed in, whose locked section lets several of them become one
 * posting. reloadCompare builds on reloadPosoda and answers whether the caller's copy is stale.
 * prenosPosode compares the old record with the new one and writes up to three linked rows, but of
 * the vessel's own row it touches just the typing reference. Label, capacity, cellar, price or
 * position must therefore be stored by the separate write functions.
 */
#include "PosodaStore.h"

#include "PosodaColumns.h"

#include "cellar/Glavna.h"
#include "cellar/Quantity.h"
#include "data/values/DateTime.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"

namespace
{
    using Column = PosodaColumns::Column;

    /** The vessel's change journal entry: 18 a change of the vessel, 34 of its typing alone. */
    constexpr int vesselChange = 18, typingChange = 34;

    const char* const journalFailed = NEEDS_TRANS ("Prenosposode problem shranjevanje v glavno");
    const char* const changeFailed = NEEDS_TRANS ("Tipizacija problem shranjevanje v prenosposode");
    const char* const typingFailed = NEEDS_TRANS ("Tipizacija problem shranjevanje v tipizacija");
    const char* const vesselFailed = NEEDS_TRANS ("Tipizacija problem shranjevanje v posoda");

    /** Whether anything but the typing differs, as a recorded change counts it. */
    bool vesselChanged (const posoda& a, const posoda& b)
    {
        // Capacity, stock and position are compared exactly here, without the tolerances of
        // posoda::compare. The price is compared as formatted text, so a difference the format
        // does not show is no change. The cellar counts by its id alone.
        return a.id != b.id || a.oznaka != b.oznaka || a.klet.id != b.klet.id || a.volumen != b.volumen
               || a.zaloga != b.zaloga || a.pozx != b.pozx || a.pozy != b.pozy || a.pozz != b.pozz
               || formatNumber2 (a.cena) != formatNumber2 (b.cena) || a.tip != b.tip || a.active != b.active;
    }

    /** 0 a change in place, 1 a move to another cellar, 2 a deletion. */
    int direction (const posoda& old, const posoda& nova)
    {
        // Deletion is tested last and so wins: a vessel that goes from cellar 2 to cellar 3 and
        // becomes inactive in the same change gives 2, not 1. A new cellar id below 1 means no
        // cellar was given and is not a move.
        int smer = 0;
        if (nova.klet.id >= 1 && nova.klet.id != old.klet.id)
            smer = 1;
        if (!nova.active && old.active)
            smer = 2;
        return smer;
    }
} // namespace

void PosodaStore::addLockTables (TableLocks& tables)
{
    // Glavna's tables are needed because prenosPosode may book its own journal entry inside the
    // same section. A further table written there has to be added here as well.
    Glavna::addLockTables (tables);
    tables.addWriteLock ("prenosposode");
    tables.addWriteLock ("tipizacija");
    tables.addWriteLock ("posoda");
}

bool PosodaStore::reloadPosoda (posoda& vessel, SQLtoXml* data)
{
    static constexpr const char* tag = "PosodaStore::reloadPosoda";
    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }

    // The id is taken from the record before it is overwritten, so the caller needs to fill in
    // nothing else. On both failure paths the record stays untouched.
    const auto tree = data->sqlFetch (PosodaColumns::vesselQuery() + " WHERE posoda.id=" + juce::String (vessel.id));
    if (tree == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni odgovora iz baze");
        return false;
    }

    const auto* rows = tree->getChildByName ("DATA");
    const int count = rows != nullptr ? rows->getNumChildElements() : 0;
    if (count == 0)
        return false;
    // More than one row is only logged; the first one is still taken and the call succeeds.
    if (count > 1)
        MostrelLog::write (tag, "ERROR: got " + juce::String (count) + " rows");

    vessel = posoda::fromXml (rows->getFirstChildElement());
    return true;
}

std::optional<posoda> PosodaStore::reloadCompare (const posoda& vessel, SQLtoXml* data)
{
    static constexpr const char* tag = "PosodaStore::reloadCompare";
    MostrelLog::write (tag, "tukaj");

    // A vessel never saved cannot have been changed by anybody.
    if (vessel.id <= 0)
        return std::nullopt;

    // The copy carries the id that reloadPosoda looks up, and keeps the caller's record intact for
    // the comparison.
    auto fresh = vessel;
    if (!reloadPosoda (fresh, data))
        return std::nullopt;

    if (posoda::compare (vessel, fresh))
        return std::nullopt;

    MostrelLog::write (tag, "gremo ven");
    return fresh;
}

int PosodaStore::insertPosoda (SQLtoXml& data, const posoda& vessel)
{
    // A new vessel stands at the plan's corner, active and untyped until its
    // change record types it.
    auto row = vessel;
    // These values are set on a copy, so the caller's record keeps its own position and typing,
    // which it can still hand to prenosPosode afterwards. Typing id 1 is the untyped one.
    row.pozx = row.pozy = 0.0;
    row.pozz = 0;
    row.tipizacija.id = 1;
    row.active = true;
    return data.sqlQueryNA (PosodaColumns::insert (row), true) ? data.lastInsertedID() : 0;
}

bool PosodaStore::writeDetails (SQLtoXml& data, const posoda& vessel)
{
    // Stock is left out because it is the sum of the `zaloga` rows, and the typing because
    // prenosPosode sets it along with its journal entry.
    return data.sqlQueryNA (PosodaColumns::update (vessel, {Column::oznaka, Column::volumen, Column::klet, Column::tip,
                                                            Column::cena, Column::ddv}),
                            true);
}

bool PosodaStore::writePriceAndVat (SQLtoXml& data, int vesselId, double price, int vatId)
{
    // A blank record carries just the values to be stored. Naming the columns in the update
    // matters here: the blank label, zero capacity and other defaults must not reach the row.
    posoda row;
    row.id = vesselId;
    row.cena = price;
    row.ddv.id = vatId;
    return data.sqlQueryNA (PosodaColumns::update (row, {Column::cena, Column::ddv}));
}

bool PosodaStore::writePosition (SQLtoXml& data, const posoda& vessel)
{
    // The cellar log has always shown a plan move in this spaced shape, and
    // readers of the log look for it; the values still come from the one list.
    const auto sql = [&vessel] (Column column) { return PosodaColumns::value (vessel, column); };
    return data.sqlQueryNA ("UPDATE posoda SET pozx = " + sql (Column::pozx) + ", pozy = " + sql (Column::pozy)
                                + " , pozz = " + sql (Column::pozz) + " WHERE id = " + sql (Column::id),
                            true);
}

bool PosodaStore::deactivate (SQLtoXml& data, int vesselId)
{
    posoda row;
    row.id = vesselId;
    row.active = false;
    return data.sqlQueryNA (PosodaColumns::update (row, {Column::active}), true);
}

juce::Result PosodaStore::prenosPosode (SQLtoXml* data, const posoda& old, posoda& nova, const juce::String& opomba,
                                        int glavna)
{
    static constexpr const char* tag = "PosodaStore::prenosPosode";

    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }

    const bool changed = vesselChanged (old, nova);
    // Typings are told apart by id alone. Editing the variety or vintage inside nova.tipizacija
    // while keeping its id records nothing, so a new typing must arrive with an id different from
    // the old one.
    const bool typingChanged = old.tipizacija.id != nova.tipizacija.id;
    MostrelLog::write (tag, "oidn:" + juce::String (old.tipizacija.id) + " nova " + juce::String (nova.tipizacija.id));
    if (!changed && !typingChanged)
    {
        MostrelLog::write (tag, "Exiting - no changes observed");
        return juce::Result::ok();
    }

    // Inside the caller's section the change is part of the caller's posting;
    // otherwise it is a posting of its own.
    TableLocks tables;
    addLockTables (tables);
    LockedSection section (*data, tables);
    // The typing step below changes nova as it goes, so this copy is what a failure puts back.
    const auto asGiven = nova;
    // A null error means go on: each later step runs only while it is null, so the first failure
    // skips the rest. The pointer also serves as the translation key of the message returned.
    const char* error = section.isLocked() ? nullptr : journalFailed;
    // Names the latest step begun, so that a failing commit, which has no message of its own, can
    // still be reported with a reason.
    const char* lastStep = journalFailed;

    if (error == nullptr && glavna < 0)
    {
        Glavna entry;
        // When vessel and typing both change, one entry of operation 18 covers them, and the two
        // rows below carry the same journal id.
        glavna = entry.vknjizi (data, DateTime(), changed ? vesselChange : typingChange, opomba);
        if (glavna < 1)
            error = journalFailed;
    }

    if (error == nullptr && changed)
    {
        lastStep = changeFailed;
        // The vessel's price is not part of its change record.
        if (!data->sqlQueryNA ("INSERT INTO prenosposode(glavna,posoda,klet,smer,oznaka,volumen,cena,tip) VALUES("
                                   + juce::String (glavna) + "," + juce::String (nova.id) + ","
                                   + juce::String (nova.klet.id) + "," + juce::String (direction (old, nova)) + ",'"
                                   + escapeSQL (nova.oznaka.trim()) + "'," + Quantity::toSql2 (nova.volumen) + ",0,"
                                   + juce::String (nova.tip) + ")",
                               true))
            error = changeFailed;
    }

    if (error == nullptr && typingChanged)
    {
        lastStep = typingFailed;
        auto& typing = nova.tipizacija;
        // Id 1 stands for untyped, yet it still gets a row of its own. Going from typing 40 to 1,
        // for instance, inserts sorta 1, letnik 0, kvaliteta 2, and the vessel then points to that
        // new row rather than to id 1.
        if (typing.id == 1)
        {
            // The user chose no typing: the row says so.
            typing.sorta.id = 1;
            typing.letnik = 0;
            typing.kvalitetaid = 2;
        }

        const bool inserted = data->sqlQueryNA ("INSERT INTO tipizacija(glavna,sorta,letnik,posoda,kvaliteta) VALUES("
                                                    + juce::String (glavna) + "," + juce::String (typing.sorta.id) + ","
                                                    + juce::String (typing.letnik) + "," + juce::String (nova.id) + ","
                                                    + juce::String (typing.kvalitetaid) + ")",
                                                true);
        // The id has to be read straight after the insert, before another statement on this
        // connection can replace it.
        const int typingId = inserted ? data->lastInsertedID() : 0;
        if (typingId < 1)
        {
            error = typingFailed;
        }
        else
        {
            lastStep = vesselFailed;
            // The new id must be in nova before the update, since the update takes the value of
            // the typing column from that record.
            typing.id = typingId;
            typing.posoda = nova.id;
            typing.glavna = glavna;
            if (!data->sqlQueryNA (PosodaColumns::update (nova, {Column::tipizacija}), true))
                error = vesselFailed;
        }
    }

    // A failed step leaves the section without its commit, which rolls back
    // the change and, inside a caller's section, the caller's posting too.
    if (error == nullptr && !section.commit())
        error = lastStep;

    if (error == nullptr)
        return juce::Result::ok();

    // Otherwise the caller would keep a typing id whose row was rolled back, and a retry would
    // start from the altered record.
    nova = asGiven;
    MostrelLog::write (tag, "ERROR: " + juce::String (error));
    return juce::Result::fail (TRANS (error));
}
