/*
 * Checks the payment operations without the dialog: recording, reversing, recomputing the status
 * and paying the whole rest. A test stores a document in a chosen state, calls the static
 * functions of Racun::Placaj and reads status, paid total and payment list back through the
 * fixture's connection. A payment is measured against the total in the record passed in, while a
 * recomputation or placajVse gets only an id and works from what is stored. The last tests cover
 * what must hold around a booking: two threads at once, a failed posting, and a caller's own
 * locked section.
 */
#include "tests/invoices/PaymentsFixture.h"

#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/PostingRollback.h"

#include <latch>
#include <thread>

namespace
{
    enum class Operation
    {
        pay,
        reverse,
        recompute
    };
} // namespace

TEST_F (PaymentsTest, statusMovesByThePaymentReversalAndRecomputationTables)
{
    // The invoice is 1 x 100.00 at 22 %: 122.00 due.
    const struct
    {
        // With nothing paid the status is 30, 40 or 41, with part paid 50 or 51, with all paid 60
        // or 61. The final 1 is kept: 41 goes to 51 or 61, and an emptied 61 returns to 41. An
        // emptied 60 returns to 40 if the newest fiscal row has an EOR, otherwise to 30. A
        // recomputed 50 with nothing paid becomes 40 even without a fiscal row. Statuses 10, 20
        // and 26 refuse a payment, and 26 refuses a reversal and a recomputation too.
        const char* name;
        int before;
        const char* paidBefore;
        Operation operation;
        const char* amount;
        const char* eor; // newest fiscal row: nullptr none, "" one without EOR
        int after;
        const char* paidAfter;
        const char* refusal; // nullptr when it succeeds
    } cases[] = {
        {"part payment from 30", 30, "0", Operation::pay, "40", nullptr, 50, "40.00", nullptr},
        {"full payment from 30", 30, "0", Operation::pay, "122", nullptr, 60, "122.00", nullptr},
        {"part payment from 40", 40, "0", Operation::pay, "40", nullptr, 50, "40.00", nullptr},
        {"full payment from 40", 40, "0", Operation::pay, "122", nullptr, 60, "122.00", nullptr},
        {"part payment from 41", 41, "0", Operation::pay, "40", nullptr, 51, "40.00", nullptr},
        {"full payment from 41", 41, "0", Operation::pay, "122", nullptr, 61, "122.00", nullptr},
        {"more on 50", 50, "40", Operation::pay, "10", nullptr, 50, "50.00", nullptr},
        {"the rest on 50", 50, "40", Operation::pay, "82", nullptr, 60, "122.00", nullptr},
        {"more on 51", 51, "40", Operation::pay, "10", nullptr, 51, "50.00", nullptr},
        {"the rest on 51", 51, "40", Operation::pay, "82", nullptr, 61, "122.00", nullptr},
        {"payment on 60", 60, "122", Operation::pay, "1", nullptr, 60, "122.00", "Racun ze placan"},
        {"payment on 61", 61, "122", Operation::pay, "1", nullptr, 61, "122.00", "Racun ze placan"},
        {"emptying a confirmed 60", 60, "122", Operation::reverse, "122", "EOR-1", 40, "0.00", nullptr},
        {"emptying an unconfirmed 60", 60, "122", Operation::reverse, "122", nullptr, 30, "0.00", nullptr},
        {"newest fiscal row without EOR", 60, "122", Operation::reverse, "122", "", 30, "0.00", nullptr},
        {"emptying a 61", 61, "122", Operation::reverse, "122", nullptr, 41, "0.00", nullptr},
        {"part reversal of 60", 60, "122", Operation::reverse, "22", nullptr, 50, "100.00", nullptr},
        {"part reversal of 61", 61, "122", Operation::reverse, "22", nullptr, 51, "100.00", nullptr},
        {"emptying a 51", 51, "40", Operation::reverse, "40", nullptr, 41, "0.00", nullptr},
        {"reversal above the paid total", 50, "40", Operation::reverse, "50", nullptr, 50, "40.00",
         "Znesek vracila je vecji od placanega"},
        {"recomputing an emptied 60", 60, "0", Operation::recompute, nullptr, "EOR-1", 40, "0.00", nullptr},
        {"recomputing an emptied 61", 61, "0", Operation::recompute, nullptr, nullptr, 41, "0.00", nullptr},
        {"recomputing an emptied 50", 50, "0", Operation::recompute, nullptr, nullptr, 40, "0.00", nullptr},
        {"recomputing a paid 30", 30, "122", Operation::recompute, nullptr, nullptr, 60, "122.00", nullptr},
        {"recomputing a part-paid 41", 41, "40", Operation::recompute, nullptr, nullptr, 51, "40.00", nullptr},
        {"recomputing a 60 no longer covered", 60, "100", Operation::recompute, nullptr, nullptr, 50, "100.00",
         nullptr},
        {"payment before the issue", 10, "0", Operation::pay, "40", nullptr, 10, "0.00", "Racun ni izdan"},
        {"payment while issuing", 20, "0", Operation::pay, "40", nullptr, 20, "0.00", "Racun ni izdan"},
        {"payment of a cancelled one", 26, "0", Operation::pay, "40", nullptr, 26, "0.00", "Racun ni izdan"},
        {"reversal on a cancelled one", 26, "40", Operation::reverse, "40", nullptr, 26, "40.00", "Racun ni izdan"},
        {"recomputing a cancelled one", 26, "122", Operation::recompute, nullptr, nullptr, 26, "122.00",
         "Racun ni izdan"},
    };

    for (const auto& c : cases)
    {
        const int id = addHundred (0, c.before, c.paidBefore);
        if (c.eor != nullptr)
        {
            // This older row has an EOR, so the case shows that the newer one decides: with an
            // empty eor that one gets NULL, and the expected 30 would be 40 if the older row
            // counted.
            db.exec ("INSERT INTO fuinvoice (racunid, EOR) VALUES (" + std::to_string (id) + ", 'EOR-old')");
            db.exec ("INSERT INTO fuinvoice (racunid, EOR) VALUES (" + std::to_string (id) + ", "
                     + (*c.eor != 0 ? "'" + std::string (c.eor) + "'" : std::string ("NULL")) + ")");
        }
        const auto listBefore = list (id);

        MostrelWindowAction action;
        // The record carries the total but no paid sum, so 82 on top of 40 can only make 122.00 if
        // the operation uses the stored amount.
        auto document = documentOf (id, 0, "122");
        auto done = juce::Result::ok();
        switch (c.operation)
        {
            case Operation::pay:
                // The false argument leaves out the result box, which the last check of this test
                // relies on.
                done = Racun::Placaj::recordPayment (document, Decimal::fromText (c.amount), false, &action);
                break;
            case Operation::reverse:
                done = Racun::Placaj::reversePayment (document, Decimal::fromText (c.amount), false, &action);
                break;
            case Operation::recompute:
                done = Racun::Placaj::updateRacunStatus (id);
                break;
        }

        EXPECT_EQ (done.wasOk(), c.refusal == nullptr) << c.name;
        EXPECT_EQ (status (id), c.after) << c.name;
        EXPECT_EQ (paid (id), c.paidAfter) << c.name;
        if (c.refusal != nullptr)
        {
            // For a recomputation the text in the table only marks the row as refused; the message
            // is not compared.
            if (c.operation != Operation::recompute)
            {
                EXPECT_EQ (done.getErrorMessage(), juce::translate (c.refusal)) << c.name;
            }
            EXPECT_EQ (list (id), listBefore) << c.name;
        }
    }
    EXPECT_TRUE (dialogs.getShown().empty());
}

