/*
 * Issues cash invoices through the editor and checks the record that reaches a fake fiscal
 * service, along with what is shown and stored when the issue is refused. Most tests store a
 * document with storeCashInvoice and pass its id to issue(), which answers the dialogs, runs
 * okAction and takes the record out of the fake. Amounts in the record are texts with a decimal
 * point, and "NULL" stands for an entry that is not used. The calculation method set before the
 * issue decides how cents are rounded, so the expected amounts depend on it. The last test works
 * through a real window, with keys and pointer.
 */
#include "tests/invoices/IssueFixture.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    struct Line
    {
        const char *kolicina, *cena, *popust;
        int ddv;
        // Most lines below give four values and keep this default; a fifth value sets the kind.
        int kind = 5; // of the line: 7 a self-taxed supply
    };

    // Joins one VAT entry to a single text, such as 22.00/82.29/18.10, so that a failed comparison
    // shows all three parts. An unused entry reads NULL/NULL/NULL.
    std::string entry (const VATData& vat)
    {
        return (vat.TaxRate + "/" + vat.TaxableAmount + "/" + vat.TaxAmount).toStdString();
    }

    class IssuingFiscal : public Issuing
    {
    protected:
        /** A cash invoice of those lines and document discount, with notes. */
        int storeCashInvoice (const std::vector<Line>& lines, const std::string& popust, const std::string& notes = {})
        {
            const int id = storeDocument (0, 2);
            // The discount is written as a bare number and the notes between single quotes, so
            // neither argument may contain a quote.
            db.exec ("UPDATE racun SET popust=" + popust + ", besedilo='" + notes
                     + "' WHERE id=" + std::to_string (id));
            for (const auto& l : lines)
                TestDocument::freeLine (db, id, l.kind)
                    .kolicina (l.kolicina)
                    .cena (l.cena)
                    .sql ("popust", l.popust)
                    .ddv (l.ddv)
                    .insert();
            return id;
        }

        /** Issues the document unpaid and gives the record the service was handed. */
        InvoiceData issue (int id)
        {
            auto editor = openEditor (id);
            ScriptedDialogs dialogs;
            // The answers are used up in the order the questions appear and have to be queued
            // before okAction, which asks them while it runs.
            dialogs.thenAnswer (2).thenAnswer (1);
            EXPECT_TRUE (editor->okAction()) << editor->getErrorMessage();
            EXPECT_EQ (fake->built.size(), 1u);
            // A failed EXPECT does not stop the function, so an empty list has to be handled here;
            // back() on it would be undefined.
            auto record = fake->built.empty() ? InvoiceData() : fake->built.back();
            // Emptied so that the next call in the same test again expects exactly one record.
            fake->built.clear();
            return record;
        }
    };

    TEST_F (IssuingFiscal, theRecordCarriesTheCompanyTheSettingsAndTheBreakdownOfTheDocument)
    {
        // Method 2 rounds the VAT per rate: 18.1038 becomes 18.10 and 41.8038 becomes 41.80,
        // together 59.90. With 522.33 net that makes 582.23, one cent less than the same lines
        // give when the VAT is rounded once, 59.9076 to 59.91.
        SettingsStore::current().setValue (InvoiceSettingKeys::metodaObracuna, 2);
        const int id = storeCashInvoice (
            {{"24", "12.40", "0", 3}, {"24", "6.90", "0", 3}, {"12", "5.90", "0", 7}, {"3", "5.55", "5", 7}}, "5",
            "Hvala za nakup");
        // The record carries whole seconds, so both limits are cut to seconds too. The comparisons
        // include equality because the issue can start and end within one second.
        const auto start = juce::Time::getCurrentTime().toMilliseconds() / 1000;
        const auto record = issue (id);
        const auto end = juce::Time::getCurrentTime().toMilliseconds() / 1000;

        const auto& block = record.TaxesPerSeller[0];
        const std::pair<std::string, std::string> fields[] = {
            {"tax number", record.TaxNumber.toStdString()},
            {"premises", std::to_string (record.bpremid)},
            {"device", record.ElectronicDeviceID.toStdString()},
            {"document", std::to_string (record.racunid)},
            {"numbering", std::to_string (record.NumberingStructure)},
            {"seller kind", std::to_string (record.invt)},
            {"invoice amount", record.InvoiceAmount.toStdString()},
            {"payment amount", record.PaymentAmount.toStdString()},
            {"first VAT", entry (block.VAT[0])},
            {"second VAT", entry (block.VAT[1])},
            {"flat rate", entry (block.FlatRateCompensation)},
            {"exempt", block.ExemptVATTaxableAmount.toStdString()},
            {"operator", record.OperatorTaxNumber.toStdString()},
            {"notes", record.SpecialNotes.toStdString()},
            {"reference", std::to_string (record.ReferenceInvoiceIdentifier)},
        };
        const std::map<std::string, std::string> expected = {
            {"tax number", "12345678"},
            {"premises", "3"},
            {"device", "B2"},
            {"document", std::to_string (id)},
            {"numbering", "1"},
            {"seller kind", "0"},
            {"invoice amount", "582.23"},
            {"payment amount", "582.23"},
            {"first VAT", "22.00/82.29/18.10"},
            {"second VAT", "9.50/440.04/41.80"},
            {"flat rate", "NULL/NULL/NULL"},
            {"exempt", "NULL"},
            {"operator", "11111111"},
            {"notes", "Hvala za nakup"},
            {"reference", "0"},
        };
        // at() throws for a missing key, so a label added to fields needs its entry in expected as
        // well.
        for (const auto& [name, value] : fields)
            EXPECT_EQ (value, expected.at (name)) << name;
        EXPECT_GE (record.IssueDateTime, start);
        EXPECT_LE (record.IssueDateTime, end);
    }

    // Method 1 rounds only the document's VAT (26.1866 + 4.218 = 30.4046 is
    // 30.40): the request's entries share it, so its parts add up to the
    // amount sent, and the breakdown printed beside the totals reads the same.
    TEST_F (IssuingFiscal, underMethodOneTheEntriesAddUpToTheInvoiceAmount)
    {
        SettingsStore::current().setValue (InvoiceSettingKeys::metodaObracuna, 1);
        const int id = storeCashInvoice ({{"1", "119.03", "0", 7}, {"1", "44.40", "0", 3}}, "0");
        const auto record = issue (id);
        const auto& block = record.TaxesPerSeller[0];
        EXPECT_EQ (record.InvoiceAmount, "193.83");
        // Rounded alone, 26.1866 would be 26.19 and 4.218 would be 4.22, together 30.41 and a cent
        // above the document's 30.40. The general rate, rounded up by more, gives the cent back.
        EXPECT_EQ (entry (block.VAT[0]), "22.00/119.03/26.18");
        EXPECT_EQ (entry (block.VAT[1]), "9.50/44.40/4.22");
        // Net and VAT of both entries are summed: 119.03 + 26.18 + 44.40 + 4.22 = 193.83.
        Decimal parts;
        for (const auto& vat : block.VAT)
            parts += Decimal::fromText (vat.TaxableAmount) + Decimal::fromText (vat.TaxAmount);
        EXPECT_EQ (parts.toString2(), record.InvoiceAmount);
    }

    TEST_F (IssuingFiscal, theVatKindsFillTheirOwnEntries)
    {
        // Per rate, so that the entries' VAT is the document's.
        SettingsStore::current().setValue (InvoiceSettingKeys::metodaObracuna, 2);
        struct Case
        {
            const char* name;
            std::vector<Line> lines;
            const char* popust;
            // What the record has to hold, in the form entry() gives for the first three. The rest
            // are single amounts, with "NULL" where nothing is sent.
            const char *first, *second, *flatRate, *exempt, *reverse, *amount;
        };
        // In the fourth case the exempt lines come to 48.67 less 2 % = 47.6966, which alone would
        // round to 47.70. The record must say 47.69, since 121.22 + 26.67 + 43.50 + 4.13 + 47.69 =
        // 243.21. In the last case two lines share VAT id 12, and the kind alone sends 120.00 to
        // the reverse amount and 15.00 to the exempt one.
        const Case cases[] = {
            {"an intra-EU sale with a document discount",
             {{"1", "100.00", "0", 6}},
             "10",
             "NULL/NULL/NULL",
             "NULL/NULL/NULL",
             "NULL/NULL/NULL",
             "90.00",
             "NULL",
             "90.00"},
            {"the general rate and the flat-rate compensation",
             {{"1", "100.00", "0", 7}, {"1", "50.00", "0", 4}},
             "0",
             "22.00/100.00/22.00",
             "NULL/NULL/NULL",
             "8.00/50.00/4.00",
             "NULL",
             "NULL",
             "176.00"},
            {"the reduced rate only",
             {{"2", "50.00", "0", 3}},
             "0",
             "NULL/NULL/NULL",
             "9.50/100.00/9.50",
             "NULL/NULL/NULL",
             "NULL",
             "NULL",
             "109.50"},
            {"taxed lines beside exempt ones, with a document discount",
             {{"3", "41.23", "0", 7}, {"2", "23.36", "5", 3}, {"1", "44.27", "0", 12}, {"4", "1.10", "0", 12}},
             "2",
             "22.00/121.22/26.67",
             "9.50/43.50/4.13",
             "NULL/NULL/NULL",
             "47.69",
             "NULL",
             "243.21"},
            {"a self-taxed supply beside a taxed line and an exempt one",
             {{"1", "100.00", "0", 7}, {"2", "60.00", "0", 12, 7}, {"1", "15.00", "0", 12}},
             "0",
             "22.00/100.00/22.00",
             "NULL/NULL/NULL",
             "NULL/NULL/NULL",
             "15.00",
             "120.00",
             "257.00"},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto record = issue (storeCashInvoice (c.lines, c.popust));
            const auto& block = record.TaxesPerSeller[0];
            EXPECT_EQ (entry (block.VAT[0]), c.first);
            EXPECT_EQ (entry (block.VAT[1]), c.second);
            EXPECT_EQ (entry (block.FlatRateCompensation), c.flatRate);
            EXPECT_EQ (block.ExemptVATTaxableAmount, c.exempt);
            EXPECT_EQ (block.ReverseVATTaxableAmount, c.reverse);
            EXPECT_EQ (record.InvoiceAmount, c.amount);
            EXPECT_EQ (record.SpecialNotes, "NULL") << "no notes, none sent";

            // The parts of the record add up to what the buyer is charged.
            Decimal parts;
            // Unused entries hold the text "NULL" and not a number, so they are left out of the
            // sum. The exempt and reverse amounts below carry no VAT and are added as they are.
            for (const auto& vat : {block.VAT[0], block.VAT[1], block.FlatRateCompensation})
                if (vat.TaxRate != "NULL")
                    parts += Decimal::fromText (vat.TaxableAmount) + Decimal::fromText (vat.TaxAmount);
            for (const auto& amount : {block.ExemptVATTaxableAmount, block.ReverseVATTaxableAmount})
                if (amount != "NULL")
                    parts += Decimal::fromText (amount);
            EXPECT_EQ (parts.toString2(), record.InvoiceAmount);
        }
    }

    // Calls the pre-check directly, without okAction, and follows the drawing of the code through
    // a success, a refusal and another success.
    TEST_F (IssuingFiscal, aPreCheckSendsWholeSecondsAndARefusedOneLeavesNoMessage)
    {
        const int id = storeCashInvoice ({{"1", "10.00", "0", 7}}, "0");
        auto editor = openEditor (id);
        // The time is in milliseconds and ends in 999, so rounding would give 1500000001. The
        // expected 1500000000 shows that the fraction is cut off.
        editor->issueTime.time = juce::Time (1500000000999);
        // Set by hand because the steps of okAction that come before the pre-check do not run
        // here.
        editor->ddvVrstica1 = {"22.00", "10.00", "2.20"};

        ASSERT_TRUE (editor->davcno_preveri (false));
        EXPECT_EQ (fake->built.back().IssueDateTime, 1500000000);
        EXPECT_EQ (editor->fiscalId, "PP1-B2-1");
        EXPECT_EQ (editor->zoi.length(), 32);
        EXPECT_NE (editor->qrCode, nullptr);

        {
            ScriptedDialogs dialogs;
            fake->failBuild = "BP not registered!";
            EXPECT_FALSE (editor->davcno_preveri (false));
            // The first pre-check left a drawing behind. It has to go, or the code of an earlier
            // message would stay on a document whose latest check was refused.
            EXPECT_EQ (editor->qrCode, nullptr);
            ASSERT_EQ (dialogs.getShown().size(), 2u);
            EXPECT_EQ (dialogs.getShown()[1].text, TRANS ("Izdaja NOT successful!"));
        }
        {
            // Without a message there is nothing to confirm.
            ScriptedDialogs dialogs;
            // The refused pre-check above also has to drop the message of the successful one
            // before it; otherwise that older message would be sent here.
            EXPECT_FALSE (editor->davcno_potrdi());
            EXPECT_EQ (fake->sent, 0);
        }

        // An empty text makes the fake accept records again.
        fake->failBuild = {};
        ASSERT_TRUE (editor->davcno_preveri (false));
        EXPECT_NE (editor->qrCode, nullptr) << "a new drawing after a refused pre-check";
    }

    TEST_F (IssuingFiscal, withoutTheOperatorsTaxNumberTheClientRefusesAndNothingIsStored)
    {
        SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikTax);
        const int id = storeCashInvoice ({{"1", "10.00", "0", 7}}, "0");
        auto editor = openEditor (id);
        // Taken after the editor is open, so anything stored by opening it does not count as a
        // change made by the refused issue.
        StoredRows database (db);

        ScriptedDialogs dialogs;
        dialogs.thenAnswer (2).thenAnswer (1);
        EXPECT_FALSE (editor->okAction());
        EXPECT_EQ (editor->getErrorMessage(),
                   TRANS ("Napaka v podatkih za FURS.")
                       .replace ("%s", TRANS ("Insert the Slovenian Tax Number of the operator or mark that the "
                                              "operator does not have a Slovenian Tax Number.")))
            << "the refusal names what was refused";
        // The record does reach the client, with "NULL" for the operator, and is refused there.
        // This tells the case apart from an issue that stopped earlier in the editor.
        ASSERT_EQ (fake->built.size(), 1u);
        EXPECT_EQ (fake->built[0].OperatorTaxNumber, "NULL");
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Izdaja NOT successful!")));
        // update() compares the database with the rows remembered above; an empty description
        // means no difference.
        EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
    }

    // A message box stays open until somebody answers it, and write locks held for that time would
    // block others who work with the same tables.
    TEST_F (IssuingFiscal, aRefusedIssueShowsItsRefusalOnlyOnceItHasGivenItsLocksBack)
    {
        const int id = storeCashInvoice ({{"1", "10.00", "0", 7}}, "0");
        auto editor = openEditor (id);
        fake->failBuild = "The company's certificate is missing";

        ScriptedDialogs dialogs;
        // The texts are collected instead of checked inside the callback, so a failure lists the
        // boxes that were shown while the locks were held.
        std::vector<juce::String> shownUnderLock;
        dialogs.thenAnswer (2).thenAnswer (1).whileShown (
            [&] (const ScriptedDialogs::Shown& box)
            {
                // Tries the locks while the box is open. If they cannot be had, the editor still
                // holds them.
                if (!db.takesWriteLocks ({"racun", "postavka", "glavna"}))
                    shownUnderLock.push_back (box.text);
            });
        EXPECT_FALSE (editor->okAction());
        // Without this check the empty list below would also pass if no refusal had been shown.
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Izdaja NOT successful!")));
        EXPECT_EQ (shownUnderLock, std::vector<juce::String>());
    }
} // namespace

