#include "tests/invoices/documents/QuickRegisterFixture.h"

#include "invoices/documents/PregledBazeRacun.h"
#include "tests/invoices/CommandsFixture.h"
#include "ui/print/PrintDialog.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    /** The texts the fiscal client throws for each way the service fails; an
        empty one is the service answering. */
    struct Failure
    {
        const char* what;
        const char* thrown;
    };
    const Failure failures[] = {
        {"HTTP 500", "Error: Sending the message to Furs server failed! http error code = 500"},
        {"not listening", "Error: Sending the message to Furs server failed! Couldn't connect to server"},
        {"hanging past the timeout", "Error: Sending the message to Furs server failed! Timeout was reached"},
        {"a forged reply refused", "Error: Cannot check signature!"},
    };

    /** Every fiscal action of a sale, with the service down, then pressed
        again, then sent again: what is stored, what the boxes say, and that
        nothing is done twice. */
    class FiscalOutage : public QuickRegisterTest
    {
    protected:
        void SetUp() override
        {
            QuickRegisterTest::SetUp();
            SettingsStore::current().setValue (DocumentSettingKeys::qRacunKupec, 20);
            SettingsStore::current().setValue (DocumentSettingKeys::qRacunDostava, 20);
            // The bar the document browser gives a document window.
            opener.addButton (TRANS ("Close"), WindowCommand::cancelAsking, true, false);
            opener.addButton (TRANS ("Print"), WindowCommand::print, true, false);
            opener.addButton (TRANS ("SavePostavko"), WindowCommand::save, true, false);
            opener.addButton (TRANS ("ZakljuciRacun"), WindowCommand::ok, true, false);
        }

        void TearDown() override
        {
            for (auto& w : windows)
                if (w != nullptr)
                    w->closeMW();
            pump();
            QuickRegisterTest::TearDown();
        }

        template <typename Screen> Screen& launch (std::unique_ptr<Screen> screen)
        {
            auto* window = MostrelWindow::launchNormal ("R", std::move (screen), nullptr, &opener);
            windows.add (window);
            pump();
            return *screenOf<Screen> (window);
        }

        static MostrelWindow& windowOf (MostrelWindowAction& screen)
        {
            return *dynamic_cast<MostrelWindow*> (screen.window);
        }

        /** A pointer click on the window's OK. */
        static void clickOk (MostrelWindowAction& screen)
        {
            auto* ok = barButton (windowOf (screen), WindowCommand::ok);
            ASSERT_NE (ok, nullptr);
            clickWithPointer (*ok);
            pump();
        }

        /** Whether the issue offered the print, which is then closed. */
        static bool printOffered (MostrelWindowSetup& screen)
        {
            const bool offered = screen.getPrintDialog() != nullptr;
            if (auto* dialog = screen.childWindow.get())
                dialog->closeMW();
            pump();
            return offered;
        }

        /** Type, status, paid amount, paid today and booked. */
        std::string row (int id)
        {
            return text ("SELECT tip, status, placanavrednost, IFNULL(DATE(datumplacila)=CURDATE(), 0), glavna>0 FROM "
                         "racun WHERE id="
                         + std::to_string (id));
        }

        /** The document's fiscal records and how many of them carry an EOR. */
        std::string fiscal (int id)
        {
            return text (
                "SELECT COUNT(*), IFNULL(SUM(EOR IS NOT NULL AND EOR<>'NULL'), 0) FROM fuinvoice WHERE racunid="
                + std::to_string (id));
        }

        std::string label (int id) { return db.value ("SELECT oznaka FROM racun WHERE id=" + std::to_string (id)); }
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

        void resend (const Failure& failure)
        {
            fake->failSend = failure.thrown;
            ScriptedDialogs dialogs;
            PregledBazeRacun browser (true);
            browser.resendUnconfirmed();
        }

        /** A confirmed cash sale of the editor, paid: its id. */
        int confirmedSale()
        {
            fake->failSend = {};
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
    };

    TEST_F (FiscalOutage, aSaleIsIssuedPaidAndPrintedWhateverTheConfirmationAndTheResendConfirmsItOnce)
    {
        for (const auto& failure : failures)
            for (bool quickRegister : {false, true})
            {
                SCOPED_TRACE (std::string (failure.what) + (quickRegister ? ", cash register" : ", invoice editor"));
                fake->failSend = failure.thrown;
                const auto lotBefore = lot();
                const auto sentBefore = fake->sent;

                ScriptedDialogs dialogs;
                dialogs.thenAnswer (1); // paid
                int id = 0;
                Racun* screen = nullptr;
                if (quickRegister)
                {
                    auto& sale = launch (std::make_unique<Register>());
                    sale.button (0).setArtikel (lines ({{"Rebula", "1", "10", 7}}));
                    sale.buttonClicked (&sale.button (0));
                    pump();
                    screen = &sale;
                    clickOk (sale);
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
                EXPECT_EQ (fiscal (id), "1:0");
                EXPECT_EQ (lot(), quickRegister ? lotBefore : std::to_string (std::stoi (lotBefore) - 1))
                    << "the register's quick buttons sell free lines";
                EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Izdan placan ni potrjen").replace ("%s", label (id))));
                EXPECT_FALSE (asksToFix (dialogs)) << "nothing is left to fix";
                EXPECT_FALSE (dialogs.anyShownContaining (TRANS ("Error occured: ")));
                EXPECT_TRUE (printOffered (*screen)) << "the receipt or the invoice's print";
                EXPECT_EQ (windowOf (*screen).getExitValue(), WindowCommand::ok) << "the opener refreshes";

                // OK again: refused, nothing stored twice.
                const auto before = stored();
                clickOk (*screen);
                EXPECT_EQ (stored(), before);
                EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Racuna ni mogoce ponovno izdati")));

                // The resend while the service is still down keeps all, twice.
                resend (failure);
                resend (failure);
                EXPECT_EQ (row (id), "0:61:12.2:1:1");
                EXPECT_EQ (fiscal (id), "1:0");

                resend ({"answering", ""});
                EXPECT_EQ (row (id), "0:60:12.2:1:1");
                EXPECT_EQ (fiscal (id), "1:1") << "confirmed once";
                EXPECT_EQ (fake->sent, sentBefore + 4) << "the issue, two failed resends and the one that answered";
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
        cases.push_back ({"the service answering", ""});
        for (const auto& failure : cases)
        {
            SCOPED_TRACE (failure.what);
            const int invoice = confirmedSale();
            ASSERT_EQ (row (invoice), "0:60:12.2:1:1");
            const auto invoiceRow = text ("SELECT * FROM racun WHERE id=" + std::to_string (invoice));
            const auto lotSold = lot();
            const auto documents = db.value ("SELECT COUNT(*) FROM racun");

            fake->failSend = failure.thrown;
            const bool down = std::string (failure.thrown).length() > 0;
            ScriptedDialogs dialogs;
            dialogs.thenAnswer (1).thenAnswer (1); // cancel it; the refund is paid
            auto& editor = launch (std::make_unique<StornoEditor> (invoice, 14));
            const auto reportsBefore = opener.reports.size();
            editor.cancel();
            pump();

            const int note = editor.getRacun().id;
            ASSERT_GT (note, invoice) << "a credit note: " << shownTexts (dialogs);
            EXPECT_EQ (db.value ("SELECT COUNT(*) FROM racun"), std::to_string (std::stoi (documents) + 1));
            EXPECT_EQ (row (note), down ? "2:61:-12.2:1:1" : "2:60:-12.2:1:1");
            EXPECT_EQ (fiscal (note), down ? "1:0" : "1:1");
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
            const auto before = stored();
            const auto shown = dialogs.getShown().size();
            dialogs.thenAnswer (1).thenAnswer (1);
            editor.cancel();
            pump();
            ASSERT_GT (dialogs.getShown().size(), shown);
            EXPECT_EQ (dialogs.getShown().back().text, TRANS ("FURS storno")) << "a credit note is not cancelled";
            EXPECT_EQ (stored(), before);

            auto& again = launch (std::make_unique<StornoEditor> (invoice, 14));
            again.cancel();
            pump();
            EXPECT_EQ (stored(), before) << "no second credit note";
            EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Racun ze storniran").replace ("%s", label (note)));
            EXPECT_EQ (dialogs.countShownContaining (TRANS ("zelis storno FURS racun?")), 1) << "not asked again";
            if (auto* w = again.window)
                w->closeMW();
            pump();

            resend ({"answering", ""});
            EXPECT_EQ (row (note), "2:60:-12.2:1:1");
            EXPECT_EQ (fiscal (note), "1:1") << "confirmed once";
            EXPECT_EQ (fiscal (invoice), "1:1");
            EXPECT_EQ (text ("SELECT SUM(placanavrednost) FROM racun WHERE id IN (" + std::to_string (invoice) + ","
                             + std::to_string (note) + ")"),
                       "0")
                << "sold once, refunded once";
            windowOf (editor).closeMW();
            pump();
        }
    }
} // namespace