TEST_F (PaymentsTest, thePaymentListRecordsEachPartAndTheBoxSaysWhatTheDocumentIsNow)
{
    const int id = addHundred (0, 30);
    MostrelWindowAction action;

    auto document = documentOf (id, 0, "122");
    ASSERT_TRUE (Racun::Placaj::recordPayment (document, Decimal::fromText ("40"), true, &action));
    EXPECT_EQ (status (id), 50);
    EXPECT_EQ (paid (id), "40.00");
    // The first entry starts with a space and later ones with a line break. The whole list is
    // compared, so a change to either separator fails here.
    const auto first = " " + entry ("Placaj_znesek", "40,00");
    EXPECT_EQ (list (id), first);
    EXPECT_EQ (column (id, "DATE_FORMAT(datumplacila,'%Y-%m-%d %H:%i:%s')"), paymentDate);

    document = documentOf (id, 0, "122");
    // 40 + 82 = 122 completes the payment. This entry is written although it completes the total,
    // unlike a single full payment, which leaves the list empty.
    ASSERT_TRUE (Racun::Placaj::recordPayment (document, Decimal::fromText ("82"), true, &action));
    EXPECT_EQ (status (id), 60);
    EXPECT_EQ (paid (id), "122.00");
    EXPECT_EQ (list (id), first + "\n" + entry ("Placaj_znesek", "82,00"))
        << "the paying entry writes its amount as the others do";

    document = documentOf (id, 0, "122");
    // Taking back 22 leaves 100 of 122, so the box says partially paid again. The reversal adds
    // its own entry and leaves the two payments in place.
    ASSERT_TRUE (Racun::Placaj::reversePayment (document, Decimal::fromText ("22"), true, &action));
    EXPECT_EQ (list (id), first + "\n" + entry ("Placaj_znesek", "82,00") + "\n" + entry ("Storniraj_znesek", "22,00"));

    ASSERT_EQ (dialogs.getShown().size(), 3u);
    const juce::String expected[] = {"RacunStatus_partially paid", "RacunStatus_paid", "RacunStatus_partially paid"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (dialogs.getShown()[(size_t) i].title, juce::translate ("okno Placilo racuna"));
        EXPECT_EQ (dialogs.getShown()[(size_t) i].text, "R-" + juce::String (id) + " " + juce::translate (expected[i]));
    }
}

