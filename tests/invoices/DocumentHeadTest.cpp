/*
 * Checks how a document head gets from the database into a racun record, and what the document
 * window keeps about it. The full query returns an XML tree whose DATA element holds the row that
 * racun::fromXml turns into a record, while getRacunDetails fills just a few fields. Further tests
 * cover the remembered answer to whether a document is a claim, the settings written on closing,
 * and the record's copies, defaults and flag parsing. Missing rows and missing values are expected
 * to give defaults, not failures.
 */
#include "tests/invoices/DocumentWindow.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/invoices/HeadFixture.h"
#include "tests/support/SettingsSandbox.h"

#include "data/session/SQLtoXml.h"

namespace
{
    /** A document head with a value in every column. */
    class StoredHeadTest : public HeadTest
    {
    protected:
        // Stores document 50 with two lines. Most values differ from each other and from the
        // record's defaults, so a column read into the wrong field, or not read, shows up.
        StoredHeadTest()
        {
            TestDocument (db)
                .id (50)
                .glavna (0)
                .leto (2024)
                .zaporedna (15)
                .tip (0)
                .blagajna (5)
                .oznaka ("PP1-B2-15")
                .set ("dobavnica", "D-15")
                .set ("narocilnica", "N-3")
                .datum ("2024-03-01 10:00:00")
                .datumopravila ("2024-03-02 00:00:00")
                .datumvalute ("2024-03-31 00:00:00")
                .datumprejeto ("2024-02-28 00:00:00")
                .set ("avtor", 4)
                .kupecracun (7)
                .nacinplacila (2)
                .set ("kupecdostava", 8)
                .set ("nacindostave", 3)
                .popust (10)
                .set ("besedilo", "Hvala")
                .status (30)
                .set ("placanavrednost", 12.5)
                .set ("datumplacila", "2024-03-05 00:00:00")
                .set ("seznamplacil", "12,50")
                .set ("opombaplacila", "delno")
                .fubprem (3)
                .set ("sklic", "SI00202415")
                .metoda (2)
                .set ("kopija", 1)
                .insert();
            // 2 × 10 less 10 % at 22 % VAT and 1 × 5 at 9.5 %, then 10 % off the document.
            TestDocument::Line (db, 50).tip (5).artikel (1).kolicina ("2").cena ("10").popust (10).ddv (7).insert();
            // The lines come to 18.00 and 5.00 net, and to 16.20 and 4.50 after the document's 10
            // %. With 3.56 and 0.43 VAT the sum is 24.69.
            TestDocument::Line (db, 50).tip (5).artikel (1).kolicina ("1").cena ("5").popust (0).ddv (3).insert();
        }
    };

