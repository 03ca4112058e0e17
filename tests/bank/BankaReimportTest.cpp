/*
 * Tests what happens when statements come in again: as the same file, with entries added, for
 * another own account, or against rows that an earlier reading stored differently. The pattern is
 * to import a file, note the statement's id and the row counts, import the same or a changed file,
 * and demand the same id with only the new entries added. Further tests cover the progress
 * reported per entry, the count announced in the summary, the nesting limit and the storing of a
 * statement as a whole.
 */
#include "BankImportFixture.h"

#include "data/system/MyExceptions.h"
#include "tests/support/PostingRollback.h"
#include <functional>

namespace
{
    // The text goes into additional. With the default reference kept, two calls with equal amount
    // and text make entries equal in these three fields, which the tests on equal payments rely
    // on.
    CamtEntry payment (const char* amount, const juce::String& text, const char* reference = "SI00201815")
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.reference = juce::String (reference);
        e.additional = text;
        return e;
    }
} // namespace

class BankReimport : public BankImportTest
{
protected:
    /** The row counts of iban, banka and stranka. */
    std::string parties()
    {
        return value ("SELECT CONCAT_WS('/',(SELECT COUNT(*) FROM iban),(SELECT COUNT(*) FROM banka),"
                      "(SELECT COUNT(*) FROM stranka))");
    }
};

TEST_F (BankReimport, aStatementImportedBeforeKeepsItsRowAndGetsOnlyItsNewEntries)
{
    CamtStatement first;
    first.entries = {payment ("10", "Prvo"), payment ("20", "Drugo")};
    // The new party makes the first import add an account, a bank and a partner. Only then can the
    // second import show that it finds them instead of adding them again.
    first.entries[1].counterParty = newParty();
    const int id = import (write (first, "first.xml"));
    const auto partiesAfterFirst = parties();

    CamtStatement again = first;
    again.entries.push_back (payment ("30", "Tretje"));
    EXPECT_EQ (import (write (again, "again.xml")), id);

    EXPECT_EQ (value ("SELECT COUNT(*) FROM bizpisek WHERE oznaka='IZP-2018-001'"), "1");
    // Ordered by id, the list shows that the two old rows stayed and the new entry was added
    // behind them.
    EXPECT_EQ (value ("SELECT GROUP_CONCAT(oznaka ORDER BY id) FROM transakcija WHERE bizpisek=" + std::to_string (id)),
               "Prvo,Drugo,Tretje");
    EXPECT_EQ (parties(), partiesAfterFirst) << "no account, bank or partner added again";

    // A label the bank gives again to days the first does not cover is
    // another statement.
    CamtStatement later = first;
    // The period's end is cleared as well, so that no end carried over from the first statement
    // contradicts the later balance date.
    later.balanceDate = juce::String ("2018-02-28");
    later.toDateTime.reset();
    EXPECT_NE (import (write (later, "later.xml")), id);
}

TEST_F (BankReimport, statementsOfTwoOwnAccountsWithOneLabelAndDateAreTwoStatements)
{
    const std::string secondIban = "SI56020100012345678";
    // The account has to belong to the company, as the import refuses an own account of another
    // partner.
    db.exec ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('" + secondIban + "'," + std::to_string (company)
             + ",1,1)");
    const auto secondAccount = value ("SELECT id FROM iban WHERE iban='" + secondIban + "'");

    CamtStatement first;
    first.entries = {payment ("10", "Prvo"), payment ("20", "Drugo")};
    // Label, dates and the first two entries stay equal; the account is what keeps the two
    // statements apart. The third entry added below makes the stored lists distinguishable.
    CamtStatement second = first;
    second.account = juce::String (secondIban);
    second.entries.push_back (payment ("30", "Tretje"));

    const int a = import (write (first, "first.xml"));
    const int b = import (write (second, "second.xml"));
    // The ids go into the queries below, so the test stops here if either import gave none.
    ASSERT_GT (a, 0);
    ASSERT_GT (b, 0);
    EXPECT_NE (a, b);
    // bizpisek.iban holds the id of the account's row, not the number itself, hence the lookup
    // above.
    EXPECT_EQ (value ("SELECT iban FROM bizpisek WHERE id=" + std::to_string (b)), secondAccount);
    const auto entriesOf = [this] (int statement)
    {
        return value ("SELECT GROUP_CONCAT(oznaka ORDER BY id) FROM transakcija WHERE bizpisek="
                      + std::to_string (statement));
    };
    EXPECT_EQ (entriesOf (a), "Prvo,Drugo");
    EXPECT_EQ (entriesOf (b), "Prvo,Drugo,Tretje") << "equal entries of the other account are its own";

    const auto before = counts();
    // Imported in the opposite order this time, so finding the right statement cannot depend on
    // which was stored last.
    EXPECT_EQ (import (write (second, "second-again.xml")), b);
    EXPECT_EQ (import (write (first, "first-again.xml")), a);
    EXPECT_EQ (counts(), before) << "importing both again adds nothing";
}

