#include "tests/bank/StatementFixture.h"

#include "tests/bank/BankImportFixture.h"

#include "bank/PaymentMatching.h"
#include "bank/PaymentOffer.h"

#include <functional>

namespace resent
{
    /** One file of a case: its statements, and the zone the workstation
        reads it in (empty: as the test runs). */
    struct CaseFile
    {
        std::vector<CamtStatement> statements;
        const char* zone = "";
    };

    /** How the files of a case are chosen. */
    enum class Order
    {
        asSent,
        reversed,
        together
    };

    inline const char* nameOf (Order order)
    {
        return order == Order::asSent     ? "one by one as sent"
               : order == Order::reversed ? "one by one, the last first"
                                          : "chosen together";
    }
} // namespace resent

using resent::CaseFile;
using resent::nameOf;
using resent::Order;

/**
    The ways a bank sends an entry again, each in hand-written files as banks
    write them, imported through the import worker with every payment it
    offers answered Yes: one by one in the order sent, in the reverse order
    and chosen together, then all chosen together once more. Each entry is
    stored once, each document paid what the bank paid, and the box's counts
    of new entries add up to the rows stored.
*/
class ResentEntries : public StatementTest
{
protected:
    struct Case
    {
        const char* name;
        /** Builds the files from the company's account and the documents' references. */
        std::function<std::vector<CaseFile> (const juce::String& account, const juce::StringArray& references)> files;
        std::vector<const char*> paid; ///< each document's, one per reference
        int entries;                   ///< the rows the bank's entries are
    };

    static CamtEntry payment (const char* amount, const juce::String& reference, const char* day,
                              const juce::String& servicer, const char* payer = "SI56 0510 0801 0000 111")
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.reference = reference;
        e.additional = juce::String ("Racun");
        e.valueDate = e.bookingDate = juce::String (day);
        e.servicerReference = servicer;
        e.counterParty = CamtParty{"Kupec d.o.o.", payer, "SKBASI2X"};
        return e;
    }

    /** A statement of one day, dated by its closing balance. */
    static CamtStatement day (const juce::String& account, const char* label, const char* date,
                              std::vector<CamtEntry> entries)
    {
        CamtStatement s;
        s.id = label;
        s.account = account;
        s.balanceDate = juce::String (date);
        s.toDateTime.reset();
        s.entries = std::move (entries);
        return s;
    }

    static CamtStatement month (const juce::String& account, const char* label, std::vector<CamtEntry> entries)
    {
        auto s = day (account, label, "2024-05-31", std::move (entries));
        s.fromDateTime = "2024-05-01T00:00:00.000+02:00";
        s.toDateTime = juce::String ("2024-05-31T23:59:59.000+02:00");
        return s;
    }

    static CamtStatement page (CamtStatement s, int number, bool last)
    {
        s.page = number;
        s.lastPage = last;
        return s;
    }

    /** Imports the files with one worker; the new entries its box counts.
        The payments offered are answered Yes, or with answers, queued before
        any other. */
    int importTogether (const std::vector<juce::File>& files, const char* zone, std::vector<int> answers = {})
    {
        std::optional<ZoneForTest> inZone;
        if (*zone != 0)
            inZone.emplace (zone);
        juce::StringArray paths;
        for (auto& f : files)
            paths.add (f.getFullPathName());
        answers.resize (12, 1);
        for (const int answer : answers)
            dialogs.thenAnswer (answer);
        const auto before = dialogs.getShown().size();
        {
            BankaProgressThread worker (paths, nullptr);
            EXPECT_TRUE (worker.runThread());
            EXPECT_FALSE (worker.hasError()) << worker.getSummary();
        }
        EXPECT_GT (dialogs.getShown().size(), before);
        const auto& box = dialogs.getShown()[before];
        EXPECT_EQ (box.title, juce::translate ("ImportBank"));

        // Every file's line: "read N, new N, already stored N".
        int added = 0;
        const auto lines = juce::StringArray::fromLines (box.text);
        EXPECT_EQ (lines.size(), paths.size() + 1) << box.text;
        for (int i = 1; i < lines.size(); ++i)
        {
            const auto& line = lines[i];
            const auto count = [&line] (const char* key)
            {
                const auto after = line.fromFirstOccurrenceOf (juce::translate (key) + " ", false, false);
                return after.isEmpty() ? -1 : after.getIntValue();
            };
            const int read = count ("ImportBank_file_stored"), fresh = count ("ImportBank_file_new"),
                      known = count ("ImportBank_file_known");
            EXPECT_TRUE (read >= 0 && fresh >= 0 && known >= 0) << line;
            EXPECT_EQ (fresh + known, read) << line;
            added += fresh;
        }
        return added;
    }

    /** The transactions stored of statements of the account. */
    int storedOf (const juce::String& account)
    {
        return std::stoi (
            db.value ("SELECT COUNT(*) FROM transakcija t JOIN bizpisek b ON b.id=t.bizpisek JOIN iban i ON "
                      "i.id=b.iban WHERE i.iban='"
                      + account.toStdString() + "'"));
    }

    void run (const Case& c)
    {
        for (const auto order : {Order::asSent, Order::reversed, Order::together})
        {
            SCOPED_TRACE (juce::String (c.name) + ", " + nameOf (order));
            const auto n = juce::String (++runs);

            // Each run its own company account and documents.
            const auto account = "SI56191000000" + juce::String (100000 + runs);
            db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + account.toStdString()
                     + "', 1)");
            juce::StringArray references;
            std::vector<int> documents;
            for (size_t i = 0; i < c.paid.size(); ++i)
            {
                references.add ("SI00 5" + n + "-" + juce::String ((int) i + 1));
                documents.push_back (addReferenced (references[(int) i].toStdString()));
            }

            const auto files = c.files (account, references);
            std::vector<juce::File> written;
            for (size_t i = 0; i < files.size(); ++i)
                written.push_back (CamtWriter::writeFile (CamtWriter::toXml (files[i].statements), folder,
                                                          n + "-" + juce::String ((int) i + 1) + ".xml"));

            int added = 0;
            if (order == Order::together)
                added += importTogether (written, files.front().zone);
            else
                for (size_t i = 0; i < files.size(); ++i)
                {
                    const auto k = order == Order::asSent ? i : files.size() - 1 - i;
                    added += importTogether ({written[k]}, files[k].zone);
                }
            // What the files hold is stored and paid before anything is sent
            // again: a later run must not make up for an entry an earlier one
            // lost.
            EXPECT_EQ (storedOf (account), c.entries) << "each entry stored once, before any file came again";
            for (size_t i = 0; i < documents.size(); ++i)
                EXPECT_EQ (paid (documents[i]), c.paid[i]) << references[(int) i] << ", before any file came again";

            // Everything once more, as a user who is not sure what came in.
            added += importTogether (written, files.back().zone);

            const auto stored = storedOf (account);
            EXPECT_EQ (stored, c.entries) << "each entry stored once";
            EXPECT_EQ (added, stored) << "the boxes' new entries are the rows stored";
            for (size_t i = 0; i < documents.size(); ++i)
                EXPECT_EQ (paid (documents[i]), c.paid[i]) << references[(int) i];
        }
    }

    int runs = 0;
};

