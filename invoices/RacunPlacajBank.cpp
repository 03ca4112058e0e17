/*
 * Books bank transactions against documents, so that the paid sum in racun and the link in
 * transakcija change together under one set of locks. Two entry points take a document the caller
 * has filled in and go through postConfirmed, which also shows the result. The other two use only
 * the id of the caller's document and have findById read the rest afresh. Both ways end in
 * payAndLink, which lets the section pay or reverse, writes the link and finishes the section.
 */
#include "RacunPlacaj.h"
#include "RacunPlacajSection.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    const char* const writeFailed = "Cannot write transakcija to databse";

    /** Pays or reverses the document of the row inside the section and writes the
        transaction's link in the same section, so both are stored or neither.
        A reversal unlinks the transaction unless keepLink: a bank's reversal
        stays linked to the document whose payment it took back. */
    juce::Result payAndLink (RacunPlacajSection& section, racun& document, Decimal amount, bool reversal,
                             int transakcijaId, bool& paid, bool keepLink = false)
    {
        // keepLink is tested first because it comes together with reversal: postConfirmed passes
        // the same flag for both.
        const char* tag = keepLink   ? "Racun::Placaj::bookMatchedReversal"
                          : reversal ? "Racun::Placaj::unlinkTransaction"
                                     : "Racun::Placaj::linkTransaction";
        // pay and reverse make their own checks and save the racun row, but leave the section
        // open, so the link below is written under the same locks.
        const auto outcome = reversal ? section.reverse (document, amount) : section.pay (document, amount);
        paid = outcome.paid;
        // A refusal still has to end the section. It returns before the link is written, so the
        // transaction's racun column stays as it was.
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
        // finish comes before the two flags are tested, so the section is ended even when the
        // UPDATE of the link failed.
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
        // On success the section stays open and payAndLink finishes it; once it is open, a refusal
        // here or in the caller has to finish it first.
        if (!section.isOpen())
            return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));

        const auto tree = section.fetchAmounts (Racun::Placaj::whereId (racunId, false));
        const auto rows = RacunPlacajSection::rowsOf (tree.get());
        if (rows.size() != 1)
        {
            section.finish();
            return RacunPlacajSection::refuse (TRANS ("placilu ustreza vec racunov"));
        }
        // tip and skupaj now come from the stored row, not from the caller. The payment date is
        // not part of it, so the caller sets that afterwards.
        document = RacunPlacajSection::fromAmountRow (*rows[0]);
        return juce::Result::ok();
    }

    /** Books a payment the user agreed to (or a bank's reversal, which stays
        linked to its document) in one section of its own, unless the
        transaction is already linked; tells the outcome. */
    juce::Result postConfirmed (SQLtoXml* lockedSection, racun& document, Decimal amount, bool reversal,
                                int transakcijaId, juce::Component* resultOver)
    {
        // true adds the write lock on transakcija, which isLinked and the UPDATE of the link both
        // need.
        RacunPlacajSection section (lockedSection, true);
        if (!section.isOpen())
            return RacunPlacajSection::refuse (TRANS ("Ni uspelo shraniti placila"));
        // Tested under the lock that also covers the write. If two windows confirm the same
        // transaction, the second waits for the first and then finds the link.
        if (section.isLinked (transakcijaId))
        {
            section.finish();
            return RacunPlacajSection::refuse (TRANS ("nakazilo ze zabelezeno"));
        }

        bool paid = false;
        const auto posted = payAndLink (section, document, amount, reversal, transakcijaId, paid, reversal);
        // Comes after payAndLink has finished the section, and only for a booking that succeeded;
        // document.status is by then the new one, from which showResult picks its text.
        if (posted.wasOk())
            RacunPlacajSection::showResult (document, paid, resultOver);
        return posted;
    }
} // namespace

//==============================================================================
Decimal Racun::Placaj::transactionAmount (int tip, Decimal dobro, Decimal breme)
{
    // With dobro 50 and breme 0 this gives 50 for tip 0 and -50 for tip 10. pay and reverse refuse
    // an amount whose sign does not fit the document, so the order of the subtraction decides
    // whether a transaction can be booked.
    return tip == 0 || tip == 2 ? dobro - breme : breme - dobro;
}

// Needs more of the document than its id: pay takes the amount due from skupaj unless VAT is
// deducted, and writes opombaplacila back to the row. The document is a copy, so the caller's
// object keeps its old date and status.
juce::Result Racun::Placaj::bookMatchedPayment (int transakcijaId, racun document, Decimal amount,
                                                const juce::String& datum, juce::Component* resultOver,
                                                SQLtoXml* lockedSection)
{
    document.datumplacila = datum;
    return postConfirmed (lockedSection, document, amount, false, transakcijaId, resultOver);
}

// The amount keeps the sign of a payment and is not negated by the caller, because reverse does
// the subtraction.
juce::Result Racun::Placaj::bookMatchedReversal (int transakcijaId, racun document, Decimal amount,
                                                 const juce::String& datum, juce::Component* resultOver,
                                                 SQLtoXml* lockedSection)
{
    document.datumplacila = datum;
    return postConfirmed (lockedSection, document, amount, true, transakcijaId, resultOver);
}

// Uses only the id of chosen. No message is shown, so the caller learns the outcome from the
// Result alone.
juce::Result Racun::Placaj::linkTransaction (int transakcijaId, racun chosen, Decimal dobro, Decimal breme,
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
    return payAndLink (section, document, Racun::Placaj::transactionAmount (document.tip, dobro, breme), false,
                       transakcijaId, paid);
}

// Needs the dobro and breme the transaction was linked with, so that the same amount comes off
// again: 50 linked and 50 unlinked leave the paid sum where it was.
juce::Result Racun::Placaj::unlinkTransaction (int transakcijaId, racun chosen, Decimal dobro, Decimal breme,
                                               const juce::String& datum, SQLtoXml* lockedSection)
{
    // Without a document there is no payment to take back, so this counts as success and no
    // section is opened.
    if (chosen.id < 1)
        return juce::Result::ok();

    RacunPlacajSection section (lockedSection, true);
    racun document;
    if (const auto found = findById (section, chosen.id, document); found.failed())
        return found;

    document.datumplacila = datum;
    bool paid = false;
    return payAndLink (section, document, Racun::Placaj::transactionAmount (document.tip, dobro, breme), true,
                       transakcijaId, paid);
}
