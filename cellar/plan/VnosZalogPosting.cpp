/*
 * Books new wine into a vessel as one locked transaction. It first compares the vessel with its
 * stored state and settles the typing, and only then writes: the journal entry, the wine row if
 * there is none yet, the stock movement, the vessel with its typing and the starovino line. The
 * journal id from Glavna ties the movement, the vessel change and the starovino line together, so
 * that entry comes first. vnos is changed only after the commit.
 */
#include "VnosZalogPosting.h"
#include "PosodaListener.h"
#include "PosodaStore.h"

#include "cellar/Glavna.h"
#include "cellar/Quantity.h"
#include "cellar/WineTransfer.h"
#include "data/values/DateTime.h"
#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"

namespace
{
    constexpr int vnosStaroVino = 26;
}

juce::Result VnosZalogPosting::vknjizi (Vnos& vnos, juce::Component* owner)
{
    SQLtoXml data;
    TableLocks tables;
    WineTransfer::addLockTables (tables);
    Glavna::addLockTables (tables);
    PosodaStore::addLockTables (tables);
    // The helpers name the tables they use; starovino is written directly below, so it is added by
    // hand, before the lock is taken.
    tables.addWriteLock ("starovino");

    // Whatever the section stored so far is rolled back when it goes out of
    // scope without its commit.
    auto fail = [] (const juce::String& reason) { return juce::Result::fail (juce::translate (reason)); };

    LockedSection section (data, tables);
    if (!section.isLocked())
        return fail (NEEDS_TRANS ("belezenje vinopravilo ni uspela"));

    if (const auto fresh = PosodaStore::reloadCompare (vnos.posoda, &data))
    {
        // The form shows the fresh vessel once the tables are free again.
        section.rollBack();
        // A null owner, or one that is no PosodaListener, makes the cast null, and only the
        // failure is returned.
        if (auto* form = dynamic_cast<PosodaListener*> (owner))
            form->setPosodaIDN (*fresh, 1);
        return fail (NEEDS_TRANS ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
    }

    auto vhod = vnos.tipizacija;
    vhod.stara = vnos.posoda.tipizacija;
    // Counts varieties other than the one entered that still have wine: with 200 litres of variety
    // 5 and 0 of variety 8, entering variety 5 gives 0 and entering variety 6 gives 1.
    vhod.drugeSorte = data.sqlQueryOneInt (
        "SELECT COUNT(DISTINCT sorta.id) FROM zaloga INNER JOIN vino ON zaloga.vino = vino.id INNER JOIN sorta ON "
        "vino.sorta = sorta.id WHERE zaloga.volumen>0 AND zaloga.posoda = "
        + juce::String (vnos.posoda.id) + " AND sorta.id!=" + juce::String (vnos.sorta));

    const auto odlocitev = TipizacijaOdlocitev::odloci (vhod);
    if (!odlocitev.ok())
        return fail (odlocitev.napaka);

    Glavna entry;
    const int glavna = entry.vknjizi (&data, DateTime(), vnosStaroVino, vnos.opomba);
    if (glavna < 1)
        return fail (NEEDS_TRANS ("belezenje vinopravilo ni uspela"));

    // The same plot, variety and vintage share one wine row, so a second entry adds to the stock
    // of that wine instead of creating another.
    int vino = data.sqlQueryOneInt ("SELECT id FROM vino WHERE parcela=" + juce::String (vnos.parcela) + " AND sorta="
                                    + juce::String (vnos.sorta) + " AND letnik=" + juce::String (vnos.letnik) + ";");
    if (vino < 1)
    {
        if (!data.sqlQueryNA ("INSERT INTO vino(parcela,sorta,letnik) VALUES('" + juce::String (vnos.parcela) + "','"
                              + juce::String (vnos.sorta) + "','" + juce::String (vnos.letnik) + "');"))
            return fail (NEEDS_TRANS ("belezenje vnoszalog ni uspela"));
        vino = data.lastInsertedID();
    }

    const auto quantity = Quantity::fromLitres (vnos.kolicina);
    WineTransfer pretok (glavna, &data);
    if (!pretok.transfer (1, vnos.posoda.id, quantity, vino) || !pretok.deactivateLinkedArticles (vnos.posoda.id))
        return fail (NEEDS_TRANS ("belezenje vnoszalog ni uspela"));

    auto nova = vnos.posoda;
    nova.tipizacija = odlocitev.tipizacija;
    if (PosodaStore::prenosPosode (&data, vnos.posoda, nova, vnos.opomba, glavna).failed())
        return fail (NEEDS_TRANS ("belezenje vnoszalog ni uspela"));

    if (!data.sqlQueryNA ("INSERT INTO starovino(glavna,vino,volumen,active) VALUES(" + juce::String (glavna) + ","
                          + juce::String (vino) + "," + quantity.toSql() + ",1)"))
        return fail (NEEDS_TRANS ("belezenje vnoszalog ni uspela"));

    // The section is one transaction: only its commit makes the entry real.
    if (!section.commit())
        return fail (NEEDS_TRANS ("belezenje vnoszalog ni uspela"));

    // nova still carried the old stock until here. The sum is made in hundredths: 300.00 and
    // 120.50 give 420.50.
    nova.zaloga = (nova.getStock() + quantity).toLitres();
    vnos.posoda = nova;
    return juce::Result::ok();
}
