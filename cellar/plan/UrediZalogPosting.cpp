#include "UrediZalogPosting.h"
#include "PosodaListener.h"
#include "PosodaStore.h"

#include "cellar/Glavna.h"
#include "cellar/Quantity.h"
#include "cellar/WineTransfer.h"
#include "data/values/DateTime.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    constexpr int urediStaroVino = 26, razknjizenje = 31, pretok = 6;
    constexpr const char* changed = NEEDS_TRANS ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine.");
    constexpr const char* failed = NEEDS_TRANS ("Urejanja ni uspelo shraniti");
    constexpr const char* noRoom = NEEDS_TRANS ("Volumen pretoka je vecji od placa");
    constexpr const char* movedChanged = NEEDS_TRANS ("Premik vina s spremenjeno kolicino");
} // namespace

int UrediZalogPosting::opravilo (const Popravek& p)
{
    if (p.posoda.id != p.odprta.id)
        return pretok;

    const auto now = Quantity::fromLitres (p.vino.volumen), before = Quantity::fromLitres (p.vinoOdprto.volumen);
    if (now > before)
        return urediStaroVino;
    if (now < before)
        return razknjizenje;
    return 0;
}

juce::Result UrediZalogPosting::shrani (Popravek& p, juce::Component* owner)
{
    constexpr const char* tag = "UrediZalog::save";

    SQLtoXml data;
    TableLocks tables;
    WineTransfer::addLockTables (tables);
    Glavna::addLockTables (tables);
    PosodaStore::addLockTables (tables);
    tables.addWriteLock ("razknjizenjevino");
    tables.addWriteLock ("starovino");

    // Whatever the section stored so far is rolled back when it goes out of
    // scope without its commit.
    auto fail = [] (const juce::String& reason) { return juce::Result::fail (juce::translate (reason)); };

    LockedSection section (data, tables);
    if (!section.isLocked())
        return fail (failed);

    if (const auto fresh = PosodaStore::reloadCompare (p.posoda, &data))
    {
        // The form shows the fresh vessel once the tables are free again.
        section.rollBack();
        if (auto* form = dynamic_cast<PosodaListener*> (owner))
            form->setPosodaIDN (*fresh, 1);
        return fail (changed);
    }

    // The wine leaves the vessel it lay in by the quantity read at open, so
    // that vessel must still hold what the form showed.
    const bool moved = p.posoda.id != p.odprta.id;
    if (moved && p.odprta.id > 0 && PosodaStore::reloadCompare (p.odprta, &data).has_value())
    {
        MostrelLog::write (tag, "ERROR: the vessel the wine lies in was changed meanwhile");
        return fail (changed);
    }

    // The difference is booked against the quantity the form showed, so that
    // must still be the wine's quantity in the vessel (the list the form came
    // from may be older than the vessel it re-read).
    if (p.odprta.id > 0 && p.vinoOdprto.id > 0)
    {
        const auto held =
            data.sqlQueryOneString ("SELECT SUM(volumen) FROM zaloga WHERE posoda=" + juce::String (p.odprta.id)
                                    + " AND vino=" + juce::String (p.vinoOdprto.id));
        if (!data.isOk() || Quantity::fromLitres (held.getDoubleValue()) != Quantity::fromLitres (p.vinoOdprto.volumen))
        {
            MostrelLog::write (tag, "ERROR: the wine's quantity in the vessel was changed meanwhile");
            return fail (changed);
        }
    }

    // A move takes the wine as it lies: a quantity changed on the way would
    // leave litres behind or make them from nothing, with no journal line
    // saying so. The quantity is corrected in its vessel first.
    const auto now = Quantity::fromLitres (p.vino.volumen), before = Quantity::fromLitres (p.vinoOdprto.volumen);
    if (moved && now != before)
        return fail (movedChanged);
    // Whatever comes into the vessel must fit, as a transfer's quantity must.
    const auto incoming = moved ? now : now - before;
    if (incoming > p.posoda.getFreeSpace())
    {
        MostrelLog::write (tag, "ERROR: the quantity does not fit into the vessel");
        return fail (noRoom);
    }

    auto vhod = p.tipizacija;
    vhod.stara = p.posoda.tipizacija;
    vhod.drugeSorte = data.sqlQueryOneInt (
        "SELECT COUNT(DISTINCT sorta.id) FROM zaloga INNER JOIN vino ON zaloga.vino = vino.id INNER JOIN sorta ON "
        "vino.sorta = sorta.id WHERE zaloga.volumen>0 AND zaloga.posoda = "
        + juce::String (p.posoda.id) + " AND sorta.id!=" + juce::String (p.vino.sorta.id));

    const auto odlocitev = TipizacijaOdlocitev::odloci (vhod);
    if (!odlocitev.ok())
    {
        if (odlocitev.napaka == "Tipizacija ni izbrana")
            MostrelLog::writeFormatted (tag, "WARNING: tipizacija id is %d", vhod.sorta.id);
        return fail (odlocitev.napaka);
    }

    const int op = opravilo (p);
    int glavna = -1;
    if (op != 0)
    {
        Glavna entry;
        glavna = entry.vknjizi (&data, DateTime(), op, p.opomba);
        if (glavna < 1)
            return fail (failed);
    }

    const int plot = p.vino.parcela.id < 0 ? 1 : p.vino.parcela.id;
    if (!data.sqlQueryNA ("UPDATE vino SET parcela='" + juce::String (plot) + "',sorta='"
                          + juce::String (p.vino.sorta.id) + "',letnik='" + juce::String (p.vino.letnik)
                          + "',active=1 WHERE id=" + juce::String (p.vino.id)))
        return fail (failed);

    if (op != 0)
    {
        WineTransfer movement (glavna, &data);
        bool ok = true;
        if (op == razknjizenje)
        {
            ok = movement.transfer (2, p.posoda.id, before - now, p.vino.id)
                 && data.sqlQueryNA ("INSERT INTO razknjizenjevino(glavna,vino,volumen) VALUES(" + juce::String (glavna)
                                     + "," + juce::String (p.vino.id) + "," + (before - now).toSql() + ")");
        }
        else if (op == urediStaroVino)
        {
            ok = movement.transfer (1, p.posoda.id, now - before, p.vino.id)
                 && data.sqlQueryNA ("INSERT INTO starovino(glavna,vino,volumen,active) VALUES(" + juce::String (glavna)
                                     + "," + juce::String (p.vino.id) + "," + (now - before).toSql() + ",1)");
        }
        else
        {
            MostrelLog::write (tag, "----------------------------------------");
            ok = movement.transfer (2, p.odprta.id, before, p.vinoOdprto.id)
                 && movement.transfer (1, p.posoda.id, now, p.vino.id);
            MostrelLog::write (tag, "----------------------------------------");
        }

        if (!ok || !movement.deactivateLinkedArticles (p.posoda.id))
            return fail (failed);
    }

    auto nova = p.posoda;
    nova.tipizacija = odlocitev.tipizacija;
    if (PosodaStore::prenosPosode (&data, p.posoda, nova, p.opomba, glavna).failed())
        return fail (failed);

    if (!PosodaStore::writePriceAndVat (data, nova.id, nova.cena, nova.ddv.id))
        return fail (failed);

    // The section is one transaction: only its commit makes the correction real.
    if (!section.commit())
        return fail (failed);

    p.posoda = nova;
    return juce::Result::ok();
}
