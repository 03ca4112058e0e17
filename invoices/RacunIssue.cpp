/*
 * Issues a document when the user presses OK. okAction checks the document, asks about payment and
 * remembers the editor's state; bookIssue then does the booking in one locked section, from the
 * final number through save, fiscal check, journal and stock to the payment, and commits at the
 * end. If that fails, the section ends without a commit and okAction puts the editor back as it
 * was. After a commit, finishIssue does what can no longer undo the issue: the fiscal
 * confirmation, the e-invoice and the print.
 */
#include "Racun.h"

#include "CalendarSqlDate.h"
#include "ClosingPeriod.h"
#include "ERacunPodatki.h"
#include "FiscalService.h"
#include "PregledBazePostavka.h"
#include "RacunPlacaj.h"

#include "records/CompanyRecord.h"
#include "cellar/Glavna.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "invoices/PovzetekDDV.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

namespace
{
    constexpr const char* okActionTag = "Racun::okAction";

    /** Every table and alias the booking names on the grid's connection
        itself; the fiscal journal, the journal, the save and the stock
        postings add theirs. */
    constexpr const char* issueLocks[] = {"zakljucek",
                                          "racun",
                                          "racun AS r",
                                          "racun AS ra",
                                          "racun AS ra1",
                                          "racun AS ra2",
                                          "postavka",
                                          "postavka AS p",
                                          "postavka AS po",
                                          "postavka AS po1",
                                          "postavka AS po2",
                                          "postavka AS pos",
                                          "ddv",
                                          "ddv AS d",
                                          "ddv AS ddv1",
                                          "ddv AS ddv2",
                                          "fubprem AS pp",
                                          "blagajna AS b",
                                          "nacinplacila AS np",
                                          "zaloga",
                                          "zaloga AS z",
                                          "artikel",
                                          "artikel AS a",
                                          "hramba",
                                          "hramba AS h",
                                          "hramba AS h1",
                                          "hramba AS h2",
                                          "hramba AS h3",
                                          "hramba AS h4",
                                          "prenos",
                                          "pretok",
                                          "glavna",
                                          "zaloga AS z1",
                                          "vino AS v1",
                                          "vino AS v2"};

    // Translation keys, looked up with TRANS when the user is told; periodClosedLog goes to the
    // log as it stands.
    constexpr const char* periodClosed = "CashFinalize Racun::okAction";
    constexpr const char* periodClosedLog = "ERROR: obdobje za popravljanje/izdajanje racuna je zakljuceno";
    constexpr const char* bookingFailed = "Napaka pri vnosu racuna";
    constexpr const char* postingFailed = "Napaka pri knizenju racuna";

    bool companyRegisteredForVat()
    {
        return CompanyRecord::getPodjetje().facts.tipdavka != 0;
    }

    /** The journal operation of a document type and the head field that dates
        it; operation 0 for a type that is never booked. */
    struct JournalEntry
    {
        int operation = 0;
        // Names a date field of the head without holding a head. It is null when the operation is
        // 0, so the operation has to be checked before the date is read.
        juce::String racun::*date = nullptr;
    };

    JournalEntry journalEntryOf (int tip)
    {
        // Type 10, for example, is booked as operation 21 on the date in datumprejeto. bookIssue
        // replaces the answer with operation 33 and datum when the document is a claim, and
        // refuses operation 0.
        switch (tip)
        {
            case 0:
                return {14, &racun::datumopravila};
            case 1:
                return {15, &racun::datum};
            case 2:
                return {22, &racun::datumopravila};
            case 6:
                return {17, &racun::datum};
            case 10:
                return {21, &racun::datumprejeto};
            case 12:
                return {32, &racun::datumprejeto};
            default:
                return {};
        }
    }
} // namespace

