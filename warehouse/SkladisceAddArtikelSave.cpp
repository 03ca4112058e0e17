/*
 * Stores the article form in two phases. With no table locked, the fields are read into the lot
 * and a SaveSteps record and the user is asked how to store a clashing or changed article. Then
 * the tables are locked, the earlier findings are checked again, and the article row, the journal
 * entry and the stock movement go in under one commit. SaveSteps carries the decisions and the new
 * row ids from helper to helper, so they must run in the order save() calls them.
 */
#include "ArtikelLookup.h"
#include "SkladisceAddArtikel.h"
#include "StockDirection.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"

namespace
{
    // The article type whose link must name a batch; other types are stored with link 1.
    constexpr int batchType = 2;
    // Journal operation codes, picked in bookCountChange by comparing the entered count with the
    // held one.
    constexpr int opRaised = 27, opLowered = 23, opVersioned = 20, opUnchanged = 29;
    constexpr const char* saveTag = "SkladisceAddArtikel::save";

    juce::String lotChangedText()
    {
        return TRANS ("Hramba se je med urejanjem spremenila. Preverite.");
    }

    // Prices go to the server with two decimals and a point, halves away from zero.
    juce::String articleSqlPrice (double price)
    {
        // Rounds the absolute value and puts the sign back, because floor alone would pull
        // negative halves the other way: 1.125 becomes 113 hundredths and 1.13, and -1.125 becomes
        // -1.13.
        const double rounded = (price < 0 ? -1.0 : 1.0) * std::floor (std::abs (price) * 100.0 + 0.5) / 100.0;
        return juce::String (rounded, 2);
    }
} // namespace

juce::Result SkladisceAddArtikel::save()
{
    MostrelLog::write (saveTag, "vstopam");
    // A copy of the lot as it was loaded. The edits go into lot, and the gap between the two
    // decides what stock is moved.
    const Hramba held = getHramba();

    // Refusals before the lock write nothing.
    SaveSteps steps;
    if (auto read = readArticleFields (held, steps); read.failed())
        return read;
    // The questions come before the lock, so no table stays locked while a dialog waits for an
    // answer.
    if (auto asked = askHowToStore (steps); asked.failed())
        return asked;

    // Names the tables the calls below touch. The alias ar is entered beside artikel because the
    // copying INSERT in writeArticleRow reads the table under that name.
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
        TRANS ("Napaka pri dodajanju artikla z imenom ") + steps.name + TRANS (" v skladisce ") + warehouseName;

    LockedSection section (*this, tables);
    if (!section.isLocked())
        return juce::Result::fail (writeFailed);

    // Another workstation may have written between the questions and the lock, so the answers
    // count only if the data behind them is still the same.
    if (auto unchanged = checkNothingChanged (held, steps); unchanged.failed())
        return unchanged;
    // Must precede the booking, which needs the newId, revivedId or copyId set here.
    if (auto written = writeArticleRow (steps); written.failed())
        return written;
    // Received goods store only the article here; no journal entry or stock movement is made.
    if (!received)
        if (auto booked = bookCountChange (held, steps, writeFailed); booked.failed())
            return booked;

    if (!section.commit())
        return juce::Result::fail (writeFailed);

    // The lot takes its new article id and count only after the commit, so a failed save does not
    // leave it pointing at a rolled-back row. A versioned article keeps its id, because the copy
    // took the new one.
    auto& article = lot.artikel;
    if (steps.newId > 0)
        article.id = steps.newId;
    else if (steps.revivedId > 0)
        article.id = steps.revivedId;
    lot.stevilo = steps.count;
    // Slot 1 is replaced last; after a failure it still holds the loaded lot, and a retry compares
    // against that.
    Hramba::Listener::setIDN (&lot, 1);
    MostrelLog::write (saveTag, "vse je ok, izstopam");
    return juce::Result::ok();
}