    // Reads the head while the window already shows its lines. The query must not disturb the
    // grid: the row count and even the address of the first row element stay the same.
    TEST_F (StoredHeadTest, theDocumentQueryReadsEveryFieldOfTheHead)
    {
        DocumentWindow window (50);
        window.addLineGrid();
        auto* grid = window.getLineGrid();
        ASSERT_EQ (grid->getNumRows(), 2);
        auto* firstLine = grid->getRow (0);

        const auto tree = window.selectRacun (50);
        ASSERT_NE (tree, nullptr);
        auto* data = tree->getChildByName ("DATA");
        ASSERT_NE (data, nullptr);
        // Two lines are joined into one sum, so the document must still come back as a single row.
        ASSERT_EQ (data->getNumChildElements(), 1);
        EXPECT_EQ (grid->getNumRows(), 2) << "the grid's own rows are untouched";
        EXPECT_EQ (grid->getRow (0), firstLine);

        const auto head = racun::fromXml (*data->getChildElement (0));
        EXPECT_EQ (head.id, 50);
        EXPECT_EQ (head.glavna, 0);
        EXPECT_EQ (head.leto, 2024);
        EXPECT_EQ (head.zaporedna, 15);
        EXPECT_EQ (head.tip, 0);
        // The document stores blagajna as the id 5. The record keeps that id in blagajnaid, and
        // blagajna holds the label instead.
        EXPECT_EQ (head.blagajnaid, 5);
        EXPECT_EQ (head.blagajna, "B2");
        EXPECT_EQ (head.oznaka, "PP1-B2-15");
        EXPECT_EQ (head.dobavnica, "D-15");
        EXPECT_EQ (head.narocilnica, "N-3");
        EXPECT_EQ (head.datum, "2024-03-01 10:00:00");
        EXPECT_EQ (head.datumopravila, "2024-03-02 00:00:00");
        EXPECT_EQ (head.datumvalute, "2024-03-31 00:00:00");
        EXPECT_EQ (head.datumprejeto, "2024-02-28 00:00:00");
        EXPECT_EQ (head.avtor, 4);
        EXPECT_EQ (head.kupecracun, 7);
        // Not a column of the document: it is the flag of payment method 2.
        EXPECT_TRUE (head.nacinplacilafurs);
        EXPECT_EQ (head.nacinplacila, 2);
        EXPECT_EQ (head.kupecdostava, 8);
        EXPECT_EQ (head.nacindostave, 3);
        EXPECT_EQ (head.popust.toSqlText(), "10");
        EXPECT_EQ (head.besedilo, "Hvala");
        EXPECT_EQ (head.status, 30);
        EXPECT_EQ (head.placanavrednost.toSqlText(), "12.5");
        EXPECT_EQ (head.datumplacila, "2024-03-05 00:00:00");
        EXPECT_EQ (head.seznamplacil, "12,50");
        EXPECT_EQ (head.opombaplacila, "delno");
        // Method 2: nets 16.20 at 22 % and 4.50 at 9.5 %, VAT 3.56 and 0.43.
        EXPECT_EQ (head.skupaj.toString2(), "24.69");
        EXPECT_EQ (head.fubprem, 3);
        EXPECT_EQ (head.oznakapp, "PP1");
        EXPECT_EQ (head.sklic, "SI00202415");
        EXPECT_EQ (head.metoda, 2);
        EXPECT_EQ (head.kopija, 1);

        // Without a grid the window reads on a connection of its own.
        DocumentWindow bare (50);
        const auto own = bare.selectRacun (50);
        ASSERT_NE (own, nullptr);
        EXPECT_EQ (racun::fromXml (*own->getChildByName ("DATA")->getChildElement (0)).sklic, "SI00202415");
        // An unknown id still gives a tree with a DATA element, just without a row in it, so
        // callers have to check for a child before reading the head.
        EXPECT_EQ (bare.selectRacun (51)->getChildByName ("DATA")->getNumChildElements(), 0);
    }

    // Absent lines or an absent payment method must not remove the document from the result; the
    // head is read with a zero sum and a cleared flag.
    TEST_F (StoredHeadTest, headsWithoutLinesOrPaymentMethodReadAsNothing)
    {
        db.exec ("DELETE FROM postavka");
        // Three different reasons for a false flag follow: document 50 has no method, 51 names
        // method 99, which is not in the seeded table, and 52 has method 5, whose flag is off.
        db.exec ("UPDATE racun SET nacinplacila=NULL");
        TestDocument (db).id (51).nacinplacila (99).insert();
        TestDocument (db).id (52).nacinplacila (5).insert();
        DocumentWindow window (0);

        const struct
        {
            int id;
            bool furs;
        } cases[] = {{50, false}, {51, false}, {52, false}};
        for (auto& c : cases)
        {
            const auto tree = window.selectRacun (c.id);
            ASSERT_NE (tree, nullptr);
            auto* row = tree->getChildByName ("DATA")->getChildElement (0);
            // Checked before use, because a query that required a matching line or method would
            // return no row here.
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (row->getStringAttribute ("skupaj"), "") << "a document without lines has no sum";
            const auto head = racun::fromXml (*row);
            // The empty attribute text has to parse as zero.
            EXPECT_TRUE (head.skupaj.isZero()) << c.id;
            EXPECT_EQ (head.nacinplacilafurs, c.furs) << c.id;
        }
    }