//==============================================================================
bool Racun::okAction()
{
    // The window stays open unless finishIssue decides otherwise. In the checks that follow, false
    // means a refusal with its error message set, and true means the user has already been told in
    // a box.
    setCloseWindow (false);

    if (!editing)
    {
        showMessage (2, TRANS ("Message"), TRANS ("Racuna ni mogoce urejati"), this);
        return true;
    }

    auto refuse = [this] (const char* key)
    {
        setErrorMessage (TRANS (key));
        return false;
    };

    if (tableitems == nullptr)
    {
        MostrelLog::write (okActionTag, "ERROR: Manjka tabela postavk");
        return refuse ("Manjka tabela postavk");
    }
    auto& grid = *tableitems;
    if (grid.getNumPostavk() < 1)
        return refuse ("Racun ni postavk");
    if (!grid.preveriDDV())
        return refuse ("DDV manjka");
    // Type 6 needs no payment method; the other types need one from 1 to 7.
    if (head.tip != 6 && (head.nacinplacila < 1 || head.nacinplacila > 7))
        return refuse ("Racun ni nacin placila");
    // Ids below 2 count as no partner, for the buyer and for the recipient alike.
    if (head.kupecracun < 2 || head.kupecdostava < 2)
        return refuse ("Racun ni kupca");

    // Refused before anything is numbered or booked: an issued invoice whose
    // e-invoice cannot be written could only be cancelled.
    if (head.tip == 0 && head.nacinplacila == 6)
        if (const auto rates = grid.getVatRates(); (int) rates.size() > ERacunPodatki::maxVatRates)
        {
            // The message names the limit and lists the rates found, so the user can see what to
            // reduce.
            juce::StringArray percentages;
            for (const auto& rate : rates)
                percentages.add (rate.toString2() + " %");
            setErrorMessage (TRANS ("eracun prevec stopenj DDV")
                                 .replace ("%d", juce::String (ERacunPodatki::maxVatRates))
                                 .replace ("%s", percentages.joinIntoString (", ")));
            return false;
        }

    // What OK may change in the editor, given back when the issue does not happen.
    const auto headBefore = head;
    const auto issueTimeBefore = issueTime;
    const auto vatBefore = std::array<DDVVrstica, 3>{ddvVrstica1, ddvVrstica2, ddvVrstica3};
    const auto fiscalTextsBefore = juce::StringArray (fiscalId, zoi, eor);
    const auto qrBefore = qrCode != nullptr ? qrCode->createCopy() : nullptr;
    // A full copy of the line data, because the save and the booking work on the grid's own data.
    const auto linesBefore = grid.getRoot() != nullptr ? std::make_unique<juce::XmlElement> (*grid.getRoot()) : nullptr;
    // The snapshot goes back with the head. Otherwise an issue that failed after the save could
    // leave the editor counting its changes as saved.
    const auto savedBefore = savedContent;

    auto giveBack = [&]
    {
        head = headBefore;
        savedContent = savedBefore;
        issueTime = issueTimeBefore;
        ddvVrstica1 = vatBefore[0];
        ddvVrstica2 = vatBefore[1];
        ddvVrstica3 = vatBefore[2];
        fiscalId = fiscalTextsBefore[0];
        zoi = fiscalTextsBefore[1];
        eor = fiscalTextsBefore[2];
        qrCode = qrBefore != nullptr ? qrBefore->createCopy() : nullptr;
        if (linesBefore != nullptr)
        {
            // The grid takes over the data it is given, so it gets a fresh copy made from the
            // remembered lines.
            auto lines = std::make_unique<SQLtoXml> (std::make_unique<juce::XmlElement> (*linesBefore));
            grid.stealAllData (lines);
            grid.updateTableContent();
        }
        // The head is back by now, so the fields are filled from the restored values.
        showHeadNumber();
        sklicValue = head.sklic;
        repaint();
    };

    // The date rows have no listened Value, so their dates enter the head here. headBefore was
    // copied earlier, which lets the refusals below take the dates back.
    head.datum = CalendarSqlDate::of (datumField.getComponent(), head.datum);
    head.datumopravila = CalendarSqlDate::of (datumopravilaField.getComponent(), head.datumopravila);
    head.datumvalute = CalendarSqlDate::of (datumvaluteField.getComponent(), head.datumvalute);
    head.datumprejeto = CalendarSqlDate::of (datumprejetoField.getComponent(), head.datumprejeto);

    auto refuseBox = [&] (const char* key)
    {
        // Up to this point the dates are all that changed, so restoring the head is enough.
        head = headBefore;
        showMessage (2, TRANS ("Message"), TRANS (key), this);
        return true;
    };
    // The higher limit comes first because 30 and above also passes the test for 20. A status of
    // 41 gets this message, a status of 20 the next one. A correction passes both, since it works
    // on a document already issued.
    if (!m_correctmode && head.status >= 30)
        return refuseBox ("Racuna ni mogoce ponovno izdati");
    if (!m_correctmode && head.status >= 20)
        return refuseBox ("Racuna ni mogoce urejati");

    auto refuseUnchanged = [&] (const char* key)
    {
        head = headBefore;
        return refuse (key);
    };
    // Checked here so that a closed period is refused before questions and locks; bookIssue checks
    // again once it holds the tables.
    if (!ClosingPeriod::isOpen (head, &grid))
    {
        MostrelLog::write (okActionTag, periodClosedLog);
        return refuseUnchanged (periodClosed);
    }

    bool paid = false;
    // The question comes up for these four types, and then just when the payment method carries
    // the fiscal flag.
    const bool asksPayment = head.tip == 0 || head.tip == 2 || head.tip == 10 || head.tip == 12;
    if (asksPayment && head.nacinplacilafurs)
    {
        // The editor may go while a question waits: nothing is issued then.
        juce::Component::SafePointer<Racun> alive (this);
        const auto title = TRANS ("okno Placilo racuna");
        const int answer = askYesNoCancel (1, title, TRANS ("Is paid?"), this);
        if (alive == nullptr)
            return false;
        // 0 gives up the issue and 1 means paid. Another answer leads to a second question, where
        // 1 issues the document unpaid and the rest gives up.
        if (answer == 0)
            return refuseUnchanged ("Racun ni placan");
        if (answer == 1)
            paid = true;
        else if (const int issue = askYesNoCancel (1, title, TRANS ("Issue non-paid?"), this); alive == nullptr)
            return false;
        else if (issue != 1)
            return refuseUnchanged ("Racun ni placan");
    }

    // The locked section cannot name the partner and country tables beside
    // the VAT rates, so the payment recomputation of a correction gets this
    // answer from here.
    const bool odbijDDV = m_correctmode && Racun::Placaj::getOdbijDDV (head.id, &grid);

    // A failed booking leaves nothing in the database, so the editor has to lose the new number,
    // texts and statuses as well.
    if (!showResult (bookIssue (odbijDDV, paid)))
    {
        giveBack();
        return false;
    }

    return finishIssue (paid);
}

