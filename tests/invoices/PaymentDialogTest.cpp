/*
 * Drives the payment dialog as a user would: a document is stored, its list row is handed to
 * launch, text goes into captioned rows, and Save or Close is clicked. Results are read in two
 * places, the fields and messages on screen and the stored paid total, status and payment list.
 * The first tests set row texts directly; the later ones press keys and click with the pointer, so
 * that input never ended with Return is covered too. A pump follows the clicks before the outcome
 * is checked.
 */
#include "tests/invoices/PaymentsFixture.h"

#include "ui/windows/MostrelWindow.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    /** The document browser's side: it opens the dialog and hears it close. */
    class Opener : public MostrelWindowSetup
    {
    };

    // A missing row gives a marker text instead of a null access, so the comparison fails and
    // names the caption. The marker also differs from the empty text that some cases expect.
    juce::String field (Racun::Placaj& dialog, const char* caption)
    {
        auto* row = rowCaptioned<RTextPropertyComponent> (dialog, caption);
        return row != nullptr ? row->getText() : "<no field " + juce::String (caption) + ">";
    }

    class PaymentDialogTest : public PaymentsTest
    {
    protected:
        /** A list row of the document browser for a stored document. */
        static std::unique_ptr<juce::XmlElement> rowOf (int id, int tip, const char* skupaj, const char* ddv)
        {
            // These texts are what the dialog starts from, and they need not agree with the stored
            // lines. The caller owns the row and passes launch a plain pointer, so it keeps the
            // row alive while the dialog is in use.
            auto row = std::make_unique<juce::XmlElement> ("ITEM");
            row->setAttribute ("id", id);
            row->setAttribute ("Skupaj", skupaj);
            row->setAttribute ("DDV", ddv);
            row->setAttribute ("tip", tip);
            row->setAttribute ("oznaka", "R-" + juce::String (id));
            return row;
        }

        static void type (Racun::Placaj& dialog, const char* caption, const char* text)
        {
            auto* row = rowCaptioned<RTextPropertyComponent> (dialog, caption);
            // ASSERT_NE leaves only this helper: a missing caption is recorded as a failure, but
            // the calling test goes on.
            ASSERT_NE (row, nullptr) << caption;
            row->setText (text);
            pump();
        }

        Opener opener;
    };

    TEST_F (PaymentDialogTest, theFieldsFollowTheEditsAndSaveRecordsWhatTheyShow)
    {
        const struct
        {
            // With 30 of 100 paid, 70 is left. Typing 100 shows 70 - 100 = -30 to give back, and
            // only 70 is added, which stores 100.00. On a credit note a typed 50 takes the
            // document's sign and becomes -50. For the received invoice the VAT comes off, so 244
            // - 44 = 200 is due.
            const char* name;
            int tip;
            const char* skupaj;
            const char* ddv;
            const char* placano;
            int status;
            int kupec;
            const char* opensStara;
            const char* opensZaPlacilo;
            const char* stara; // typed into "Stara placila", or nullptr
            const char* typed; // typed into "Placana vrednost", or nullptr
            const char* showsPlacana;
            const char* showsZaVracilo;
            const char* paidAfter;
            int statusAfter;
            int messages;
        } cases[] = {
            {"change to give back", 0, "100.00", "18.03", "30", 50, 30, "30,00", "70,00", nullptr, "100", "100,00",
             "-30,00", "100.00", 60, 1},
            {"the exact rest", 0, "100.00", "18.03", "30", 50, 30, "30,00", "70,00", nullptr, "70,00", "70,00", "0,00",
             "100.00", 60, 1},
            {"a positive entry on a credit note", 2, "-100.00", "-18.03", "0", 40, 30, "0,00", "-100,00", nullptr, "50",
             "-50,00", "0,00", "-50.00", 50, 1},
            {"a credit note's own sign", 2, "-100.00", "-18.03", "0", 40, 30, "0,00", "-100,00", nullptr, "-50",
             "-50,00", "0,00", "-50.00", 50, 1},
            {"nothing changed", 0, "100.00", "18.03", "30", 50, 30, "30,00", "70,00", nullptr, nullptr, "", "", "30.00",
             50, 0},
            {"VAT deducted on payment", 10, "244.00", "44.00", "0", 40, 31, "0,00", "200,00", nullptr, "200", "200,00",
             "0,00", "200.00", 60, 1},
        };

        for (const auto& c : cases)
        {
            const int id = addDocument (c.tip, c.status, c.placano, c.kupec);
            // For type 0 the line at 22 % comes to 122.00 while the row says 100.00, so status 60
            // at 100.00 paid shows that Save measures against the row's total.
            addLine (id, "1", c.tip == 10 ? "200.00" : "100.00");
            const auto row = rowOf (id, c.tip, c.skupaj, c.ddv);
            // Shown boxes add up over the cases, so each case compares the growth and not the
            // total.
            const auto shownBefore = dialogs.getShown().size();
            const int windowsBefore = openWindows();

            auto* window = Racun::Placaj::launch (row.get(), nullptr, opener);
            auto* dialog = screenOf<Racun::Placaj> (window);
            ASSERT_NE (dialog, nullptr) << c.name;
            EXPECT_EQ (field (*dialog, "Skupna vrednost racuna"), Decimal::fromText (c.skupaj).toDisplayString2())
                << c.name;
            EXPECT_EQ (field (*dialog, "Stara placila"), c.opensStara) << c.name;
            EXPECT_EQ (field (*dialog, "Za placilo"), c.opensZaPlacilo) << c.name;

            if (c.stara != nullptr)
                type (*dialog, "Stara placila", c.stara);
            if (c.typed != nullptr)
                type (*dialog, "Placana vrednost", c.typed);
            EXPECT_EQ (field (*dialog, "Placana vrednost"), c.showsPlacana) << c.name;
            EXPECT_EQ (field (*dialog, "Za vracilo"), c.showsZaVracilo) << c.name;

            // Button 1 is Save and button 0 is Close. With no edit, Save still closes the window
            // but books nothing and shows no box.
            click (window, 1);
            pump();
            EXPECT_EQ (openWindows(), windowsBefore) << c.name << ": Save closes the window";
            EXPECT_EQ (paid (id), c.paidAfter) << c.name;
            EXPECT_EQ (status (id), c.statusAfter) << c.name;
            EXPECT_EQ (dialogs.getShown().size() - shownBefore, (size_t) c.messages) << c.name;
        }
    }

    TEST_F (PaymentDialogTest, aCorrectedPaidTotalIsRecordedBeforeTheNewPaymentWithOneResultBox)
    {
        const struct
        {
            // The document starts with 30 paid. Lowering the old payments to 10 books a reversal
            // of 20. Raising them to 40 books a payment of 10 first, and the new 20 then makes 60.
            // Both totals stay under 100, so the status stays 50.
            const char* name;
            const char* stara;
            const char* typed;
            std::vector<juce::String> entries;
            const char* paidAfter;
        } cases[] = {
            {"lowered", "10,00", nullptr, {juce::translate ("Storniraj_znesek") + ":20,00 "}, "10.00"},
            {"raised, then paid",
             "40,00",
             "20",
             {juce::translate ("Placaj_znesek") + ":10,00 ", juce::translate ("Placaj_znesek") + ":20,00 "},
             "60.00"},
        };

        for (const auto& c : cases)
        {
            const int id = addDocument (0, 50, "30");
            const auto row = rowOf (id, 0, "100.00", "18.03");
            auto* window = Racun::Placaj::launch (row.get(), nullptr, opener);
            auto* dialog = screenOf<Racun::Placaj> (window);
            ASSERT_NE (dialog, nullptr);
            type (*dialog, "Stara placila", c.stara);
            if (c.typed != nullptr)
                type (*dialog, "Placana vrednost", c.typed);
            const auto shownBefore = dialogs.getShown().size();
            click (window, 1);
            pump();

            EXPECT_EQ (paid (id), c.paidAfter) << c.name;
            EXPECT_EQ (status (id), 50) << c.name;
            EXPECT_EQ (dialogs.getShown().size() - shownBefore, 1u) << c.name << ": one result box";
            // The stored list begins with a space, which trimStart drops before the split. The
            // size is asserted first because the loop indexes the expected entries by line.
            const auto lines = juce::StringArray::fromLines (list (id).trimStart());
            ASSERT_EQ (lines.size(), (int) c.entries.size()) << c.name << ": " << list (id);
            // Each expected text ends with the space after the amount, so the amount is matched
            // whole while the payment date that follows is left open.
            for (int i = 0; i < lines.size(); ++i)
                EXPECT_TRUE (lines[i].startsWith (c.entries[(size_t) i])) << c.name << ": " << lines[i];
        }
    }

    TEST_F (PaymentDialogTest, aRefusedPaymentKeepsTheWindowOpenWithTheReason)
    {
        const int id = addDocument (0, 50, "30");
        const auto row = rowOf (id, 0, "100.00", "18.03");
        auto* window = Racun::Placaj::launch (row.get(), nullptr, opener);
        auto* dialog = screenOf<Racun::Placaj> (window);
        ASSERT_NE (dialog, nullptr);

        // Another workstation pays the rest while the dialog is open.
        db.exec ("UPDATE racun SET status=60, placanavrednost=100 WHERE id=" + std::to_string (id));
        type (*dialog, "Placana vrednost", "70");
        // Taken after launch this time: an equal count means the refused dialog is still open, and
        // one less means Close worked.
        const int windowsBefore = openWindows();
        // The answer must be queued before the click, because the box appears during it. While the
        // box is up, the test's own connection takes write locks on both tables, which shows that
        // the dialog holds no lock on them while it waits for the user.
        dialogs.thenAnswer (1).whileShown (
            [this] (const ScriptedDialogs::Shown& box) {
                EXPECT_TRUE (db.takesWriteLocks ({"racun", "glavna"})) << box.text;
            });
        click (window, 1); // and fix the error
        pump();

        EXPECT_EQ (openWindows(), windowsBefore);
        EXPECT_EQ (dialog->getErrorMessage(), juce::translate ("Racun ze placan"));
        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("Racun ze placan")));
        EXPECT_EQ (paid (id), "100.00");
        // The outside UPDATE changed only status and total, so an empty list shows that the
        // refused 70 left no entry.
        EXPECT_EQ (list (id), "");

        click (window, 0);
        pump();
        EXPECT_EQ (openWindows(), windowsBefore - 1) << "Close closes without saving";
        EXPECT_EQ (paid (id), "100.00");
    }

    TEST_F (PaymentDialogTest, theWindowIsNamedAfterTheDocumentOnceLoaded)
    {
        const int id = addDocument (0, 40);
        const auto row = rowOf (id, 0, "100.00", "18.03");
        auto* window = Racun::Placaj::launch (row.get(), nullptr, opener);
        auto* dialog = screenOf<Racun::Placaj> (window);
        ASSERT_NE (dialog, nullptr);
        // The name is read only after a paint, and a component without a size would give the
        // snapshot nothing to draw.
        dialog->setSize (400, 300);
        dialog->createComponentSnapshot (dialog->getLocalBounds());
        EXPECT_EQ (dynamic_cast<MostrelWindow*> (window)->getName(), "R-" + juce::String (id));

        // A row without a document opens empty and Save refuses it.
        auto empty = rowOf (0, 0, "100.00", "0");
        auto* emptyWindow = Racun::Placaj::launch (empty.get(), nullptr, opener);
        auto* emptyDialog = screenOf<Racun::Placaj> (emptyWindow);
        ASSERT_NE (emptyDialog, nullptr);
        // With id 0 the field stays empty instead of showing 0,00. okAction is called directly, so
        // its refusal is read from the return value and the message.
        EXPECT_EQ (field (*emptyDialog, "Stara placila"), "");
        EXPECT_FALSE (emptyDialog->okAction());
        EXPECT_EQ (emptyDialog->getErrorMessage(), juce::translate ("Racun ni izbran"));
    }
} // namespace