TEST_F (ResentEntries, aMonthlyStatementRepeatingTheDailiesStoresAndPaysNothingAgain)
{
    // Each of these failed before: the month's statement, or the dailies
    // after it, stored the entries again, with or without the bank's
    // references.
    for (const bool servicer : {true, false})
    {
        const Case c{servicer ? "daily then monthly with AcctSvcrRef (failed before)"
                              : "daily then monthly without AcctSvcrRef (failed before)",
                     [servicer] (const juce::String& account, const juce::StringArray& refs)
                     {
                         const auto a = payment ("50.00", refs[0], "2024-05-20", servicer ? "B-731-1" : "");
                         const auto b = payment ("72.00", refs[0], "2024-05-21", servicer ? "B-732-1" : "");
                         return std::vector<CaseFile>{{{day (account, "2024/731", "2024-05-20", {a})}},
                                                      {{day (account, "2024/732", "2024-05-21", {b})}},
                                                      {{month (account, "MES-2024-05", {a, b})}}};
                     },
                     {"122.00"},
                     2};
        run (c);
    }
}

TEST_F (ResentEntries, dailyStatementsUnderOneLabelAreEachTheirOwnDay)
{
    // Failed before: the days met through the opening balance's day, and the
    // payer's EndToEndId took the second day's 72.00 for the first's 50.00.
    const Case c{"one label every day with PRCD opening balances (failed before)",
                 [] (const juce::String& account, const juce::StringArray& refs)
                 {
                     auto a = payment ("50.00", refs[0], "2024-05-20", "NOTPROVIDED");
                     auto b = payment ("72.00", refs[0], "2024-05-21", "NOTPROVIDED");
                     a.endToEndId = b.endToEndId = "R-2024-7";
                     auto first = day (account, "IZP-DNEVNI", "2024-05-20", {a});
                     auto second = day (account, "IZP-DNEVNI", "2024-05-21", {b});
                     first.openingDate = juce::String ("2024-05-19");
                     second.openingDate = juce::String ("2024-05-20");
                     first.openingType = second.openingType = "PRCD";
                     return std::vector<CaseFile>{{{first}}, {{second}}};
                 },
                 {"122.00"},
                 2};
    run (c);
}