TEST_F (PaymentsTest, singleFullPaymentsLeaveTheListEmptyAndEmptyAmountsAreRefused)
{
    const struct
    {
        // The amount must have the sign of the document: above zero for type 0, below zero for
        // types 2 and 12. A first payment that covers the total writes no list entry, a part does.
        // An excess is stored as given, 130 on a due 122, so taking off the change is up to the
        // caller.
        const char* name;
        int tip;
        const char* skupaj;
        const char* amount;
        int after;
        const char* paidAfter;
        const char* entryAmount; // of the one list entry, nullptr for an empty list
        const char* refusal;
    } cases[] = {
        {"the whole amount", 0, "122", "122", 60, "122.00", nullptr, nullptr},
        {"more than due", 0, "122", "130", 60, "130.00", nullptr, nullptr},
        {"a credit note paid back", 2, "-122", "-122", 60, "-122.00", nullptr, nullptr},
        {"part of a credit note", 2, "-122", "-50", 50, "-50.00", "-50,00", nullptr},
        {"nothing", 0, "122", "0", 30, "0.00", nullptr, "Znesek za placilo ni podan"},
        {"a negative payment of an invoice", 0, "122", "-10", 30, "0.00", nullptr, "Znesek za placilo ni podan"},
        {"a positive payment of a credit note", 2, "-122", "10", 30, "0.00", nullptr, "Znesek za placilo ni podan"},
        {"a positive payment of a received credit note", 12, "-122", "10", 30, "0.00", nullptr,
         "Znesek za placilo ni podan"},
    };

    for (const auto& c : cases)
    {
        const int id = addHundred (c.tip, 30);
        MostrelWindowAction action;
        auto document = documentOf (id, c.tip, c.skupaj);
        const auto done = Racun::Placaj::recordPayment (document, Decimal::fromText (c.amount), false, &action);
        EXPECT_EQ (done.wasOk(), c.refusal == nullptr) << c.name;
        EXPECT_EQ (status (id), c.after) << c.name;
        EXPECT_EQ (paid (id), c.paidAfter) << c.name;
        EXPECT_EQ (list (id), c.entryAmount != nullptr ? " " + entry ("Placaj_znesek", c.entryAmount) : juce::String())
            << c.name;
        EXPECT_EQ (done.getErrorMessage(), c.refusal != nullptr ? juce::translate (c.refusal) : juce::String())
            << c.name;
    }

    MostrelWindowAction action;
    auto none = documentOf (-1, 0, "122");
    EXPECT_EQ (Racun::Placaj::recordPayment (none, Decimal::fromText ("10"), false, &action).getErrorMessage(),
               juce::translate ("Racun ni izbran"));
}