    // The short head leaves the rest at the defaults of a new record. Document 50 does have a
    // sklic and payment method 2, yet they read as empty and 0 here.
    TEST_F (StoredHeadTest, theShortHeadReadsItsSixFieldsAndNothingElse)
    {
        const auto head = Racun::getRacunDetails (50);
        // The id is not filled in either, even though the document was found, so it cannot be used
        // to tell whether one was.
        EXPECT_EQ (head.id, -1);
        EXPECT_EQ (head.tip, 0);
        EXPECT_EQ (head.leto, 2024);
        EXPECT_EQ (head.zaporedna, 15);
        EXPECT_EQ (head.oznakapp, "PP1");
        EXPECT_EQ (head.blagajna, "B2");
        EXPECT_EQ (head.oznaka, "PP1-B2-15");
        EXPECT_EQ (head.dobavnica, "");
        EXPECT_EQ (head.sklic, "");
        EXPECT_EQ (head.nacinplacila, 0);
        EXPECT_EQ (head.blagajnaid, 0);

        // Document 50 has type 0, which is also the default; a second document of type 10 proves
        // that the type is really read.
        TestDocument (db).id (60).tip (10).leto (2023).zaporedna (4).insert();
        EXPECT_EQ (Racun::getRacunDetails (60).tip, 10);

        // An unknown id gives the same defaults and no error.
        const auto none = Racun::getRacunDetails (999);
        EXPECT_EQ (none.id, -1);
        EXPECT_EQ (none.tip, 0);
        EXPECT_EQ (none.leto, 0);
        EXPECT_EQ (none.zaporedna, 0);
        EXPECT_TRUE (none.oznakapp.isEmpty() && none.blagajna.isEmpty() && none.oznaka.isEmpty());
    }

