/*
 * Tests how a bank transaction becomes the payment of a document, how that is reversed, and how a
 * payment reference finds its document. The tests insert documents and rows of transakcija, call
 * Racun::Placaj and read back the amount paid, the status and the link. The scripted dialogs
 * record which boxes were shown on the way. Payment and link belong together: after success both
 * are there, after a refusal neither is.
 */
#include "tests/invoices/PaymentsFixture.h"

/** Bank transactions of the seeded statement 1 and account 1. */
class BankPaymentTest : public PaymentsTest
{
protected:
    // The amounts and racun go into the SQL as they stand, without quotes, so the default "NULL"
    // stores a real NULL: a transaction not linked to a document.
    int addTransaction (const std::string& sklic, const std::string& dobro, const std::string& breme,
                        const std::string& racun = "NULL")
    {
        db.exec ("INSERT INTO transakcija (bizpisek, racun, datum, sklic, dobro, breme, iban) VALUES (1, " + racun
                 + ", '2024-05-06 10:00:00', '" + sklic + "', " + dobro + ", " + breme + ", 1)");
        return lastId();
    }

    // Gives the linked document's id as text, or "NULL" for a transaction without a link.
    std::string linkOf (int transakcija)
    {
        return db.value ("SELECT COALESCE(racun, 'NULL') FROM transakcija WHERE id=" + std::to_string (transakcija));
    }

    // Sets just the id, which is all the tests hand to the link and unlink calls; the matched
    // booking also gets a total, from matched below.
    static racun chosen (int id)
    {
        racun document;
        document.id = id;
        return document;
    }

    /** An invoice of 122.00 as the payment matching reads it. */
    static racun matched (int id)
    {
        auto document = chosen (id);
        document.skupaj = Decimal::fromText ("122");
        return document;
    }
};

