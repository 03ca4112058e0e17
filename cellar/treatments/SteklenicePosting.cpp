/*
 * Posts one bottling: saveSteklenice checks the form, asks before adding to a batch that already
 * has an article, locks the tables and compares vessel and batch with the database, then
 * postBottling writes the rows through the same connection. postBottling relies on that locked
 * section: it stops at the first failed step and leaves the rows already written to the rollback,
 * so it must not be called outside one. Its amounts come from the form's members, which the
 * comparison under the locks has shown to be current.
 */
#include "Steklenice.h"
#include "cellar/plan/PosodaStore.h"

#include "BottleVolume.h"
#include "Kompozicija.h"
#include "PregledBazeSerija.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "cellar/Quantity.h"
#include "cellar/Razdelitev.h"
#include "cellar/WineTransfer.h"
#include "ui/windows/Dialogs.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

namespace
{
    constexpr const char* tag = "Steklenice::saveSteklenice";
    constexpr int steklenicenjeOperation = 11;
    constexpr int bottledWine = 2;
    constexpr int pieces = 32;

    // Used for the question before the locks and again inside them, so both look for the same
    // article. The INSERT in postBottling writes the same link, type, unit and parent, which is
    // what lets the next bottling of the batch find it.
    juce::String articleLookup (int batchId)
    {
        return "SELECT id FROM artikel WHERE tip = '" + juce::String (bottledWine) + "' AND link = '"
               + juce::String (batchId) + "' AND enota = '" + juce::String (pieces) + "' AND parent=1";
    }
} // namespace

