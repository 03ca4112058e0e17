/*
 * Checks how the payments of a stored statement are matched to invoices by their reference, asked
 * about one by one and recorded. Statements get into the database either by direct rows or by an
 * import from a written file; okAction of PregledBazeTransakcija then runs the matching, which a
 * BankaProgressThread also does at the end of its import. Answers are queued in dialogs
 * beforehand, and afterwards the tests compare the boxes, the closing summary, and the paid amount
 * and status of the invoices. A payment recorded once must not be offered again in a later run.
 */
#include "tests/bank/StatementFixture.h"

#include "data/values/PaymentReference.h"

namespace
{
    // The leading question mark belongs to the boxes that use up a queued answer. The other two
    // are only shown.
    const char* const question = "?okno_transakcija_placaj";
    const char* const paidBox = "okno Placilo racuna";
    const char* const finalBox = "Iskanje placil izpiska";
} // namespace

TEST_F (StatementTest, matchingPaysTheOneInvoiceOfEachReferenceAndListsTheRest)
{
    // The references of each case's own invoices: "one" a single issued
    // invoice (status 40), "part" one awaiting confirmation (status 41),
    // "two" two invoices, "received" a received invoice, "none" no invoice.
    struct Entry
    {
        const char* reference; // one of the names above, or "" for an empty one
        const char* dobro;
        // A linked entry must bring no question and no line in the summary, and the invoice's paid
        // amount stays as it was.
        bool linkedBefore = false; // already linked to the "one" invoice
    };
    struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        // One for each question, in order: 1 is Yes, 2 declines and 0 cancels. Both 2 and 0 leave
        // the invoice unpaid and put the same line into the summary.
        std::vector<int> answers;
        std::initializer_list<const char*> boxes;
        std::vector<juce::String> lines; // after the header, "%" standing for the case's reference prefix
        const char* paidOne;
        // The status follows the amount: 40 becomes 60 when the whole 122.00 is paid, and 41
        // becomes 51 when only 50.00 of it is. Without a payment both stay as they were.
        int statusOne;
        const char* paidPart;
        int statusPart;
        int linkedAfter; // transactions of the statement linked to an invoice
    } const cases[] = {
        {"a statement without transactions", {}, {}, {finalBox}, {}, "0.00", 40, "0.00", 41, 0},
        {"every reference of one unlinked invoice, all answered Yes",
         {{"one", "122.00"}, {"part", "50.00"}},
         {1, 1},
         {question, paidBox, question, paidBox, finalBox},
         {},
         "122.00",
         60,
         "50.00",
         51,
         2},
        {"a transaction linked before: recorded, nothing listed",
         {{"one", "122.00", true}},
         {},
         {finalBox},
         {},
         "0.00",
         40,
         "0.00",
         41,
         1},
        {"a reference of two invoices",
         {{"two", "122.00"}},
         {},
         {finalBox},
         {"placilu ustreza vec racunov"},
         "0.00",
         40,
         "0.00",
         41,
         0},
        {"a reference no invoice carries",
         {{"none", "122.00"}},
         {},
         {finalBox},
         {juce::translate ("ni racuna s tem sklicem") + " '%none'"},
         "0.00",
         40,
         "0.00",
         41,
         0},
        {"an empty reference", {{"", "122.00"}}, {}, {finalBox}, {}, "0.00", 40, "0.00", 41, 0},
        {"a credit against a received invoice is not offered",
         {{"received", "122.00"}},
         {},
         {finalBox},
         {juce::translate ("Znesek za placilo ni podan") + " '%received'"},
         "0.00",
         40,
         "0.00",
         41,
         0},
        {"a payment declined after a failure, then one cancelled",
         {{"none", "10.00"}, {"one", "122.00"}, {"part", "50.00"}},
         {2, 0},
         {question, question, finalBox},
         {juce::translate ("ni racuna s tem sklicem") + " '%none'", juce::translate ("placilo ni potrjeno") + " '%one'",
          juce::translate ("placilo ni potrjeno") + " '%part'"},
         "0.00",
         40,
         "0.00",
         41,
         0},
    };

    int caseNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one database, so each has its own prefix, such as SI00 5- for the fifth.
        // Without it the invoices called one would share a reference from the second case on and
        // be ambiguous.
        const auto prefix = "SI00 " + std::to_string (++caseNumber) + "-";
        const int one = addReferenced (prefix + "one");
        // Status 41 in place of the 40 that the invoice called one starts with.
        const int part = addReferenced (prefix + "part", 0, 41);
        addReferenced (prefix + "two");
        addReferenced (prefix + "two");
        const int received = addReferenced (prefix + "received", 10);

        const auto label = "IZP-" + std::to_string (caseNumber);
        const int statement = addStatement (label);
        // An empty reference is passed on as empty. With the prefix put before it, it would become
        // a reference that no invoice carries and be listed as a failure.
        for (const auto& e : c.entries)
            addEntry (statement, *e.reference != 0 ? prefix + e.reference : std::string(), e.dobro, "0",
                      e.linkedBefore ? one : 0);

        for (int answer : c.answers)
            dialogs.thenAnswer (answer);
        const auto before = dialogs.getShown().size();
        {
            // The browser lives only in this block, so it is gone before the results are read.
            // okAction has to return true even when nothing was paid.
            PregledBazeTransakcija browser (statement, 0);
            EXPECT_TRUE (browser.okAction());
        }

        EXPECT_EQ (boxesSince (before), titlesOf (c.boxes));
        std::vector<juce::String> failures;
        // The text is translated while it still has its percent sign, and the prefix goes in
        // afterwards: '%none' becomes 'SI00 5-none' in the fifth case. Lines the table has already
        // translated pass through, as juce::translate returns a text it does not know unchanged.
        for (const auto& line : c.lines)
            failures.push_back (juce::translate (line).replace ("%", prefix));
        // True as soon as one entry has a reference, even if it matched nothing or was linked
        // before. It is false for the statement without transactions and for the one with an empty
        // reference, whose summary is worded differently.
        bool offered = false;
        for (const auto& e : c.entries)
            offered = offered || *e.reference != 0;
        EXPECT_EQ (dialogs.getShown().back().text, summaryOf (statement, failures, offered));

        EXPECT_EQ (paid (one), c.paidOne);
        EXPECT_EQ (status (one), c.statusOne);
        EXPECT_EQ (paid (part), c.paidPart);
        EXPECT_EQ (status (part), c.statusPart);
        EXPECT_EQ (paid (received), "0.00");
        // COUNT of a column leaves out NULL, so this counts the transactions that have an invoice.
        EXPECT_EQ (db.value ("SELECT COUNT(racun) FROM transakcija WHERE bizpisek=" + std::to_string (statement)),
                   std::to_string (c.linkedAfter));
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, aPaidTransactionIsLinkedToItsInvoiceAndNeverPaysTwice)
{
    const int invoice = addReferenced ("SI00 2024-77");
    const int statement = addStatement ("IZP-77");
    const int entry = addEntry (statement, "SI00 2024-77", "61.00");

    // One answer serves both runs, as the second must ask nothing.
    dialogs.thenAnswer (1);
    PregledBazeTransakcija (statement, 0).okAction();
    EXPECT_EQ (linkOf (entry), std::to_string (invoice));
    EXPECT_EQ (paid (invoice), "61.00");
    EXPECT_EQ (dialogs.getShown().back().title, juce::String::fromUTF8 ("Pla\xc4\x8dila z ban\xc4\x8dnega izpiska"));
    EXPECT_EQ (dialogs.getShown().back().text,
               juce::String::fromUTF8 ("Izpisek IZP-77 z dne 31.05.2024, ra\xc4\x8dun SI56 1910 0000 0123 438.\n"
                                       "Vsa nakazila s sklicem dokumenta so zabele\xc5\xbe"
                                       "ena kot pla\xc4\x8dila."))
        << "the statement named by its label, day and account";

    // The link set by the first run is what keeps the second from offering the entry again.
    const auto before = dialogs.getShown().size();
    PregledBazeTransakcija (statement, 0).okAction();
    EXPECT_EQ (boxesSince (before), titlesOf ({finalBox})) << "no question for a transaction paid before";
    EXPECT_EQ (paid (invoice), "61.00");
    // 61.00 is half of 122.00, so the invoice is paid in part and has status 50, not 60.
    EXPECT_EQ (status (invoice), 50);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, eachPaymentOfABatchPaysItsInvoiceByItsReferenceAsTheBankWritesIt)
{
    // Stored without blanks or hyphen, while the bank's file below writes SI00 2026-001234; the
    // two have to count as the same reference.
    const int si = addReferenced ("SI002026001234");
    const int rf = addReferenced (sklicRF ("539007547034").toStdString());
    // Makes sure that the invoice carries the check digits 18, on which the entry with RF19 below
    // depends.
    ASSERT_EQ (db.value ("SELECT sklic FROM racun WHERE id=" + std::to_string (rf)), "RF18539007547034");

    auto part = [] (const char* amount, const char* reference)
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.reference = juce::String (reference);
        e.additional = juce::String ("Racun");
        return e;
    };
    CamtStatement statement;
    statement.id = "IZP-BATCH";
    statement.account = companyIban;
    // The sum of the two parts, 122.00 and 100.00.
    statement.entries.front().amount = juce::String ("222.00");
    statement.entries.front().batch = {part ("122.00", "SI00 2026-001234"), part ("100.00", "RF18 5390 0754 7034")};
    // Wrong check digits name no invoice, however the blanks fall.
    statement.entries.push_back (part ("122.00", "RF19 5390 0754 7034"));
    // A bank reference of its own keeps this entry apart from the batch in front of it.
    statement.entries.back().servicerReference = "REF-2";
    const auto file = CamtWriter::writeFile (CamtWriter::toXml (statement), folder, "batch.xml");

    // The statement is stored here without a worker, so no matching follows by itself and the test
    // starts it further down.
    Banka banka (file.getFullPathName());
    int counter = 0;
    ASSERT_TRUE (banka.saveNakazila (counter, 2, nullptr).wasOk());
    EXPECT_EQ (counter, 0) << "no worker, no progress";

    // Two answers for three payments, because the one with RF19 finds no invoice and is only
    // listed.
    dialogs.thenAnswer (1);
    dialogs.thenAnswer (1);
    const auto before = dialogs.getShown().size();
    PregledBazeTransakcija (banka.getIzpisekID(), 0).okAction();

    EXPECT_EQ (boxesSince (before), titlesOf ({question, paidBox, question, paidBox, finalBox}));
    EXPECT_EQ (
        dialogs.getShown().back().text,
        summaryOf (banka.getIzpisekID(), {juce::translate ("ni racuna s tem sklicem") + " 'RF19 5390 0754 7034'"}));
    EXPECT_EQ (paid (si), "122.00");
    EXPECT_EQ (paid (rf), "100.00");
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, onlyBookedMoneyPaysAndAReversalTakesBackThePaymentItNames)
{
    const int reversed = addReferenced ("SI00 8-R");
    const int part = addReferenced ("SI00 8-P");

    // BOOK marks an entry the bank has booked, PDNG one that is still pending. Each call gives its
    // own servicer reference, so a later file's entry is not taken for an earlier one.
    auto entry = [] (const char* amount, const char* reference, const char* status, const char* servicer)
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.reference = juce::String (reference);
        e.additional = juce::String ("Racun");
        e.status = juce::String (status);
        e.servicerReference = servicer;
        return e;
    };
    auto file = [this] (const char* label, const char* day, std::vector<CamtEntry> entries)
    {
        CamtStatement s;
        s.id = label;
        s.account = companyIban;
        s.version08 = true;
        s.balanceDate = juce::String (day);
        s.entries = std::move (entries);
        return CamtWriter::writeFile (CamtWriter::toXml (s), folder, juce::String (label) + ".xml").getFullPathName();
    };
    // Returns the id of the first statement stored, or 0 if there is none, so that getFirst is not
    // asked of an empty list.
    auto import = [] (const juce::String& path)
    {
        BankaProgressThread worker (juce::StringArray (path), nullptr);
        EXPECT_TRUE (worker.runThread());
        return worker.getIzpisekIds().isEmpty() ? 0 : worker.getIzpisekIds().getFirst();
    };

    // Day one: R paid in full, a part of P pending.
    dialogs.thenAnswer (1);
    auto before = dialogs.getShown().size();
    import (file ("IZP-D1", "2018-06-01",
                  {entry ("122.00", "SI00 8-R", "BOOK", "D1-1"), entry ("50.00", "SI00 8-P", "PDNG", "D1-2")}));
    // Two entries but only one question: the pending one is left out, counted in the import's box
    // and leaves its invoice at 0.00.
    EXPECT_EQ (boxesSince (before), titlesOf ({"ImportBank", question, paidBox, finalBox}));
    EXPECT_TRUE (dialogs.getShown()[before].text.contains (juce::translate ("ImportBank_file_left_out") + " 1"))
        << dialogs.getShown()[before].text;
    EXPECT_EQ (paid (reversed), "122.00");
    EXPECT_EQ (paid (part), "0.00");

    // Day two: the bank reverses R's payment and books P's part; a reference
    // the payer wrote only as text names no invoice.
    auto reversal = entry ("122.00", "SI00 8-R", "BOOK", "D2-1");
    reversal.indicator = juce::String ("DBIT");
    reversal.reversal = juce::String ("true");
    auto textOnly = entry ("7.00", "", "BOOK", "D2-3");
    // With the reference removed, only the free text is left. The summary still quotes SI00 8-404
    // from it, and as no invoice has that reference, nothing is asked.
    textOnly.reference.reset();
    textOnly.additional.reset();
    textOnly.unstructured = juce::String ("Placilo SI00 8-404");
    dialogs.thenAnswer (1).thenAnswer (1);
    before = dialogs.getShown().size();
    const int dayTwo =
        import (file ("IZP-D2", "2018-06-02", {reversal, entry ("50.00", "SI00 8-P", "BOOK", "D2-2"), textOnly}));
    // Three entries but two questions, since the one with only text goes straight into the closing
    // summary.
    EXPECT_EQ (boxesSince (before), titlesOf ({"ImportBank", question, paidBox, question, paidBox, finalBox}));
    // Of one day the payments come before the reversals.
    EXPECT_TRUE (
        dialogs.getShown()[before + 1].text.startsWith (juce::translate ("vprasanje_zabelezi_placan_racun st:")))
        << dialogs.getShown()[before + 1].text;
    // The reversal stands first in the file and is still asked about second, so the order comes
    // from the matching and not from the file.
    EXPECT_TRUE (dialogs.getShown()[before + 3].text.startsWith (juce::translate ("vprasanje_storno_placila st:")))
        << dialogs.getShown()[before + 3].text;
    EXPECT_EQ (dialogs.getShown().back().text,
               summaryOf (dayTwo, {juce::translate ("ni racuna s tem sklicem") + " 'SI00 8-404'"}));
    EXPECT_EQ (paid (reversed), "0.00");
    EXPECT_EQ (status (reversed), 30) << "issued and unpaid again";
    EXPECT_EQ (paid (part), "50.00");

    // A later search offers neither again.
    before = dialogs.getShown().size();
    // No answer is queued for this run, as both the payment and the reversal are already recorded.
    PregledBazeTransakcija (dayTwo, 0).okAction();
    EXPECT_EQ (boxesSince (before), titlesOf ({finalBox}));
    EXPECT_EQ (paid (reversed), "0.00");
    EXPECT_EQ (paid (part), "50.00");

    // A reversal of an amount no payment of the invoice had is listed.
    auto odd = reversal;
    odd.amount = juce::String ("30.00");
    odd.servicerReference = "D3-1";
    before = dialogs.getShown().size();
    import (file ("IZP-D3", "2018-06-03", {odd}));
    EXPECT_EQ (boxesSince (before), titlesOf ({"ImportBank", finalBox}));
    EXPECT_TRUE (dialogs.getShown().back().text.contains (juce::translate ("storno_brez_placila")))
        << dialogs.getShown().back().text;
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
