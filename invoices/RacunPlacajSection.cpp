/*
 * Carries out payments and reversals on one racun row while the tables involved are locked. The
 * constructor joins the caller's locked section or opens a connection of its own. pay and reverse
 * then check the input, read the row with readRow, work out the new sum, list and status, and
 * store them with save. They report a refusal in Outcome, whose paid flag counts only when there
 * is none. Neither ends the section: the caller must call finish, after a refusal too, and check
 * its result after a success.
 */
#include "RacunPlacajSection.h"

#include "RacunPlacaj.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

namespace
{
    // Lets one test for above zero serve both signs: -50 with sign -1 becomes 50, while 50 becomes
    // -50 and is refused.
    Decimal signedBy (Decimal value, int sign)
    {
        return sign < 0 ? -value : value;
    }

    /** The payment-list entry of one amount, as the list and the box read it. */
    juce::String entry (const juce::String& caption, const juce::String& amount, const juce::String& datum)
    {
        // An amount of 50 is stored as caption:50 followed by a space, the translated Placaj_dne,
        // a colon and the date. This shape is kept in the database, so a change here would leave
        // lists with two forms.
        return caption + ":" + amount + " " + TRANS ("Placaj_dne") + ":" + datum;
    }

    // 60 and 61 are missing because pay refuses them before it asks, and reverse names them
    // itself.
    bool isPayable (int status) noexcept
    {
        return status == 30 || status == 40 || status == 41 || status == 50 || status == 51;
    }
} // namespace

RacunPlacajSection::RacunPlacajSection (SQLtoXml* callersSection, bool bank)
{
    // Locks belong to a connection. Inside a caller's locked section its connection must be used,
    // as a second one could wait for tables the first has locked. A connection that is not in a
    // locked section is not used at all.
    if (callersSection != nullptr && callersSection->isInLockedSection())
    {
        database = callersSection;
    }
    else
    {
        own = std::make_unique<SQLtoXml>();
        database = own.get();
    }

    TableLocks tables;
    Racun::Placaj::addLocks (tables, bank);
    section.emplace (*database, tables);
    // A failed lock does not stop construction. pay and reverse test open themselves; code that
    // queries the section directly has to ask isOpen first.
    open = section->isJoined() || section->isLocked();
    if (!open)
        MostrelLog::write ("Racun::Placaj", "ERROR: ni povezave z bazo");
}

// Callers treat false as a payment that was not stored, whatever pay or reverse reported before.
bool RacunPlacajSection::finish()
{
    return section->commit();
}

// The condition must name the table as r and begin with WHERE, because it is put straight after
// the FROM clause.
std::unique_ptr<juce::XmlElement> RacunPlacajSection::fetchAmounts (const juce::String& condition)
{
    return database->sqlFetch (Racun::Placaj::getAmountQuery() + condition);
}

bool RacunPlacajSection::isLinked (int transakcijaId)
{
    // Only an id of 1 or more counts as a link; payAndLink writes NULL to remove one.
    const auto linked =
        database->sqlQueryOneInt ("SELECT racun FROM transakcija WHERE id=" + juce::String (transakcijaId));
    if (database->isOk() && linked >= 1)
    {
        MostrelLog::write ("Racun::Placaj::isLinked",
                           "Transakcija ze zabelelzena. Njena ID je " + juce::String (transakcijaId));
        return true;
    }
    return false;
}

// The pointers lead into the tree and are not owned, so callers keep the tree in a variable for as
// long as they use the rows. A null tree or one without DATA gives an empty array, which callers
// handle like a document that was not found.
juce::Array<juce::XmlElement*> RacunPlacajSection::rowsOf (const juce::XmlElement* tree)
{
    juce::Array<juce::XmlElement*> rows;
    if (tree != nullptr)
        if (auto* data = tree->getChildByName ("DATA"))
            for (auto* row : data->getChildWithTagNameIterator ("ITEM"))
                rows.add (row);
    return rows;
}