TEST_F (ResentEntries, aStatementResentWithALateEntryUnderNonrefKeepsBoth)
{
    // Failed before with the late entry first or in the middle: the late
    // 72.00 took the stored row of another "NONREF" entry and was lost.
    for (const int place : {0, 1, 2})
    {
        const Case c{place == 0   ? "re-sent with a late entry first under NONREF (failed before)"
                     : place == 1 ? "re-sent with a late entry in the middle under NONREF (failed before)"
                                  : "re-sent with a late entry last under NONREF",
                     [place] (const juce::String& account, const juce::StringArray& refs)
                     {
                         std::vector<CamtEntry> sent{
                             payment ("50.00", refs[0], "2024-05-20", "NONREF"),
                             payment ("30.00", refs[1], "2024-05-20", "NONREF", "SI56 0510 0801 0000 222")};
                         auto again = sent;
                         again.insert (again.begin() + place, payment ("72.00", refs[0], "2024-05-20", "NONREF"));
                         return std::vector<CaseFile>{{{day (account, "IZP-20", "2024-05-20", sent)}},
                                                      {{day (account, "IZP-20", "2024-05-20", again)}}};
                     },
                     {"122.00", "30.00"},
                     3};
        run (c);
    }
}

TEST_F (ResentEntries, thePagesOfOneStatementAreEachTheirOwnEntries)
{
    // Failed before: page 2's 61.00, equal to page 1's in day, amount and
    // reference, was taken for it (61.00 paid of 122.00); from the same
    // payer, when the pages came in separate imports, in either order.
    for (const bool samePayer : {false, true})
        for (const bool oneFile : {true, false})
        {
            const auto* name = samePayer ? (oneFile ? "two equal payments of one day on two pages of one file"
                                                    : "two equal payments of one day on two pages in two files "
                                                      "(failed before one by one)")
                                         : (oneFile ? "one statement on two pages in one file (failed before)"
                                                    : "one statement on two pages in two files (failed before)");
            const Case c{name,
                         [samePayer, oneFile] (const juce::String& account, const juce::StringArray& refs)
                         {
                             const auto one = page (
                                 day (account, "IZP-STR", "2024-05-20", {payment ("61.00", refs[0], "2024-05-20", "")}),
                                 1, false);
                             const auto two = page (
                                 day (account, "IZP-STR", "2024-05-20",
                                      {payment ("61.00", refs[0], "2024-05-20", "",
                                                samePayer ? "SI56 0510 0801 0000 111" : "SI56 0510 0801 0000 333")}),
                                 2, true);
                             if (oneFile)
                                 return std::vector<CaseFile>{{{one, two}}};
                             return std::vector<CaseFile>{{{one}}, {{two}}};
                         },
                         {"122.00"},
                         2};
            run (c);
        }
}

TEST_F (ResentEntries, thePagesStoredByAnEarlierVersionWithoutTheirPageAreFoundByEitherPage)
{
    const auto account = juce::String ("SI56191000000300003");
    db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + account.toStdString() + "', 1)");
    const int document = addReferenced ("SI00 72-1");
    const auto e = payment ("61.00", "SI00 72-1", "2024-05-20", "");
    const auto one = page (day (account, "IZP-STARE-STRANI", "2024-05-20", {e}), 1, false);
    const auto two = page (day (account, "IZP-STARE-STRANI", "2024-05-20", {e}), 2, true);
    const auto both = CamtWriter::writeFile (CamtWriter::toXml ({one, two}), folder, "strani.xml");
    const auto first = CamtWriter::writeFile (CamtWriter::toXml ({one}), folder, "stran-1.xml");
    const auto second = CamtWriter::writeFile (CamtWriter::toXml ({two}), folder, "stran-2.xml");
    EXPECT_EQ (importTogether ({both}, ""), 2);
    db.exec ("UPDATE transakcija SET stran=NULL WHERE sklic='SI00 72-1'");

    EXPECT_EQ (importTogether ({second}, ""), 0) << "page 2 alone";
    EXPECT_EQ (importTogether ({first}, ""), 0) << "page 1 alone";
    EXPECT_EQ (importTogether ({both}, ""), 0) << "both pages";
    EXPECT_EQ (storedOf (account), 2);
    EXPECT_EQ (paid (document), "122.00");
}

