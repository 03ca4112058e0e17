/*
 * Records payments and reversals that come without a bank transaction, recalculates a document's
 * status, and supplies the SQL, locks and amount rules that go with them. recordPayment,
 * reversePayment and placajVse open a section, leave checks, arithmetic and saving to its pay or
 * reverse, finish it and turn the outcome into a Result. updateRacunStatusWith moves no money: it
 * derives the status anew from the stored paid sum. getZaPlacat and dueOf give the amount due, and
 * covers decides whether it is met.
 */
#include "RacunPlacaj.h"
#include "RacunPlacajSection.h"

#include "DocumentAmounts.h"

#include "records/CompanyRecord.h"
#include "data/system/MostrelLog.h"
#include "data/values/PaymentReference.h"

//==============================================================================
void Racun::Placaj::addLocks (TableLocks& tables, bool bank)
{
    // Under LOCK TABLES, MySQL lets a connection use only what it has locked, and each alias needs
    // a lock of its own. So racun appears twice: by its plain name for readRow and the updates,
    // and as r for the amount query. A query that brings in another table or alias needs its lock
    // added here.
    tables.addWriteLock ("racun");
    // Aliases of their own, so that a payment can run inside an issue, whose
    // locks name "ddv AS d" already.
    for (auto* name : {"racun AS r", "stranka AS placnik", "drzava AS placnikdrzava", "fuinvoice"})
        tables.addReadLock (name);
    for (const auto& name : DocumentAmounts::getTables())
        tables.addReadLock (name);
    // Only the bank bookings read and write transakcija, so other payments do not block it.
    if (bank)
        tables.addWriteLock ("transakcija");
}

// Ends in a space so that a condition on r, such as that of whereId or whereSklic, can follow
// directly. dueOf and getZaPlacat read the computed columns by name, znesek for net and znesekddv
// for VAT, so these aliases must not change.
juce::String Racun::Placaj::getAmountQuery()
{
    using Unknown = DocumentAmounts::UnknownMethod;
    return "SELECT *," + DocumentAmounts::getVatExpression (Unknown::asNone) + " AS znesekddv,"
           + DocumentAmounts::getNetExpression (Unknown::asNone) + " AS znesek FROM racun AS r ";
}

// Id 7 gives WHERE r.id='7' when quoted and WHERE r.id=7 when not. The id is an int, so it needs
// no escaping.
juce::String Racun::Placaj::whereId (int racunId, bool quoted)
{
    const juce::String id (racunId);
    return "WHERE r.id=" + (quoted ? "'" + id + "'" : id);
}

juce::String Racun::Placaj::whereSklic (const juce::String& sklic)
{
    // Documents without a reference are left out in both branches. The second compares cleaned
    // text: a stored SI00 12-34 becomes SI001234. CONVERT has to come before UPPER, because in
    // MySQL UPPER leaves a binary string unchanged.
    const juce::String stored = "WHERE r.sklic IS NOT NULL AND r.sklic!='' AND ";
    if (!isModelSklic (sklic))
        return stored + "r.sklic='" + MySQLtoXml::escapeString (sklic) + "'";

    // The stored reference cleaned as cleanIBAN cleans the statement's: its
    // bytes outside A-Z, a-z and 0-9 dropped (every byte of a letter with a
    // diacritic among them), then upper-cased. The clean text is letters and
    // digits only, so it is safe between quotes.
    return stored + "UPPER(CONVERT(REGEXP_REPLACE(CAST(r.sklic AS BINARY),'[^0-9A-Za-z]','') USING utf8))='"
           + comparableSklic (sklic) + "'";
}

// Sums that agree in their two-decimal text count as equal, so a remainder too small to show does
// not keep a document open. For a kind with negative sign both sums are turned round first: with
// -100 due, -120 paid becomes 120 against 100 and covers it. A paid sum of -50 does not, although
// -50 > -100 as the numbers stand.
bool Racun::Placaj::covers (Decimal paid, Decimal due, int tip)
{
    if (getSign (tip) < 0)
    {
        paid = -paid;
        due = -due;
    }
    return paid.toString2() == due.toString2() || paid > due;
}