TEST_F (PaymentsTest, theAmountDueIsTheTotalTheEditorPrintsByTheDocumentsMethod)
{
    // Document V: 94.48 by method 0, 94.47 by method 1, 94.46 by method 2.
    auto addV = [this] (int metoda, const char* placano, int status)
    {
        // The net is 21.65 at 22 % and 62.15 at 9.5 %, together 83.80. VAT rounded for each line
        // adds 10.68, rounded for each rate 10.66, and unrounded 10.66725, which makes 94.47 once
        // the total is rounded. These sums match methods 0, 2 and 1, one cent apart.
        const int id = addDocument (0, status, placano, 30, metoda);
        addLine (id, "1", "4.35", 7);
        addLine (id, "2", "8.65", 7);
        addLine (id, "5", "7.45", 3);
        addLine (id, "6", "4.15", 3);
        return id;
    };

    const struct
    {
        // The pairs sit on the boundary: the exact total gives 60, one cent less gives 50. 94.47
        // is full payment by method 1 but part payment by method 0, so using the wrong method
        // changes the status.
        int metoda;
        const char* paid;
        int after;
    } recomputed[] = {
        {1, "94.47", 60}, {1, "94.46", 50}, {2, "94.46", 60}, {2, "94.45", 50}, {0, "94.47", 50}, {0, "94.48", 60},
    };
    for (const auto& c : recomputed)
    {
        const int id = addV (c.metoda, c.paid, 50);
        EXPECT_TRUE (Racun::Placaj::updateRacunStatus (id).wasOk());
        EXPECT_EQ (status (id), c.after) << "method " << c.metoda << " paid " << c.paid;
    }

    const struct
    {
        int metoda;
        const char* paid;
    } whole[] = {{0, "94.48"}, {1, "94.47"}, {2, "94.46"}};
    for (const auto& c : whole)
    {
        const int id = addV (c.metoda, "0", 40);
        // placajVse gets only the id, so it must work out the due amount itself. Starting from
        // nothing paid, it books one full payment, which is why the list stays empty.
        const auto done = Racun::Placaj::placajVse (id);
        EXPECT_TRUE (done.wasOk()) << done.getErrorMessage();
        EXPECT_EQ (paid (id), c.paid) << "method " << c.metoda;
        EXPECT_EQ (status (id), 60) << "method " << c.metoda;
        EXPECT_EQ (list (id), "") << "method " << c.metoda;
    }

    EXPECT_EQ (Racun::Placaj::placajVse (999).getErrorMessage(), juce::translate ("ni racuna s tem id") + " '999'");
}

TEST_F (PaymentsTest, vatIsDeductedOnPaymentOnlyForReceivedInvoicesFromRegisteredPartnersOfOtherEuCountries)
{
    const struct
    {
        // The first row meets all four conditions: a received invoice, a registered company, a
        // registered partner, and a partner in another EU country. Each later row breaks one of
        // them. The VAT is 22 % of 200, so 244 - 44 = 200 is due where it is deducted.
        const char* name;
        bool companyRegistered;
        int tip;
        int kupec;
        bool deducted;
        const char* due;
    } cases[] = {
        {"received from a registered Austrian", true, 10, 31, true, "200.00"},
        {"received from a registered Slovenian", true, 10, 30, false, "244.00"},
        {"received from an Austrian not registered", true, 10, 32, false, "244.00"},
        {"received by a company not registered", false, 10, 31, false, "244.00"},
        {"issued to a registered Austrian", true, 0, 31, false, "244.00"},
    };

    for (const auto& c : cases)
    {
        // The registration outlasts a loop pass, so each case sets its own; otherwise the
        // unregistered case would carry over into the row after it.
        setCompanyRegistered (c.companyRegistered);
        const int id = addDocument (c.tip, 40, "0", c.kupec);
        addLine (id, "1", "200.00");

        SQLtoXml database;
        EXPECT_EQ (Racun::Placaj::getOdbijDDV (id, &database), c.deducted) << c.name;
        EXPECT_EQ (Racun::Placaj::getZaPlacat (documentOf (id, c.tip, "244"), &database).toString2(), c.due) << c.name;

        const auto done = Racun::Placaj::placajVse (id);
        EXPECT_TRUE (done.wasOk()) << c.name << ": " << done.getErrorMessage();
        EXPECT_EQ (paid (id), c.due) << c.name;
        EXPECT_EQ (status (id), 60) << c.name;
    }
}