TEST_F (BankImportTest, equalPaymentsInOneFileAreAllKeptAndNeverStoredTwice)
{
    CamtStatement statement;
    // 25.00 and 25 are one amount written in two ways, which makes the first two payments equal.
    // Being equal within one file is no reason to drop one.
    statement.entries = {payment ("25.00", "Vino"), payment ("25", "Vino"),
                         // Equal to the server's collation, not to the byte: two payments.
                         payment ("25", juce::String::fromUTF8 ("RAČUN 7")),
                         payment ("25", juce::String::fromUTF8 ("Račun 7"))};
    const auto file = write (statement);

    const int id = import (file);
    // Kept as a query and not as a result, because it is run after the first import and again
    // after the second.
    const auto stored =
        "SELECT GROUP_CONCAT(CONCAT(oznaka,'=',dobro) ORDER BY id SEPARATOR ';') FROM transakcija WHERE bizpisek="
        + std::to_string (id);
    const std::string expected = "Vino=25;Vino=25;RAČUN 7=25;Račun 7=25";
    EXPECT_EQ (value (stored), expected);

    EXPECT_EQ (import (file), id);
    EXPECT_EQ (value (stored), expected) << "importing the same file again adds nothing";

    // The file now holds this payment three times against two stored rows. A stored row may
    // account for one entry only, so one is left over and is inserted.
    statement.entries.push_back (payment ("25", "Vino"));
    import (write (statement, "three.xml"));
    EXPECT_EQ (value ("SELECT COUNT(*) FROM transakcija WHERE oznaka='Vino' AND bizpisek=" + std::to_string (id)), "3")
        << "a third equal payment is a new one";
}

TEST_F (BankImportTest, progressNamesEveryEntryStoredOrSkipped)
{
    CamtStatement statement;
    statement.entries = {payment ("1", "Prvo"), payment ("2", "Drugo")};
    statement.entries[1].counterParty = newParty();
    const auto file = write (statement);

    // The first round stores both entries; the second finds them stored already. The progress
    // expected is the same in both.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "stored" : "skipped");
        RecordingProgress progress;
        Banka banka (file.getFullPathName());
        // Starts at 3 as if entries of earlier files were done, with 10 as the total: the two
        // entries report 4/10 and 5/10 and leave the counter at 5. The numbers in the status texts
        // start from 1 all the same.
        int counter = 3;
        ASSERT_TRUE (banka.saveNakazila (counter, 10, &progress).wasOk());

        EXPECT_EQ (counter, 5);
        EXPECT_EQ (progress.fractions, (std::vector<double>{0.4, 0.5}));
        EXPECT_EQ (progress.statuses.joinIntoString ("|"),
                   "1.\"Prvo\" Partner: |2.\"Drugo\" Partner: Nov partner d.o.o.");
    }

    // With a total of 0 there is nothing to divide by, so each entry reports -1.0 in place of a
    // fraction.
    RecordingProgress unknownTotal;
    Banka banka (file.getFullPathName());
    int counter = 0;
    ASSERT_TRUE (banka.saveNakazila (counter, 0, &unknownTotal).wasOk());
    EXPECT_EQ (unknownTotal.fractions, (std::vector<double>{-1.0, -1.0}));
}

