/*
 * Checks how a stored bank transaction becomes a proposal to pay a document, take a payment back
 * or refuse, and when that writes to the database. Both tests store documents and statement
 * entries through the fixture, read the entries back with storedTransactions and pass them to
 * propose. The first runs a table of single proposals and compares the links before and after. The
 * second also books, in order, because a reversal is matched only once the payment before it is
 * recorded.
 */
#include "tests/bank/StatementFixture.h"

#include "bank/PaymentMatching.h"

#include <map>

namespace
{
    using Kind = PaymentMatching::Kind;
} // namespace

// The cases share one database and nothing is removed between them, so each builds its own
// documents, statement and references.
TEST_F (StatementTest, theMatchingProposesByTheStoredRowsAndWritesNothing)
{
    // Each case's own documents: "one" an issued invoice of 122.00, "two" two
    // invoices of one reference, "received" a received invoice; "paidOne" a
    // transaction of 122.00 linked to "one" before.
    struct Case
    {
        // Shown by SCOPED_TRACE, so a failed expectation inside the loop tells which row of the
        // table it belongs to.
        const char* name;
        const char* reference; // a document name above, "" for none
        // The credit, with its sign. A credit of -122.00 and a debit of 122.00 come to the same
        // net sum, yet the first is expected as a reversal and the second as no match, so the two
        // columns can't be merged into one signed amount.
        const char* dobro;
        const char* breme;
        bool paidOne;
        // Makes the entry under test itself carry the link, unlike paidOne, which adds an earlier
        // entry. Such a transaction is expected as recorded, with no document and no amount.
        bool linked; // the transaction itself linked to "one"
        Kind kind;
        const char* document; // the document proposed, "" for none
        // The amount expected in the proposal. For an issued invoice it is credit less debit,
        // 130.00 - 8.00 = 122.00; for a received one the sign turns, so a debit of 122.00 gives
        // 122.00 and a credit gives -122.00. A reversal's amount is positive: -30.00 gives 30.00.
        // It stays 0.00 when no single document is found, the transaction is already linked or it
        // has no reference.
        const char* amount;
        juce::String text; // the question or the refusal; "#" stands for the document's label, "%" for the reference
    } const cases[] = {
        {"a credit of the reference", "one", "122.00", "0", false, false, Kind::payment, "one", "122.00",
         juce::translate ("vprasanje_zabelezi_placan_racun st:") + "#?"},
        {"an amount other than the one due is paid as booked", "one", "50.00", "0", false, false, Kind::payment, "one",
         "50.00", juce::translate ("vprasanje_zabelezi_placan_racun st:") + "#?"},
        {"credit less debit", "one", "130.00", "8.00", false, false, Kind::payment, "one", "122.00",
         juce::translate ("vprasanje_zabelezi_placan_racun st:") + "#?"},
        {"a debit pays a received invoice", "received", "0", "122.00", false, false, Kind::payment, "received",
         "122.00", juce::translate ("vprasanje_zabelezi_placan_racun st:") + "#?"},
        {"a reversal of a recorded payment", "one", "-122.00", "0", true, false, Kind::reversal, "one", "122.00",
         juce::translate ("vprasanje_storno_placila st:") + "# (122.00)?"},
        {"a reversal of an amount no payment had", "one", "-30.00", "0", true, false, Kind::notMatched, "one", "30.00",
         juce::translate ("storno_brez_placila") + " # 30.00"},
        {"a reversal without any payment", "one", "-122.00", "0", false, false, Kind::notMatched, "one", "122.00",
         juce::translate ("storno_brez_placila") + " # 122.00"},
        {"a debit against an issued invoice", "one", "0", "122.00", false, false, Kind::notMatched, "one", "-122.00",
         juce::translate ("Znesek za placilo ni podan") + " '%'"},
        {"a credit against a received invoice", "received", "122.00", "0", false, false, Kind::notMatched, "received",
         "-122.00", juce::translate ("Znesek za placilo ni podan") + " '%'"},
        {"a reference no document carries", "none", "122.00", "0", false, false, Kind::notMatched, "", "0.00",
         juce::translate ("ni racuna s tem sklicem") + " '%'"},
        {"a reference of two documents", "two", "122.00", "0", false, false, Kind::notMatched, "", "0.00",
         juce::translate ("placilu ustreza vec racunov")},
        {"a transaction linked before", "one", "122.00", "0", false, true, Kind::recorded, "", "0.00",
         juce::translate ("nakazilo ze zabelezeno")},
        {"no reference", "", "122.00", "0", false, false, Kind::noReference, "", "0.00", {}},
    };

    int caseNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The number keeps references of different cases apart: the first case uses "SI00 1-one",
        // the second "SI00 2-one". With one shared reference, the second case would already find
        // several documents.
        const auto prefix = "SI00 " + std::to_string (++caseNumber) + "-";
        std::map<std::string, int> documents;
        documents["one"] = addReferenced (prefix + "one");
        documents["received"] = addReferenced (prefix + "received", 10);
        // Added twice on purpose: two documents under one reference are what the case "two" needs
        // to be refused as ambiguous. Their ids aren't kept, since no case expects one of them to
        // be proposed.
        addReferenced (prefix + "two");
        addReferenced (prefix + "two");

        const int statement = addStatement ("IZP-" + std::to_string (caseNumber));
        // Stored before the entry under test, so that entry comes last in the statement. The link
        // alone stands for the earlier payment; the invoice's paid sum stays 0.00.
        if (c.paidOne)
            addEntry (statement, prefix + "one", "122.00", "0", documents["one"]);
        const auto sklic = *c.reference != 0 ? prefix + c.reference : std::string();
        const int entry = addEntry (statement, sklic, c.dobro, c.breme, c.linked ? documents["one"] : 0);
        // A snapshot of each transaction and its link, taken after the setup. COALESCE matters:
        // without it an unlinked row would give NULL, GROUP_CONCAT would skip it, and its absence
        // would hide the row from the comparison.
        const auto before = db.value ("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(racun, '-'))) FROM transakcija");

        const auto stored = PaymentMatching::storedTransactions (statement);
        ASSERT_EQ (stored.size(), c.paidOne ? 2u : 1u);
        // The newest entry is the one under test; with paidOne the row before it is the earlier
        // payment.
        const auto& transaction = stored.back();
        ASSERT_EQ (transaction.id, entry);
        EXPECT_EQ (transaction.bizpisekOznaka, juce::String ("IZP-" + std::to_string (caseNumber)));

        const auto proposal = PaymentMatching::propose (transaction);
        EXPECT_EQ (proposal.kind, c.kind);
        EXPECT_EQ (proposal.transaction.id, entry);
        // A proposal without a document is expected to carry the id -1.
        const int document = *c.document != 0 ? documents[c.document] : -1;
        EXPECT_EQ (proposal.document.id, document);
        EXPECT_EQ (proposal.amount.toString2(), c.amount);
        const auto label =
            document > 0 ? db.value ("SELECT oznaka FROM racun WHERE id=" + std::to_string (document)) : std::string();
        // Fills in what is known only now. The first case turns "#?" into the invoice's stored
        // label followed by a question mark.
        const auto expected = c.text.replace ("#", label).replace ("%", sklic);
        EXPECT_EQ (proposal.isOffered() ? proposal.question : proposal.refusal, expected);
        // The text that doesn't apply must be empty, so a caller can't show a question and a
        // refusal together. Without a reference both are empty.
        EXPECT_EQ (proposal.isOffered() ? proposal.refusal : proposal.question, juce::String());

        // Proposing must leave the paid sums alone even where it finds a payment or a reversal;
        // only book may change them.
        EXPECT_EQ (paid (documents["one"]), "0.00");
        EXPECT_EQ (paid (documents["received"]), "0.00");
        EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(racun, '-'))) FROM transakcija"), before);
    }
    EXPECT_TRUE (dialogs.getShown().empty()) << "the matching shows and asks nothing";
}