TEST_F (PaymentsTest, twoWorkstationsPayingOneDocumentAtOnceLoseNothing)
{
    for (int round = 0; round < 8; ++round)
    {
        const int id = addHundred (0, 40);
        std::latch start (2);
        // Each thread writes its own slot, and the slots are read only after both joins, so they
        // need no lock.
        juce::Result results[2] = {juce::Result::ok(), juce::Result::ok()};
        auto payment = [&] (int which, const char* amount)
        {
            auto document = documentOf (id, 0, "122");
            // The latch holds each thread until both have built their record, so that the payments
            // start together. How far they overlap is still up to the scheduler, hence several
            // rounds.
            start.arrive_and_wait();
            results[which] = Racun::Placaj::recordPayment (document, Decimal::fromText (amount), false, nullptr);
        };
        std::thread first (payment, 0, "50");
        std::thread second (payment, 1, "72");
        first.join();
        second.join();

        EXPECT_TRUE (results[0].wasOk() && results[1].wasOk()) << "round " << round;
        // 50 + 72 = 122. A payment computed from a stale total would leave 50.00 or 72.00 here.
        EXPECT_EQ (paid (id), "122.00") << "round " << round;
        EXPECT_EQ (status (id), 60) << "round " << round;
        const auto shown = list (id);
        // Either thread may book first, so both orders are accepted. The leading space belongs to
        // whichever entry comes first.
        const auto fifty = " " + entry ("Placaj_znesek", "50,00") + "\n" + entry ("Placaj_znesek", "72,00");
        const auto seventyTwo = " " + entry ("Placaj_znesek", "72,00") + "\n" + entry ("Placaj_znesek", "50,00");
        EXPECT_TRUE (shown == fifty || shown == seventyTwo) << "round " << round << ": " << shown;
    }
}

TEST_F (PaymentsTest, aPaymentAndItsReversalAreStoredWholeOrNotAtAll)
{
    // Shared by the two lambdas below: one stores the new document's id, the other books on it.
    int id = 0;
    for (auto operation : {Operation::pay, Operation::reverse})
    {
        const bool paying = operation == Operation::pay;
        // The payment starts from nothing paid on 30, the reversal from 122 paid on 60. An amount
        // of 40 is valid for both, so neither is refused for its amount or status.
        PostingRollback::check (db, {paying ? "payment" : "reversal",
                                     {"racun"},
                                     [&] { id = addHundred (0, paying ? 30 : 60, paying ? "0" : "122"); },
                                     [&]
                                     {
                                         auto document = documentOf (id, 0, "122");
                                         const auto amount = Decimal::fromText ("40");
                                         return paying
                                                    ? Racun::Placaj::recordPayment (document, amount, false, nullptr)
                                                    : Racun::Placaj::reversePayment (document, amount, false, nullptr);
                                     }});
    }
}

TEST_F (PaymentsTest, aCallersLockedSectionCarriesThePaymentAndItsRollback)
{
    const int id = addHundred (0, 41);
    {
        SQLtoXml data;
        TableLocks tables;
        // The locks have to be collected before the section is built, since the section is
        // constructed from them.
        Racun::Placaj::addLocks (tables, false);
        LockedSection section (data, tables);
        ASSERT_TRUE (section.isLocked());
        auto document = documentOf (id, 0, "122");
        // Passing data makes both calls run inside the caller's section. They succeed there but
        // must leave the section locked, so that the caller decides on the commit.
        EXPECT_TRUE (Racun::Placaj::recordPayment (document, Decimal::fromText ("122"), false, nullptr, &data).wasOk());
        EXPECT_TRUE (Racun::Placaj::updateRacunStatus (id, &data).wasOk());
        EXPECT_TRUE (section.isLocked()) << "the caller's section stays open";
        // The unknown column makes this statement fail on purpose. The section then refuses to
        // commit, and the payment made before it is undone too.
        EXPECT_FALSE (data.sqlQueryNA ("UPDATE racun SET no_such_column=1"));
        EXPECT_FALSE (section.commit());
    }
    // Read after the block has ended, when data and its section are gone. Status 41 and 0.00 are
    // the starting values; a payment that had stayed would show 61 and 122.00.
    EXPECT_EQ (status (id), 41) << "the payment went with the caller's failed section";
    EXPECT_EQ (paid (id), "0.00");
}