//==============================================================================
void Racun::renumberAtIssue (SQLtoXml& data)
{
    // Read through the locked connection, so another workstation cannot take the number between
    // this reading and the save.
    const int next = getNextZaporedna (head.tip, &data);
    if (next == head.zaporedna)
        return;

    MostrelLog::write (okActionTag, "zaporedna " + juce::String (head.zaporedna) + " je ze izdana, racun dobi "
                                        + juce::String (next));
    // The delivery-note text of the old number has to be built before the number changes, because
    // it is what gets searched for below.
    const auto oldText = getDobavnica (head);
    head.zaporedna = next;
    // The label is rebuilt for types 0, 1, 2 and 6 unless the document is a claim; other documents
    // keep the label they have.
    const bool fullLabel =
        (head.tip == 0 || head.tip == 1 || head.tip == 2 || head.tip == 6) && !jeTerjatevObveznost (head);
    if (fullLabel)
        head.oznaka = getOznaka (head, true);
    const auto newText = getDobavnica (head);
    // Just the numbered part of the delivery note is exchanged, so words the user typed around it
    // stay. If the user replaced the text altogether, nothing matches and it stays as typed.
    if (oldText.isNotEmpty())
        head.dobavnica = head.dobavnica.replace (oldText, newText);
    showHeadNumber();
}