namespace
{
    // The payment date typed into "Placano dne" and Save clicked with the
    // pointer, the date never ended with Return: the payment is booked on the
    // date typed, never today; a date that does not exist books nothing.
    TEST_F (PaymentDialogTest, theTypedPaymentDateIsWhatSaveBooksAndAnImpossibleOneBooksNothing)
    {
        const struct
        {
            // A date alone is booked at 12:00:00, and a written time is kept. In the dotted form
            // the day comes first, so 1.6.2024 is 1 June. February 2024 has 29 days, so rolling
            // the 31st over would give 2 March; the case expects a refusal instead. A two-digit
            // year is refused as well.
            const char* typed;
            const char* booked; ///< null: refused
        } cases[] = {
            {"2024-06-01", "2024-06-01 12:00:00"},
            {"1.6.2024 14:30", "2024-06-01 14:30:00"},
            {"31.02.2024", nullptr},
            {"1.6.24", nullptr},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            const int id = addDocument (0, 50, "30");
            const auto row = rowOf (id, 0, "100.00", "18.03");
            auto* window = dynamic_cast<MostrelWindow*> (Racun::Placaj::launch (row.get(), nullptr, opener));
            auto* dialog = screenOf<Racun::Placaj> (window);
            ASSERT_NE (dialog, nullptr);
            // When Save deletes the window, the SafePointer turns null while the plain pointer
            // dangles. It therefore decides whether window may still be used.
            juce::Component::SafePointer<MostrelWindow> open (window);
            pump();

            // The amount goes in first so that the date has the focus last, and the click on Save
            // meets a date entry that was never ended. 70 is the rest of 100 after 30, hence
            // 100.00 when booked.
            ASSERT_TRUE (typeKeysInto (*rowCaptioned<RTextPropertyComponent> (*dialog, "Placana vrednost"), "70"));
            auto* date = rowCaptioned<CalendarButtonPropertyComponent> (*dialog, "Placano dne");
            ASSERT_NE (date, nullptr);
            auto* dateButton = rowsOf<juce::Button> (*date).getFirst();
            ASSERT_TRUE (dateButton != nullptr && focusOn (*dateButton));
            pressKeys (*dateButton, c.typed);

            auto* save = barButton (*window, WindowCommand::ok);
            ASSERT_NE (save, nullptr);
            const auto boxes = dialogs.getShown().size();
            clickWithPointer (*save);
            pump();

            if (c.booked != nullptr)
            {
                EXPECT_EQ (open, nullptr) << "Save closes the dialog";
                EXPECT_EQ (paid (id), "100.00");
                EXPECT_EQ (column (id, "datumplacila"), c.booked);
                // The window is gone here, so the Close click below must be skipped.
                continue;
            }
            ASSERT_NE (open, nullptr) << "the dialog stays open";
            EXPECT_EQ (paid (id), "30.00");
            EXPECT_EQ (list (id), "");
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            EXPECT_TRUE (dialogs.getShown().back().text.startsWith (juce::translate ("Placano dne") + ": "))
                << dialogs.getShown().back().text;
            click (window, 0);
            pump();
        }
    }
} // namespace