//==============================================================================
bool Racun::Placaj::getOdbijDDV (int racunId, MySQLtoXml* connection)
{
    const char* tag = "Racun::Placaj::getOdbijDDV";
    // Failures are logged and answered with false, and false makes the callers count VAT into the
    // amount due.
    if (connection == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni baze podatkov - vrnem false");
        return false;
    }
    if (racunId < 1)
    {
        MostrelLog::write (tag, "ERROR: ni podan id racuna - vrnem false");
        return false;
    }
    // With tipdavka 0 for the own company the answer is no for any customer, so the query is
    // spared.
    if (CompanyRecord::getPodjetje().facts.tipdavka == 0)
        return false;

    // Gives 1 only for tip 10 or 12 when the customer's tipdavka is set and its country has eu=1
    // and is not SI. A missing customer or country leaves NULLs from the LEFT JOIN, and these fall
    // to ELSE 0. The aliases are those that addLocks locks.
    const auto value = connection->sqlQueryOneValue (
        "SELECT CASE WHEN placnik.tipdavka AND placnikdrzava.eu=1 AND placnikdrzava.kratica!='SI' AND r.tip IN "
        "(10,12) THEN 1 ELSE 0 END AS "
        "odbijddv FROM racun AS r LEFT JOIN stranka AS placnik ON placnik.id=r.kupecracun LEFT JOIN drzava AS "
        "placnikdrzava ON placnikdrzava.id=placnik.drzava WHERE r.id="
            + juce::String (racunId),
        true);
    if (!connection->isOk())
    {
        MostrelLog::write (tag, "ERROR: napaka pri vpogledu v bazo podatkov");
        return false;
    }
    return value.getIntValue() == 1;
}

// The caller must have filled in skupaj, because it is returned as it stands unless VAT is
// deducted; only then is the net sum read from the database. With net 100 and VAT 22 the result is
// 122 without the deduction and 100 with it.
Decimal Racun::Placaj::getZaPlacat (const racun& document, MySQLtoXml* connection)
{
    const char* tag = "Racun::Placaj::getZaPlacat";
    if (connection == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni baze podatkov");
        return document.skupaj;
    }
    if (document.id < 1)
    {
        MostrelLog::write (tag, "ERROR: ni podanega id racuna");
        return {};
    }
    if (!getOdbijDDV (document.id, connection))
        return document.skupaj;

    const auto tree = connection->sqlFetch (getAmountQuery() + whereId (document.id, true));
    const auto rows = RacunPlacajSection::rowsOf (tree.get());
    if (rows.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: ni odgovora");
        return {};
    }
    if (rows.size() > 1)
    {
        MostrelLog::write (tag, "ERROR: racunu ustreza vec vnosov v tabelo racun id:" + juce::String (document.id));
        return {};
    }
    return Decimal::fromText (rows[0]->getStringAttribute ("znesek"));
}

//==============================================================================
juce::Result Racun::Placaj::recordPayment (racun& document, Decimal amount, bool showResult,
                                           MostrelWindowAction* action, SQLtoXml* lockedSection)
{
    // false leaves transakcija unlocked, since no bank transaction is involved.
    RacunPlacajSection section (lockedSection, false);
    const auto outcome = section.pay (document, amount);
    // finish stands first in the condition so that it runs in every case. With the operands
    // swapped, a refusal would short-circuit the test and leave the section unfinished. When there
    // is a refusal, its text is reported and not the failed commit.
    if (!section.finish() && outcome.refusal.isEmpty())
        return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
    if (outcome.refusal.isNotEmpty())
        return RacunPlacajSection::refuse (outcome.refusal);

    // Shown only after finish, so that a section opened here does not stay open until the user
    // closes the message.
    if (showResult)
        RacunPlacajSection::showResult (document, outcome.paid, action != nullptr ? action->getComponent() : nullptr);
    return juce::Result::ok();
}

juce::Result Racun::Placaj::reversePayment (racun& document, Decimal amount, bool showResult,
                                            MostrelWindowAction* action, SQLtoXml* lockedSection)
{
    RacunPlacajSection section (lockedSection, false);
    // The amount has the sign of a payment: reversing 50 of 122 paid leaves 72. The order of
    // finish and refusal below is as in recordPayment.
    const auto outcome = section.reverse (document, amount);
    if (!section.finish() && outcome.refusal.isEmpty())
        return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
    if (outcome.refusal.isNotEmpty())
        return RacunPlacajSection::refuse (outcome.refusal);

    if (showResult)
        RacunPlacajSection::showResult (document, outcome.paid, action != nullptr ? action->getComponent() : nullptr);
    return juce::Result::ok();
}

// nullptr stands for not known, so the deduction is looked up in the database.
juce::Result Racun::Placaj::updateRacunStatus (int racunId, SQLtoXml* lockedSection)
{
    return updateRacunStatusWith (racunId, nullptr, lockedSection);
}

// The caller's answer replaces the lookup, and the pointer to it is used only during the call.
juce::Result Racun::Placaj::updateRacunStatus (int racunId, bool odbijDDV, SQLtoXml* lockedSection)
{
    return updateRacunStatusWith (racunId, &odbijDDV, lockedSection);
}

