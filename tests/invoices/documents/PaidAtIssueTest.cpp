/*
 * Checks what is stored and what the user is told when a sale is issued while the fiscal service
 * fails, using the base fixture's fake service instead of a real connection. A test sets the
 * fake's failSend text first, issues the sale on one of the two screens, and reads the status,
 * payment and booking from the database. Clearing the text lets the following resend succeed.
 * Status and message differ by payment: a paid sale waits in 61, an unpaid one in 41.
 */
#include "tests/invoices/documents/QuickRegisterFixture.h"

#include "invoices/documents/DocumentSettingKeys.h"
#include "invoices/documents/PregledBazeRacun.h"

#include <functional>

namespace
{
    /** The sale on both screens that take it: the invoice editor and the
        quick cash register, each answered "paid". */
    class PaidAtIssue : public QuickRegisterTest
    {
    protected:
        /** Issues a cash sale of 10.00 + 22 % VAT on the screen, answered
            paid; gives the document's id and the last box the issue showed. */
        std::pair<int, juce::String> sellOn (bool quickRegister)
        {
            ScriptedDialogs dialogs;
            // Answers the question whether the sale is paid with yes.
            dialogs.thenAnswer (1);
            if (quickRegister)
            {
                // Set before the register is opened, as the sale on it relies on both.
                SettingsStore::current().setValue (DocumentSettingKeys::qRacunKupec, 20);
                SettingsStore::current().setValue (DocumentSettingKeys::qRacunDostava, 20);
                auto screen = openRegister();
                screen->button (0).setArtikel (lines ({{"Rebula", "1", "10", 7}}));
                screen->buttonClicked (&screen->button (0));
                pump();
                screen->okAction();
                pump();
                // Closes the window that issuing opened on top of the screen, so it doesn't
                // outlive the screen at the end of this function.
                if (auto* window = screen->childWindow.get())
                    window->closeMW();
                pump();
                // The last box is read while the scripted dialogs still exist. At least one must
                // have been shown, which the question about the payment ensures.
                return {screen->getId(), dialogs.getShown().back().text};
            }
            // The editor works on a document that is already stored, so its id is known before the
            // issue.
            const int id = storeDocument (0, 2);
            addArticleLine (id, 501, "1");
            auto editor = openEditor (id);
            editor->okAction();
            pump();
            if (auto* window = editor->childWindow.get())
                window->closeMW();
            pump();
            return {id, dialogs.getShown().back().text};
        }

        /** Status, paid amount and whether the payment date is today. */
        std::string paymentOf (int id)
        {
            return text ("SELECT status, placanavrednost, DATE(datumplacila)=CURDATE() FROM racun WHERE id="
                         + std::to_string (id));
        }
    };

    TEST_F (PaidAtIssue, aSalePaidAtTheCounterStaysPaidWhenTheConfirmationFailsAndTheResendConfirmsIt)
    {
        // The texts the fiscal client throws for each way the service fails.
        struct Failure
        {
            const char* what;
            const char* thrown;
        };
        const Failure failures[] = {
            {"HTTP 500", "Error: Sending the message to Furs server failed! http error code = 500"},
            {"not listening", "Error: Sending the message to Furs server failed! Couldn't connect to server"},
            {"timing out", "Error: Sending the message to Furs server failed! Timeout was reached"},
        };
        for (const auto& failure : failures)
            for (bool quickRegister : {false, true})
            {
                SCOPED_TRACE (std::string (failure.what)
                              + (quickRegister ? " at the quick register" : " in the editor"));
                // Has to be in place before sellOn(), because the message is sent during the
                // issue.
                fake->failSend = failure.thrown;
                const auto [id, error] = sellOn (quickRegister);
                ASSERT_GT (id, 0);

                // 10.00 plus 22 % is 12.20, recorded as paid today even though the confirmation
                // failed.
                EXPECT_EQ (paymentOf (id), "61:12.2:1");
                const auto label = db.value ("SELECT oznaka FROM racun WHERE id=" + std::to_string (id));
                EXPECT_EQ (error, TRANS ("Izdan placan ni potrjen").replace ("%s", label));
                EXPECT_TRUE (error.contains ("Ponovno pošlji FURS")) << error;
                // Booked: its journal row, and the stock of the editor's article line
                // (the register's quick buttons sell free lines).
                EXPECT_EQ (text ("SELECT r.glavna>0, COUNT(p.id) FROM racun AS r LEFT JOIN prenos AS p ON "
                                 "p.glavna=r.glavna WHERE r.id="
                                 + std::to_string (id) + " GROUP BY r.id"),
                           quickRegister ? "1:0" : "1:1");

                // An empty text makes the fake accept messages again; without this the resend
                // would fail as the issue did.
                fake->failSend = {};
                ScriptedDialogs dialogs;
                PregledBazeRacun browser (true);
                browser.resendUnconfirmed();
                // Only the status moves, from 61 to 60; the amount and the payment date stay as
                // the issue stored them.
                EXPECT_EQ (paymentOf (id), "60:12.2:1");
                EXPECT_NE (db.value ("SELECT EOR FROM fuinvoice WHERE racunid=" + std::to_string (id)), "NULL");
            }
    }

    TEST_F (PaidAtIssue, aConfirmedSaleIsPaidAndConfirmedAndAnUnpaidOneSaysItWaitsUnpaid)
    {
        // With no failure set the sale is confirmed at once, so it goes straight to 60 and the box
        // text is not needed.
        const auto [paid, none] = sellOn (false);
        EXPECT_EQ (paymentOf (paid), "60:12.2:1");

        fake->failSend = "Error: Sending the message to Furs server failed! http error code = 500";
        const int id = storeDocument (0, 2);
        addArticleLine (id, 501, "1");
        auto editor = openEditor (id);
        ScriptedDialogs dialogs;
        // The first answer declines the payment and the second agrees to issue the document all
        // the same.
        dialogs.thenAnswer (2).thenAnswer (1); // not paid, issued unpaid
        // The issue reports success although the confirmation failed: the document exists and only
        // waits to be sent again.
        EXPECT_TRUE (editor->okAction()) << "issued";
        EXPECT_EQ (text ("SELECT status, placanavrednost FROM racun WHERE id=" + std::to_string (id)), "41:0");
        // The message is the one for unpaid documents, without the "placan" of the paid case, and
        // it names the document by its label.
        EXPECT_EQ (dialogs.getShown().back().text,
                   TRANS ("Izdan ni potrjen")
                       .replace ("%s", db.value ("SELECT oznaka FROM racun WHERE id=" + std::to_string (id))));
        if (auto* window = editor->childWindow.get())
            window->closeMW();
        pump();
    }
} // namespace
