#include "RacunPlacaj.h"
#include "RacunPlacajSection.h"

#include "ui/Dialogs.h"
#include "data/MostrelLog.h"
#include "data/SQLtoXml.h"

namespace
{
    /** What a transaction pays on a document of that type: the credit less the
        debit for issued documents (0 and 2), the debit less the credit otherwise. */
    Decimal amountOf (int tip, Decimal dobro, Decimal breme)
    {
        return tip == 0 || tip == 2 ? dobro - breme : breme - dobro;
    }

    const char* const writeFailed = "Cannot write transakcija to databse";

    /** Pays or reverses the document of the row inside the section and writes the
        transaction's link in the same section, so both are stored or neither.
        A reversal unlinks the transaction unless keepLink: a bank's reversal
        stays linked to the document whose payment it took back. */
    juce::Result payAndLink (RacunPlacajSection& section, racun& document, Decimal amount, bool reversal,
                             int transakcijaId, bool& paid, bool keepLink = false)
    {
        const char* tag = reversal ? "Racun::Placaj::zbrisiPlacajRacun" : "Racun::Placaj::placajRacun";
        const auto outcome = reversal ? section.reverse (document, amount) : section.pay (document, amount);
        paid = outcome.paid;
        if (outcome.refusal.isNotEmpty())
        {
            section.finish();
            return RacunPlacajSection::refuse (outcome.refusal);
        }

        const auto link = reversal && !keepLink
                              ? "UPDATE transakcija SET racun=NULL WHERE id=" + juce::String (transakcijaId)
                              : "UPDATE transakcija SET racun=" + juce::String (document.id)
                                    + " WHERE id=" + juce::String (transakcijaId);
        const bool linked = section.getDatabase().sqlQueryNA (link, true);
        const bool committed = section.finish();
        if (!linked || !committed)
        {
            MostrelLog::write (tag, writeFailed);
            return RacunPlacajSection::refuse (TRANS ("Cannot write transakcija to databse"));
        }
        return juce::Result::ok();
    }

    /** The one document of that id for a by-document bank form, or a refusal. */
    juce::Result findById (RacunPlacajSection& section, int racunId, racun& document)
    {
        if (!section.isOpen())
            return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));

        const auto tree = section.fetchAmounts (Racun::Placaj::whereId (racunId, false));
        const auto rows = RacunPlacajSection::rowsOf (tree.get());
        if (rows.size() != 1)
        {
            section.finish();
            return RacunPlacajSection::refuse (TRANS ("placilu ustreza vec racunov"));
        }
        document = RacunPlacajSection::fromAmountRow (*rows[0]);
        return juce::Result::ok();
    }

    /** The one document that carries the reference, read outside any lock of
        our own, and refused when the transaction is linked already. */
    juce::Result findByReference (int transakcijaId, const juce::String& sklic, SQLtoXml* lockedSection,
                                  racun& document)
    {
        std::unique_ptr<SQLtoXml> lookup;
        MySQLtoXml* database = lockedSection;
        if (database == nullptr || !lockedSection->isInLockedSection())
        {
            lookup = std::make_unique<SQLtoXml>();
            database = lookup.get();
        }

        const auto tree = database->sqlFetch (Racun::Placaj::getAmountQuery() + Racun::Placaj::whereSklic (sklic));
        const auto rows = RacunPlacajSection::rowsOf (tree.get());
        if (rows.isEmpty())
            return RacunPlacajSection::refuse (TRANS ("ni racuna s tem sklicem") + " '" + sklic + "'");
        if (rows.size() > 1)
            return RacunPlacajSection::refuse (TRANS ("placilu ustreza vec racunov"));

        const auto linked =
            database->sqlQueryOneInt ("SELECT racun FROM transakcija WHERE id=" + juce::String (transakcijaId));
        if (database->isOk() && linked >= 1)
        {
            MostrelLog::write ("Racun::Placaj::placajRacun",
                               "Transakcija ze zabelelzena. Njena ID je " + juce::String (transakcijaId));
            return RacunPlacajSection::refuse (TRANS ("nakazilo ze zabelezeno"));
        }
        document = RacunPlacajSection::fromAmountRow (*rows[0]);

        return juce::Result::ok();
    }

    /** The other active transactions linked to the document that paid it
        exactly that amount (by the rule of amountOf); -1 when the server
        refused the count. */
    int paymentsOf (const racun& document, int transakcijaId, Decimal amount)
    {
        const auto paidSql = document.tip == 0 || document.tip == 2
                                 ? Decimal::sqlValue ("dobro") + "-" + Decimal::sqlValue ("breme")
                                 : Decimal::sqlValue ("breme") + "-" + Decimal::sqlValue ("dobro");
        SQLtoXml database;
        const int count = database.sqlQueryOneInt (
            "SELECT COUNT(id) FROM transakcija WHERE active=1 AND racun=" + juce::String (document.id) + " AND id<>"
            + juce::String (transakcijaId) + " AND " + paidSql + "=" + amount.toSqlText());
        return database.isOk() ? count : -1;
    }

    /** Books a payment the user agreed to (or a bank's reversal, which stays
        linked to its document) in one section of its own, unless the
        transaction is already linked; tells the outcome. */
    juce::Result postConfirmed (SQLtoXml* lockedSection, racun& document, Decimal amount, bool reversal,
                                int transakcijaId, MostrelWindowAction* action)
    {
        RacunPlacajSection section (lockedSection, true);
        if (!section.isOpen())
            return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
        if (section.isLinked (transakcijaId))
        {
            section.finish();
            return RacunPlacajSection::refuse (TRANS ("nakazilo ze zabelezeno"));
        }

        bool paid = false;
        const auto posted = payAndLink (section, document, amount, reversal, transakcijaId, paid, reversal);
        if (posted.wasOk())
            RacunPlacajSection::showResult (document, paid, action);
        return posted;
    }
} // namespace