// The list is read once, before anything is booked, and the same copies are proposed again later.
// Changed answers therefore show that propose looks at the database and not at what the copies
// held when read.
TEST_F (StatementTest, eachTransactionIsProposedAsTheOnesBeforeItLeftTheDatabase)
{
    const int invoice = addReferenced ("SI00 9-1");
    const int statement = addStatement ("IZP-9");
    addEntry (statement, "SI00 9-1", "122.00");
    addEntry (statement, "SI00 9-1", "-122.00");
    // An inactive entry here and an active one in another statement, both with the same reference.
    // Either would raise the expected count of two if the query missed its condition.
    db.exec ("UPDATE transakcija SET active=0 WHERE id=" + std::to_string (addEntry (statement, "SI00 9-1", "5")));
    addEntry (addStatement ("IZP-10"), "SI00 9-1", "7");

    const auto stored = PaymentMatching::storedTransactions (statement);
    ASSERT_EQ (stored.size(), 2u) << "the active transactions of the statement only";
    // Ids must rise, because booking in list order has to meet the payment before its reversal.
    EXPECT_LT (stored[0].id, stored[1].id);
    EXPECT_EQ (PaymentMatching::propose (stored[1]).kind, Kind::notMatched) << "no payment to take back yet";

    const auto payment = PaymentMatching::propose (stored[0]);
    ASSERT_EQ (payment.kind, Kind::payment);
    ASSERT_TRUE (PaymentMatching::book (payment, nullptr).wasOk());
    EXPECT_EQ (paid (invoice), "122.00");
    // Asked again with the unchanged copy, the payment is refused, so going through a statement
    // twice doesn't pay 122.00 twice.
    EXPECT_EQ (PaymentMatching::propose (stored[0]).refusal, juce::translate ("nakazilo ze zabelezeno"));

    const auto reversal = PaymentMatching::propose (stored[1]);
    ASSERT_EQ (reversal.kind, Kind::reversal);
    ASSERT_TRUE (PaymentMatching::book (reversal, nullptr).wasOk());
    // The reversal takes 122.00 off the 122.00 paid, which leaves the invoice open again.
    EXPECT_EQ (paid (invoice), "0.00");
    EXPECT_EQ (linkOf (stored[1].id), std::to_string (invoice)) << "a reversal stays linked, never offered again";
    EXPECT_EQ (PaymentMatching::propose (stored[1]).refusal, juce::translate ("nakazilo ze zabelezeno"));
    EXPECT_EQ (dialogs.getShown().size(), 2u) << "the two result boxes, no question";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
