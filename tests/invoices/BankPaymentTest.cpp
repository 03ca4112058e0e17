#include "tests/invoices/PaymentsFixture.h"

/** Bank transactions of the seeded statement 1 and account 1. */
class BankPaymentTest : public PaymentsTest
{
protected:
    int addTransaction (const std::string& sklic, const std::string& dobro, const std::string& breme,
                        const std::string& racun = "NULL")
    {
        db.exec ("INSERT INTO transakcija (bizpisek, racun, datum, sklic, dobro, breme, iban) VALUES (1, " + racun
                 + ", '2024-05-06 10:00:00', '" + sklic + "', " + dobro + ", " + breme + ", 1)");
        return lastId();
    }

    std::string linkOf (int transakcija)
    {
        return db.value ("SELECT COALESCE(racun, 'NULL') FROM transakcija WHERE id=" + std::to_string (transakcija));
    }

    static racun chosen (int id)
    {
        racun document;
        document.id = id;
        return document;
    }
};

TEST_F (BankPaymentTest, aReferencePaysTheOneDocumentThatCarriesItAfterYes)
{
    const int invoice = addDocument (0, 40, "0", 30, 1, "SI00\\'2025");
    addLine (invoice, "1", "100.00");
    const int other = addDocument (0, 40, "0", 30, 1, "");
    addLine (other, "1", "100.00");
    const int transakcija = addTransaction ("SI00\\'2025", "130", "8");

    const struct
    {
        const char* name;
        juce::String sklic;
        int answer; // 0 when no question is to come
        bool result;
        juce::String error;
    } cases[] = {
        {"a reference with a quote no document carries", "SI00'2024", 0, false,
         juce::translate ("ni racuna s tem sklicem") + " 'SI00'2024'"},
        {"an empty reference", "", 0, false, juce::translate ("ni racuna s tem sklicem") + " ''"},
        {"No to the question", "SI00'2025", 2, false, juce::translate ("placilo ni potrjeno") + " 'SI00'2025'"},
        {"Yes to the question", "SI00'2025", 1, true, {}},
        {"the same transaction once more", "SI00'2025", 0, false, juce::translate ("nakazilo ze zabelezeno")},
    };

    for (const auto& c : cases)
    {
        if (c.answer != 0)
            dialogs.thenAnswer (c.answer);
        const auto shownBefore = dialogs.getShown().size();
        MostrelWindowAction action;
        const auto paid = Racun::Placaj::placajRacun (transakcija, c.sklic, Decimal::fromText ("130"),
                                                      Decimal::fromText ("8"), "2024-05-06 10:00:00", &action);
        EXPECT_EQ (paid.wasOk(), c.result) << c.name;
        EXPECT_EQ (paid.getErrorMessage(), c.error) << c.name;
        const size_t boxes = c.answer == 0 ? 0 : c.answer == 1 ? 2 : 1;
        ASSERT_EQ (dialogs.getShown().size() - shownBefore, boxes)
            << c.name << ": the question, and after Yes the result box";
        if (c.answer != 0)
        {
            EXPECT_EQ (dialogs.getShown()[shownBefore].text,
                       juce::translate ("vprasanje_zabelezi_placan_racun st:") + "R-" + juce::String (invoice) + "?")
                << c.name;
        }
    }

    EXPECT_EQ (paid (invoice), "122.00") << "credit less debit, once";
    EXPECT_EQ (status (invoice), 60);
    EXPECT_EQ (linkOf (transakcija), std::to_string (invoice));
    EXPECT_EQ (paid (other), "0.00");
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (BankPaymentTest, aChosenDocumentIsPaidAndReversedWithItsLink)
{
    const int received = addHundred (10, 40, "0", 30);
    const int incoming = addTransaction ("", "0", "122");
    const int linked = addTransaction ("", "0", "50", std::to_string (received));

    EXPECT_EQ (
        Racun::Placaj::placajRacun (linked, chosen (received), {}, Decimal::fromText ("50"), "2024-05-06 10:00:00")
            .getErrorMessage(),
        juce::translate ("nakazilo ze zabelezeno"));
    EXPECT_EQ (paid (received), "0.00");

    EXPECT_TRUE (
        Racun::Placaj::placajRacun (incoming, chosen (received), {}, Decimal::fromText ("122"), "2024-05-06 10:00:00")
            .wasOk());
    EXPECT_EQ (paid (received), "122.00") << "debit less credit for a received invoice";
    EXPECT_EQ (status (received), 60);
    EXPECT_EQ (linkOf (incoming), std::to_string (received));

    EXPECT_TRUE (Racun::Placaj::zbrisiPlacajRacun (incoming, chosen (received), {}, Decimal::fromText ("122"),
                                                   "2024-05-07 10:00:00")
                     .wasOk());
    EXPECT_EQ (paid (received), "0.00");
    EXPECT_EQ (status (received), 30);
    EXPECT_EQ (linkOf (incoming), "NULL");

    EXPECT_TRUE (
        Racun::Placaj::zbrisiPlacajRacun (incoming, chosen (0), {}, Decimal::fromText ("122"), "2024-05-07 10:00:00")
            .wasOk())
        << "no previous document: nothing to reverse";
    EXPECT_EQ (Racun::Placaj::placajRacun (incoming, chosen (999), {}, Decimal::fromText ("122"), "2024-05-07 10:00:00")
                   .getErrorMessage(),
               juce::translate ("placilu ustreza vec racunov"));
    EXPECT_TRUE (dialogs.getShown().empty()) << "the by-document forms ask nothing and show no result";
}

TEST_F (BankPaymentTest, aLinkTheServerRefusesStoresNoPayment)
{
    const int invoice = addHundred (0, 40);
    const int transakcija = addTransaction ("SI00-7", "122", "0");
    db.exec ("UPDATE racun SET sklic='SI00-7' WHERE id=" + std::to_string (invoice));
    db.exec ("CREATE TRIGGER refuse_link BEFORE UPDATE ON transakcija FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no link'");

    EXPECT_EQ (
        Racun::Placaj::placajRacun (transakcija, chosen (invoice), Decimal::fromText ("122"), {}, "2024-05-06 10:00:00")
            .getErrorMessage(),
        juce::translate ("Cannot write transakcija to databse"));

    MostrelWindowAction action;
    dialogs.thenAnswer (1);
    EXPECT_EQ (Racun::Placaj::placajRacun (transakcija, "SI00-7", Decimal::fromText ("122"), {}, "2024-05-06 10:00:00",
                                           &action)
                   .getErrorMessage(),
               juce::translate ("Cannot write transakcija to databse"));

    EXPECT_EQ (paid (invoice), "0.00");
    EXPECT_EQ (status (invoice), 40);
    EXPECT_EQ (list (invoice), "");
    EXPECT_EQ (linkOf (transakcija), "NULL");
    EXPECT_EQ (dialogs.getShown().size(), 1u) << "the question only, no result box";

    // Matching the statement again after the fault pays once, not twice.
    db.exec ("DROP TRIGGER refuse_link");
    dialogs.thenAnswer (1);
    EXPECT_TRUE (Racun::Placaj::placajRacun (transakcija, "SI00-7", Decimal::fromText ("122"), {},
                                             "2024-05-06 10:00:00", &action)
                     .wasOk());
    EXPECT_EQ (paid (invoice), "122.00");
}

TEST_F (BankPaymentTest, aBanksSiOrRfReferenceFindsTheStoredOneWrittenWithOtherBlanks)
{
    const std::vector<std::string> stored = {"SI002026001234", "SI12 2024-118", "RF18539007547034",
                                             "Ra\xc4\x8dun 2026-15", "Si 1"};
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
    for (const auto& c : cases)
        EXPECT_EQ (db.value ("SELECT COALESCE(GROUP_CONCAT(r.id),'-') FROM racun AS r "
                             + Racun::Placaj::whereSklic (juce::String::fromUTF8 (c.sklic)).toStdString()),
                   c.found < 0 ? "-" : ids[(size_t) c.found])
            << c.sklic;
}
