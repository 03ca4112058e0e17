#include "ArtikelLookup.h"
#include "SkladisceAddArtikel.h"
#include "StockDirection.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "data/LockedSection.h"
#include "ui/Dialogs.h"
#include "data/MostrelLog.h"
#include "data/NumberParse.h"

namespace
{
    constexpr int batchType = 2;
    constexpr int opRaised = 27, opLowered = 23, opVersioned = 20, opUnchanged = 29;

    // Prices go to the server with two decimals and a point, halves away from zero.
    juce::String articleSqlPrice (double price)
    {
        const double rounded = (price < 0 ? -1.0 : 1.0) * std::floor (std::abs (price) * 100.0 + 0.5) / 100.0;
        return juce::String (rounded, 2);
    }
} // namespace

juce::Result SkladisceAddArtikel::save()
{
    constexpr const char* tag = "SkladisceAddArtikel::save";
    MostrelLog::write (tag, "vstopam");
    const Hramba held = getHramba();

    // Refusals before the lock write nothing.
    auto refuse = [] (const juce::String& text) { return juce::Result::fail (text); };

    if (edit && (lot.artikel.id != held.artikel.id || held.artikel.id < 1))
    {
        // Reporting success here would close the form as if the lot were saved.
        MostrelLog::write (tag, "ERROR: nikoli ne sme priti do tega");
        return refuse (TRANS ("Hramba se je med urejanjem spremenila. Preverite."));
    }

    auto& article = lot.artikel;
    const auto name = ime.toString().trim();
    article.ime = name;
    article.tip.id = (int) tip.getValue();
    article.enota.id = (int) enota.getValue();

    if (name.isEmpty())
    {
        MostrelLog::write (tag, "Empty artikel name!");
        return refuse (TRANS ("Vnesite ime artikla!"));
    }
    if (article.tip.id < 1)
        return refuse (TRANS ("Tip artikla ni podan!"));
    if (article.enota.id < 1)
        return refuse (TRANS ("Enota artikla ni podana!"));

    article.enota.oznaka = unitLabel();

    if (article.tip.id == batchType)
    {
        if (article.link < 1)
            return refuse (TRANS ("Serija artikla ni podana!"));
    }
    else
    {
        article.link = 1;
    }

    const int count = (int) stringToFloor (kolicina.toString());
    if (!received && (edit ? count < 0 : count <= 0))
        return refuse (TRANS ("Kolicina artikla ni podana!"));

    const double price = parseNumber2 (cena.toString());
    if (!received && price <= 0)
        return refuse (TRANS ("Cena artikla ni podana!"));
    article.cena = price;

    article.ddv.id = (int) ddv.getValue();
    if (!received && article.ddv.id < 1)
        return refuse (TRANS ("DDV artikla ni podan!"));

    const int warehouseId = (int) skladisceId.getValue();
    if (warehouseId < 1)
        return refuse (TRANS ("Skladisce ni podano!"));
    lot.skladisce.id = warehouseId;

    const int found = findArtikel (article, this);
    MostrelLog::write (tag,
                       "Dobil sem artikel:" + juce::String (found)
                           + " ce je poz. je aktiven, ce je neg. je neaktiven, ce je 0 ga ni ali pa napaka z bazo.");

    const auto sameName =
        TRANS ("Artikel z istim imenom ") + "'" + name + "'" + TRANS (" ze obstaja!\nZelis spremeniti ime artikla?");
    bool revive = false, version = false, makeNew = false;

    if (found > 0)
    {
        if (!(edit && found == article.id))
            return refuse (sameName);
    }
    else if (found < 0 && !(edit && found == -article.id))
    {
        if (!received)
        {
            const int answer =
                askYesNoCancel (1, TRANS ("Uredi artikel"),
                                TRANS ("Artikel z istim imenom ") + name
                                    + TRANS (" ze obstaja a je neaktiven!\nZelis dodati ta artikel ki ze obstaja?"),
                                this);
            if (answer != 1)
                return refuse (sameName);
        }
        revive = true;
    }
    else if (found == 0 && edit)
    {
        const int answer = askYesNoCancel (1, TRANS ("Uredi artikel"),
                                           TRANS ("Sledenje sprememb zahteva da ustvarimo nov artikel"), this);
        if (answer == 0)
        {
            MostrelLog::write (tag, "sledenje sprememb canceled");
            return refuse (TRANS ("Sledenje sprememb zahteva da ustvarimo nov artikel preklicano"));
        }
        version = answer == 1;
        makeNew = answer != 1;
    }
    else if (found == 0)
    {
        makeNew = true;
    }

    TableLocks tables;
    serija::addLockTables (tables);
    Hramba::addLockTables (tables);
    ItemTransfer::addLockTables (tables);
    Glavna::addLockTables (tables);
    for (auto* table : {"artikel", "artikel AS ar", "hramba", "glavna", "prepakiranje"})
        tables.addWriteLock (table);

    // From the lock on, a refusal leaves the section without its commit, which
    // rolls back what it wrote, so a retry meets no row of this attempt.
    const auto warehouseName = lot.skladisce.ime;
    const auto writeFailed =
        TRANS ("Napaka pri dodajanju artikla z imenom ") + name + TRANS (" v skladisce ") + warehouseName;
    const auto changed = TRANS ("Hramba se je med urejanjem spremenila. Preverite.");

    LockedSection section (*this, tables);
    if (!section.isLocked())
        return refuse (writeFailed);

    const int again = findArtikel (article, this);
    if (again != found)
    {
        MostrelLog::write (tag, "Reloaded artikel:" + juce::String (again)
                                    + " ce je poz. je aktiven, ce je neg. je neaktiven, ce je 0 ga ni ali pa napaka z "
                                      "bazo. prejsni id:"
                                    + juce::String (found));
        return refuse (changed);
    }

    if (article.tip.id == batchType && PregledBazeSerija::reloadCompareSet (lot.serija, this, this))
        return refuse (TRANS ("Serija se je med urejanjem spremenila. Preverite."));

    if (edit && Hramba::reloadCompareSet (held, this, this))
        return refuse (changed);

    if (revive)
    {
        const int stored = sqlQueryOneInt ("SELECT COUNT(id) FROM hramba WHERE active=1 AND artikel="
                                           + juce::String (-found) + " AND skladisce=" + juce::String (warehouseId));
        if (isOk() && stored > 0)
            return refuse (changed);
    }

    const auto vatId = juce::String (article.ddv.id);
    int newId = 0, revivedId = 0, copyId = 0;

    if (revive)
    {
        revivedId = -found;
        if (!sqlQueryNA ("UPDATE artikel SET cena='" + articleSqlPrice (price) + "',ddv='" + vatId
                         + "',active=" + (received ? "0" : "1") + " WHERE id='" + juce::String (revivedId) + "'"))
            return refuse (TRANS ("Napaka pri spreminjanju artikla z imenom ") + name);
        article.active = !received;
    }
    else if (version)
    {
        const auto id = juce::String (article.id);
        if (!sqlQueryNA ("INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) SELECT "
                         "ar.ime,ar.link,ar.link2,ar.cena,ar.ddv,ar.enota,ar.tip,ar.parent,ar.datumkreiranja,0 FROM "
                         "artikel AS ar WHERE ar.id="
                         + id))
            return refuse (TRANS ("Napaka pri spreminjanju artikla z imenom ") + name);
        copyId = lastInsertedID();
        if (copyId < 1
            || !sqlQueryNA ("UPDATE artikel SET ime='" + escapeSQL (name) + "',link=" + juce::String (article.link)
                            + ",link2=" + juce::String (article.link2) + ",cena=" + articleSqlPrice (price)
                            + ",ddv=" + vatId + ",enota=" + juce::String (article.enota.id)
                            + ",tip=" + juce::String (article.tip.id) + ",parent=1,active=1 WHERE id=" + id))
            return refuse (TRANS ("Napaka pri spreminjanju artikla z imenom ") + name);
    }
    else if (makeNew)
    {
        article.datumkreiranja = DateTime();
        article.parent = 1;
        if (!sqlQueryNA ("INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES('"
                         + escapeSQL (name) + "'," + juce::String (article.link) + "," + juce::String (article.link2)
                         + "," + articleSqlPrice (price) + "," + vatId + "," + juce::String (article.enota.id) + ","
                         + juce::String (article.tip.id) + ",1,'" + article.datumkreiranja.toSqlString() + "',"
                         + (received ? "0" : "1") + ")"))
            return refuse (TRANS ("Napaka pri kreiranju artikla z imenom ") + name);
        newId = lastInsertedID();
        if (newId < 1)
            return refuse (TRANS ("Napaka pri kreiranju artikla z imenom ") + name);
        article.active = !received;
    }
    else if (!sqlQueryNA ("UPDATE artikel SET cena='" + articleSqlPrice (price) + "',ddv='" + vatId + "' WHERE id='"
                          + juce::String (article.id) + "'"))
    {
        return refuse (TRANS ("Napaka pri spreminjanju artikla z imenom ") + name);
    }

    if (!received)
    {
        const int oldCount = held.stevilo;
        const int operation = count > oldCount   ? opRaised
                              : count < oldCount ? opLowered
                              : copyId > 0       ? opVersioned
                                                 : opUnchanged;
        Glavna journal;
        const int journalId = journal.vknjizi (this, DateTime(), operation, opombe.toString());
        if (journalId < 1)
            return refuse (writeFailed);

        ItemTransfer movement (journalId, this);
        movement.setAllowZero (true);
        const int target = newId > 0 ? newId : revivedId;
        bool moved = true;
        if (target > 0 || warehouseId != held.skladisce.id)
        {
            const int incoming = target > 0 ? target : article.id;
            if (oldCount > 0)
                moved = movement.transfer (StockDirection::outOf, held.id, oldCount, 0, 0);
            if (moved && count > 0)
                moved = movement.transfer (StockDirection::into, warehouseId, count, incoming, lot.kosovnica);
        }
        else
        {
            if (held.artikel.id != article.id)
                MostrelLog::write (tag, "ERROR: artikel ali skladisce se je spremenilo (varovalka)");
            const int difference = count - oldCount;
            moved = difference > 0 ? movement.transfer (StockDirection::into, lot.id, difference, 0, 0)
                                   : movement.transfer (StockDirection::outOf, lot.id, -difference, 0, 0);
        }
        if (!moved)
            return refuse (writeFailed);

        if (copyId > 0)
        {
            const auto id = juce::String (article.id);
            if (!sqlQueryNA ("UPDATE prepakiranje SET artpo=" + juce::String (copyId) + " WHERE artpo=" + id)
                || !sqlQueryNA ("INSERT INTO prepakiranje(glavna,artprej,artpo,sklprej,sklpo,stprej,stpo) VALUES("
                                + juce::String (journalId) + "," + juce::String (copyId) + "," + id + ","
                                + juce::String (held.skladisce.id) + "," + juce::String (warehouseId) + ","
                                + juce::String (oldCount) + "," + juce::String (count) + ")"))
                return refuse (writeFailed + " Koda 065");
        }
    }

    if (!section.commit())
        return refuse (writeFailed);

    if (newId > 0)
        article.id = newId;
    else if (revivedId > 0)
        article.id = revivedId;
    lot.stevilo = count;
    Hramba::Listener::setIDN (&lot, 1);
    MostrelLog::write (tag, "vse je ok, izstopam");
    return juce::Result::ok();
}