// Leaves out status and placanavrednost, which readRow fills in later, and datumplacila, which the
// caller sets. opombaplacila has to be copied: pay and reverse write it back, and an empty one
// would wipe the stored remark.
racun RacunPlacajSection::fromAmountRow (const juce::XmlElement& row)
{
    racun document;
    document.id = row.getStringAttribute ("id").getIntValue();
    document.tip = row.getStringAttribute ("tip").getIntValue();
    document.oznaka = row.getStringAttribute ("oznaka");
    document.skupaj = dueOf (row, false);
    document.opombaplacila = row.getStringAttribute ("opombaplacila");
    document.seznamplacil = row.getStringAttribute ("seznamplacil");
    return document;
}

// Works on a row of getAmountQuery only, as a plain racun row lacks the computed columns. Net 100
// and VAT 22 give 122, or 100 when VAT is deducted.
Decimal RacunPlacajSection::dueOf (const juce::XmlElement& row, bool odbijDDV)
{
    const auto net = Decimal::fromText (row.getStringAttribute ("znesek"));
    return odbijDDV ? net : net + Decimal::fromText (row.getStringAttribute ("znesekddv"));
}

// Logs and builds the failure but does not end the section, so callers with an open one finish it
// first.
juce::Result RacunPlacajSection::refuse (const juce::String& text)
{
    MostrelLog::write ("Racun::Placaj", "refused: " + text);
    return juce::Result::fail (text);
}

// Expects the status that pay or reverse has just set in the document. When paid is false, a
// status other than 30, 40 or 41 is shown as partly paid.
void RacunPlacajSection::showResult (const racun& document, bool paid, juce::Component* over)
{
    // A reversal that takes back all that was paid leaves the document
    // issued (and confirmed, or waiting for it) again, not partly paid.
    juce::String state = TRANS ("RacunStatus_partially paid");
    if (paid)
        state = TRANS ("RacunStatus_paid");
    else if (document.status == 30)
        state = TRANS ("RacunStatus_issued");
    else if (document.status == 40)
        state = TRANS ("RacunStatus_confirmed");
    else if (document.status == 41)
        state = TRANS ("RacunStatus_issued unconfirmed");
    showMessage (3, TRANS ("okno Placilo racuna"), document.oznaka + " " + state, over);
}

//==============================================================================
bool RacunPlacajSection::readRow (racun& document, const char* tag, Outcome& outcome, juce::XmlElement*& row)
{
    // Reads the plain table, not the amount query, because save writes this same result back.
    // Until then pay and reverse look things up with sqlFetch and sqlQueryOneValue and start no
    // new sqlQuery.
    database->sqlQuery ("SELECT * FROM racun WHERE id=" + juce::String (document.id));
    if (database->getNumRows() != 1)
    {
        outcome.refusal = TRANS ("placilu ustreza vec racunov");
        return false;
    }

    row = database->getRow (0);
    // The stored status replaces the caller's, which may date from before the lock was taken. The
    // same goes for the list and the paid sum below.
    document.status = row->getStringAttribute ("status").getIntValue();
    if (document.status < 30)
    {
        // Not issued, being issued or cancelled: a payment would give it the
        // status of an issued document.
        MostrelLog::write (tag, "ERROR: racun " + juce::String (document.id) + " ima status "
                                    + juce::String (document.status));
        outcome.refusal = TRANS ("Racun ni izdan");
        return false;
    }

    // Without the attribute the document keeps the paid sum the caller gave it.
    if (row->hasAttribute ("placanavrednost"))
        document.placanavrednost = Decimal::fromText (row->getStringAttribute ("placanavrednost"));
    document.seznamplacil = row->getStringAttribute ("seznamplacil");
    document.oznaka = row->getStringAttribute ("oznaka");
    return true;
}

