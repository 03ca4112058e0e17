/*
 * Presses the buttons of the invoice browser and checks what they send, store and open. The resend
 * tests replace the fiscal service by one that records each call and answers as the test has told
 * it, then compare the recorded calls, the status column, the dialogs and the log. The window
 * tests look at the slot the browser keeps for each button and at the screen inside it. The
 * service, the bank factory and the company's status are installed globally, so TearDown puts them
 * back for the next test.
 */
#include "BrowserFixture.h"

#include "data/system/MyExceptions.h"
#include "invoices/FiscalService.h"
#include "invoices/documents/BankWindowFactory.h"
#include "invoices/documents/CashFinalize.h"
#include "invoices/documents/Opomin.h"
#include "ui/windows/MostrelWindow.h"
#include "tests/support/TestCompany.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <map>
#include <thread>

namespace
{
    /** How the test's service answers a message, by the uuid resent. */
    enum class Answer
    {
        // The default for a uuid without an entry: the message gets an EOR. With sendFails the
        // sending throws, with noEor it ends normally but the EOR stays "NULL", and with
        // buildFails no message is made at all.
        confirm,
        sendFails,
        noEor,
        buildFails
    };

    class RecordedMessage : public FiscalMessage
    {
    public:
        RecordedMessage (juce::String uuid, Answer a) : earlier (std::move (uuid)), answer (a) {}
        juce::String getID() const override { return "3-5-1"; }
        juce::String getZOI() const override { return {}; }
        juce::String getQR() const override { return {}; }
        juce::String getEOR() const override { return eor; }

        // The EOR starts as the text "NULL", not as an empty string, and keeps it unless
        // sendMessage confirms the message.
        juce::String earlier, eor{"NULL"};
        Answer answer;
    };

    /** Records every resend and answers as told; sends nothing anywhere. */
    class RecordingFiscalService : public FiscalService
    {
    public:
        std::unique_ptr<FiscalMessage> buildInvoice (const InvoiceData&, SQLtoXml&) override
        {
            // A resend has to go through buildResend, so a button that built a new invoice message
            // would end in this exception.
            throw myexceptions::InvoiceException ("not in this test");
        }

        juce::Result buildResend (const juce::String& uuid, const juce::String& invoiceID, SQLtoXml& data,
                                  std::unique_ptr<FiscalMessage>& message) override
        {
            // Recorded before the answer is chosen, so a build that is refused counts as an
            // attempt too.
            resends.push_back ({uuid, invoiceID});
            // Once true it stays true, so one check at the end of the test covers every build.
            lockedWhileBuilding = lockedWhileBuilding || data.isInLockedSection();
            const auto it = answers.find (uuid);
            const auto answer = it != answers.end() ? it->second : Answer::confirm;
            if (answer == Answer::buildFails)
                return juce::Result::fail ("the stored request was refused");
            message = std::make_unique<RecordedMessage> (uuid, answer);
            return juce::Result::ok();
        }

        void sendMessage (FiscalMessage& message) override
        {
            auto& m = dynamic_cast<RecordedMessage&> (message);
            // The failure is thrown before the EOR is set, so a message that failed to go out
            // can't look confirmed.
            if (m.answer == Answer::sendFails)
                throw myexceptions::curlException ("Error: Sending the message to Furs server failed!");
            if (m.answer == Answer::confirm)
                m.eor = "eor-" + m.earlier;
        }

        void writeEInvoice (const ERacunPodatki&) override {}
        void discard (FiscalMessage&) override {}

        std::vector<std::pair<juce::String, juce::String>> resends;
        std::map<juce::String, Answer> answers;
        bool lockedWhileBuilding = false;
    };

    /** The issued browser of 2024 with a company registered for VAT and the
        recording fiscal service installed. */
    class ButtonsTest : public BrowserTest
    {
    protected:
        void SetUp() override
        {
            BrowserTest::SetUp();
            setVatRegistered (true);
            auto service = std::make_unique<RecordingFiscalService>();
            // Taken before the move, which leaves the local pointer empty. The installed service
            // owns the object, so fiscal is good only until TearDown installs nullptr.
            fiscal = service.get();
            FiscalService::install (std::move (service));
        }