juce::Result Steklenice::saveSteklenice()
{
    const auto refuse = [] (const juce::String& text) { return juce::Result::fail (text); };

    if (vessel.id < 1)
        return refuse (TRANS ("Posoda ni izbrana"));
    if (batch.id < 1)
        return refuse (TRANS ("Serija ni izbrana"));

    // Whole bottles only; the negated comparison also refuses a count that is not a number. The
    // cap of 1.0e9 applied below keeps the conversion of a huge count to an integer defined.
    const double count = stringToFloor (bottleCount.toString());
    if (!(count > 0))
    {
        MostrelLog::writeFormatted (tag, "ERROR: stevilo steklenic is  %e", count);
        return refuse (TRANS ("Stevilo steklenic ni doloceno"));
    }

    // Without litres per bottle (a model without its unit) the volume is 0.
    const auto volume = BottleVolume (getLitresPerBottle()).of ((juce::int64) juce::jmin (count, 1.0e9));
    if (!volume.isPositive())
    {
        MostrelLog::writeFormatted (tag, "WARNING: volumen pretoka is  %e", volume.toLitres());
        return refuse (TRANS ("Volumen pretoka ni dolocen"));
    }

    // In exact hundredths a rest below 0.01 is a rest of 0: no rest is ever
    // written off as loss, and the loss is what the user gave.
    const auto lossVolume = Quantity::fromLitres ((double) loss.getValue());
    // The loss alone is checked first, for its own message. Then both together must fit: 90 litres
    // of wine and a loss of 20 from a stock of 100 leave -10 and are refused.
    const auto stock = vessel.getStock();
    if (lossVolume > stock)
        return refuse (TRANS ("Kalo je vecji od zaloge"));
    if ((stock - volume - lossVolume).isNegative())
        return refuse (TRANS ("Volumen pretoka je vecji od zaloge"));

    if (warehouse.id < 1)
        return refuse (TRANS ("Skladisce ni podano!"));
    if (warehouse.konsig.id >= 2)
        return refuse (TRANS ("Skladisce ne sme bit konsig"));

    if (!(parseNumber2 (price.toString()) > 0))
        return refuse (TRANS ("Cena artikla ni podana!"));
    if ((int) vat.getValue() < 1)
        return refuse (TRANS ("DDV artikla ni podan!"));

    const auto name = batch.sorta.sorta + " " + juce::String (vesselLetnik);
    const auto batchText = "L " + juce::String (vesselLetnik) + "-" + batch.oznaka;

    // The question is asked before the locks, so nobody waits for the answer;
    // the article itself is found or made inside the locked section.
    {
        // This connection ends with the block, before the one that takes the locks is opened.
        SQLtoXml lookup;
        if (lookup.sqlQueryOneInt (articleLookup (batch.id)) > 0)
        {
            MostrelLog::writeFormatted (tag, "Artikel z imenom %s ze obstaja!", name.toRawUTF8());
            const int answer = askYesNoCancel (
                1, "Dodaj steklenice",
                TRANS ("Podobna serija ") + batchText + TRANS (" ze obstaja!\nZelis povecati stevilo serije?"), this);
            // Any other answer returns before saving is set and before anything is written, so
            // there is nothing to undo.
            if (answer != 1)
            {
                MostrelLog::write (tag, "going back to fix the problem");
                return juce::Result::fail (TRANS ("Podobna serija ") + batchText
                                           + TRANS (" ze obstaja!\nSpremeni serijo"));
            }
        }
    }

    SQLtoXml data;
    // The helpers add the tables they work on, and the others are named here. A step that uses a
    // further table needs it in this list before the section locks.
    TableLocks tables;
    WineTransfer::addLockTables (tables);
    Glavna::addLockTables (tables);
    tables.addWriteLock ("steklenicenje");
    tables.addWriteLock ("kompozicija");
    serija::addLockTables (tables);
    tables.addWriteLock ("hramba");
    tables.addWriteLock ("prenos");
    analiza::addLockTables (tables);

    // Keeps setSerijaIDN from starting the article preset while the posting runs. Every exit from
    // here on has to reset it: the failing ones do so through fail, the successful one at the end.
    saving = true;
    // A step that gives up leaves the section without its commit, which rolls it back.
    const auto fail = [this] (const juce::String& text)
    {
        saving = false;
        return juce::Result::fail (text);
    };
    const auto failed = TRANS ("belezenje steklenicenja ni uspela");

    // Declared after the connection, so it is destroyed, and rolls back what was not committed,
    // while the connection still exists.
    LockedSection section (data, tables);
    if (!section.isLocked())
        return fail (failed);

    // Someone else may have changed the vessel since it was picked. Only under the locks does the
    // comparison hold until the commit, and the shares are computed from the stock held in vessel.
    if (const auto fresh = PosodaStore::reloadCompare (vessel, &data))
    {
        // The form shows the fresh vessel once the tables are free again.
        section.rollBack();
        // This also sets the limits, count, price and rate anew, so the user has to look over the
        // form before another OK.
        setPosodaIDN (*fresh, 1);
        return fail (TRANS ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
    }
    // The batch has to be current too, because postBottling adds the new bottles to the count held
    // in batch.
    if (PregledBazeSerija::reloadCompareSet (batch, &data, this))
        return fail (TRANS ("Serija se je med urejanjem spremenila. Preverite."));

    if (const auto posted = postBottling (data, (int) count, volume, lossVolume, name); posted.failed())
        return fail (posted.getErrorMessage());

    // The section is one transaction: only its commit makes the bottling real.
    if (!section.commit())
        return fail (failed);

    saving = false;
    return juce::Result::ok();
}

juce::Result Steklenice::postBottling (SQLtoXml& data, int count, Quantity volume, Quantity lossVolume,
                                       const juce::String& name)
{
    const auto failure = [] (const juce::String& text, const juce::String& logLine)
    {
        if (logLine.isNotEmpty())
            MostrelLog::write (tag, logLine);
        return juce::Result::fail (text);
    };

    // An existing article is reused as it is; the form's price and rate are written only when a
    // new one is made.
    int article = data.sqlQueryOneInt (articleLookup (batch.id));
    if (article <= 0)
    {
        const auto sql = "INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES('"
                         + escapeSQL (name) + "'," + juce::String (batch.id) + ",0,"
                         + Quantity::toSql2 (parseNumber2 (price.toString())) + ","
                         + juce::String ((int) vat.getValue()) + "," + juce::String (pieces) + ","
                         + juce::String (bottledWine) + ",1,'" + dateRow->getDateTime().toSqlString() + "',1)";
        if (!data.sqlQueryNA (sql))
            return failure (TRANS ("Napaka pri kreiranju artikla z imenom ") + name, {});
        // The key is read on the connection that ran the INSERT, where it belongs to this row.
        article = data.lastInsertedID();
    }

    Glavna entry;
    // The journal row comes before the movements, because the transfers, the loss rows, the
    // bottling row and the analysis are tied to its key.
    const int glavna = entry.vknjizi (&data, dateRow->getDateTime(), steklenicenjeOperation, notesText);
    const auto failed = TRANS ("belezenje steklenicenja ni uspela");
    if (glavna < 1)
        return failure (failed, {});

    // The shares are compared exactly; their ratios are only told.
    const auto stock = vessel.getStock();
    // Fractions of the stock for the log and the messages, 0.3 for 30 litres of 100. A stock of 0
    // gives no usable fraction, and the check that follows refuses it.
    const auto ratio = [stock] (Quantity part) { return part.toLitres() / stock.toLitres(); };
    const double bottledShare = ratio (volume), lossShare = ratio (lossVolume), outShare = ratio (volume + lossVolume);
    if (!stock.isPositive() || volume.isNegative() || volume > stock)
    {
        MostrelLog::writeFormatted (tag, "NAPAKA: razmerje je %e", bottledShare);
        return failure (TRANS ("Error at the calculation of wine ratio:") + juce::String (bottledShare), {});
    }
    if (lossVolume.isNegative() || lossVolume > stock)
    {
        MostrelLog::writeFormatted (tag, "NAPAKA: razmerjekalo je %e", lossShare);
        return failure (TRANS ("Error at the calculation of wine ratio:") + juce::String (lossShare), {});
    }
    if (volume + lossVolume > stock)
    {
        MostrelLog::writeFormatted (tag, "NAPAKA: razmerjeodtok je %e", outShare);
        return failure (TRANS ("Error at the calculation of wine ratio:") + juce::String (outShare), {});
    }

    MostrelLog::writeFormatted (tag, "Iz posode id:%d bomo pretocili vina v razmerju %.2f", vessel.id, bottledShare);

    // Largest wine first: rows[0] is the one whose rounding is logged, and the loop, running
    // backwards, handles it last.
    auto wines = data.sqlFetch ("SELECT vino,volumen FROM zaloga WHERE posoda=" + juce::String (vessel.id)
                                + " ORDER BY volumen DESC");
    if (wines == nullptr)
        return failure (failed, {});

    // The pointers lead into the document held by wines, which has to live until the loop is done.
    juce::Array<juce::XmlElement*> rows;
    if (auto* list = wines->getChildByName ("DATA"))
        for (auto* row : list->getChildIterator())
            rows.add (row);

    // The bottled litres and the loss are shared as a transfer shares them, so
    // each wine gives the batch exactly its outflow less its loss.
    std::vector<Quantity> volumes;
    for (auto* row : rows)
        volumes.push_back (Quantity::fromLitres (row->getStringAttribute ("volumen").getDoubleValue()));
    // parts[i] belongs to rows[i], so both lists must have the same length and order. For 30
    // litres and a loss of 10 from wines of 60 and 40, proportion gives outflows of 24 and 16,
    // losses of 6 and 4, and 18 and 12 litres for the batch.
    const auto parts = Razdelitev::pretok (volumes, volume, lossVolume);
    if (parts.size() != volumes.size())
    {
        MostrelLog::writeFormatted (tag, "NAPAKA: razmerjeodtok je %e", outShare);
        return failure (TRANS ("Error at the calculation of wine ratio:") + juce::String (outShare), {});
    }

    WineTransfer outflow (glavna, &data);
    outflow.setAllowZero (true);
    // Up to three bookings for a wine: ven leaves the vessel, kalo is recorded as loss, noter
    // joins the batch's composition. A failure partway leaves the wines already booked to the
    // rollback.
    for (int i = rows.size(); --i >= 0;)
    {
        const int wine = rows[i]->getIntAttribute ("vino");
        const auto& part = parts[(size_t) i];
        // Logs how far the parts given to the largest wine lie from its plain proportional shares.
        if (i == 0)
        {
            MostrelLog::writeFormatted (
                tag, "Zaokrozil odtok vino za %e",
                (part.ven - Quantity::share (volumes[0], volume + lossVolume, stock)).toLitres());
            MostrelLog::writeFormatted (tag, "Zaokrozil kalo vino za %e",
                                        (part.kalo - Quantity::share (volumes[0], lossVolume, stock)).toLitres());
        }

        // A wine whose share rounds to nothing moves nothing and writes no row.
        if (part.ven.isPositive() && !outflow.transfer (2, vessel.id, part.ven, wine))
            return failure (TRANS ("belezenje pretok ni uspela"),
                            "ERROR:Pretok ni uspel. Nismo uspeli odtociti iz  posode.(sprememba tabele zaloga)");

        if (part.kalo.isPositive()
            && !data.sqlQueryNA ("INSERT INTO kalo(glavna,vino,volumen) VALUES('" + juce::String (glavna) + "','"
                                 + juce::String (wine) + "','" + part.kalo.toSql() + "');"))
            return failure (TRANS ("belezenje pretok ni uspela"),
                            "Pretok ni uspel. Nismo uspeli odtociti iz  posode.(sprememba tabele zaloga)");

        if (part.noter.isPositive()
            && !Kompozicija::dodajVino (batch.id, wine, part.noter.toLitres(), vessel.id, &data))
            return failure (
                TRANS ("Pretok ni uspel. Nismo uspeli napolniti serije iz posode. (vnos v tabelo kompozicija)"),
                "Pretok ni uspel. Nismo uspeli sprazniti vina iz posode. (vnos v tabelo pretok)");
    }

    MostrelLog::writeFormatted (tag, "stevilo %e %e", batch.stevilo, (double) count);
    // The sum uses the count read into batch: with 120 bottles there, 13 new ones store 133. It is
    // right only because the batch was compared under the same locks.
    if (!data.sqlQueryNA ("UPDATE serija SET stevilo='" + Quantity::countToSql (count + batch.stevilo)
                          + "' WHERE id=" + juce::String (batch.id)))
        return failure (TRANS ("Pretok ni uspel. Nismo uspeli napolniti serije. (vnos v tabelo serija)"),
                        "Pretok ni uspel. Nismo uspeli sprazniti vina iz posode. (vnos v tabelo pretok)");

    ItemTransfer bottles (glavna, &data);
    bottles.setAllowZero (true);
    // The same count goes into the batch, the warehouse and the bottling row, so the three agree.
    if (!bottles.transfer (1, warehouse.id, count, article, 0))
        return failure (
            TRANS ("Napaka pri dodajanju artikla z imenom ") + name + TRANS (" v skladisce ") + warehouse.ime, {});

    // Ties journal row, batch, warehouse and article together, so it has to follow the steps that
    // produce the journal and article keys.
    if (!data.sqlQueryNA ("INSERT INTO steklenicenje(glavna,serija,skladisce,stevilo,artikel) VALUES("
                          + juce::String (glavna) + "," + juce::String (batch.id) + "," + juce::String (warehouse.id)
                          + "," + juce::String (count) + "," + juce::String (article) + ")"))
        return failure (failed, {});

    // The analysis belongs to the bottling: a refused one fails it.
    if (analiza::saveFromValues (analysis, glavna, &data).id == -2)
        return failure (failed, {});

    // Nothing is final yet; saveSteklenice still has to commit.
    return juce::Result::ok();
}