// Does the whole booking on the grid's connection and commits as its last write. A failure on the
// way returns through failWith, which leaves the section uncommitted. The steps build on each
// other: the number comes before the save, the VAT rows and the fiscal check need the saved lines,
// the stock posting needs the journal number, and the payment needs the final status.
juce::Result Racun::bookIssue (bool odbijDDV, bool paid)
{
    auto& grid = *tableitems;
    // The grid is itself the data object, so queries made through data use its connection, and a
    // query that loads rows would take the place of the lines shown.
    SQLtoXml& data = grid;

    // Under table locks MySQL lets a connection use just the tables it has locked, and each alias
    // counts separately. A query added to the booking with a new table or alias therefore needs
    // its name in one of these lists.
    TableLocks tables;
    for (const auto* name : issueLocks)
        tables.addWriteLock (name);
    FiscalService::get().addLockTables (tables);
    Glavna::addLockTables (tables);
    addSaveLockTables (tables);
    PregledBazePostavka::addLockTables (tables, PregledBazePostavka::LockedOperation::razknjizi);
    PregledBazePostavka::addLockTables (tables, PregledBazePostavka::LockedOperation::vknjizi);
    if (paid)
    {
        // A name stands in one list only: the payment's read locks join the
        // issue's write locks.
        TableLocks payment;
        Racun::Placaj::addLocks (payment, false);
        for (const auto* list : {&payment.getWriteLocks(), &payment.getReadLocks()})
            for (const auto& name : *list)
                tables.addWriteLock (name);
    }
    LockedSection section (data, tables);
    const bool locked = section.isLocked();

    bool messageBuilt = false;
    auto failWith = [&] (const juce::String& text)
    {
        // Nothing of the booking stays: the section is left without its commit.
        if (messageBuilt && fiscalMessage != nullptr)
            FiscalService::get().discard (*fiscalMessage);
        // The message is dropped even when this booking did not build one, so nothing is left that
        // belongs to an issue that did not happen.
        fiscalMessage.reset();
        return juce::Result::fail (text);
    };
    auto fail = [&] (const char* key) { return failWith (TRANS (key)); };

    if (!locked)
        return failWith (TRANS ("Napaka pri zaklepanju racuna") + "\n" + data.getLastError());

    // The period may have been closed while the user answered the questions or the locks were
    // awaited. Under the locks the answer holds until the commit.
    if (!ClosingPeriod::isOpen (head, &data))
    {
        MostrelLog::write (okActionTag, periodClosedLog);
        return fail (periodClosed);
    }

    // Another workstation may have issued a number of the series while this
    // document waited for the locks.
    if (!m_correctmode)
        renumberAtIssue (data);

    // The save shows the head's label again, so the typed texts are taken first.
    auto label = oznakaValue.toString();
    // Label and reference travel as local texts from here to bookByType, which writes them into
    // the head and the row.
    auto reference = sklicValue.toString();

    // The save runs inside the section, so a later failure takes the saved row and lines back too.
    if (const auto saved = save(); saved.failed())
    {
        MostrelLog::write (okActionTag, "WARNING: saveAction() je vrnil false");
        return failWith (saved.getErrorMessage());
    }

    issueTime = DateTime();

    {
        // The breakdown is queried from the stored lines of this document, so it has to follow the
        // save. pripraviERacun later sends these same three rows.
        const PovzetekDDV breakdown (&data, "WHERE p.racun=" + juce::String (head.id));
        ddvVrstica1 = breakdown.getVrstica (1);
        ddvVrstica2 = breakdown.getVrstica (2);
        ddvVrstica3 = breakdown.getVrstica (3);
    }

    // Three things have to hold: a payment method with the fiscal flag, a company registered for
    // VAT, and type 0 or 2. finishIssue repeats this condition, and bookByType picks the waiting
    // status by the same flag and registration, so the three must change together.
    const bool fiscal = head.nacinplacilafurs && companyRegisteredForVat() && (head.tip == 0 || head.tip == 2);
    if (fiscal)
    {
        MostrelLog::write (okActionTag, "*************** preverjam RACUN za furs");
        // This checks and prepares the fiscal message while the booking can still be undone.
        // finishIssue calls davcno_potrdi for the confirmation after the commit.
        if (!davcno_preveri (head.tip == 2))
        {
            // The question after the refusal says what was refused, so the
            // user knows what to correct before issuing again.
            auto reason = fiscalRefusal.trim();
            // A reason gets a full stop unless it already ends a sentence: "No tax number" becomes
            // "No tax number.", while an empty reason stays empty.
            if (reason.isNotEmpty() && !reason.endsWithChar ('.') && !reason.endsWithChar ('!')
                && !reason.endsWithChar ('?'))
                reason << ".";
            return failWith (TRANS ("Napaka v podatkih za FURS.").replace ("%s", reason));
        }
        // From here on a failure also has to discard the message at the fiscal service.
        messageBuilt = true;
    }

    const juce::String id (head.id);
    if (!m_correctmode)
    {
        // A status for the time of the booking; bookByType replaces it with 30 or 41 before the
        // commit.
        head.status = 20;
        if (!data.sqlQueryNA ("UPDATE racun SET status=20 WHERE id=" + id, true))
            return fail ("Napaka pri zaklepanju racuna");
    }
    else
    {
        // A correction does not pass through status 20, but its copy count starts again from 0.
        head.kopija = 0;
        if (!data.sqlQueryNA ("UPDATE racun SET kopija=0 WHERE id=" + id, true))
            return fail (bookingFailed);
    }

    const bool claim = jeTerjatevObveznost (head);
    if (!m_correctmode)
    {
        // A corrected document keeps the journal entry of its first issue, so this block is for
        // new issues. head.glavna then still holds the old entry's number for the stock posting.
        auto entry = journalEntryOf (head.tip);
        if (claim)
            entry = {33, &racun::datum};
        // Has to stand before the date is read, since an entry with operation 0 has no date field.
        if (entry.operation == 0)
        {
            MostrelLog::write (okActionTag, "ERROR: nepoznano opravilo:" + juce::String (head.tip));
            return fail (bookingFailed);
        }

        Glavna journal;
        // A journal number below 1 means the entry failed. The number is stored in the document's
        // row first and then put into the head, where bookByType takes it for the stock posting.
        const int glavna = journal.vknjizi (&data, DateTime (head.*entry.date), entry.operation, {});
        if (glavna < 1
            || !data.sqlQueryNA ("UPDATE racun SET glavna=" + juce::String (glavna) + " WHERE id=" + id, true))
            return fail (bookingFailed);
        head.glavna = glavna;
    }

    if (claim)
    {
        // A claim keeps the reference the user typed, and an empty one is worked out by getSklic.
        // Both texts go on to bookByType in their final form, which for a claim of type 0 or 2
        // does not work out the reference again.
        head.oznaka = label;
        head.sklic = reference.isNotEmpty() ? reference : getSklic (head);
        label = head.oznaka;
        reference = head.sklic;
    }

    // Sets the status to 30 or 41. Payments have to come after it, because they would otherwise be
    // overwritten.
    if (const auto booked = bookByType (data, label, reference); booked.failed())
        return failWith (booked.getErrorMessage());

    // A corrected document keeps what was paid on it.
    if (m_correctmode && Racun::Placaj::updateRacunStatus (head.id, odbijDDV, &data).failed())
        return fail (bookingFailed);

    // The buyer has paid whatever the tax administration answers later: the
    // payment is stored with the issue, so a confirmation that fails cannot
    // leave a sale paid at the counter open for reminders.
    if (paid && data.sqlQueryOneInt ("SELECT status FROM racun WHERE id=" + id) < 60)
    {
        MostrelLog::writeFormatted (okActionTag, "status ans:%s", "true");
        // The payment reads the document row through the grid's data object,
        // which holds the lines the editor shows.
        auto lines = data.releaseData();
        // Paid inside the section, so payment and issue are stored together or not at all.
        const auto payment = Racun::Placaj::placajVse (head.id, &data);
        // The lines go back before the result is looked at, so the grid has them after a failed
        // payment as well.
        data.attachData (std::move (lines));
        MostrelLog::writeFormatted (okActionTag, "status ans:%s", payment.wasOk() ? "true" : "false");
        if (payment.failed())
            return failWith (payment.getErrorMessage());
    }

    if (!section.commit())
        return failWith (TRANS (bookingFailed) + "\n" + data.getLastError());

    // Recomputing or storing a payment changes the status in the database, so it is read back. In
    // the other cases bookByType has already left the right one in the head.
    if (m_correctmode || paid)
        head.status = data.sqlQueryOneInt ("SELECT status FROM racun WHERE id=" + id);
    return juce::Result::ok();
}