        void TearDown() override
        {
            FiscalService::install (nullptr);
            // The bank test installs a factory, and an empty one here keeps it from reaching later
            // tests.
            BankWindowFactory::install ({});
            TestCompany::forget();
            BrowserTest::TearDown();
        }

        static void setVatRegistered (bool registered) { TestCompany().tipdavka (registered).install(); }

        static std::unique_ptr<PregledBazeRacun> openBrowser()
        {
            auto browser = std::make_unique<PregledBazeRacun> (true);
            // The filter is set before reload(), which fills the list. Documents added after this
            // call aren't in it until the next reload.
            browser->filter.tip = 3;
            browser->filter.leto = 2024;
            browser->reload();
            return browser;
        }

        /** An invoice in that status with that many fiscal rows, each of its
            own message; returns the id. */
        int invoice (int status, int fiscalRows)
        {
            // The label shows only the status, so two invoices of status 41 are both "R-41" and a
            // dialog that names it doesn't tell which one was meant.
            const int id = addDocument (0, status, ", oznaka", ", 'R-" + std::to_string (status) + "'");
            for (int k = 1; k <= fiscalRows; ++k)
            {
                db.exec ("INSERT INTO fumessage (uuid, tip2, opomba) VALUES ('" + uuidOf (id, k) + "', 2, 'NI ok')");
                // Read before the next INSERT, which would replace the last id. The fuinvoice row
                // below links this message to the invoice.
                const int message = lastId();
                db.exec ("INSERT INTO fuinvoice (racunid, mesid) VALUES (" + std::to_string (id) + ", "
                         + std::to_string (message) + ")");
                // Overwritten in each pass, so the id of the last fuinvoice row remains. An
                // invoice without fiscal rows gets no entry.
                newestRow[id] = lastId();
            }
            return id;
        }

        // Builds a uuid that names the invoice and the row: the third message of invoice 12 is
        // "u-12-3".
        static std::string uuidOf (int id, int k) { return "u-" + std::to_string (id) + "-" + std::to_string (k); }

        int status (int id)
        {
            return std::stoi (db.value ("SELECT status FROM racun WHERE id=" + std::to_string (id)));
        }

        static juce::TextButton* button (PregledBazeRacun& browser, const char* caption)
        {
            // Buttons are told apart by their translated text, so the caption given here is the
            // untranslated key. The result is null when no button carries it.
            for (auto* b : browser.buttons)
                if (b->getButtonText() == juce::translate (caption))
                    return b;
            return nullptr;
        }

        void press (PregledBazeRacun& browser, const char* caption)
        {
            auto* b = button (browser, caption);
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_NE (b, nullptr) << caption;
            // Calls the handler directly, so whatever it does before returning is finished when
            // press returns.
            browser.buttonClicked (b);
        }

        MWindow* windowOf (PregledBazeRacun& browser, const char* caption)
        {
            // The windows are kept in the order of the buttons, so a button's index is also that
            // of its window. The caption has to be one of an existing button.
            return browser.buttonWindows[browser.buttons.indexOf (button (browser, caption))].get();
        }

        RecordingFiscalService* fiscal = nullptr;
        // Maps an invoice id to its newest fuinvoice row, which is the id that a resend has to
        // pass to the service.
        std::map<int, int> newestRow;
    };