namespace
{
    // An amount typed into the dialog's rows and Save clicked with the pointer,
    // the text never ended with Return: Save books the amount typed to the
    // cent, or stops with one box naming the row and books nothing.
    TEST_F (PaymentDialogTest, saveBooksTheAmountTypedWholeOrStopsWithTheRowNamed)
    {
        const struct
        {
            // One comma or point before two decimals is read as the decimal mark. Grouping, a
            // third decimal, letters, a currency and a minus on an invoice are refused; reading
            // only the start of 3a0 would book 3. An empty payment means nothing to book, so Save
            // closes the dialog, while an empty paid total is refused.
            const char* row;
            const char* typed;
            const char* paidAfter; ///< null: refused
        } cases[] = {
            {"Placana vrednost", "12,50", "12.50"},
            {"Placana vrednost", "12.50", "12.50"},
            {"Placana vrednost", "1.234,50", nullptr},
            {"Placana vrednost", "1,234.50", nullptr},
            {"Placana vrednost", "3a0", nullptr},
            {"Placana vrednost", "12,345", nullptr},
            {"Placana vrednost", "-5", nullptr},
            {"Placana vrednost", "50 EUR", nullptr},
            {"Placana vrednost", "1e2", nullptr},
            {"Placana vrednost", "abc", nullptr},
            {"Placana vrednost", "", "0.00"},
            {"Stara placila", "12,50", "12.50"},
            {"Stara placila", "1.234,50", nullptr},
            {"Stara placila", "3a0", nullptr},
            {"Stara placila", "12,345", nullptr},
            {"Stara placila", "-5", nullptr},
            {"Stara placila", "50 EUR", nullptr},
            {"Stara placila", "abc", nullptr},
            {"Stara placila", "", nullptr},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.row) + " \"" + c.typed + "\"");
            // Each case gets a new document, so a booking of 12.50 cannot show up in the next
            // one's total. It starts with nothing paid, so 12,50 typed in either row leads to
            // 12.50.
            const int id = addHundred (0, 40);
            const auto row = rowOf (id, 0, "122.00", "22.00");
            auto* window = dynamic_cast<MostrelWindow*> (Racun::Placaj::launch (row.get(), nullptr, opener));
            auto* dialog = screenOf<Racun::Placaj> (window);
            ASSERT_NE (dialog, nullptr);
            juce::Component::SafePointer<MostrelWindow> open (window);
            pump();

            auto* typedRow = rowCaptioned<RTextPropertyComponent> (*dialog, c.row);
            ASSERT_NE (typedRow, nullptr);
            ASSERT_TRUE (typeKeysInto (*typedRow, c.typed));
            auto* save = barButton (*window, WindowCommand::ok);
            ASSERT_NE (save, nullptr);
            const auto boxes = dialogs.getShown().size();
            clickWithPointer (*save);
            pump();

            if (c.paidAfter != nullptr)
            {
                EXPECT_EQ (open, nullptr) << "Save closes the dialog";
                EXPECT_EQ (paid (id), c.paidAfter);
                continue;
            }
            ASSERT_NE (open, nullptr) << "the dialog stays open";
            EXPECT_EQ (paid (id), "0.00");
            EXPECT_EQ (list (id), "");
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            // The box must name the row and quote the text as typed; for an empty entry the quotes
            // enclose nothing.
            const auto& box = dialogs.getShown().back().text;
            EXPECT_TRUE (box.startsWith (juce::translate (c.row) + ": ")) << box;
            EXPECT_TRUE (box.contains ("\"" + juce::String (c.typed) + "\"")) << box;
            click (window, 0);
            pump();
        }
    }
} // namespace