// Posts the stock and writes label, reference and status for the document's type. It must run
// inside bookIssue's locked section and after the journal step, since the postings carry
// head.glavna. It commits nothing itself, so a failed Result is enough for the caller to drop the
// work.
juce::Result Racun::bookByType (SQLtoXml& data, const juce::String& label, const juce::String& reference)
{
    const bool claim = jeTerjatevObveznost (head);
    auto& grid = *tableitems;
    const auto where = " WHERE id=" + juce::String (head.id);

    auto refuse = [] (const char* key) { return juce::Result::fail (TRANS (key)); };
    // A failed stock posting is told as the booking's own failure; its reason is in the log.
    auto post = [&] (bool out)
    {
        // A claim moves no stock, which counts as success.
        if (claim)
            return true;
        return (out ? grid.razknjiziZaloge (head.glavna) : grid.vknjiziZaloge (head.glavna)).wasOk();
    };

    switch (head.tip)
    {
        case 0:
        case 2:
        {
            // Type 0 posts with razknjiziZaloge and type 2 with vknjiziZaloge.
            if (!post (head.tip == 0))
                return refuse (postingFailed);
            head.oznaka = label;
            // The label is put into the head before getSklic, which works out the reference from
            // the head. A claim's reference arrives finished.
            head.sklic = claim ? reference : getSklic (head);
            // Label and reference may hold typed text, and an unescaped quote would end the SQL
            // string early.
            if (!data.sqlQueryNA ("UPDATE racun SET oznaka='" + MySQLtoXml::escapeString (head.oznaka) + "', sklic='"
                                      + MySQLtoXml::escapeString (head.sklic) + "'" + where,
                                  true))
                return refuse (postingFailed);
            // 41 waits for the fiscal confirmation, and finishIssue turns it into 40. Without a
            // fiscal step the status is 30 at once.
            head.status = head.nacinplacilafurs && companyRegisteredForVat() ? 41 : 30;
            if (!data.sqlQueryNA ("UPDATE racun SET status=" + juce::String (head.status) + where, true))
                return refuse (bookingFailed);
            return juce::Result::ok();
        }
        case 1:
        case 6:
        case 10:
        case 12:
        {
            // Type 1 posts no stock. Type 10 uses vknjiziZaloge, types 6 and 12 razknjiziZaloge.
            if (head.tip != 1 && !post (head.tip != 10))
                return refuse (postingFailed);
            head.oznaka = label;
            // Type 1 ignores the typed reference and writes back the one in its head.
            if (head.tip != 1)
                head.sklic = reference;
            head.status = 30;
            // Both texts start with the quote that closes the value of sklic, so the statement
            // reads sklic='...', status='30' and then the WHERE part.
            const auto status = head.tip == 10 ? juce::String ("',status=30") : juce::String ("', status='30'");
            if (!data.sqlQueryNA ("UPDATE racun SET oznaka='" + MySQLtoXml::escapeString (head.oznaka) + "', sklic='"
                                      + MySQLtoXml::escapeString (head.sklic) + status + where,
                                  true))
                return refuse (bookingFailed);
            return juce::Result::ok();
        }
        default:
            // For an ordinary new issue the missing journal operation has already stopped an
            // unknown type. Corrections and claims pass that check, so this is where theirs ends.
            MostrelLog::write (okActionTag, "ERROR: nepoznani tip dokumenta:" + juce::String (head.tip));
            return refuse (postingFailed);
    }
}