TEST_F (ResentEntries, twoEqualPaymentsOfOneDayOnOnePageAreTwo)
{
    const Case c{"two equal payments of one day on one page",
                 [] (const juce::String& account, const juce::StringArray& refs)
                 {
                     const auto e = payment ("61.00", refs[0], "2024-05-20", "");
                     return std::vector<CaseFile>{{{day (account, "IZP-ENAKA", "2024-05-20", {e, e})}}};
                 },
                 {"122.00"},
                 2};
    run (c);
}

TEST_F (ResentEntries, theSameFileReadUnderTwoTimeZonesIsTheSameEntries)
{
    // Failed before: the booking times were taken in the workstation's zone,
    // and the file read in another zone stored its two entries again.
    const Case c{"the same file under two time zones (failed before)",
                 [] (const juce::String& account, const juce::StringArray& refs)
                 {
                     auto late = payment ("50.00", refs[0], "2024-05-20", "");
                     auto early = payment ("72.00", refs[0], "2024-05-21", "");
                     late.valueDate.reset();
                     early.valueDate.reset();
                     late.entryReference.reset();
                     early.entryReference.reset();
                     late.bookingDate = juce::String ("2024-05-20T23:30:00+02:00");
                     early.bookingDate = juce::String ("2024-05-21T00:30:00+02:00");
                     const auto s = day (account, "IZP-CAS", "2024-05-21", {late, early});
                     return std::vector<CaseFile>{{{s}, "Europe/Ljubljana"}, {{s}, "America/New_York"}};
                 },
                 {"122.00"},
                 2};
    run (c);
}

TEST_F (ResentEntries, rowsStoredByThePreviousTwoVersionsAreFoundAgain)
{
    // The previous version kept the entry's NtryRef (or the payer's
    // EndToEndId) as the bank's reference and the booking time in the
    // workstation's zone; the one before it kept no reference, the
    // statement's first balance as its only date and a reversal as a debit.
    // Failed before: the month's statement stored the entries again and paid
    // the 50.00 again (100.00 and 150.00 paid).
    const ZoneForTest zone ("Europe/Ljubljana");
    for (const bool beforeLast : {false, true})
    {
        SCOPED_TRACE (beforeLast ? "stored by the version before the previous" : "stored by the previous version");
        const auto n = juce::String (++runs);
        const auto account = "SI56191000000" + juce::String (200000 + runs);
        db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + account.toStdString() + "', 1)");
        const auto reference = "SI00 6" + n + "-1";
        const int document = addReferenced (reference.toStdString());

        // Booked at 22:30 UTC: the next day in Ljubljana.
        auto part = payment ("50.00", reference, "2024-05-20", "");
        part.valueDate.reset();
        part.bookingDate = juce::String ("2024-05-20T22:30:00Z");
        part.endToEndId = "R-" + n;
        auto reversal = payment ("30.00", "SI00 6" + n + "-9", "2024-05-20", "");
        reversal.indicator = juce::String ("DBIT");
        reversal.reversal = juce::String ("true");
        auto daily = day (account, "IZP-STARO", "2024-05-20", {part, reversal});
        daily.openingDate = juce::String ("2024-05-19");
        daily.openingType = "PRCD";
        const auto dailyFile = CamtWriter::writeFile (CamtWriter::toXml (daily), folder, n + "-d.xml");
        const auto monthFile = CamtWriter::writeFile (
            CamtWriter::toXml (month (account, "MES-STARO", {part, reversal})), folder, n + "-m.xml");
        importTogether ({dailyFile}, "");
        ASSERT_EQ (storedOf (account), 2);
        ASSERT_EQ (paid (document), "50.00");

        // The rows as that version stored them.
        const auto ofAccount =
            std::string (" WHERE bizpisek IN (SELECT b.id FROM bizpisek b JOIN iban i ON i.id=b.iban "
                         "WHERE i.iban='")
            + account.toStdString() + "')";
        db.exec ("UPDATE transakcija SET datum=DATE_ADD(datum,INTERVAL 2 HOUR)" + ofAccount + " AND TIME(datum)<>0");
        if (beforeLast)
        {
            db.exec ("UPDATE transakcija SET refbanke=NULL,breme=-dobro,dobro=0" + ofAccount + " AND dobro<0");
            db.exec ("UPDATE transakcija SET refbanke=NULL" + ofAccount);
            db.exec ("UPDATE bizpisek b JOIN iban i ON i.id=b.iban SET b.datum='2024-05-19',b.oddatum=NULL,"
                     "b.dodatum=NULL WHERE i.iban='"
                     + account.toStdString() + "'");
        }
        else
        {
            db.exec ("UPDATE transakcija SET refbanke='1'" + ofAccount);
            db.exec ("UPDATE bizpisek b JOIN iban i ON i.id=b.iban SET b.oddatum='2024-05-19' WHERE i.iban='"
                     + account.toStdString() + "'");
        }

        EXPECT_EQ (importTogether ({dailyFile}, ""), 0) << "the same file";
        EXPECT_EQ (importTogether ({monthFile}, ""), 0) << "the month's statement";
        EXPECT_EQ (importTogether ({monthFile, dailyFile}, ""), 0) << "both chosen together";
        EXPECT_EQ (storedOf (account), 2) << "nothing stored twice";
        EXPECT_EQ (paid (document), "50.00");
    }
}

