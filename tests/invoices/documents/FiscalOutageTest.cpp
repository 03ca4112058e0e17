/*
 * Drives sales and cancellations through real windows while the fiscal service fails in different
 * ways, and checks that each document is still issued, paid and booked, and later confirmed
 * exactly once. The fixture starts two local services for the whole suite, one answering and one
 * stopped, and fail() chooses which of them the client meets next. A test takes counts and
 * snapshots first, clicks through the screen with scripted dialog answers, and then compares the
 * stored rows, the fiscal records, the shown boxes and the requests received. Because the services
 * and their request log are shared, requests are compared with an earlier count. Resends go
 * through the document browser, as they do for a user.
 */
#include "tests/invoices/documents/QuickRegisterFixture.h"

#include "fiscal/FiscalSettingKeys.h"
#include "fiscal/FursFiscalService.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/fiscal/FiscalTestKit.h"
#include "tests/invoices/CommandsFixture.h"
#include "tests/support/LocalFiscalService.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    /** A way the local fiscal service fails: its scenario, or "closed" for
        no listener on the address; an empty one is the service answering. */
    struct Failure
    {
        const char* what;
        const char* scenario;
    };
    // The forged reply differs from the others in that the service does answer, but the client
    // must not take the answer as a confirmation.
    const Failure failures[] = {
        {"HTTP 500", "http500"},
        {"not listening", "closed"},
        {"hanging past the timeout", "stall"},
        {"a forged reply refused", "unsigned"},
    };
    // The empty scenario is what down() tests for, so this entry counts as the service being up.
    const Failure answering{"answering", ""};

    /** Every fiscal action of a sale, with the service down, then pressed
        again, then sent again: what is stored, what the boxes say, and that
        nothing is done twice. The program's own fiscal client talks to the
        local service of the test PKI; the premises is registered and the
        operator's tax number carries its check digit. */
    class FiscalOutage : public QuickRegisterTest
    {
    protected:
        static void SetUpTestSuite()
        {
            service = std::make_unique<LocalFiscalService> (fiscalPki());
            // Started and stopped at once, which yields an address that nothing listens on; fail()
            // uses it for "closed".
            stopped = std::make_unique<LocalFiscalService> (fiscalPki());
            stopped->stop();
        }
        static void TearDownTestSuite()
        {
            stopped.reset();
            service.reset();
        }

        void SetUp() override
        {
            QuickRegisterTest::SetUp();
            ASSERT_TRUE (service->isRunning()) << service->getProblem();
            // Takes the place of the fiscal service installed by the base fixture. The pointer to
            // the fake is cleared with it, so that nothing here goes on using it.
            FiscalService::install (std::make_unique<FursFiscalService>());
            fake = nullptr;
            fiscalSettings = std::make_unique<FiscalSettings> (service->getUrl());
            // The last digit is the check digit: 8*8 + 7*7 + 6*6 + 5*5 + 4*4 + 3*3 + 2*2 = 203,
            // the remainder by 11 is 5, and 11 - 5 = 6. The partner row below gets the same
            // number.
            SettingsStore::current().setValue (PartnerSettingKeys::uporabnikTax, "87654326");
            db.exec ("UPDATE stranka SET davcna='87654326' WHERE id=7");
            db.exec ("UPDATE fubprem SET status=1, taxnumber='12345678' WHERE id=3");
            // Points the client at the running service, so a test that sets no failure starts with
            // one that answers.
            fail (answering);
            SettingsStore::current().setValue (DocumentSettingKeys::qRacunKupec, 20);
            SettingsStore::current().setValue (DocumentSettingKeys::qRacunDostava, 20);
            // The bar the document browser gives a document window.
            opener.addButton (TRANS ("Close"), WindowCommand::cancelAsking, true, false);
            opener.addButton (TRANS ("Print"), WindowCommand::print, true, false);
            opener.addButton (TRANS ("SavePostavko"), WindowCommand::save, true, false);
            // clickOk() looks this button up by its command, so the tests can't press OK without
            // it.
            opener.addButton (TRANS ("ZakljuciRacun"), WindowCommand::ok, true, false);
        }

        void TearDown() override
        {
            // The references are weak: a window that a test has closed itself is null here and is
            // skipped. The rest are closed and the messages pumped while the settings and the base
            // fixture still exist.
            for (auto& w : windows)
                if (w != nullptr)
                    w->closeMW();
            pump();
            fiscalSettings.reset();
            QuickRegisterTest::TearDown();
        }

        /** The client's later messages meet that failure. */
        static void fail (const Failure& failure)
        {
            const juce::String scenario (failure.scenario);
            // "closed" changes only the address. The running service is then set to "success", as
            // it is for the empty scenario, while a name such as "http500" is handed on to it
            // unchanged.
            SettingsStore::current().setValue (FiscalSettingKeys::fursUrl,
                                               scenario == "closed" ? stopped->getUrl() : service->getUrl());
            service->setScenario (scenario.isEmpty() || scenario == "closed" ? "success" : scenario);
        }

        static bool down (const Failure& failure) { return juce::String (failure.scenario).isNotEmpty(); }

        /** The requests that reached the service. */
        static size_t requests() { return service->getPeer().getRecords().size(); }

        // Hands the screen over to a new window and returns a reference to it there. The window
        // owns the screen, so the reference must not be used once the window has closed.
        template <typename Screen> Screen& launch (std::unique_ptr<Screen> screen)
        {
            auto* window = MostrelWindow::launchNormal ("R", std::move (screen), nullptr, &opener);
            windows.add (window);
            pump();
            return *screenOf<Screen> (window);
        }

        static MostrelWindow& windowOf (MostrelWindowAction& screen)
        {
            // Requires a screen that sits in an open MostrelWindow; the result of the cast is used
            // unchecked.
            return *dynamic_cast<MostrelWindow*> (screen.window);
        }

        /** A pointer click on the window's OK. */
        static void clickOk (MostrelWindowAction& screen)
        {
            auto* ok = barButton (windowOf (screen), WindowCommand::ok);
            // A fatal assertion leaves only this helper, not the test that called it, so the
            // caller's checks still run after a missing button.
            ASSERT_NE (ok, nullptr);
            clickWithPointer (*ok);
            pump();
        }

        /** Whether the issue offered the print, which is then closed. */
        static bool printOffered (MostrelWindowSetup& screen)
        {
            // The answer is taken before the dialog is closed. Closing it is part of the job:
            // callers go on to work with the screen behind it, and confirmedSale() calls this for
            // that effect alone.
            const bool offered = screen.getPrintDialog() != nullptr;
            if (auto* dialog = screen.childWindow.get())
                dialog->closeMW();
            pump();
            return offered;
        }

        /** Type, status, paid amount, paid today and booked. */
        std::string row (int id)
        {
            // The columns come back joined by colons. "0:61:12.2:1:1" is a document of type 0 in
            // status 61 with 12.20 paid, dated today, and with a journal entry.
            return text ("SELECT tip, status, placanavrednost, IFNULL(DATE(datumplacila)=CURDATE(), 0), glavna>0 FROM "
                         "racun WHERE id="
                         + std::to_string (id));
        }

        /** The document's fiscal records (each resend journals one of its
            own) and how many of them carry an EOR. */
        std::string fiscal (int id)
        {
            // A missing EOR may be stored as SQL NULL or as the text 'NULL', and neither is
            // counted. IFNULL turns the sum over no records into 0, so a document never sent gives
            // "0:0".
            return text (
                "SELECT COUNT(*), IFNULL(SUM(EOR IS NOT NULL AND EOR<>'NULL'), 0) FROM fuinvoice WHERE racunid="
                + std::to_string (id));
        }

        std::string label (int id) { return db.value ("SELECT oznaka FROM racun WHERE id=" + std::to_string (id)); }
        // The stock that a sale of article 501 in the editor lowers by one and its credit note
        // raises again.
        std::string lot() { return db.value ("SELECT stevilo FROM hramba WHERE id=12"); }

        static std::string shownTexts (const ScriptedDialogs& dialogs)
        {
            juce::StringArray texts;
            for (auto& box : dialogs.getShown())
                texts.add (box.text);
            return texts.joinIntoString (" | ").toStdString();
        }

        static bool asksToFix (const ScriptedDialogs& dialogs)
        {
            return dialogs.anyShownContaining (TRANS ("Do you wish to fix this error?"));
        }

        // Resends everything unconfirmed from a fresh browser, with its own scripted dialogs, so
        // the boxes of the resend are kept apart from those the test inspects. The failure stays
        // in force afterwards.
        void resend (const Failure& failure)
        {
            fail (failure);
            ScriptedDialogs dialogs;
            PregledBazeRacun browser (true);
            browser.resendUnconfirmed();
        }

        /** A confirmed cash sale of the editor, paid: its id. */
        int confirmedSale()
        {
            // Resets the service to answering, so a caller that wants a failure has to set it
            // after this call, not before.
            fail (answering);
            const int id = storeDocument (0, 2);
            addArticleLine (id, 501, "1");
            ScriptedDialogs dialogs;
            dialogs.thenAnswer (1);
            auto& editor = launch (std::make_unique<IssuingEditor> (id, 14));
            clickOk (editor);
            printOffered (editor);
            windowOf (editor).closeMW();
            pump();
            return id;
        }

        ReportingOpener opener;
        juce::Array<juce::WeakReference<MWindow>> windows;
        std::unique_ptr<FiscalSettings> fiscalSettings;
        static std::unique_ptr<LocalFiscalService> service, stopped;
    };
    std::unique_ptr<LocalFiscalService> FiscalOutage::service, FiscalOutage::stopped;

    TEST_F (FiscalOutage, aSaleIsIssuedPaidAndPrintedWhateverTheConfirmationAndTheResendConfirmsItOnce)
    {
        for (const auto& failure : failures)
            for (bool quickRegister : {false, true})
            {
                SCOPED_TRACE (std::string (failure.what) + (quickRegister ? ", cash register" : ", invoice editor"));
                fail (failure);
                // Baselines for this round. Each round ends with its sale confirmed, so no
                // unconfirmed document is left over to disturb the request count of the next.
                const auto lotBefore = lot();
                const auto sentBefore = requests();

                ScriptedDialogs dialogs;
                dialogs.thenAnswer (1); // paid
                int id = 0;
                // Lets the checks below treat both screens alike.
                Racun* screen = nullptr;
                if (quickRegister)
                {
                    auto& sale = launch (std::make_unique<Register>());
                    sale.button (0).setArtikel (lines ({{"Rebula", "1", "10", 7}}));
                    sale.buttonClicked (&sale.button (0));
                    pump();
                    screen = &sale;
                    clickOk (sale);
                    // The register stores its document on OK, so the id is read afterwards; the
                    // editor opens a document that is stored already.
                    id = sale.getId();
                }
                else
                {
                    id = storeDocument (0, 2);
                    addArticleLine (id, 501, "1");
                    auto& editor = launch (std::make_unique<IssuingEditor> (id, 14));
                    screen = &editor;
                    clickOk (editor);
                }
                ASSERT_GT (id, 0);

                // Issued, booked and paid; the confirmation only is left.
                EXPECT_EQ (row (id), "0:61:12.2:1:1");
                // One fiscal record exists although the confirmation failed, and it has no EOR
                // yet.
                EXPECT_EQ (fiscal (id), "1:0");
                EXPECT_EQ (lot(), quickRegister ? lotBefore : std::to_string (std::stoi (lotBefore) - 1))
                    << "the register's quick buttons sell free lines";
                EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Izdan placan ni potrjen").replace ("%s", label (id))));
                EXPECT_FALSE (asksToFix (dialogs)) << "nothing is left to fix";
                EXPECT_FALSE (dialogs.anyShownContaining (TRANS ("Error occured: ")));
                EXPECT_TRUE (printOffered (*screen)) << "the receipt or the invoice's print";
                EXPECT_EQ (windowOf (*screen).getExitValue(), WindowCommand::ok) << "the opener refreshes";

                // OK again: refused, nothing stored twice.
                StoredRows database (db);
                clickOk (*screen);
                EXPECT_EQ (database.update().describe(), "");
                EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Racuna ni mogoce ponovno izdati")));

                // The resend while the service is still down keeps all, twice
                // (once past the client's timeout of 20 s, to keep the run short).
                const bool stalls = juce::String (failure.scenario) == "stall";
                // Each failed resend adds one fiscal record. After HTTP 500 there are 1 + 2 = 3
                // records, "3:0", and after the stall 1 + 1 = 2, "2:0".
                const size_t failedResends = stalls ? 1 : 2;
                for (size_t i = 0; i < failedResends; ++i)
                    resend (failure);
                EXPECT_EQ (row (id), "0:61:12.2:1:1");
                EXPECT_EQ (fiscal (id), std::to_string (1 + failedResends) + ":0");

                // The successful resend adds the last record and the only EOR, "4:1" after HTTP
                // 500, and moves the status from 61 to 60.
                resend (answering);
                EXPECT_EQ (row (id), "0:60:12.2:1:1");
                EXPECT_EQ (fiscal (id), std::to_string (2 + failedResends) + ":1") << "confirmed once";
                const bool reached = juce::String (failure.scenario) != "closed";
                // For HTTP 500 this is one issue, two failed resends and the successful one, 4
                // requests in all. With "closed" the earlier attempts reached nobody, so only the
                // last one counts.
                EXPECT_EQ (requests(), sentBefore + (reached ? 1 + failedResends : 0) + 1)
                    << "the issue, the failed resends and the one that answered";
                // No box came up that the script had not provided for.
                EXPECT_EQ (dialogs.getUnexpected(), 0);
                windowOf (*screen).closeMW();
                pump();
            }
    }

    /** The invoice editor of a stored document, its storno button clicked. */
    class StornoEditor : public IssuingEditor
    {
    public:
        using IssuingEditor::IssuingEditor;
        using Racun::sourceId;
        void cancel() { clickWithPointer (*button ("CancelInvoice")); }
    };

    TEST_F (FiscalOutage, anInvoiceIsCancelledOnceByACreditNoteThatIsIssuedAndRefundedWhateverTheConfirmation)
    {
        std::vector<Failure> cases (std::begin (failures), std::end (failures));
        // The same course is run with the service up as well, which is why the expectations below
        // branch on down.
        cases.push_back (answering);
        for (const auto& failure : cases)
        {
            SCOPED_TRACE (failure.what);
            const int invoice = confirmedSale();
            ASSERT_EQ (row (invoice), "0:60:12.2:1:1");
            // The whole row is kept as text, so a change to any column of the cancelled invoice
            // shows up.
            const auto invoiceRow = text ("SELECT * FROM racun WHERE id=" + std::to_string (invoice));
            const auto lotSold = lot();
            const auto documents = db.value ("SELECT COUNT(*) FROM racun");

            // Set after confirmedSale(), which switches the service back to answering; the invoice
            // has to be confirmed before the failure starts.
            fail (failure);
            // The qualified name is needed, because the new variable already hides the function
            // within its own initialiser.
            const bool down = FiscalOutage::down (failure);
            ScriptedDialogs dialogs;
            dialogs.thenAnswer (1).thenAnswer (1); // cancel it; the refund is paid
            auto& editor = launch (std::make_unique<StornoEditor> (invoice, 14));
            const auto reportsBefore = opener.reports.size();
            editor.cancel();
            pump();

            // After the cancellation the editor holds the credit note, so its id is no longer that
            // of the invoice.
            const int note = editor.getRacun().id;
            ASSERT_GT (note, invoice) << "a credit note: " << shownTexts (dialogs);
            EXPECT_EQ (db.value ("SELECT COUNT(*) FROM racun"), std::to_string (std::stoi (documents) + 1));
            EXPECT_EQ (row (note), down ? "2:61:-12.2:1:1" : "2:60:-12.2:1:1");
            EXPECT_EQ (fiscal (note), down ? "1:0" : "1:1");
            // Joins the credit note's fiscal record to the one it references and counts the pairs
            // that lead back to this invoice.
            EXPECT_EQ (text ("SELECT COUNT(*) FROM fuinvoice AS n JOIN fuinvoice AS i ON "
                             "n.ReferenceInvoiceIdentifier=i.id WHERE n.racunid="
                             + std::to_string (note) + " AND i.racunid=" + std::to_string (invoice)),
                       "1")
                << "the credit note references the invoice";
            EXPECT_EQ (lot(), std::to_string (std::stoi (lotSold) + 1)) << "the stock came back";
            EXPECT_EQ (text ("SELECT * FROM racun WHERE id=" + std::to_string (invoice)), invoiceRow)
                << "the cancelled invoice keeps its row and status";
            if (down)
            {
                EXPECT_TRUE (dialogs.anyShownContaining (
                    TRANS ("Dobropis izdan vracilo ni potrjen").replace ("%s", label (note))));
            }
            EXPECT_FALSE (dialogs.anyShownContaining (TRANS ("storniranje glavne knjige problem")));
            EXPECT_FALSE (asksToFix (dialogs));
            EXPECT_TRUE (printOffered (editor)) << "the credit note's print";
            ASSERT_GT (opener.reports.size(), reportsBefore);
            EXPECT_EQ (opener.reports.back(), 12) << "the opener refreshes";

            // Pressed again: in the editor now holding the credit note, and on the
            // invoice opened again, with every question answered Yes.
            StoredRows database (db);
            const auto shown = dialogs.getShown().size();
            // Spare Yes answers: if the editor did ask, the cancellation would go through and the
            // comparison below would show the new rows.
            dialogs.thenAnswer (1).thenAnswer (1);
            editor.cancel();
            pump();
            ASSERT_GT (dialogs.getShown().size(), shown);
            EXPECT_EQ (dialogs.getShown().back().text, TRANS ("FURS storno")) << "a credit note is not cancelled";
            EXPECT_EQ (database.update().describe(), "");

            // A fresh editor on the invoice itself, which has to find the existing credit note
            // from the stored data.
            auto& again = launch (std::make_unique<StornoEditor> (invoice, 14));
            again.cancel();
            pump();
            EXPECT_EQ (database.update().describe(), "") << "no second credit note";
            EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Racun ze storniran").replace ("%s", label (note)));
            // The count covers the whole round, so the single question is the one from the first
            // cancellation.
            EXPECT_EQ (dialogs.countShownContaining (TRANS ("zelis storno FURS racun?")), 1) << "not asked again";
            if (auto* w = again.window)
                w->closeMW();
            pump();

            resend (answering);
            EXPECT_EQ (row (note), "2:60:-12.2:1:1");
            // With the service down, the resend adds a second record that carries the EOR. With it
            // up, the note was confirmed at issue and the resend leaves its one record as it was.
            EXPECT_EQ (fiscal (note), down ? "2:1" : "1:1") << "confirmed once";
            EXPECT_EQ (fiscal (invoice), "1:1");
            // 12.20 received and -12.20 refunded add up to 0; a second refund or payment would
            // show here.
            EXPECT_EQ (text ("SELECT SUM(placanavrednost) FROM racun WHERE id IN (" + std::to_string (invoice) + ","
                             + std::to_string (note) + ")"),
                       "0")
                << "sold once, refunded once";
            windowOf (editor).closeMW();
            pump();
        }
    }

    TEST_F (FiscalOutage, aSaleTheServiceConfirmedIsNotSentAgainWhenItsStatusWasNotWritten)
    {
        // The service confirms the sale and its EOR is stored; the status after
        // it is refused, so the sale waits for the resend.
        db.exec ("CREATE TRIGGER refuse_confirmed BEFORE UPDATE ON racun FOR EACH ROW BEGIN IF OLD.status=61 AND "
                 "NEW.status=60 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
        // The trigger rejects only the step from 61 to 60, so the sale can still be stored as
        // issued and paid, and its EOR can be saved.
        const int id = storeDocument (0, 2);
        addArticleLine (id, 501, "1");
        ScriptedDialogs dialogs;
        dialogs.thenAnswer (1); // paid
        auto& editor = launch (std::make_unique<IssuingEditor> (id, 14));
        clickOk (editor);
        // Removed before the resend, which has to be able to write status 60.
        db.exec ("DROP TRIGGER refuse_confirmed");
        EXPECT_EQ (row (id), "0:61:12.2:1:1");
        EXPECT_EQ (fiscal (id), "1:1") << "confirmed by the service";
        EXPECT_TRUE (printOffered (editor));

        // The resend finds the stored EOR and only completes the status: the request count, the
        // number of fiscal records and the number of EORs all stay as they were.
        const auto sent = requests();
        resend (answering);
        EXPECT_EQ (requests(), sent) << "the tax administration has it once";
        EXPECT_EQ (row (id), "0:60:12.2:1:1");
        EXPECT_EQ (fiscal (id), "1:1");
        windowOf (editor).closeMW();
        pump();
    }
} // namespace