//==============================================================================
juce::String Racun::unconfirmedText (bool paid) const
{
    // NEEDS_TRANS just marks a key for the translation file; the text is looked up by TRANS below.
    // Type 2 has its own pair of texts, and %s in the chosen one becomes the document's label.
    const char* key = nullptr;
    if (head.tip == 2)
        key = paid ? NEEDS_TRANS ("Dobropis izdan vracilo ni potrjen") : NEEDS_TRANS ("Dobropis izdan ni potrjen");
    else
        key = paid ? NEEDS_TRANS ("Izdan placan ni potrjen") : NEEDS_TRANS ("Izdan ni potrjen");
    return TRANS (key).replace ("%s", head.oznaka);
}

juce::String Racun::eInvoiceNotWrittenText (bool paid, const juce::String& reason) const
{
    const char* key = paid ? NEEDS_TRANS ("Izdan placan eracun ni zapisan") : NEEDS_TRANS ("Izdan eracun ni zapisan");
    // The label goes in before the reason, so a %s inside the reason is left as it is.
    return TRANS (key).replace ("%s", head.oznaka).replace ("%r", reason);
}

// Runs after the commit, so nothing here takes the issue back. A failed confirmation or e-invoice
// is told in a box and the steps go on. The result says whether the final print succeeded, or is
// true where nothing is printed.
bool Racun::finishIssue (bool paid)
{
    const juce::String id (head.id);
    showHeadNumber();
    sklicValue = head.sklic;
    statusValue = head.status;

    auto& data = *tableitems;
    const bool fiscal = head.nacinplacilafurs && companyRegisteredForVat() && (head.tip == 0 || head.tip == 2);
    if (fiscal)
    {
        // The confirmed twin of the waiting status keeps the payment: 41, 51
        // and 61 become 40, 50 and 60.
        const int confirmed = head.status % 10 == 1 ? head.status - 1 : head.status;
        // The new status is written once the confirmation has succeeded, and the head follows once
        // the row is updated. If either fails, the waiting status stays in both places.
        if (davcno_potrdi()
            && data.sqlQueryNA ("UPDATE racun SET status=" + juce::String (confirmed) + " WHERE id=" + id, true))
        {
            head.status = confirmed;
            statusValue = head.status;
        }
        else
        {
            // The document is issued and booked, and paid when it was: only the
            // confirmation is left, and the resend does it. Nothing here is for
            // the user to fix, so the issue goes on to its print.
            showMessage (2, TRANS ("Opozorilo"), unconfirmedText (paid), this);
        }
    }

    // An e-invoice that cannot be written leaves the invoice issued and paid
    // as it is: the box says so and why, and the print is still offered.
    if (head.tip == 0 && head.nacinplacila == 6)
        if (const auto written = pripraviERacun(); written.failed())
            showMessage (2, TRANS ("Opozorilo"), eInvoiceNotWrittenText (paid, written.getErrorMessage()), this);

    // The document is issued whatever the steps after the booking answered.
    if (m_correctmode)
    {
        // With the flag off, repostOnClose does not post the stock back when the window closes.
        // The correction has just booked it.
        m_correctmode = false;
        setEditInsert (false);
    }
    updateTitleFlag = true;
    repaint();

    if (jeTerjatevObveznost (head))
    {
        // A claim is not printed here, so its window can close at once. The flag is set before the
        // listener is told.
        setCloseWindow (true);
        notifyMWindowListener();
        return true;
    }

    if (head.tip != 10 && head.tip != 12)
    {
        // The window is kept open after the print, whatever the print action did to the close
        // flag, and the print's own result is returned.
        const bool printed = printAction();
        setCloseWindow (false);
        return printed;
    }

    // Types 10 and 12 are not printed; their window stays open, and the listener is told of the
    // issue.
    setCloseWindow (false);
    notifyMWindowListener();
    return true;
}