// Copies the controls into lot and steps and stops at the first missing field. A refusal can leave
// lot partly updated, which is harmless to a retry because each save reads the controls again.
juce::Result SkladisceAddArtikel::readArticleFields (const Hramba& held, SaveSteps& steps)
{
    auto refuse = [] (const juce::String& text) { return juce::Result::fail (text); };

    // An edit must still concern the article it was opened with, and that article must have a
    // stored id of 1 or more.
    if (edit && (lot.artikel.id != held.artikel.id || held.artikel.id < 1))
    {
        // Reporting success here would close the form as if the lot were saved.
        MostrelLog::write (saveTag, "ERROR: nikoli ne sme priti do tega");
        return refuse (lotChangedText());
    }

    auto& article = lot.artikel;
    // Trimmed before the empty check, so a name of blanks is refused too.
    steps.name = ime.toString().trim();
    article.ime = steps.name;
    article.tip.id = (int) tip.getValue();
    article.enota.id = (int) enota.getValue();

    if (steps.name.isEmpty())
    {
        MostrelLog::write (saveTag, "Empty artikel name!");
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
        // Overwrites a link left from a batch picked before the type was changed.
        article.link = 1;
    }

    // The count is a whole number. An edit may set it to 0, which empties the lot, while a new lot
    // needs at least 1; received goods skip the check.
    steps.count = (int) stringToFloor (kolicina.toString());
    if (!received && (edit ? steps.count < 0 : steps.count <= 0))
        return refuse (TRANS ("Kolicina artikla ni podana!"));

    steps.price = parseNumber2 (cena.toString());
    if (!received && steps.price <= 0)
        return refuse (TRANS ("Cena artikla ni podana!"));
    article.cena = steps.price;

    article.ddv.id = (int) ddv.getValue();
    if (!received && article.ddv.id < 1)
        return refuse (TRANS ("DDV artikla ni podan!"));

    steps.warehouseId = (int) skladisceId.getValue();
    if (steps.warehouseId < 1)
        return refuse (TRANS ("Skladisce ni podano!"));
    lot.skladisce.id = steps.warehouseId;
    return juce::Result::ok();
}

// Turns the name lookup into at most one of revive, version and makeNew. If none is set, the lot
// keeps its own article and only price and VAT rate are updated.
juce::Result SkladisceAddArtikel::askHowToStore (SaveSteps& steps)
{
    const auto& article = lot.artikel;
    const auto& name = steps.name;
    const int found = findArtikel (article, this);
    // Kept so that checkNothingChanged can repeat the lookup under the lock and compare.
    steps.found = found;
    MostrelLog::write (saveTag,
                       "Dobil sem artikel:" + juce::String (found)
                           + " ce je poz. je aktiven, ce je neg. je neaktiven, ce je 0 ga ni ali pa napaka z bazo.");

    const auto sameName =
        TRANS ("Artikel z istim imenom ") + "'" + name + "'" + TRANS (" ze obstaja!\nZelis spremeniti ime artikla?");

    if (found > 0)
    {
        // An active match is accepted only when it is the article being edited; any other would
        // give two active articles the same name.
        if (!(edit && found == article.id))
            return juce::Result::fail (sameName);
    }
    else if (found < 0 && !(edit && found == -article.id))
    {
        // Received goods revive an inactive match without asking, since writeArticleRow leaves the
        // row inactive for them. In the other forms, anything but yes refuses the save.
        if (!received)
        {
            const int answer =
                askYesNoCancel (1, TRANS ("Uredi artikel"),
                                TRANS ("Artikel z istim imenom ") + name
                                    + TRANS (" ze obstaja a je neaktiven!\nZelis dodati ta artikel ki ze obstaja?"),
                                this);
            if (answer != 1)
                return juce::Result::fail (sameName);
        }
        steps.revive = true;
    }
    else if (found == 0 && edit)
    {
        // The edited article matches no stored one. Yes keeps its id and files the old data as a
        // version, cancel (0) refuses the save, and the remaining answer creates a separate
        // article.
        const int answer = askYesNoCancel (1, TRANS ("Uredi artikel"),
                                           TRANS ("Sledenje sprememb zahteva da ustvarimo nov artikel"), this);
        if (answer == 0)
        {
            MostrelLog::write (saveTag, "sledenje sprememb canceled");
            return juce::Result::fail (TRANS ("Sledenje sprememb zahteva da ustvarimo nov artikel preklicano"));
        }
        steps.version = answer == 1;
        steps.makeNew = answer != 1;
    }
    else if (found == 0)
    {
        steps.makeNew = true;
    }
    return juce::Result::ok();
}