bool RacunPlacajSection::save (juce::XmlElement& row, const char* tag, Outcome& outcome)
{
    MySQLtoXml::setModified (&row);
    // The id column picks the row to update. A count other than 1 means that the payment was not
    // stored, and it becomes a refusal.
    const int written = database->saveModified (juce::StringArray ("id"));
    MostrelLog::write (tag, "modified count:" + juce::String (written));
    if (written != 1)
    {
        outcome.refusal = TRANS ("Ni uspelo shraniti placila");
        return false;
    }
    return true;
}

// Only the newest fuinvoice entry counts, even if an older one has an EOR. An EOR made of blanks
// counts as none.
bool RacunPlacajSection::hasEor (int racunId)
{
    const auto eor = database->sqlQueryOneValue (
        "SELECT EOR FROM fuinvoice WHERE racunid=" + juce::String (racunId) + " ORDER BY id DESC LIMIT 1", true);
    return eor.trim().isNotEmpty();
}

// Adds the amount to the stored paid sum. With 122 due, status 30 and nothing paid, a payment of
// 50 gives status 50 and one list entry; a further 72 makes the total 122, status 60 and a second
// entry.
RacunPlacajSection::Outcome RacunPlacajSection::pay (racun& document, Decimal amount)
{
    const char* tag = "Racun::Placaj::recordPayment";
    Outcome outcome;
    if (!open)
    {
        outcome.refusal = TRANS ("Ni uspelo shraniti placila");
        return outcome;
    }
    if (document.id < 1)
    {
        outcome.refusal = TRANS ("Racun ni izbran");
        return outcome;
    }
    const int sign = Racun::Placaj::getSign (document.tip);
    // The amount must have the document's own sign. Zero is refused as well, so no empty entry
    // gets into the list.
    if (signedBy (amount, sign) <= Decimal())
    {
        outcome.refusal = TRANS ("Znesek za placilo ni podan");
        return outcome;
    }

    juce::XmlElement* row = nullptr;
    if (!readRow (document, tag, outcome, row))
        return outcome;
    if (document.status >= 60)
    {
        outcome.refusal = TRANS ("Racun ze placan");
        return outcome;
    }

    // Uses the section's connection because of the locks. Without a deduction the result is the
    // caller's skupaj, which readRow does not refresh.
    const auto due = Racun::Placaj::getZaPlacat (document, database);
    const auto total = amount + document.placanavrednost;
    MostrelLog::write (tag, "racun:" + juce::String (document.id) + " placilo:" + amount.toSqlText()
                                + " za placat:" + due.toSqlText());
    MostrelLog::write (tag, "placana vrednost:" + document.placanavrednost.toSqlText()
                                + " placilo+placana:" + total.toSqlText());
    MostrelLog::write (tag, "pp1:" + signedBy (total, sign).toDisplayString2()
                                + " pp2:" + signedBy (due, sign).toDisplayString2());

    // Set before save, so it is no proof that anything was stored; callers look at refusal first.
    outcome.paid = Racun::Placaj::covers (total, due, document.tip);
    // Every entry writes its amount as the user reads and types amounts, with
    // the translated separator, so one list never mixes two forms.
    auto list = document.seznamplacil;
    // A payment that settles the document in one go adds no entry. The list is written for part
    // payments and for the one that completes them.
    if (!outcome.paid)
        list = (list.isEmpty() ? juce::String (" ") : list + "\n")
               + entry (TRANS ("Placaj_znesek"), amount.toDisplayString2(), document.datumplacila);
    else if (list.isNotEmpty())
        list << "\n" << entry (TRANS ("Placaj_znesek"), amount.toDisplayString2(), document.datumplacila);

    int status = document.status;
    // The units digit survives, so 41 becomes 51 or 61. Other statuses below 60 keep their value,
    // though the sum and list still change.
    if (isPayable (status))
        status = (outcome.paid ? 60 : 50) + status % 10;

    document.seznamplacil = list;
    row->setAttribute ("seznamplacil", list);
    row->setAttribute ("placanavrednost", total.toSqlText());
    row->setAttribute ("datumplacila", document.datumplacila);
    row->setAttribute ("opombaplacila", document.opombaplacila);
    row->setAttribute ("status", status);
    // The document takes the new status only once the row is saved; after a failure it keeps the
    // one that was read.
    if (save (*row, tag, outcome))
        document.status = status;
    return outcome;
}