TEST_F (BankImportTest, theAnnouncedCountComesFromTheSummary)
{
    struct CountCase
    {
        const char* name;
        std::optional<const char*> summary; // inner XML of TxsSummry; none: no TxsSummry
        int count;
    };
    // The total of all entries wins where it is present: 7, not 7 + 1. Without it credits and
    // debits are added, 3 + 4 = 7, and a missing one counts as none. A total present without its
    // number gives 0 and does not fall back to the credits.
    const CountCase cases[] = {
        {"all entries",
         "<TtlNtries><NbOfNtries>7</NbOfNtries></TtlNtries><TtlCdtNtries><NbOfNtries>1</NbOfNtries>"
         "</TtlCdtNtries>",
         7},
        {"credits plus debits",
         "<TtlCdtNtries><NbOfNtries>3</NbOfNtries></TtlCdtNtries><TtlDbtNtries><NbOfNtries>4"
         "</NbOfNtries></TtlDbtNtries>",
         7},
        {"only credits", "<TtlCdtNtries><NbOfNtries>3</NbOfNtries></TtlCdtNtries>", 3},
        {"no summary", std::nullopt, 0},
        {"blanks before the number", "<TtlNtries><NbOfNtries>   12</NbOfNtries></TtlNtries>", 12},
        {"a number followed by text", "<TtlNtries><NbOfNtries>5 vnosov</NbOfNtries></TtlNtries>", 5},
        {"no number", "<TtlNtries><NbOfNtries>pet</NbOfNtries></TtlNtries>", 0},
        {"all entries without their number",
         "<TtlNtries><Sum>5</Sum></TtlNtries><TtlCdtNtries><NbOfNtries>3"
         "</NbOfNtries></TtlCdtNtries>",
         0},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CamtStatement statement;
        // With no summary the result is 0 although the statement has an entry: the entries
        // themselves are not counted.
        statement.withSummary = c.summary.has_value();
        if (c.summary)
            statement.summary = juce::String (*c.summary);
        EXPECT_EQ (Banka::steviloNakazil (write (statement).getFullPathName()), c.count);
    }
    EXPECT_EQ (counts(), "1/0/4/3/4") << "counting writes nothing";
}

TEST_F (BankImportTest, aFileNestedSixtyFourDeepIsImported)
{
    // Document, BkToCstmrStmt, Stmt and Ntry are four levels.
    CamtStatement statement;
    juce::String nest;
    // 60 elements within those four levels make exactly 64, the deepest nesting accepted. The
    // refusal test uses 61.
    for (int i = 0; i < 60; ++i)
        nest = "<Dodatno>" + nest + "</Dodatno>";
    statement.entries[0].moreDetails = nest;
    EXPECT_GT (import (write (statement)), 1);
}

TEST_F (BankReimport, textsLongerThanTheirColumnsAreFoundAgainAsStored)
{
    // 15 characters, the blank included, times 8 give a name of 120.
    const auto longName = juce::String::repeatedString ("Vinogradnistvo ", 8);
    CamtStatement statement;
    // The text is 5 * 60 = 300 characters long. The reference given here is replaced below by one
    // of 130 digits.
    statement.entries = {payment ("5", juce::String::repeatedString ("opis ", 60), "RF18539007547034"),
                         payment ("6", "Drugo", "SI00123")};
    statement.entries[0].reference = juce::String::repeatedString ("7", 130);
    // The two entries share the name and the bank but not the account.
    statement.entries[0].counterParty = CamtParty{longName, "SI56 0510 0801 2345 678", "BAKOSI2X", {}, {}};
    statement.entries[1].counterParty = CamtParty{longName, "SI56 0510 0801 2345 999", "BAKOSI2X", {}, {}};
    const auto before = parties();

    const int id = import (write (statement));
    EXPECT_EQ (value ("SELECT COUNT(*) FROM stranka WHERE dolgoime='" + longName.toStdString() + "'"), "1")
        << "the second account of the same long name belongs to the first one's partner";
    // Six accounts, four banks and five partners: the count of the earlier state is only printed
    // to help when this fails.
    EXPECT_EQ (parties(), "6/4/5") << "from " << before;

    import (write (statement));
    // The second import reads the long texts in full again and must still recognise the rows
    // stored from them.
    EXPECT_EQ (value ("SELECT COUNT(*) FROM transakcija WHERE bizpisek=" + std::to_string (id)), "2");
}