//==============================================================================
juce::Result Racun::Placaj::placajRacun (int transakcijaId, const juce::String& sklic, Decimal dobro, Decimal breme,
                                         const juce::String& datum, MostrelWindowAction* action,
                                         SQLtoXml* lockedSection)
{
    // The question is asked outside any lock of our own; the link is
    // checked again once the lock is held.
    racun document;
    if (const auto found = findByReference (transakcijaId, sklic, lockedSection, document); found.failed())
        return found;

    // Money that went out, or a bank's reversal, pays nothing: asking would
    // only end in a refusal.
    const auto amount = amountOf (document.tip, dobro, breme);
    if (!(amount > Decimal()))
        return RacunPlacajSection::refuse (TRANS ("Znesek za placilo ni podan") + " '" + sklic + "'");
    document.datumplacila = datum;

    const int answer = askYesNoCancel (1, TRANS ("okno_transakcija_placaj"),
                                       TRANS ("vprasanje_zabelezi_placan_racun st:") + document.oznaka + "?",
                                       action != nullptr ? action->getComponent() : nullptr);
    if (answer != 1)
        return RacunPlacajSection::refuse (TRANS ("placilo ni potrjeno") + " '" + sklic + "'");

    return postConfirmed (lockedSection, document, amount, false, transakcijaId, action);
}

juce::Result Racun::Placaj::stornoPlacila (int transakcijaId, const juce::String& sklic, Decimal dobro, Decimal breme,
                                           const juce::String& datum, MostrelWindowAction* action,
                                           SQLtoXml* lockedSection)
{
    racun document;
    if (const auto found = findByReference (transakcijaId, sklic, lockedSection, document); found.failed())
        return found;

    // What the reversal takes back, in the sign of a payment of this document.
    const auto taken = Decimal() - amountOf (document.tip, dobro, breme);
    if (!(taken > Decimal()))
        return RacunPlacajSection::refuse (TRANS ("Znesek za placilo ni podan") + " '" + sklic + "'");
    const int payments = paymentsOf (document, transakcijaId, taken);
    if (payments < 0)
        return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
    if (payments < 1)
        return RacunPlacajSection::refuse (TRANS ("storno_brez_placila") + " " + document.oznaka + " "
                                           + taken.toString2());
    document.datumplacila = datum;

    const int answer =
        askYesNoCancel (1, TRANS ("okno_transakcija_placaj"),
                        TRANS ("vprasanje_storno_placila st:") + document.oznaka + " (" + taken.toString2() + ")?",
                        action != nullptr ? action->getComponent() : nullptr);
    if (answer != 1)
        return RacunPlacajSection::refuse (TRANS ("placilo ni potrjeno") + " '" + sklic + "'");

    return postConfirmed (lockedSection, document, taken, true, transakcijaId, action);
}

juce::Result Racun::Placaj::placajRacun (int transakcijaId, racun chosen, Decimal dobro, Decimal breme,
                                         const juce::String& datum, SQLtoXml* lockedSection)
{
    RacunPlacajSection section (lockedSection, true);
    racun document;
    if (const auto found = findById (section, chosen.id, document); found.failed())
        return found;
    if (section.isLinked (transakcijaId))
    {
        section.finish();
        return RacunPlacajSection::refuse (TRANS ("nakazilo ze zabelezeno"));
    }

    document.datumplacila = datum;
    bool paid = false;
    return payAndLink (section, document, amountOf (document.tip, dobro, breme), false, transakcijaId, paid);
}

juce::Result Racun::Placaj::zbrisiPlacajRacun (int transakcijaId, racun chosen, Decimal dobro, Decimal breme,
                                               const juce::String& datum, SQLtoXml* lockedSection)
{
    if (chosen.id < 1)
        return juce::Result::ok();

    RacunPlacajSection section (lockedSection, true);
    racun document;
    if (const auto found = findById (section, chosen.id, document); found.failed())
        return found;

    document.datumplacila = datum;
    bool paid = false;
    return payAndLink (section, document, amountOf (document.tip, dobro, breme), true, transakcijaId, paid);
}