namespace
{
    // Gives the window the two buttons the test needs; the test finds the one that issues the
    // document by its command, not by its caption.
    class IssueButtons : public MostrelWindowSetup
    {
    public:
        IssueButtons()
        {
            addButton (juce::translate ("Close"), WindowCommand::cancelAsking, true, false);
            addButton (juce::translate ("ZakljuciRacun"), WindowCommand::ok, true, false);
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    };

    // A discount typed and "Zakljuci racun" clicked with the pointer, the
    // text never ended with Return: the tax administration is sent the
    // screen's "Final" and the document is stored with the discount, or the
    // issue stops with one box naming the row and nothing is sent.
    TEST_F (IssuingFiscal, aDiscountTypedBeforeTheIssueIsWhatIsStoredAndSentOrNothingIs)
    {
        // A decimal comma is accepted, so 12,50 is stored as 12.50. A discount above 100, a letter
        // among the digits and a negative value are refused.
        const struct
        {
            const char* typed;
            const char* stored; ///< null: refused
        } cases[] = {{"10", "10.00"}, {"12,50", "12.50"}, {"150", nullptr}, {"3a0", nullptr}, {"-5", nullptr}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            const int id = storeCashInvoice ({{"3", "10", "0", 7}}, "0");
            IssueButtons buttons;
            // The setup is passed by address and is a local of this round, so the window has to be
            // closed before the round ends.
            auto* window = MostrelWindow::launchNormal ("document", openEditor (id), nullptr, &buttons);
            ASSERT_NE (window, nullptr);
            // Becomes null when the window is deleted, so it can be tested after the click, when
            // the plain pointer may no longer be valid.
            juce::Component::SafePointer<MostrelWindow> open (window);
            // The window appears through the message loop. The wait is limited, so a window that
            // never shows fails the check below instead of hanging the test.
            for (int i = 0; i < 100 && !window->isShowing(); ++i)
                pump();
            ASSERT_TRUE (window->isShowing());
            auto* discount = rowCaptioned<RTextPropertyComponent> (*window, "Discount");
            auto* issue = barButton (*window, WindowCommand::ok);
            ASSERT_TRUE (discount != nullptr && issue != nullptr);
            const auto key = std::to_string (id);

            // No dialogs are scripted afresh for a case, so the list still holds the boxes of
            // earlier ones; new boxes are counted from here.
            const auto boxes = dialogs.getShown().size();
            // A refused discount has to stop the issue before these two questions. Answers are
            // queued just for the accepted cases, so none is left over for a later one.
            if (c.stored != nullptr)
                dialogs.thenAnswer (2).thenAnswer (1);
            // The keys end without Return, so the typed text has to be taken over because of the
            // click that follows.
            ASSERT_TRUE (typeKeysInto (*discount, c.typed));
            clickWithPointer (*issue);
            pump (100);

            if (c.stored != nullptr)
            {
                // If the record is missing, the text of the latest new box is printed, which
                // usually names the reason.
                ASSERT_EQ (fake->built.size(), 1u)
                    << (dialogs.getShown().size() > boxes ? dialogs.getShown().back().text : "");
                ASSERT_NE (open, nullptr);
                const auto final =
                    Decimal::fromText (rowCaptioned<RTextPropertyComponent> (*window, "Final")->getText());
                // Three sources have to agree: the field on the screen, the record sent, and the
                // sum the query below works out from the stored rows. For 12.50 the net is 30 x
                // 0.875 = 26.25 and the VAT 5.775, rounded to 5.78, so all three give 32.03.
                EXPECT_EQ (fake->built.back().InvoiceAmount, final.toString2());
                EXPECT_EQ (text ("SELECT CAST(popust AS DECIMAL(20,2)) FROM racun WHERE id=" + key), c.stored);
                // The one line's net after the stored discount, and its VAT.
                EXPECT_EQ (
                    text ("SELECT CAST(ROUND(n, 2) + ROUND(ROUND(n, 2) * s * 0.01, 2) AS DECIMAL(20,2)) FROM (SELECT "
                          "CAST(p.kolicina AS DECIMAL(20,6)) * CAST(p.cena AS DECIMAL(20,6)) * (1 - CAST(r.popust AS "
                          "DECIMAL(20,6)) * 0.01) AS n, CAST(d.stopnja AS DECIMAL(20,6)) AS s FROM racun AS r JOIN "
                          "postavka "
                          "AS p ON p.racun=r.id JOIN ddv AS d ON d.id=p.ddv WHERE r.id="
                          + key + ") AS l"),
                    final.toString2().toStdString());
            }
            else
            {
                EXPECT_TRUE (fake->built.empty());
                // Exactly one more box than before the click: the refusal of the discount, and no
                // question about the issue after it.
                ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
                EXPECT_TRUE (dialogs.getShown().back().text.startsWith (juce::translate ("Discount") + ": "))
                    << dialogs.getShown().back().text;
                // The stored row keeps status 10 and its old discount, so the refused value was
                // not saved either.
                EXPECT_EQ (
                    text ("SELECT CONCAT(status, '|', CAST(popust AS DECIMAL(20,2))) FROM racun WHERE id=" + key),
                    "10|0.00");
            }
            // The next case again expects one record or none. The window is closed if it still
            // exists, and the message loop then runs so that the closing is finished before
            // buttons goes out of scope.
            fake->built.clear();
            if (open != nullptr)
                open->closeMW();
            pump (100);
        }
    }
} // namespace