TEST_F (ResentEntries, aDocumentIsPaidOnceByAnEntryAnEarlierVersionStoredTwice)
{
    // Failed before: the second copy of the 50.00 was offered and paid.
    const auto account = juce::String ("SI56191000000300001");
    db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + account.toStdString() + "', 1)");
    const int document = addReferenced ("SI00 71-1");
    const auto part = payment ("50.00", "SI00 71-1", "2024-05-20", "");
    const auto daily =
        CamtWriter::writeFile (CamtWriter::toXml (day (account, "2024/731", "2024-05-20", {part})), folder, "731.xml");
    importTogether ({daily}, "");
    ASSERT_EQ (storedOf (account), 1);
    ASSERT_EQ (paid (document), "50.00");

    // The month's statement as an earlier version stored it: the entry again.
    const int monthly = addStatement ("MES-2024-05", "2024-05-31 00:00:00");
    db.exec ("UPDATE bizpisek SET iban=(SELECT id FROM iban WHERE iban='" + account.toStdString()
             + "') WHERE id=" + std::to_string (monthly));
    db.exec ("INSERT INTO transakcija (bizpisek,oznaka,datum,sklic,breme,dobro,iban,active) SELECT "
             + std::to_string (monthly)
             + ",oznaka,datum,sklic,breme,dobro,iban,1 FROM transakcija WHERE sklic='SI00 71-1'");
    const auto before = dialogs.getShown().size();
    PaymentOffer::run (monthly, PaymentMatching::storedTransactions (monthly), nullptr);
    EXPECT_EQ (boxesSince (before), titlesOf ({"Iskanje placil izpiska"})) << "nothing asked";
    EXPECT_EQ (paid (document), "50.00");
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (ResentEntries, aPaymentTheUserRefusedIsNotOfferedAgainFromTheSameEntry)
{
    // Failed before: nothing kept the No, so the same file imported again, and
    // a copy of the entry an earlier version stored, asked again and paid.
    const auto account = juce::String ("SI56191000000300004");
    db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + account.toStdString() + "', 1)");
    const int document = addReferenced ("SI00 73-1");
    const auto part = payment ("50.00", "SI00 73-1", "2024-05-20", "");
    const auto daily =
        CamtWriter::writeFile (CamtWriter::toXml (day (account, "2024/741", "2024-05-20", {part})), folder, "741.xml");
    const auto questions = [this]
    { return dialogs.countShownContaining (juce::translate ("vprasanje_zabelezi_placan_racun st:")); };

    importTogether ({daily}, "", {2});
    ASSERT_EQ (questions(), 1);
    ASSERT_EQ (paid (document), "0.00");

    const auto declined = juce::translate ("placilo ni potrjeno") + " 'SI00 73-1'";
    auto before = dialogs.getShown().size();
    EXPECT_EQ (importTogether ({daily}, ""), 0);
    EXPECT_EQ (questions(), 1) << "the same file asks nothing";
    EXPECT_TRUE (dialogs.getShown().back().text.contains (declined)) << dialogs.getShown().back().text;

    // The month's statement as an earlier version stored it: the entry again.
    const int monthly = addStatement ("MES-2024-05", "2024-05-31 00:00:00");
    db.exec ("UPDATE bizpisek SET iban=(SELECT id FROM iban WHERE iban='" + account.toStdString()
             + "') WHERE id=" + std::to_string (monthly));
    db.exec ("INSERT INTO transakcija (bizpisek,oznaka,datum,sklic,breme,dobro,iban,active) SELECT "
             + std::to_string (monthly)
             + ",oznaka,datum,sklic,breme,dobro,iban,1 FROM transakcija WHERE sklic='SI00 73-1'");
    before = dialogs.getShown().size();
    for (int i = 0; i < 4; ++i)
        dialogs.thenAnswer (1);
    PaymentOffer::run (monthly, PaymentMatching::storedTransactions (monthly), nullptr);
    EXPECT_EQ (boxesSince (before), titlesOf ({"Iskanje placil izpiska"})) << "the copy asks nothing";
    EXPECT_TRUE (dialogs.getShown().back().text.contains (declined)) << dialogs.getShown().back().text;
    EXPECT_EQ (paid (document), "0.00");

    // Another entry for the document is its own payment, and is offered.
    const auto rest = CamtWriter::writeFile (
        CamtWriter::toXml (day (account, "2024/742", "2024-05-21", {payment ("72.00", "SI00 73-1", "2024-05-21", "")})),
        folder, "742.xml");
    EXPECT_EQ (importTogether ({rest}, ""), 1);
    EXPECT_EQ (questions(), 2);
    EXPECT_EQ (paid (document), "72.00");
}

