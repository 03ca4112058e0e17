/*
 * Drives the transaction editor through its real window and compares what reaches the database,
 * the paid sums of the invoices and the message boxes. The first test runs a table of saves with
 * and without a linked invoice, the second types amounts key by key, and the third makes payments
 * fail part way. All three take their rows and windows from the fixture. Within a test the cases
 * share one database, so each case makes new rows or compares with a snapshot, and closes a window
 * that a refused save left open.
 */
#include "tests/bank/TransactionFixture.h"

#include "bank/PaymentMatching.h"
#include "invoices/RacunPlacaj.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "tests/support/PostingRollback.h"

namespace
{
    /** The enabled state of the seven rows, in form order. */
    std::vector<bool> enabledRows (TransakcijaEditor& editor)
    {
        std::vector<bool> enabled;
        auto& panel = editor.getPanel();
        // Rows are gathered section by section, so the position in the result is the position on
        // the form, with the invoice row last.
        for (auto* section : panel.getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                enabled.push_back (section->getProperty (i)->isEnabled());
        return enabled;
    }
} // namespace

TEST_F (TransactionTest, savingStoresTheRowAndRelinksAsOneStep)
{
    // The values index the array of invoice ids built for each case, where position 0 holds id 0
    // and so stands for no invoice.
    enum Invoice
    {
        none,
        first,
        second
    };

    // In the relinking case the row starts with 50 paid on the first invoice. After the second is
    // picked and saved, the first must read 0.00, the second 50.00, and the link must name the
    // second.
    const struct
    {
        const char* name;
        bool isNew;
        Invoice linkedBefore; // the row's link, whose invoice holds the row's payment
        Invoice picked;
        bool refuseSecond;  // a trigger refuses every change of the second invoice
        bool longReference; // a reference of 130 characters typed into a new transaction
        const char* dobro;  // typed into a new transaction, or null
        bool stored;
        Invoice link; // of the saved row (the new one for a new transaction)
        // Expected paid sums as text. A new transaction copied from a row that already paid 50 on
        // the first invoice, and paying that invoice again, brings it to 100.00.
        const char* paidFirst;
        const char* paidSecond;
    } cases[] = {
        {"an existing transaction saved untouched", false, none, none, false, false, nullptr, true, none, "0.00",
         "0.00"},
        {"linking an existing transaction without invoice", false, none, first, false, false, nullptr, true, first,
         "50.00", "0.00"},
        {"relinking to another invoice", false, first, second, false, false, nullptr, true, second, "0.00", "50.00"},
        {"the second payment refused", false, first, second, true, false, nullptr, false, first, "50.00", "0.00"},
        {"a new transaction from a linked row", true, first, none, false, false, nullptr, true, none, "50.00", "0.00"},
        {"a new transaction paying the invoice of the row it came from", true, first, first, false, false, nullptr,
         true, first, "100.00", "0.00"},
        {"a new transaction with a long reference and a decimal comma", true, none, none, false, true, "12,50", true,
         none, "0.00", "0.00"},
    };

    // Four characters and 126 digits make 130, two more than the 128 that are expected to be
    // stored.
    const std::string longReference = "RF18" + std::string (126, '7');

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // New invoices for each case keep the paid sums of one case out of the next.
        const int invoices[] = {0, addInvoice(), addInvoice()};
        const int source = addTransaction ("50", invoices[c.linkedBefore]);
        // Inserting the linked transaction does not touch the invoice, so its paid sum is set by
        // hand to agree with the 50 of the row.
        if (c.linkedBefore != none)
            db.exec ("UPDATE racun SET placanavrednost=50, status=50 WHERE id="
                     + std::to_string (invoices[c.linkedBefore]));
        // The trigger is made after the invoices, because it needs the second one's id and
        // addInvoice itself updates that row. The first invoice can still be changed, so the save
        // fails after work on it may already have begun.
        if (c.refuseSecond)
            db.exec ("CREATE TRIGGER refuse_second BEFORE UPDATE ON racun FOR EACH ROW BEGIN IF NEW.id="
                     + std::to_string (invoices[second])
                     + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
        // Earlier cases may have shown boxes, so the count is taken now and compared as a
        // difference later.
        const auto shownBefore = dialogs.getShown().size();
        const auto rowBefore = db.rows ("SELECT * FROM transakcija WHERE id=" + std::to_string (source));

        auto* window = openEditor (recordOf (source), c.isNew);
        auto* editor = screenOf<TransakcijaEditor> (window);
        ASSERT_NE (editor, nullptr);

        // A new transaction has all seven rows enabled; a stored one has just the last, the
        // invoice.
        const std::vector<bool> expectedEnabled{c.isNew, c.isNew, c.isNew, c.isNew, c.isNew, c.isNew, true};
        EXPECT_EQ (enabledRows (*editor), expectedEnabled)
            << "only the invoice row of a stored transaction is editable";
        if (c.isNew)
        {
            // The source row may carry a link, but it must not pass to the copy: the invoice would
            // otherwise be paid without anyone picking it.
            EXPECT_LT (editor->getInvoiceField()->getRacun().id, 1) << "a new transaction starts without invoice";
            EXPECT_EQ (editor->getInvoiceField()->getText(), "");
        }

        auto* account = rowCaptioned<IBANButtonPropertyComponent> (*editor, "transakcija_iban");
        ASSERT_NE (account, nullptr);
        // The account is stored without spaces and shown in groups of four characters.
        EXPECT_EQ (account->getButtonText(), "SI56 2633 0001 2039 086");

        if (c.longReference)
            rowCaptioned<juce::TextPropertyComponent> (*editor, "transakcija_sklic")->setText (longReference);
        if (c.dobro != nullptr)
            rowCaptioned<juce::TextPropertyComponent> (*editor, "transakcija_dobro")->setText (c.dobro);
        if (c.picked != none)
            pick (*editor, invoices[c.picked]);
        // Lets pending messages run, so the editor has taken in the texts and the picked invoice
        // before Save.
        pump();

        // The answer has to be queued before the click, since the box appears while the save is
        // running.
        if (!c.stored)
            dialogs.thenAnswer (1); // yes, fix the error
        const int rowsBefore = std::stoi (db.value ("SELECT COUNT(*) FROM transakcija"));
        click (window, 1);
        pump();

        // A stored new transaction has the highest id. In the other cases the row to look at is
        // the source row itself.
        const int saved = c.isNew && c.stored ? std::stoi (db.value ("SELECT MAX(id) FROM transakcija")) : source;
        EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM transakcija")),
                   rowsBefore + (c.isNew && c.stored ? 1 : 0));
        EXPECT_EQ (linkOf (saved), std::to_string (invoices[c.link]));
        EXPECT_EQ (paid (invoices[first]), c.paidFirst);
        EXPECT_EQ (paid (invoices[second]), c.paidSecond);
        // Relinking must leave a trace on the first invoice, a cancelled amount of 50,00, and not
        // merely lower its paid sum.
        if (c.linkedBefore == first && c.link == second)
        {
            EXPECT_TRUE (list (invoices[first]).contains (juce::translate ("Storniraj_znesek") + ":50,00"))
                << "the first payment was taken back by the payment code: " << list (invoices[first]);
        }
        if (c.isNew)
        {
            EXPECT_EQ (linkOf (source), std::to_string (invoices[c.linkedBefore])) << "the source row keeps its link";
        }

        if (c.stored)
        {
            EXPECT_EQ (dialogs.getShown().size(), shownBefore) << "nothing asked, nothing shown";
            EXPECT_EQ (opener.childWindow.get(), nullptr) << "the window closed";
            // The fixture inserts the row with active 0, so the leading 1 proves that the save
            // wrote it, even when nothing was edited.
            EXPECT_EQ (db.value ("SELECT CONCAT(active, '|', oznaka, '|', iban, '|', datum) FROM transakcija WHERE id="
                                 + std::to_string (saved)),
                       "1|Nakazilo|40|2024-05-06 10:00:00")
                << "the row was written with the form's description, account and date";
        }
        else
        {
            // The whole row is compared with its snapshot, so a changed link or active flag would
            // show as well.
            EXPECT_EQ (db.rows ("SELECT * FROM transakcija WHERE id=" + std::to_string (source)), rowBefore)
                << "the row as it was";
            EXPECT_EQ (status (invoices[first]), 50);
            ASSERT_EQ (dialogs.getShown().size(), shownBefore + 1);
            EXPECT_TRUE (dialogs.getShown().back().text.contains (juce::translate ("Ni uspelo shraniti placila")))
                << dialogs.getShown().back().text;
            ASSERT_EQ (opener.childWindow.get(), window) << "the window stays open";
            // Cancel closes the window that the refused save left open, before the next case opens
            // its own.
            click (window, 0);
            pump();
        }

        if (c.longReference)
        {
            EXPECT_EQ (db.value ("SELECT sklic FROM transakcija WHERE id=" + std::to_string (saved)),
                       longReference.substr (0, 128));
        }
        if (c.dobro != nullptr)
        {
            // The cast fixes the scale at two decimals, so the comparison does not depend on how
            // the column prints its number. The typed comma must arrive as a decimal point.
            EXPECT_EQ (
                db.value ("SELECT CAST(dobro AS DECIMAL(20,2)) FROM transakcija WHERE id=" + std::to_string (saved)),
                "12.50");
        }
        // The trigger must go, or its fixed name and its refusal would outlast the case.
        if (c.refuseSecond)
            db.exec ("DROP TRIGGER refuse_second");
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// A new transaction's credit and debit are typed in cents without a sign: a
// text they cannot hold whole, typed with the keyboard and left for Save,
// stops the Save with one box naming the row, and the entry is not stored.
TEST_F (TransactionTest, aTypedAmountIsStoredAsShownOrRefusedNamingItsRow)
{
    // One source row serves all cases, because each opens it as a new transaction and leaves the
    // source as it is.
    const int source = addTransaction ("50");
    const struct
    {
        const char* row;
        const char* typed;
        // "12,345" has a third decimal and "3a0" a letter, so neither fits an amount in cents.
        // Both must be refused as typed, not rounded or cut.
        const char* stored; ///< null: refused
    } cases[] = {
        {"transakcija_dobro", "12,50", "12.50"}, {"transakcija_dobro", "12,345", nullptr},
        {"transakcija_dobro", "-5", nullptr},    {"transakcija_dobro", "3a0", nullptr},
        {"transakcija_breme", "7,25", "7.25"},   {"transakcija_breme", "-5", nullptr},
        {"transakcija_breme", "0,001", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " \"" + c.typed + "\"");
        auto* window = dynamic_cast<MostrelWindow*> (openEditor (recordOf (source), true));
        ASSERT_NE (window, nullptr);
        auto* row = rowCaptioned<juce::TextPropertyComponent> (*window, c.row);
        ASSERT_NE (row, nullptr);
        auto* save = barButton (*window, WindowCommand::ok);
        ASSERT_NE (save, nullptr);
        // The snapshot covers the whole table, so an extra row is noticed as well as a changed
        // one.
        const auto rows = db.rows ("SELECT * FROM transakcija ORDER BY id");
        const auto boxes = dialogs.getShown().size();
        // Real key presses and a pointer click take the path of a user, including the moment the
        // field loses the focus to the button.
        ASSERT_TRUE (typeKeysInto (*row, c.typed));
        clickWithPointer (*save);
        pump();

        // The caption key holds the column name after its underscore: "transakcija_dobro" gives
        // "dobro".
        const auto column = juce::String (c.row).fromFirstOccurrenceOf ("_", false, false).toStdString();
        if (c.stored != nullptr)
        {
            EXPECT_EQ (dialogs.getShown().size(), boxes);
            EXPECT_EQ (db.value ("SELECT CAST(" + column
                                 + " AS DECIMAL(20,2)) FROM transakcija WHERE id=(SELECT "
                                   "MAX(id) FROM transakcija)"),
                       c.stored);
            continue;
        }
        ASSERT_EQ (opener.childWindow.get(), window) << "the window stays open";
        ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
        const auto& box = dialogs.getShown().back().text;
        EXPECT_TRUE (box.startsWith (juce::translate (c.row) + ": ")) << box;
        // The box has to quote the text just as it was typed, so the user can recognise the entry
        // to correct.
        EXPECT_TRUE (box.contains ("\"" + juce::String (c.typed) + "\"")) << box;
        EXPECT_EQ (db.rows ("SELECT * FROM transakcija ORDER BY id"), rows) << "nothing is stored";
        // The refused entry is still on screen and is closed without saving, so the next case
        // starts from a new window.
        window->closeMW();
        pump();
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// Every payment a transaction makes, by the editor or by its reference, with
// the link that goes with it: refused at its first, middle and last row and
// stopped before its commit, it leaves the invoices and transactions as they
// were.
TEST_F (TransactionTest, eachPaymentOfATransactionIsStoredWholeOrNotAtAll)
{
    // The tables to watch are derived from the locks that the payment code itself asks for, so a
    // table added there is covered here without a second list.
    TableLocks locks;
    Racun::Placaj::addLocks (locks, true);
    const auto written = PostingRollback::written (locks);

    // The cases share these two pointers by reference, because each preparation replaces the
    // window and the save that follows must use the newest editor.
    MWindow* window = nullptr;
    TransakcijaEditor* editor = nullptr;
    auto edit = [&] (int transaction, bool isNew, int invoice)
    {
        // The cases call save on the editor directly and not through the Save button, so the
        // previous window still has to be closed here.
        if (window != nullptr)
            click (window, 0);
        pump();
        window = openEditor (recordOf (transaction), isNew);
        editor = screenOf<TransakcijaEditor> (window);
        ASSERT_NE (editor, nullptr);
        pick (*editor, invoice);
        pump();
    };

    int byReference = 0;
    // Each case has a name, the tables to watch, a preparation and the payment itself. The
    // preparation is kept apart so that its own inserts are not taken for part of the payment.
    const PostingRollback::Case cases[] = {
        {"payment moved to another invoice", written,
         [&]
         {
             const int paidBefore = addInvoice(), other = addInvoice();
             const int source = addTransaction ("50", paidBefore);
             // The old invoice must already hold the 50, since moving the payment takes that
             // amount back before paying the other one.
             db.exec ("UPDATE racun SET placanavrednost=50, status=50 WHERE id=" + std::to_string (paidBefore));
             edit (source, false, other);
         },
         [&] { return editor->save(); }},
        {"a transaction linked to its first invoice", written,
         [&] { edit (addTransaction ("50"), false, addInvoice()); }, [&] { return editor->save(); }},
        {"a new transaction paying an invoice", written, [&] { edit (addTransaction ("50"), true, addInvoice()); },
         [&] { return editor->save(); }},
        {"a payment found by its reference", written,
         [&]
         {
             // The invoice gets the same reference that addTransaction gives the transaction,
             // which is what the proposal has to match.
             db.exec ("UPDATE racun SET sklic='SI00-1' WHERE id=" + std::to_string (addInvoice()));
             byReference = addTransaction ("50");
         },
         [&]
         {
             // The entry is filled by hand with the id, reference, amount and date of the stored
             // row; no editor takes part in this case.
             transakcija entry;
             entry.id = byReference;
             entry.sklic = "SI00-1";
             entry.dobro = Decimal::fromText ("50");
             entry.datum = "2024-05-06 10:00:00";
             const auto proposal = PaymentMatching::propose (entry);
             // A proposal that is not offered becomes a failed result with its own reason, so a
             // missing match is not mistaken for a booked payment.
             return proposal.isOffered() ? PaymentMatching::book (proposal, nullptr)
                                         : juce::Result::fail (proposal.refusal);
         }},
    };
    for (auto& c : cases)
        PostingRollback::check (db, c);

    // The last window opened by a case is still there, and no later preparation will close it.
    if (window != nullptr)
        click (window, 0);
    pump();
}