// Runs under the lock and repeats the reads that the user's answers were based on; a difference
// refuses the save before anything is written.
juce::Result SkladisceAddArtikel::checkNothingChanged (const Hramba& held, const SaveSteps& steps)
{
    const int found = steps.found;
    const int again = findArtikel (lot.artikel, this);
    if (again != found)
    {
        MostrelLog::write (saveTag,
                           "Reloaded artikel:" + juce::String (again)
                               + " ce je poz. je aktiven, ce je neg. je neaktiven, ce je 0 ga ni ali pa napaka "
                                 "z bazo. prejsni id:"
                               + juce::String (found));
        return juce::Result::fail (lotChangedText());
    }

    // Only batch articles depend on a batch record, so other types skip this comparison.
    if (lot.artikel.tip.id == batchType && PregledBazeSerija::reloadCompareSet (lot.serija, this, this))
        return juce::Result::fail (TRANS ("Serija se je med urejanjem spremenila. Preverite."));

    if (edit && Hramba::reloadCompareSet (held, this, this))
        return juce::Result::fail (lotChangedText());

    // Refuses when the article to revive already has an active lot in the target warehouse. The
    // lookup result is negative here, so -42 counts the lots of article 42.
    if (steps.revive)
    {
        const int stored =
            sqlQueryOneInt ("SELECT COUNT(id) FROM hramba WHERE active=1 AND artikel=" + juce::String (-found)
                            + " AND skladisce=" + juce::String (steps.warehouseId));
        if (isOk() && stored > 0)
            return juce::Result::fail (lotChangedText());
    }
    return juce::Result::ok();
}

// Writes the article in the one way askHowToStore chose and records the id of any row it creates
// or revives, for the booking and for save().
juce::Result SkladisceAddArtikel::writeArticleRow (SaveSteps& steps)
{
    auto& article = lot.artikel;
    const auto& name = steps.name;
    const auto price = articleSqlPrice (steps.price);
    const auto vatId = juce::String (article.ddv.id);
    const auto changeFailed = TRANS ("Napaka pri spreminjanju artikla z imenom ") + name;

    if (steps.revive)
    {
        // The lookup gave the inactive article as a negative id. Only price, VAT rate and active
        // flag are rewritten; the stored name, unit and type stay.
        steps.revivedId = -steps.found;
        if (!sqlQueryNA ("UPDATE artikel SET cena='" + price + "',ddv='" + vatId + "',active=" + (received ? "0" : "1")
                         + " WHERE id='" + juce::String (steps.revivedId) + "'"))
            return juce::Result::fail (changeFailed);
        article.active = !received;
    }
    else if (steps.version)
    {
        // The old values are copied to a new inactive row before the original is overwritten; the
        // other order would copy the new values. With article 12 and copy 57, row 57 keeps the old
        // data and 12 carries the edit, so whatever refers to 12 sees the current version.
        const auto id = juce::String (article.id);
        if (!sqlQueryNA ("INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) SELECT "
                         "ar.ime,ar.link,ar.link2,ar.cena,ar.ddv,ar.enota,ar.tip,ar.parent,ar.datumkreiranja,0 FROM "
                         "artikel AS ar WHERE ar.id="
                         + id))
            return juce::Result::fail (changeFailed);
        steps.copyId = lastInsertedID();
        // Without a copy id the update is not run, so the old data is never overwritten unless it
        // was kept.
        if (steps.copyId < 1
            || !sqlQueryNA ("UPDATE artikel SET ime='" + escapeSQL (name) + "',link=" + juce::String (article.link)
                            + ",link2=" + juce::String (article.link2) + ",cena=" + price + ",ddv=" + vatId
                            + ",enota=" + juce::String (article.enota.id) + ",tip=" + juce::String (article.tip.id)
                            + ",parent=1,active=1 WHERE id=" + id))
            return juce::Result::fail (changeFailed);
    }
    else if (steps.makeNew)
    {
        const auto createFailed = TRANS ("Napaka pri kreiranju artikla z imenom ") + name;
        article.datumkreiranja = DateTime();
        article.parent = 1;
        if (!sqlQueryNA ("INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES('"
                         + escapeSQL (name) + "'," + juce::String (article.link) + "," + juce::String (article.link2)
                         + "," + price + "," + vatId + "," + juce::String (article.enota.id) + ","
                         + juce::String (article.tip.id) + ",1,'" + article.datumkreiranja.toSqlString() + "',"
                         + (received ? "0" : "1") + ")"))
            return juce::Result::fail (createFailed);
        // Read straight after the INSERT, before another insert can change the last id.
        steps.newId = lastInsertedID();
        if (steps.newId < 1)
            return juce::Result::fail (createFailed);
        article.active = !received;
    }
    else if (!sqlQueryNA ("UPDATE artikel SET cena='" + price + "',ddv='" + vatId + "' WHERE id='"
                          + juce::String (article.id) + "'"))
    {
        return juce::Result::fail (changeFailed);
    }
    return juce::Result::ok();
}