TEST_F (ResentEntries, aPayerIsItsPartnerByAccountThenTaxNumberThenFullNameAndANewOneIsNamed)
{
    // Failed before: both known payers were added again, without a word.
    const auto account = juce::String ("SI56191000000300002");
    db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + account.toStdString() + "', 1)");
    const auto partner = [this] (const char* name, const char* longName, const char* taxNumber)
    {
        db.exec (std::string ("INSERT INTO stranka (ime,dolgoime,davcna,drzava,tipdavka,tipstranke,active) VALUES ('")
                 + name + "','" + longName + "'," + (*taxNumber != 0 ? "'" + std::string (taxNumber) + "'" : "NULL")
                 + ",185,0,8,1)");
        return lastId();
    };
    const int lipa = partner ("Gostilna Pri Lipi", "Gostilna Pri Lipi d.o.o.", "");
    const int taxed = partner ("Klet Zupan", "Klet Zupan, Anton Zupan s.p.", "SI87654321");

    const auto from = [] (const char* amount, CamtParty who)
    {
        auto e = payment (amount, "SI00 99-0", "2024-05-20", "");
        e.counterParty = who;
        return e;
    };
    CamtParty byName{"Gostilna Pri Lipi d.o.o.", "SI56 0510 0801 0000 444", "SKBASI2X"};
    CamtParty byTax{"Zupan Anton", "SI56 0510 0801 0000 555", "SKBASI2X"};
    byTax.taxNumber = "SI87654321";
    CamtParty stranger{"Vinoteka Nova d.o.o.", "SI56 0510 0801 0000 666", "SKBASI2X"};
    const auto file = CamtWriter::writeFile (
        CamtWriter::toXml (day (account, "IZP-PARTNERJI", "2024-05-20",
                                {from ("1.00", byName), from ("2.00", byTax), from ("3.00", stranger)})),
        folder, "partnerji.xml");

    const auto partners = db.value ("SELECT COUNT(*) FROM stranka");
    const auto before = dialogs.getShown().size();
    importTogether ({file}, "");
    const auto ownerOf = [this] (const char* iban)
    { return db.value (std::string ("SELECT stranka FROM iban WHERE iban='") + iban + "'"); };
    EXPECT_EQ (ownerOf ("SI56051008010000444"), std::to_string (lipa)) << "by the long name";
    EXPECT_EQ (ownerOf ("SI56051008010000555"), std::to_string (taxed)) << "by the tax number";
    EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM stranka")), std::stoi (partners) + 1) << "only the stranger";
    EXPECT_TRUE (dialogs.getShown()[before].text.contains (juce::translate ("ImportBank_file_new_partners")
                                                           + " Vinoteka Nova d.o.o."))
        << dialogs.getShown()[before].text;
}