TEST_F (BankReimport, aStatementIsStoredWholeOrNotAtAll)
{
    // Declared outside, because one of the functions below writes the file and the other imports
    // it.
    juce::File file;
    // The tables listed are those an import can add rows to when an entry brings a new
    // counter-party; a table it newly writes to belongs in the list.
    PostingRollback::check (db, {"statement of a known and a new counter-party",
                                 {"bizpisek", "transakcija", "iban", "banka", "stranka"},
                                 [&]
                                 {
                                     CamtStatement statement;
                                     statement.entries = {payment ("10", "Prvo"), payment ("20", "Drugo")};
                                     statement.entries[1].counterParty = newParty();
                                     file = write (statement);
                                 },
                                 [&]
                                 {
                                     Banka banka (file.getFullPathName());
                                     int counter = 0;
                                     return banka.saveNakazila (counter, 2, nullptr);
                                 }});
    // No statement is named in the query, so rows left over from an attempt that was rolled back
    // would show here.
    EXPECT_EQ (value ("SELECT GROUP_CONCAT(oznaka ORDER BY id) FROM transakcija"), "Prvo,Drugo");
}

TEST_F (BankReimport, rowsStoredByEarlierReadingsAreFoundAgainByWhatTheBankWrote)
{
    // Each shape, stored, then turned into what an earlier reading stored of
    // it: the statement filed under its first balance's day (or another day
    // the file names), the texts composed otherwise, no bank reference, no
    // period. The same file and one that overlaps it (fetched later, one day
    // more and one entry more) must store nothing twice.
    struct Shape
    {
        const char* name;
        std::function<void (CamtStatement&)> make;
        const char* storedUnder; // the statement's day as the earlier reading took it
    };
    // Works on a copy and returns it, so an entry can be given a party in a single assignment.
    const auto withParty = [] (CamtEntry e, CamtParty p)
    {
        e.counterParty = p;
        return e;
    };
    const Shape shapes[] = {
        {"opening and closing balance, no period",
         [] (CamtStatement& s)
         {
             // The opening balance lies a day before the closing one, and the row is later filed
             // under that earlier day.
             s.openingDate = juce::String ("2018-01-30");
             s.toDateTime.reset();
         },
         "2018-01-30"},
        {"a period without balances", [] (CamtStatement& s) { s.balanceDate.reset(); }, "2018-01-01"},
        {"structured and unstructured remittance",
         [] (CamtStatement& s) { s.entries[0].unstructured = juce::String ("Hvala za vino"); }, "2018-01-31"},
        {"a payer without an account",
         [&] (CamtStatement& s)
         {
             auto p = newParty();
             p.iban = {};
             s.entries[1] = withParty (s.entries[1], p);
         },
         "2018-01-31"},
        {"parties of a .08 message",
         [&] (CamtStatement& s)
         {
             s.version08 = true;
             s.entries[0] = withParty (s.entries[0], newParty());
         },
         "2018-01-31"},
        {"a batch of payments",
         [] (CamtStatement& s)
         {
             // The entry's amount is raised to 30.00 to match its payments, 10 + 20; a batch that
             // does not add up is refused.
             s.entries[1].amount = juce::String ("30.00");
             s.entries[1].batch = {payment ("10", "Prvi v paketu", "SI00 1-1"), payment ("20", "Drugi", "SI00 1-2")};
         },
         "2018-01-31"},
        {"entries without a bank reference, two of them equal",
         [] (CamtStatement& s)
         {
             // The copy is made before the references are cleared, so the first and the last entry
             // end up equal and without any reference to tell them apart.
             s.entries.push_back (s.entries[0]);
             for (auto& e : s.entries)
                 e.servicerReference = {};
         },
         "2018-01-31"},
    };

    // Rows stored by this reading keep the bank's reference: a later reading
    // that makes another payment reference of the same entry finds them by it.
    const char* const keepingTheReference =
        "UPDATE transakcija SET sklic=CONCAT('prej ',sklic),oznaka=CONCAT('prej ',id) WHERE bizpisek=";
    // Takes away the bank's reference and changes the text, so the rows have to be found by what
    // is left of them. The other statement changes text and payment reference but leaves refbanke.
    const char* const asStoredBefore = "UPDATE transakcija SET refbanke=NULL,oznaka=CONCAT('prej ',id) WHERE bizpisek=";

    int n = 0;
    for (const auto* aging : {asStoredBefore, keepingTheReference})
        for (const auto& shape : shapes)
        {
            // Entries without a bank reference cannot be found by it. The skip comes before n is
            // raised, so the numbers run on without a gap.
            if (aging == keepingTheReference && std::string (shape.name).rfind ("entries without", 0) == 0)
                continue;
            SCOPED_TRACE (aging == asStoredBefore ? "as stored before" : "the reference read otherwise");
            SCOPED_TRACE (shape.name);
            CamtStatement statement;
            // A label of its own for each case keeps a statement from being taken for one of an
            // earlier case.
            statement.id = "IZP-OLD-" + juce::String (++n);
            statement.entries = {payment ("10", "Prvo"), payment ("20", "Drugo", "SI00 2-2")};
            // Set before the shape is applied, so that a shape can clear them.
            statement.entries[0].servicerReference = "A-1";
            statement.entries[1].servicerReference = "A-2";
            shape.make (statement);
            // An entry is the account's across statements: each case's
            // entries lie on a day of their own.
            for (auto& e : statement.entries)
                e.valueDate = e.bookingDate = juce::String ("2018-01-") + juce::String (n).paddedLeft ('0', 2);

            const int id = import (write (statement, "old.xml"));
            const auto ids = std::to_string (id);
            db.exec ("UPDATE bizpisek SET datum='" + std::string (shape.storedUnder)
                     + "',oddatum=NULL,dodatum=NULL WHERE id=" + ids);
            db.exec (aging + ids);
            // Taken after the rows were changed, so this is the state the second import meets.
            const auto stored = counts();
            // Counted and not assumed, because the shapes lead to different numbers of rows.
            const auto rows = value ("SELECT COUNT(*) FROM transakcija WHERE bizpisek=" + ids);

            EXPECT_EQ (import (write (statement, "again.xml")), id);
            EXPECT_EQ (counts(), stored) << "the same file";

            auto overlapping = statement;
            // A statement without a closing balance stays without one; giving it a date here would
            // change its shape.
            if (overlapping.balanceDate)
                overlapping.balanceDate = juce::String ("2018-02-01");
            auto added = payment ("33", "Novo", "SI00 3-3");
            // The new entry lies on the same day as the stored ones, so the day alone cannot mark
            // it as new.
            added.valueDate = added.bookingDate = statement.entries[0].valueDate;
            // Follows the shape: where the other entries have no bank reference, the new one has
            // none either.
            added.servicerReference = overlapping.entries[0].servicerReference.isEmpty() ? juce::String() : "A-9";
            overlapping.entries.push_back (added);
            EXPECT_EQ (import (write (overlapping, "overlapping.xml")), id);
            EXPECT_EQ (value ("SELECT COUNT(*) FROM transakcija WHERE bizpisek=" + ids),
                       std::to_string (std::stoi (rows) + 1));
            // The rows of earlier cases stay in the database and each case adds one such entry, so
            // after case n there are n of them.
            EXPECT_EQ (value ("SELECT COUNT(*) FROM transakcija WHERE oznaka='Novo'"), std::to_string (n));
            EXPECT_EQ (value ("SELECT COUNT(*) FROM bizpisek WHERE oznaka='" + statement.id.toStdString() + "'"), "1");
        }
}