    // The memo is 0 while the answer is unknown, 1 for no claim and 2 for a claim. Only 0 leads to
    // a query, and the answer then replaces it.
    TEST_F (HeadTest, claimTestAnswersFromTheMemoOrAsksTheJournalOnce)
    {
        const int invoice = addDocument (0, 1, 30);
        addJournal (invoice, 14);
        // Both documents have type 0, so the journal's operation alone distinguishes them: 33
        // means a claim, 14 does not.
        const int claim = addDocument (0, 2, 30);
        addJournal (claim, 33);
        // Gets no journal row, which reads as operation 0 and counts as no claim.
        const int unissued = addDocument (0, 0, 10);

        const struct
        {
            const char* name;
            int memo, id;
            bool withGrid;
            bool expected;
            // Statements sent by the first call, and the memo it leaves. Without an id or a grid
            // the call answers false but keeps the memo at 0, so a failure is not remembered as an
            // answer; an out-of-range memo is kept as well.
            int queries, memoAfter;
            const char* logged;
        } cases[] = {
            {"a new document", 1, invoice, true, false, 0, 1, nullptr},
            {"a claim window", 2, invoice, true, true, 0, 2, nullptr},
            {"a stored invoice", 0, invoice, true, false, 1, 1, "opravilo:14"},
            {"a stored claim", 0, claim, true, true, 1, 2, "opravilo:33"},
            {"a document not yet issued", 0, unissued, true, false, 1, 1, "opravilo:0"},
            {"no stored id", 0, 0, true, false, 0, 0, "ERROR: m_terjatevobveznost ni določena in id racuna je 0"},
            {"no grid", 0, invoice, false, false, 0, 0, "ERROR: ni tableitems za sqlquery"},
            {"a memo out of range", 5, invoice, true, false, 0, 5, "ERROR: m_terjatevobveznost ni določena:5"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            DocumentWindow window (c.id);
            if (c.withGrid)
                window.addLineGrid();
            // Set after construction, so that each case starts from its own memo whatever the
            // window began with.
            window.m_terjatevobveznost = c.memo;

            log.clear();
            EXPECT_EQ (window.jeTerjatevObveznost (window.head), c.expected);
            EXPECT_EQ (statementsSent(), c.queries);
            EXPECT_EQ (window.m_terjatevobveznost, c.memoAfter);
            if (c.logged != nullptr)
            {
                EXPECT_TRUE (log.contains (juce::String::fromUTF8 (c.logged))) << log.getText();
            }

            // The second call must give the same answer without a statement: a stored answer comes
            // from the memo, and the failing cases stop before they query.
            log.clear();
            EXPECT_EQ (window.jeTerjatevObveznost (window.head), c.expected) << "asked again";
            EXPECT_EQ (statementsSent(), 0) << "asked again";
        }
    }

    // Closing writes the head's choices to the settings, where they must be found after the file
    // is opened again.
    TEST (DocumentWindowClosing, remembersTypeMethodsAndNumberInTheSettings)
    {
        SettingsSandbox sandbox;
        {
            // The inner scope destroys the window before the settings are reopened, so the values
            // cannot come from a live window.
            DocumentWindow window (50);
            window.head.tip = 2;
            window.head.nacinplacila = 3;
            window.head.nacindostave = 4;
            window.head.zaporedna = 17;
            window.prepareToClose();
        }

        auto& reopened = sandbox.reopen();
        // The fallback of -1 differs from all four values, so a key that was not written fails the
        // check. The values differ among themselves, which exposes swapped keys.
        EXPECT_EQ (reopened.getIntValue (InvoiceSettingKeys::racunTip, -1), 2);
        EXPECT_EQ (reopened.getIntValue (InvoiceSettingKeys::racunNacinplacila, -1), 3);
        EXPECT_EQ (reopened.getIntValue (InvoiceSettingKeys::racunNacindostave, -1), 4);
        EXPECT_EQ (reopened.getIntValue (InvoiceSettingKeys::racunZaporedna, -1), 17);
    }

    // Covers copy construction and assignment separately, and changes a string in place on one
    // side to see that the other keeps its text.
    TEST (DocumentRecord, copiesAreIndependentAndFlagsReadAsTheDataLayerDoes)
    {
        racun original;
        original.besedilo = "Hvala";
        original.id = 5;
        racun copy = original;
        copy.besedilo << " za nakup";
        copy.oznaka = "X";
        copy.id = 6;
        EXPECT_EQ (original.besedilo, "Hvala");
        EXPECT_EQ (original.oznaka, "");
        EXPECT_EQ (original.id, 5);

        racun assigned;
        assigned = original;
        // Changes the source after the assignment, the opposite direction to the copy above.
        original.besedilo = "";
        EXPECT_EQ (assigned.besedilo, "Hvala");

        const racun empty;
        // A new record has id -1, whereas one parsed from a row without an id has 0, as the last
        // check shows. Code that tests for a missing id has to allow for both.
        EXPECT_EQ (empty.id, -1);
        EXPECT_EQ (empty.status, 0);
        EXPECT_TRUE (empty.popust.isZero());
        EXPECT_TRUE (empty.oznaka.isEmpty());

        // Besides 1, the letters t and y count as set in either case; 0, n and an empty text do
        // not.
        for (auto [text, flag] : std::initializer_list<std::pair<const char*, bool>>{{"1", true},
                                                                                     {"t", true},
                                                                                     {"T", true},
                                                                                     {"Y", true},
                                                                                     {"y", true},
                                                                                     {"0", false},
                                                                                     {"", false},
                                                                                     {"n", false}})
        {
            juce::XmlElement row ("ITEM");
            row.setAttribute ("nacinplacilafurs", text);
            EXPECT_EQ (racun::fromXml (row).nacinplacilafurs, flag) << '"' << text << '"';
        }
        EXPECT_EQ (racun::fromXml (juce::XmlElement ("ITEM")).id, 0) << "a missing id reads as 0";
    }
} // namespace
