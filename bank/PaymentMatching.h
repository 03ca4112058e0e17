#pragma once

#include "transakcija.h"

#include <vector>

namespace juce
{
    class Component;
}

/**
    The payment matching of bank transactions: which document a stored
    transaction pays by its payment reference, by how much, and what the user
    is to be asked before it is booked, or why nothing can be offered.

    A reference matches the one document whose stored reference reads the same
    (Racun::Placaj::whereSklic). A credit pays it; a transaction of negative
    amount, as the import stores a bank's reversal, takes back a payment that
    a transaction linked to the document made of exactly that amount. A
    document is paid once per bank entry: a transaction equal to one that
    paid the document (the same entry stored twice) offers nothing, and one
    equal to a transaction whose payment of the document the user refused
    is listed as declined without asking again.
    Proposing reads the database, on a connection of its own and on any
    thread, and writes and shows nothing; the screens ask the question
    (PaymentOffer), and book() posts what the user agreed to, on the message
    thread. Each proposal reads the database as it stands then, so a payment
    booked for one transaction is seen by the proposal of the next.
*/
class PaymentMatching
{
public:
    enum class Kind
    {
        noReference, ///< nothing to offer and nothing to list
        notMatched,  ///< listed with its refusal
        recorded,    ///< paid by this transaction before: nothing to offer, and nothing wrong
        payment,
        reversal
    };

    struct Proposal
    {
        Kind kind = Kind::noReference;
        transakcija transaction;
        /** The document the reference names: `id`, `tip`, `oznaka` and the
            amounts of the amount query; empty when none matched. */
        racun document;
        /** What is paid or taken back, in the sign of a payment of the document. */
        Decimal amount;
        /** The question to ask before booking, translated. */
        juce::String question;
        /** Why nothing is offered, translated, as the list of failures shows it. */
        juce::String refusal;

        bool isOffered() const noexcept { return kind == Kind::payment || kind == Kind::reversal; }
    };

    /** The active transactions of the statement by date, of one date the
        payments before the reversals, then by id; with the statement's label;
        empty when the read failed. */
    static std::vector<transakcija> storedTransactions (int bizpisekId);

    /** What to offer for one transaction (its `id`, `sklic`, `dobro`, `breme`
        and `datum` count). */
    static Proposal propose (const transakcija& transaction);

    /** The refusal listed for a proposal the user did not agree to. */
    static juce::String declined (const Proposal& proposal);

    /** Remembers that the user refused an offered payment (answered No), for
        its document: neither this transaction nor one of the same bank entry
        offers it again. Fails with the text to list when the write failed. */
    static juce::Result recordRefusal (const Proposal& proposal);

    /** Books an offered proposal the user agreed to (Racun::Placaj's
        bookMatchedPayment or bookMatchedReversal); the box that tells the
        outcome comes up over resultOver. */
    static juce::Result book (const Proposal& proposal, juce::Component* resultOver);
};