    TEST_F (ButtonsTest, resendConfirmsOnlyWhatTheReplyConfirmed)
    {
        // Pending statuses end in 1 and their confirmed ones are one lower: 41 becomes 40, 51
        // becomes 50 and 61 becomes 60. The invoice with status 61 gets three fiscal rows to show
        // that only the newest is resent.
        const int open41 = invoice (41, 1), part51 = invoice (51, 1), paid61 = invoice (61, 3);
        const int failing = invoice (41, 1), withoutEor = invoice (41, 1), refused = invoice (51, 1);
        const int unbuilt = invoice (41, 1), confirmed = invoice (40, 1);
        invoice (41, 0); // no fiscal row: never offered
        fiscal->answers[uuidOf (failing, 1)] = Answer::sendFails;
        fiscal->answers[uuidOf (withoutEor, 1)] = Answer::noEor;
        fiscal->answers[uuidOf (unbuilt, 1)] = Answer::buildFails;
        // Lets the database refuse any update of this one invoice. The service still confirms its
        // message, so the case separates a failed store from a failed send. It is created after
        // the invoices, and their inserts aren't affected.
        db.exec ("CREATE TRIGGER refuse_status BEFORE UPDATE ON racun FOR EACH ROW IF NEW.id="
                 + std::to_string (refused) + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF");

        auto browser = openBrowser();
        press (*browser, "SignRacun");

        struct Case
        {
            const char* name;
            int id, statusAfter;
        };
        const Case cases[] = {
            {"41 confirmed", open41, 40},
            {"51 confirmed", part51, 50},
            {"61 confirmed from its newest row", paid61, 60},
            {"a failed send stays pending", failing, 41},
            {"a reply without an EOR stays pending", withoutEor, 41},
            {"a refused status statement stays pending", refused, 51},
            {"a refused build stays pending", unbuilt, 41},
            {"a confirmed one is not sent", confirmed, 40},
        };
        for (const auto& c : cases)
            EXPECT_EQ (status (c.id), c.statusAfter) << c.name;

        // Each pending invoice with a fiscal row once, from its newest row's message.
        std::vector<std::pair<juce::String, juce::String>> expected;
        // In the order in which the invoices were added. The confirmed one and the one without a
        // fiscal row are left out, while those that fail stay in, since the attempt itself is
        // recorded.
        for (int id : {open41, part51, paid61, failing, withoutEor, refused, unbuilt})
            expected.push_back ({uuidOf (id, id == paid61 ? 3 : 1), juce::String (newestRow[id])});
        EXPECT_EQ (fiscal->resends, expected);
        // The stored request has to be built outside the locked section of the data.
        EXPECT_FALSE (fiscal->lockedWhileBuilding);

        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("trying to resend ") + "R-41."));
        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("Fiscalisation successful:") + " EOR = eor-"
                                                 + uuidOf (paid61, 3) + "."));
        EXPECT_TRUE (
            dialogs.anyShownContaining (juce::translate ("Error: Sending the message to Furs server failed!")));
        EXPECT_TRUE (dialogs.anyShownContaining ("the stored request was refused"));
        // The log line carries the invoice's id and its status before the attempt, 51, which is
        // also the status it keeps.
        EXPECT_TRUE (log.contains (juce::String::formatted (
            "potrjevanje racuna %d, status %d ni uspelo zaradi problemov z bazo", refused, 51)));
    }

    TEST_F (ButtonsTest, resendWithNothingToSend)
    {
        struct Case
        {
            const char* name;
            bool vatRegistered;
            const char* shown;
        };
        // The order matters: in the first case an invoice with status 61 and a fiscal row is
        // waiting, so only the missing registration can stop the resend. The second case confirms
        // it first, which leaves a 41 without a fiscal row and a 40.
        const Case cases[] = {
            {"not registered for VAT", false, "firma ni ddv zavezanec ne posilja furs"},
            {"nothing pending with a fiscal row", true, "No non-fiscalised invoicess!"},
        };
        invoice (41, 0);
        invoice (40, 1);
        const int pending = invoice (61, 1);
        for (const auto& c : cases)
        {
            setVatRegistered (c.vatRegistered);
            if (c.vatRegistered)
                db.exec ("UPDATE racun SET status=60 WHERE id=" + std::to_string (pending));
            auto browser = openBrowser();
            // Counted after the browser is open, so that just the dialogs of the button itself are
            // compared.
            const auto before = dialogs.getShown().size();
            press (*browser, "SignRacun");
            ASSERT_EQ (dialogs.getShown().size(), before + 1) << c.name;
            EXPECT_EQ (dialogs.getShown().back().text, juce::translate (c.shown)) << c.name;
            EXPECT_TRUE (fiscal->resends.empty()) << c.name;
        }
    }

    TEST_F (ButtonsTest, resendWaitsForAnotherWorkstationsRunAndSendsNothingTwice)
    {
        const int a = invoice (41, 1), b = invoice (61, 2);
        const auto lock = "'" + std::string (PregledBazeRacun::resendLockPrefix) + db.getName() + "'";
        // The lock belongs to the database connection that took it, here the test's own. The
        // browser has to wait for it, and only this connection can release it.
        ASSERT_EQ (db.value ("SELECT GET_LOCK(" + lock + ", 0)"), "1");

        // The other workstation confirms both while this one waits for the lock.
        std::thread other (
            [&]
            {
                // Counts the sessions on this database that are waiting for a lock whose statement
                // contains the prefix. This query contains the prefix as well, but it isn't in the
                // waiting state, so it doesn't count itself.
                const std::string waiting =
                    "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE='User lock' "
                    "AND DB='"
                    + db.getName() + "' AND INFO LIKE '%" + std::string (PregledBazeRacun::resendLockPrefix) + "%'";
                while (db.value (waiting) == "0")
                    std::this_thread::yield();
                // Both statuses go down by one, to 40 and 60, before the lock is released. The
                // browser therefore finds nothing pending if it reads the statuses after it has
                // got the lock, and a list read earlier would send both again.
                db.exec ("UPDATE racun SET status=status-1 WHERE id IN (" + std::to_string (a) + ","
                         + std::to_string (b) + ")");
                db.value ("SELECT RELEASE_LOCK(" + lock + ")");
            });

        auto browser = openBrowser();
        press (*browser, "SignRacun");
        // The test uses db again only after the join, so its connection isn't shared by two
        // threads at once.
        other.join();

        EXPECT_TRUE (fiscal->resends.empty());
        EXPECT_EQ (status (a), 40);
        EXPECT_EQ (status (b), 60);
    }

    TEST_F (ButtonsTest, anOpenButtonWindowOnlyComesForward)
    {
        auto browser = openBrowser();
        press (*browser, "CashReport");
        auto* cash = windowOf (*browser, "CashReport");
        ASSERT_NE (screenOf<CashFinalize> (cash), nullptr);
        for (int command : {0, 8, 1})
            EXPECT_TRUE (hasVisibleButton (cash, command)) << command;

        const int windows = openWindows();
        // A marker: a reload writes its own statement into sql, so the text survives only while
        // the buttons do nothing.
        browser->sql = "not reloaded";
        // One button that searches and two that open windows: with the closing open, none of them
        // may act, so the text and the number of windows stay as they were.
        for (auto* caption : {"IsciRacun", "AllReport", "Opomin"})
            press (*browser, caption);
        EXPECT_EQ (browser->sql, "not reloaded");
        EXPECT_EQ (openWindows(), windows);
        EXPECT_TRUE (log.contains ("okno " + juce::translate ("CashReport") + " je se odprto"));

        // OK in the closing closes it through the browser; the buttons act again.
        cash->setExitValue (1);
        cash->notifyListener();
        pump();
        // The browser has emptied the slot of the button, and this is what lets the search below
        // act again.
        EXPECT_EQ (windowOf (*browser, "CashReport"), nullptr);
        press (*browser, "IsciRacun");
        EXPECT_NE (browser->sql, "not reloaded");
    }

    TEST_F (ButtonsTest, cashButtonsTakeTheWorkstationsPremisesAndRegister)
    {
        // The closing's period starts at the last closing of its mode, premises
        // and register: which one it shows tells what the button passed.
        // Premises and register 0 have no rows: old closings of a workstation without them.
        db.exec ("SET FOREIGN_KEY_CHECKS=0");
        // Each combination has its own month, so the start of the period tells which row was
        // found: May for premises 3 with register 5, April without premises, March without a
        // register, February with neither, and June for mode 2.
        db.exec (
            "INSERT INTO zakljucek (tip, poslovni, blagajna, datum) VALUES (1, 3, 5, '2024-05-01 10:00:00'), "
            "(1, 0, 5, '2024-04-01 10:00:00'), (1, 3, 0, '2024-03-01 10:00:00'), (1, 0, 0, '2024-02-01 10:00:00'), "
            "(2, 3, 5, '2024-06-01 10:00:00')");
        db.exec ("SET FOREIGN_KEY_CHECKS=1");
        struct Case
        {
            const char* name;
            bool premises, cashRegister;
            const char* button;
            int mode;
            const char* start;
        };
        const Case cases[] = {
            {"both set", true, true, "CashReport", 1, "2024-05-01 10:00:00"},
            {"no premises", false, true, "CashReport", 1, "2024-04-01 10:00:00"},
            {"no register", true, false, "CashReport", 1, "2024-03-01 10:00:00"},
            {"neither", false, false, "CashReport", 1, "2024-02-01 10:00:00"},
            {"the other invoices", true, true, "AllReport", 2, "2024-06-01 10:00:00"},
        };
        for (const auto& c : cases)
        {
            auto browser = openBrowser();
            auto& settings = SettingsStore::current();
            // Both are written in every pass, because an earlier case may have removed one. This
            // happens after the browser is open, so the button has to read them when it is
            // pressed.
            settings.setValue (WarehouseSettingKeys::oznakappId, 3);
            settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
            // The setting is removed, not set to 0: the button itself has to turn a missing one
            // into 0.
            if (!c.premises)
                settings.removeValue (WarehouseSettingKeys::oznakappId);
            if (!c.cashRegister)
                settings.removeValue (WarehouseSettingKeys::blagajnaid);

            press (*browser, c.button);
            auto* closing = screenOf<CashFinalize> (windowOf (*browser, c.button));
            ASSERT_NE (closing, nullptr) << c.name;
            EXPECT_EQ (closing->getMode(), c.mode) << c.name;
            EXPECT_EQ (closing->getPeriodStart(), c.start) << c.name;
            EXPECT_EQ (dynamic_cast<MostrelWindow*> (windowOf (*browser, c.button))->getTitle(),
                       juce::translate (c.button))
                << c.name;
        }
    }

    TEST_F (ButtonsTest, theReminderWithoutASelectionAsksFirst)
    {
        const int first = addDocument (0, 40);
        const int second = addDocument (0, 40);
        struct Case
        {
            const char* name;
            int answer;
            bool opens;
        };
        const Case cases[] = {{"Cancel", 0, false}, {"No", 2, false}, {"Yes: every listed row", 1, true}};
        for (const auto& c : cases)
        {
            auto browser = openBrowser();
            // The answer is given in advance, because the question is asked and answered while
            // press is still running.
            dialogs.thenAnswer (c.answer);
            const auto before = dialogs.getShown().size();
            press (*browser, "Opomin");
            // The question is the first dialog after the press. With "No" a second one follows, so
            // the last dialog isn't the one to look at here.
            EXPECT_EQ (dialogs.getShown()[before].text, juce::translate ("opomin_ni_izbran")) << c.name;
            if (c.answer == 2)
            {
                ASSERT_EQ (dialogs.getShown().size(), before + 2) << c.name;
                EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("Racun ni izbran")) << c.name;
            }

            auto* reminder = screenOf<Opomin> (windowOf (*browser, "Opomin"));
            ASSERT_EQ (reminder != nullptr, c.opens) << c.name;
            if (reminder != nullptr)
            {
                // Nothing is selected, so "Yes" takes both documents added above.
                EXPECT_EQ (reminder->getInvoiceTable()->getNumRows(), 2) << c.name;
                EXPECT_EQ (dynamic_cast<MostrelWindow*> (windowOf (*browser, "Opomin"))->getTitle(),
                           juce::translate ("okno_Opomin"));
            }
        }
        juce::ignoreUnused (first, second);
    }

    TEST_F (ButtonsTest, theBankButtonOpensWhatTheBankFolderInstalls)
    {
        auto browser = openBrowser();
        const int windows = openWindows();
        press (*browser, "BankTransfer");
        // With no factory installed the button opens no window and only says that bank statements
        // aren't available.
        EXPECT_EQ (openWindows(), windows);
        ASSERT_FALSE (dialogs.getShown().empty());
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("bancni_izpiski_niso_na_voljo"));

        class BankScreen : public juce::Component, public MostrelWindowAction
        {
        };
        // Installed while the browser is already open, so the second press shows that the factory
        // is looked up at the press and not when the browser is built.
        BankWindowFactory::install ([] { return std::make_unique<BankScreen>(); });
        press (*browser, "BankTransfer");
        auto* bank = windowOf (*browser, "BankTransfer");
        ASSERT_NE (screenOf<BankScreen> (bank), nullptr);
        EXPECT_EQ (dynamic_cast<MostrelWindow*> (bank)->getTitle(), juce::translate ("BankTransfer"));
        for (int command : {0, 8, 1})
            EXPECT_TRUE (hasVisibleButton (bank, command)) << command;
    }
} // namespace