TEST_F (BankPaymentTest, aMatchedPaymentIsBookedAndLinkedOnceWithoutAQuestion)
{
    const int invoice = addHundred (0, 40);
    // A second open invoice like the first, to show that the payment goes to the one given and not
    // to its twin.
    const int other = addHundred (0, 40);
    // 130 credited less 8 debited leaves 122, the invoice's total.
    const int transakcija = addTransaction ("SI00-5", "130", "8");
    const auto book = [&]
    {
        return Racun::Placaj::bookMatchedPayment (transakcija, matched (invoice), Decimal::fromText ("122"),
                                                  "2024-05-06 10:00:00", nullptr);
    };

    ASSERT_TRUE (book().wasOk());
    EXPECT_EQ (paid (invoice), "122.00");
    EXPECT_EQ (status (invoice), 60);
    EXPECT_EQ (linkOf (transakcija), std::to_string (invoice));
    // An ASSERT, because the lines below read the first entry.
    ASSERT_EQ (dialogs.getShown().size(), 1u) << "the result box only";
    EXPECT_EQ (dialogs.getShown()[0].kind, DialogScript::Kind::message);
    EXPECT_EQ (dialogs.getShown()[0].text, "R-" + juce::String (invoice) + " " + juce::translate ("RacunStatus_paid"));

    // The same transaction a second time: it already has its link, so the call is refused, pays
    // nothing more and shows no further box.
    EXPECT_EQ (book().getErrorMessage(), juce::translate ("nakazilo ze zabelezeno"));
    EXPECT_EQ (paid (invoice), "122.00") << "once";
    EXPECT_EQ (paid (other), "0.00");
    EXPECT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (BankPaymentTest, aChosenDocumentIsPaidAndReversedWithItsLink)
{
    const int received = addHundred (10, 40, "0", 30);
    const int incoming = addTransaction ("", "0", "122");
    // This one is linked from the start, so the first call below must refuse it, even though it
    // names the same document.
    const int linked = addTransaction ("", "0", "50", std::to_string (received));

    EXPECT_EQ (
        Racun::Placaj::linkTransaction (linked, chosen (received), {}, Decimal::fromText ("50"), "2024-05-06 10:00:00")
            .getErrorMessage(),
        juce::translate ("nakazilo ze zabelezeno"));
    EXPECT_EQ (paid (received), "0.00");

    // The empty amount is the credit and 122 the debit, as money leaves the account when a
    // received invoice is paid.
    EXPECT_TRUE (Racun::Placaj::linkTransaction (incoming, chosen (received), {}, Decimal::fromText ("122"),
                                                 "2024-05-06 10:00:00")
                     .wasOk());
    EXPECT_EQ (paid (received), "122.00") << "debit less credit for a received invoice";
    EXPECT_EQ (status (received), 60);
    EXPECT_EQ (linkOf (incoming), std::to_string (received));

    // Unlinking must undo the three effects of the link: the amount paid, the status, which
    // returns to 30, and the transaction's racun.
    EXPECT_TRUE (Racun::Placaj::unlinkTransaction (incoming, chosen (received), {}, Decimal::fromText ("122"),
                                                   "2024-05-07 10:00:00")
                     .wasOk());
    EXPECT_EQ (paid (received), "0.00");
    EXPECT_EQ (status (received), 30);
    EXPECT_EQ (linkOf (incoming), "NULL");

    EXPECT_TRUE (
        Racun::Placaj::unlinkTransaction (incoming, chosen (0), {}, Decimal::fromText ("122"), "2024-05-07 10:00:00")
            .wasOk())
        << "no previous document: nothing to reverse";
    EXPECT_EQ (
        Racun::Placaj::linkTransaction (incoming, chosen (999), {}, Decimal::fromText ("122"), "2024-05-07 10:00:00")
            .getErrorMessage(),
        juce::translate ("placilu ustreza vec racunov"));
    EXPECT_TRUE (dialogs.getShown().empty()) << "the by-document forms ask nothing and show no result";
}

TEST_F (BankPaymentTest, aLinkTheServerRefusesStoresNoPayment)
{
    const int invoice = addHundred (0, 40);
    const int transakcija = addTransaction ("SI00-7", "122", "0");
    db.exec ("UPDATE racun SET sklic='SI00-7' WHERE id=" + std::to_string (invoice));
    // The trigger makes the server refuse updates of transakcija, while other tables can still be
    // written. Setting the link therefore fails, and the test can see whether a payment was left
    // behind without it.
    db.exec ("CREATE TRIGGER refuse_link BEFORE UPDATE ON transakcija FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no link'");

    EXPECT_EQ (Racun::Placaj::linkTransaction (transakcija, chosen (invoice), Decimal::fromText ("122"), {},
                                               "2024-05-06 10:00:00")
                   .getErrorMessage(),
               juce::translate ("Cannot write transakcija to databse"));

    // Booking the matched payment takes another way in than linkTransaction, so it is tried
    // against the same refusal.
    const auto book = [&]
    {
        return Racun::Placaj::bookMatchedPayment (transakcija, matched (invoice), Decimal::fromText ("122"),
                                                  "2024-05-06 10:00:00", nullptr);
    };
    EXPECT_EQ (book().getErrorMessage(), juce::translate ("Cannot write transakcija to databse"));

    // After both refused calls the invoice must look untouched: nothing paid, the old status, no
    // payment listed and the transaction still free.
    EXPECT_EQ (paid (invoice), "0.00");
    EXPECT_EQ (status (invoice), 40);
    EXPECT_EQ (list (invoice), "");
    EXPECT_EQ (linkOf (transakcija), "NULL");
    EXPECT_TRUE (dialogs.getShown().empty()) << "no result box";

    // Booking again after the fault pays once, not twice.
    db.exec ("DROP TRIGGER refuse_link");
    EXPECT_TRUE (book().wasOk());
    EXPECT_EQ (paid (invoice), "122.00");
}

// References that begin with SI or RF and two digits are compared without regard to blanks,
// hyphens and case, so "si00-2026 001234" finds "SI002026001234". A differing digit still means no
// match.
TEST_F (BankPaymentTest, aBanksSiOrRfReferenceFindsTheStoredOneWrittenWithOtherBlanks)
{
    const std::vector<std::string> stored = {"SI002026001234", "SI12 2024-118", "RF18539007547034",
                                             "Ra\xc4\x8dun 2026-15", "Si 1"};
    // Runs parallel to stored, so the index in a case leads to the id of the document it should
    // find.
    std::vector<std::string> ids;
    for (const auto& sklic : stored)
        ids.push_back (std::to_string (addDocument (0, 40, "0", 30, 1, sklic)));

    const struct
    {
        const char* sklic;
        int found; // the index in stored; -1 for none
    } cases[] = {
        {"SI00 2026-001234", 0},
        {"si00-2026 001234", 0},
        {"SI00 2026-001235", -1},
        {"SI122024118", 1},
        {"SI12 2024 118", 1},
        {"RF18 5390 0754 7034", 2},
        {"rf18539007547034", 2},
        {"RF19 5390 0754 7034", -1}, // wrong check digits
        {"Ra\xc4\x8dun 2026-15", 3},
        {"Racun 202615", -1}, // any other text only as it stands
        {"Si 1", 4},
    };
    // GROUP_CONCAT joins the ids of all matches, so a second document found by mistake would fail
    // the comparison too. With no match it is NULL, which becomes "-".
    for (const auto& c : cases)
        EXPECT_EQ (db.value ("SELECT COALESCE(GROUP_CONCAT(r.id),'-') FROM racun AS r "
                             + Racun::Placaj::whereSklic (juce::String::fromUTF8 (c.sklic)).toStdString()),
                   c.found < 0 ? "-" : ids[(size_t) c.found])
            << c.sklic;
}