// Books the step from the held count to the entered one: first a journal entry, then the stock
// movement under its id, then the version history if a copy was made.
juce::Result SkladisceAddArtikel::bookCountChange (const Hramba& held, const SaveSteps& steps,
                                                   const juce::String& writeFailed)
{
    const auto& article = lot.artikel;
    const int count = steps.count;
    const int oldCount = held.stevilo;
    // With 5 held, 8 books 27 and 3 books 23. An unchanged 5 books 20 if the article was
    // versioned, otherwise 29.
    const int operation = count > oldCount   ? opRaised
                          : count < oldCount ? opLowered
                          : steps.copyId > 0 ? opVersioned
                                             : opUnchanged;
    Glavna journal;
    const int journalId = journal.vknjizi (this, DateTime(), operation, opombe.toString());
    if (journalId < 1)
        return juce::Result::fail (writeFailed);

    ItemTransfer movement (journalId, this);
    // An unchanged count still books a movement of 0 in the last branch below.
    movement.setAllowZero (true);
    const int target = steps.newId > 0 ? steps.newId : steps.revivedId;
    bool moved = true;
    // When the article or warehouse changes, the lot cannot simply be adjusted: all the old stock
    // leaves it and the full new count enters under the target. Going from 5 to 8 books 5 out and
    // 8 in, not 3 in.
    if (target > 0 || steps.warehouseId != held.skladisce.id)
    {
        const int incoming = target > 0 ? target : article.id;
        if (oldCount > 0)
            moved = movement.transfer (StockDirection::outOf, held.id, oldCount, 0, 0);
        // The second half runs only if the first succeeded, and a count of 0 brings nothing in.
        if (moved && count > 0)
            moved = movement.transfer (StockDirection::into, steps.warehouseId, count, incoming, lot.kosovnica);
    }
    else
    {
        if (held.artikel.id != article.id)
            MostrelLog::write (saveTag, "ERROR: artikel ali skladisce se je spremenilo (varovalka)");
        // Same article and warehouse, so only the difference moves: 5 to 8 puts 3 in, 5 to 3 takes
        // 2 out, and 5 to 5 takes out 0.
        const int difference = count - oldCount;
        moved = difference > 0 ? movement.transfer (StockDirection::into, lot.id, difference, 0, 0)
                               : movement.transfer (StockDirection::outOf, lot.id, -difference, 0, 0);
    }
    if (!moved)
        return juce::Result::fail (writeFailed);

    // Keeps the version chain in order. Rows that led to the article now lead to its copy, and a
    // new row links copy to article: with article 12 and copy 57, X to 12 becomes X to 57,
    // followed by 57 to 12. The UPDATE must come first, or it would redirect the new row as well.
    if (steps.copyId > 0)
    {
        const auto id = juce::String (article.id);
        if (!sqlQueryNA ("UPDATE prepakiranje SET artpo=" + juce::String (steps.copyId) + " WHERE artpo=" + id)
            || !sqlQueryNA ("INSERT INTO prepakiranje(glavna,artprej,artpo,sklprej,sklpo,stprej,stpo) VALUES("
                            + juce::String (journalId) + "," + juce::String (steps.copyId) + "," + id + ","
                            + juce::String (held.skladisce.id) + "," + juce::String (steps.warehouseId) + ","
                            + juce::String (oldCount) + "," + juce::String (count) + ")"))
            return juce::Result::fail (writeFailed + " Koda 065");
    }
    return juce::Result::ok();
}