// Mirrors pay but subtracts, and accepts status 60 and above, since a fully paid document can be
// reversed too. With 122 due and paid, taking back 50 leaves 72 and status 50; taking back the
// other 72 leaves nothing paid.
RacunPlacajSection::Outcome RacunPlacajSection::reverse (racun& document, Decimal amount)
{
    const char* tag = "Racun::Placaj::reversePayment";
    Outcome outcome;
    if (!open)
    {
        outcome.refusal = TRANS ("Ni uspelo shraniti placila");
        return outcome;
    }
    if (document.id < 1)
    {
        outcome.refusal = TRANS ("Racun ni izbran");
        return outcome;
    }
    const int sign = Racun::Placaj::getSign (document.tip);
    if (signedBy (amount, sign) <= Decimal())
    {
        outcome.refusal = TRANS ("Znesek za placilo ni podan");
        return outcome;
    }

    juce::XmlElement* row = nullptr;
    if (!readRow (document, tag, outcome, row))
        return outcome;

    const auto due = Racun::Placaj::getZaPlacat (document, database);
    const auto remaining = document.placanavrednost - amount;
    const auto signedRemaining = signedBy (remaining, sign);
    MostrelLog::write (tag, "racun:" + juce::String (document.id) + " za odbit:" + amount.toSqlText()
                                + " za placat:" + due.toSqlText());
    MostrelLog::write (tag, "placana vrednost:" + document.placanavrednost.toSqlText()
                                + " placilo+placana:" + remaining.toSqlText());
    MostrelLog::write (tag,
                       "pp1:" + signedRemaining.toDisplayString2() + " pp2:" + signedBy (due, sign).toDisplayString2());

    // A negative paid total would stand for money the customer never paid.
    if (signedRemaining.roundedToCents() < Decimal())
    {
        // The test rounds to cents, so 50 paid less 50.004 passes as zero, while a shortfall of a
        // whole cent is refused.
        outcome.refusal = TRANS ("Znesek vracila je vecji od placanega");
        return outcome;
    }

    // Unlike in pay, a reversal is entered even when the list is empty, so a payment that settled
    // the document in one go leaves its first trace here.
    auto list = document.seznamplacil;
    list = (list.isEmpty() ? juce::String() : list + "\n")
           + entry (TRANS ("Storniraj_znesek"), amount.toDisplayString2(), document.datumplacila);

    int status = document.status;
    const bool something = signedRemaining.roundedToCents() > Decimal();
    // Paid can stay true after a reversal: with 100 due and 150 paid, taking back 30 leaves 120.
    // The test of something keeps a document with nothing due from counting as paid once nothing
    // is left.
    outcome.paid = something && Racun::Placaj::covers (remaining, due, document.tip);
    // With money left, the tens digit is set as in pay. With none left, 51 and 61 go back to 41,
    // and the others to 40 or 30 depending on the EOR.
    if (isPayable (status) || status == 60 || status == 61)
    {
        if (something)
            status = (outcome.paid ? 60 : 50) + status % 10;
        else if (status % 10 == 1)
            status = 41;
        else
            // A document the tax administration confirmed stays confirmed.
            status = hasEor (document.id) ? 40 : 30;
    }

    document.seznamplacil = list;
    row->setAttribute ("seznamplacil", list);
    row->setAttribute ("placanavrednost", remaining.toSqlText());
    row->setAttribute ("datumplacila", document.datumplacila);
    row->setAttribute ("opombaplacila", document.opombaplacila);
    row->setAttribute ("status", status);
    // As in pay, document.status changes only with the saved row, and showResult relies on it to
    // tell a full reversal from a partial one.
    if (save (*row, tag, outcome))
        document.status = status;
    return outcome;
}