// Changes the status and nothing else; the paid sum and the list of payments stay as stored.
// odbijDDV is a pointer so that null can mean look it up.
juce::Result Racun::Placaj::updateRacunStatusWith (int racunId, const bool* odbijDDV, SQLtoXml* lockedSection)
{
    const char* tag = "Racun::Placaj::updateRacunStatus";
    MostrelLog::write (tag, "bom posodobil racun:" + juce::String (racunId));
    if (racunId < 1)
        return RacunPlacajSection::refuse (TRANS ("Racun ni izbran"));

    RacunPlacajSection section (lockedSection, false);
    if (!section.isOpen())
        return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));

    auto& database = section.getDatabase();
    const auto tree = section.fetchAmounts (whereId (racunId, true));
    const auto rows = RacunPlacajSection::rowsOf (tree.get());
    if (rows.size() != 1)
    {
        MostrelLog::write (tag, "ERROR: obstaja vec racunov z istim id:" + juce::String (racunId));
        section.finish();
        return RacunPlacajSection::refuse (rows.isEmpty()
                                               ? TRANS ("ni racuna s tem id") + " '" + juce::String (racunId) + "'"
                                               : TRANS ("placilu ustreza vec racunov"));
    }

    const auto& row = *rows[0];
    const int tip = row.getStringAttribute ("tip").getIntValue();
    const int status = row.getStringAttribute ("status").getIntValue();
    // Below 30 the document is not issued, and a status derived from payments would make it look
    // issued.
    if (status < 30)
    {
        MostrelLog::write (tag, "ERROR: " + TRANS ("Racun ni izdan"));
        section.finish();
        return RacunPlacajSection::refuse (TRANS ("Racun ni izdan"));
    }

    // Asks on the section's own connection, which holds the locks; another connection could be
    // left waiting for them.
    const bool deducted = odbijDDV != nullptr ? *odbijDDV : getOdbijDDV (racunId, &database);
    const auto due = RacunPlacajSection::dueOf (row, deducted);
    const auto paid = Decimal::fromText (row.getStringAttribute ("placanavrednost"));
    MostrelLog::write (tag, "pp1:" + paid.toDisplayString2() + " pp2:" + due.toDisplayString2());

    int newStatus = status;
    // The tens digit follows the payment and the units digit is carried along: 41 or 51 becomes 61
    // once covered, and 40 becomes 50 when partly paid. A status not listed here is written back
    // unchanged.
    if (status == 30 || status == 40 || status == 41 || status == 50 || status == 51 || status == 60 || status == 61)
    {
        const int units = status % 10;
        // covers is asked before the test for zero, so a document with nothing due and nothing
        // paid becomes 60 or 61. With nothing paid but something due, 30 stays 30 and 61 goes back
        // to 41.
        if (covers (paid, due, tip))
            newStatus = 60 + units;
        else if (paid.toString2() == Decimal().toString2())
            newStatus = units == 1 ? 41 : (status == 30 ? 30 : 40);
        else
            newStatus = 50 + units;
    }

    const bool written = database.sqlQueryNA ("UPDATE racun SET status=" + juce::String (newStatus)
                                              + " WHERE id=" + juce::String (racunId));
    // Ends the section whether or not the UPDATE worked; success needs both.
    const bool committed = section.finish();
    return written && committed ? juce::Result::ok()
                                : RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
}

// Pays the whole amount due with the current date. For net 100 and VAT 22, no deduction and
// nothing paid yet, it pays 122 and status 30 becomes 60. A document with nothing due is refused
// by pay, which wants an amount above zero, and so is one with status 60 or higher.
juce::Result Racun::Placaj::placajVse (int racunId, SQLtoXml* lockedSection)
{
    RacunPlacajSection section (lockedSection, false);
    if (!section.isOpen())
        return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));

    const auto tree = section.fetchAmounts (whereId (racunId, true));
    const auto rows = RacunPlacajSection::rowsOf (tree.get());
    juce::String refusal;
    if (rows.isEmpty())
        refusal = TRANS ("ni racuna s tem id") + " '" + juce::String (racunId) + "'";
    else if (rows.size() > 1)
        refusal = TRANS ("placilu ustreza vec racunov");
    if (refusal.isNotEmpty())
    {
        section.finish();
        return RacunPlacajSection::refuse (refusal);
    }

    // Fills in skupaj, against which pay checks the amount. The date is not copied from the row
    // and has to be set before pay writes it.
    auto document = RacunPlacajSection::fromAmountRow (*rows[0]);
    document.datumplacila = DateTime().toSqlString();
    // Follows the same deduction rule as getZaPlacat inside pay, so the amount paid and the amount
    // due agree.
    const auto amount = RacunPlacajSection::dueOf (*rows[0], getOdbijDDV (racunId, &section.getDatabase()));

    const auto outcome = section.pay (document, amount);
    const bool committed = section.finish();
    if (outcome.refusal.isNotEmpty())
        return RacunPlacajSection::refuse (outcome.refusal);
    if (!committed)
        return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
    return juce::Result::ok();
}
