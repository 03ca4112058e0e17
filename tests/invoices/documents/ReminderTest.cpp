/*
 * Takes reminders from the choice of invoices in the browser to the rows they leave in the
 * database. Three invoices are stored and loaded into a browser, select() marks some of them, and
 * a reminder is built over that choice. Tests of the window's values create the reminder directly
 * with open(), while those of booking mostly go through the browser's button, so that the window,
 * its print dialog and the closing by the browser take part. Changes and clicks have their effect
 * through queued messages, which is why pump() or settle() has to run before results are read. The
 * booking tests also cover refused input, a failing insert and storing all or nothing.
 */
#include "BrowserFixture.h"

#include "invoices/documents/Opomin.h"
#include "cellar/Glavna.h"
#include "partners/PregledBazeKlavzule.h"
#include "tests/support/PostingRollback.h"
#include "partners/PregledBazeStranka.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/printdialog/PrintDialog.h"

namespace
{
    /** Issued invoices of 2024 in the browser: two of buyer 20 (the older one
        delivered to 22), one of buyer 21. */
    class ReminderTest : public BrowserTest
    {
    protected:
        // The invoices have to be stored before the browser reloads, as the tests work on the rows
        // it has loaded then.
        void SetUp() override
        {
            BrowserTest::SetUp();
            // Partner 1, the unknown partner, stands for "several customers";
            // active here so that its row shows it.
            db.exec ("UPDATE stranka SET active=1, tipstranke=9 WHERE id=1");
            // The order of storing is older, newer, other, but by date it is older, other, newer.
            // A list that comes out in storing order is therefore told apart from one sorted by
            // Datum.
            older = addDocument (0, 40, ", kupecracun, kupecdostava, datum, oznaka, placanavrednost",
                                 ", 20, 22, '2024-01-10 10:00:00', 'R-1', 40");
            addLine (older, "1", "100", 7); // 122,00 with 22 % VAT
            newer = addDocument (0, 40, ", kupecracun, kupecdostava, datum, oznaka",
                                 ", 20, 22, '2024-03-05 10:00:00', 'R-2'");
            addLine (newer, "1", "86.27", 3); // 94,47 with 9,5 % VAT
            other = addDocument (0, 40, ", kupecracun, kupecdostava, datum, oznaka",
                                 ", 21, 21, '2024-02-01 10:00:00', 'R-3'");
            addLine (other, "1", "10", 7);
            browser = std::make_unique<PregledBazeRacun> (true);
            browser->filter.tip = 3;
            browser->filter.leto = 2024;
            browser->reload();
            settle();
        }

        // The browser is destroyed while the base fixture is still set up.
        void TearDown() override
        {
            browser.reset();
            BrowserTest::TearDown();
        }

        // Replaces the selection by the rows with these ids. The last argument of selectRow keeps
        // rows that are already selected, so the choice adds up. An id that the browser does not
        // list is passed over silently.
        void select (std::initializer_list<int> ids)
        {
            browser->getTable().deselectAllRows();
            for (int i = 0; i < browser->getNumRows(); ++i)
                for (int id : ids)
                    if (browser->getRow (i)->getIntAttribute ("id", 0) == id)
                        browser->getTable().selectRow (i, false, false);
        }

        /** A reminder over the browser, its sort through. */
        std::unique_ptr<Opomin> open()
        {
            auto reminder = std::make_unique<Opomin> (browser.get());
            settle();
            return reminder;
        }

        // Keeps the order of the table, so comparing the result checks the sorting too.
        static std::vector<int> listed (Opomin& reminder)
        {
            std::vector<int> ids;
            for (auto* row : reminder.getInvoiceTable()->getRows())
                ids.push_back (row->getIntAttribute ("id"));
            return ids;
        }

        static juce::StringArray shownColumns (Opomin& reminder)
        {
            juce::StringArray names;
            for (auto* column : reminder.getInvoiceTable()->getVisibleColumns())
                names.add (column->getStringAttribute ("name"));
            return names;
        }

        /** Types into an amount row's value and lets the notifications through. */
        static void type (juce::Value& value, const char* text)
        {
            value = u8 (text);
            pump();
        }

        // For queries that give a single number, such as COUNT(*); std::stoi throws on a text that
        // does not start with one.
        int count (const std::string& sql) { return std::stoi (db.value (sql)); }

        // Ids of the stored invoices, filled by SetUp and named by date, apart from the one of the
        // other buyer.
        int older = 0, newer = 0, other = 0;
        std::unique_ptr<PregledBazeRacun> browser;
    };

    TEST_F (ReminderTest, listsTheChosenInvoicesWithTheirCustomer)
    {
        // A listed row without an id (as a row added on screen has none).
        auto* unsaved = browser->appendRow (SQLtoXml::createRow());
        juce::ignoreUnused (unsaved);
        // Taken right after appending, while the new row is the last one; it has no id to look it
        // up by.
        const int withoutId = browser->getNumRows() - 1;

        struct Case
        {
            const char* name;
            std::vector<int> selected; // -1 stands for the row without an id
            std::vector<int> listed;   // ids by Datum
            bool kupecShown;
            int kupec, prejemnik;
        };
        // Several customers are expected to show the Kupec column and to give partner 1 on both
        // sides. With one customer the column goes and the invoice's own partners are taken, 20
        // and 22 for the first buyer.
        const Case cases[] = {
            {"nothing selected: every listed row", {}, {older, other, newer}, true, 1, 1},
            {"two customers", {older, other}, {older, other}, true, 1, 1},
            {"one customer: the last row's partners", {newer, older}, {older, newer}, false, 20, 22},
            {"a selected row without an id is left out", {-1, other}, {other}, false, 21, 21},
        };
        for (const auto& c : cases)
        {
            browser->getTable().deselectAllRows();
            for (int id : c.selected)
            {
                // The row without an id would read as 0, not -1, so it is selected by its
                // position.
                if (id == -1)
                    browser->getTable().selectRow (withoutId, false, false);
                else
                    for (int i = 0; i < browser->getNumRows(); ++i)
                        if (browser->getRow (i)->getIntAttribute ("id", 0) == id)
                            browser->getTable().selectRow (i, false, false);
            }

            auto reminder = open();
            EXPECT_EQ (listed (*reminder), c.listed) << c.name;
            // The full set of columns in their order; Kupec is at index 3 and is expected only
            // with several customers.
            juce::StringArray expected{"oznaka", "Datum", "Rok", "Kupec", "Skupaj", "Placano"};
            if (!c.kupecShown)
                expected.remove (3);
            EXPECT_EQ (shownColumns (*reminder), expected) << c.name;
            EXPECT_EQ (reminder->hasSeveralCustomers(), c.kupecShown) << c.name;
            EXPECT_EQ (reminder->kupec.id, c.kupec) << c.name;
            EXPECT_EQ (reminder->prejemnik.id, c.prejemnik) << c.name;
            // With one partner on both sides the two texts have to agree; for 20 and 22 nothing is
            // claimed about them.
            if (c.kupec == c.prejemnik)
            {
                EXPECT_EQ (reminder->prejemnikText.toString(), reminder->kupecText.toString()) << c.name;
            }
            EXPECT_TRUE (reminder->kupecText.toString().isNotEmpty()) << c.name;
        }
    }

    TEST_F (ReminderTest, amountsFollowInterestAndCosts)
    {
        select ({older, newer});
        auto reminder = open();
        // Untouched rows already have their final form, and 216,47 less the 40,00 paid leaves
        // 176,47.
        EXPECT_EQ (reminder->obresti.toString(), "0,00");
        EXPECT_EQ (reminder->stroski.toString(), "0,00");
        EXPECT_EQ (reminder->skupaj.toString(), "216,47");
        EXPECT_EQ (reminder->placano.toString(), "40,00");
        EXPECT_EQ (reminder->zaPlacilo.toString(), "176,47");

        struct Step
        {
            const char* name;
            // A pointer to the member, so that one loop can type into either row.
            juce::Value Opomin::*field;
            const char* typed;
            const char* shown;
            const char* toPay;
        };
        // The steps build on each other, as a row keeps its value until it is typed again. From
        // 176,47 the interest of 12,50 gives 188,97 and 12,34 gives 188,81; emptied, it is back at
        // 176,47. Costs of 3,00 make 179,47, costs of 5,00 make 181,47, and interest of 12,50 on
        // top makes 193,97. The last two amounts are typed exactly as shown, so no reformatting is
        // needed, yet the sum has to follow.
        const Step steps[] = {
            {"a comma amount gets its cents", &Opomin::obresti, "12,5", "12,50", "188,97"},
            {"a point amount too", &Opomin::obresti, "12.34", "12,34", "188,81"},
            {"no amount is nothing", &Opomin::obresti, "", "0,00", "176,47"},
            {"costs", &Opomin::stroski, "3,00", "3,00", "179,47"},
            {"an amount typed in its final form still counts", &Opomin::stroski, "5,00", "5,00", "181,47"},
            {"over another amount in final form", &Opomin::obresti, "12,50", "12,50", "193,97"},
        };
        for (const auto& s : steps)
        {
            type ((*reminder).*(s.field), s.typed);
            EXPECT_EQ (((*reminder).*(s.field)).toString(), u8 (s.shown)) << s.name;
            EXPECT_EQ (reminder->zaPlacilo.toString(), u8 (s.toPay)) << s.name;
        }
        // The number behind the text must agree with it, and the totals of the invoices must not
        // have moved with interest and costs.
        EXPECT_EQ (reminder->getToPay(), Decimal::fromText ("193.97"));
        EXPECT_EQ (reminder->skupaj.toString(), "216,47");
        EXPECT_EQ (reminder->placano.toString(), "40,00");
    }

    TEST_F (ReminderTest, okBooksTheReminderAndItsInvoicesThenPrintsAndCloses)
    {
        select ({older, newer, other});
        // Counted before the reminder opens, so the end of the test can show that no window was
        // left behind.
        const int windows = openWindows();
        // The button at index 4 is pressed next, so at least five have to exist.
        ASSERT_GE (browser->buttons.size(), 5);
        browser->buttonClicked (browser->buttons[4]); // "Opomin"
        auto* window = browser->buttonWindows[4].get();
        auto* reminder = screenOf<Opomin> (window);
        ASSERT_NE (reminder, nullptr);
        settle();
        for (int command : {2, 8, 1})
            EXPECT_TRUE (hasVisibleButton (window, command)) << command;

        // The quotes would end an SQL text early if the label were put into the statement
        // unescaped.
        reminder->oznaka = u8 ("Opomin 'prvi'");
        type (reminder->obresti, "12,50");
        type (reminder->stroski, "5,00");
        reminder->opombe = "Opombe";
        reminder->besedilo = "Prosimo za placilo.";
        // The invoice taken out on screen gets no row.
        SQLtoXml::setDeleted (reminder->getInvoiceTable()->getRow (1), true);
        // Read before the click, so the stored date is compared with what the window showed at
        // that moment.
        const auto date = reminder->getDateCalendar()->getDateTime().toSqlString();

        click (window, 1);
        EXPECT_EQ (count ("SELECT COUNT(*) FROM glavna WHERE opravilo=35"), 1);
        // The join gives a row only if the reminder points to an existing row of glavna, so the
        // single result also proves the link.
        const auto stored = db.rows ("SELECT o.oznaka, o.stroski, o.obresti, o.datum, o.rok, o.opomba1, o.opomba2, "
                                     "g.opravilo FROM opomin AS o JOIN glavna AS g ON g.id=o.glavna");
        ASSERT_EQ (stored.size(), 1u);
        EXPECT_EQ (juce::String::fromUTF8 (stored[0][0]->c_str()), u8 ("Opomin 'prvi'"));
        // The columns come back without trailing zeros: 5,00 as 5 and 12,50 as 12.5.
        EXPECT_EQ (*stored[0][1], "5");
        EXPECT_EQ (*stored[0][2], "12.5");
        EXPECT_EQ (*stored[0][3], date.toStdString());
        EXPECT_EQ (*stored[0][4], reminder->getDueCalendar()->getDateTime().toSqlString().toStdString());
        // The notes go into opomba1 and the reminder's text into opomba2.
        EXPECT_EQ (*stored[0][5], "Opombe");
        EXPECT_EQ (*stored[0][6], "Prosimo za placilo.");

        // Reverse table order (by Datum: older, other, newer), the deleted one left out.
        const auto lines = db.rows ("SELECT racun, CAST(znesek AS DECIMAL(10,2)), CAST(placano AS DECIMAL(10,2)) "
                                    "FROM opominpostavke ORDER BY id");
        // Three invoices were chosen and the middle one by date was marked as deleted, which
        // leaves two.
        ASSERT_EQ (lines.size(), 2u);
        // The amounts are stored per invoice with VAT, and the paid part separately: 94.47 with
        // nothing paid, then 122.00 with 40.00 paid.
        EXPECT_EQ (*lines[0][0], std::to_string (newer));
        EXPECT_EQ (*lines[0][1], "94.47");
        EXPECT_EQ (*lines[0][2], "0.00");
        EXPECT_EQ (*lines[1][0], std::to_string (older));
        EXPECT_EQ (*lines[1][1], "122.00");
        EXPECT_EQ (*lines[1][2], "40.00");

        // The print dialog is open; the window stays until it ends, then the browser closes it.
        auto* dialog = reminder->getPrintDialog();
        ASSERT_NE (dialog, nullptr);
        // The print name is the title followed by the label, with its quotes unchanged.
        EXPECT_EQ (dialog->getSettings().getValue (juce::Identifier ("printname")).getValue().toString(),
                   juce::translate ("Opomin title") + u8 (" Opomin 'prvi'"));
        EXPECT_EQ (dialog->getSettings().getValue (juce::Identifier ("title")).getValue().toString(), "opomin");
        EXPECT_TRUE (reminder->buttonAction (1)); // ignored while the dialog is open
        // Still one reminder, so the second OK has booked nothing although it reported success.
        EXPECT_EQ (count ("SELECT COUNT(*) FROM opomin"), 1);

        auto* dialogWindow = reminder->childWindow.get();
        ASSERT_NE (dialogWindow, nullptr);
        // Ends the dialog as its window would: the exit value has to be set before the listener is
        // told, because the listener acts on it. The closing itself happens while pump() runs.
        dialogWindow->setExitValue (0);
        dialogWindow->notifyListener();
        pump();
        EXPECT_EQ (browser->buttonWindows[4].get(), nullptr);
        EXPECT_EQ (openWindows(), windows);
    }

    // Interest or costs typed and OK clicked with the pointer, the text never
    // ended with Return: the reminder is booked with the amount typed, or OK
    // stops with one box naming the row and books nothing.
    TEST_F (ReminderTest, okBooksTheInterestAndCostsTypedWholeOrStopsWithTheRowNamed)
    {
        const struct
        {
            // The caption's key, untranslated; it finds the row and, translated, has to begin the
            // message.
            const char* row;
            const char* typed;
            const char* stored; ///< the column's value; null: refused
        } cases[] = {
            {"obresti", "12,50", "12.5"},       {"obresti", "1.234,50", nullptr},
            {"obresti", "3a0", nullptr},        {"obresti", "12,345", nullptr},
            {"obresti", "-5", nullptr},         {"obresti", "50 EUR", nullptr},
            {"obresti", "abc", nullptr},        {"obresti", "", "0"},
            {"stroski opomina", "5,00", "5"},   {"stroski opomina", "3a0", nullptr},
            {"stroski opomina", "-5", nullptr}, {"stroski opomina", "12,345", nullptr},
        };
        // Selected once for all cases, as every round opens its reminder from the same browser.
        select ({older});
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.row) + " \"" + c.typed + "\"");
            browser->buttonClicked (browser->buttons[4]); // "Opomin"
            auto* window = dynamic_cast<MostrelWindow*> (browser->buttonWindows[4].get());
            auto* reminder = screenOf<Opomin> (window);
            ASSERT_NE (reminder, nullptr);
            // Turns null when the window is deleted, so it can be asked later whether the window
            // has closed, which a plain pointer would not allow.
            juce::Component::SafePointer<MostrelWindow> open (window);
            settle();

            auto* row = rowCaptioned<RTextPropertyComponent> (*reminder, c.row);
            ASSERT_NE (row, nullptr);
            auto* ok = barButton (*window, WindowCommand::ok);
            ASSERT_NE (ok, nullptr);
            // Boxes and reminders pile up over the cases, so each case is measured against the
            // counts before its click.
            const auto boxes = dialogs.getShown().size();
            const int booked = count ("SELECT COUNT(*) FROM opomin");
            // The keys go into the row's editor and no Return follows, so the text is still being
            // edited when OK is clicked.
            ASSERT_TRUE (typeKeysInto (*row, c.typed));
            clickWithPointer (*ok);
            pump();

            if (c.stored != nullptr)
            {
                // The caption of the costs is longer than the name of their column.
                const auto column = juce::String (c.row) == "obresti" ? "obresti" : "stroski";
                // The newest reminder is the one of this case; those of earlier accepted cases are
                // still in the table.
                EXPECT_EQ (db.value (std::string ("SELECT ") + column + " FROM opomin ORDER BY id DESC LIMIT 1"),
                           c.stored);
                // An accepted amount must not bring up a box; one that does appear is reported
                // with its text.
                for (auto i = boxes; i < dialogs.getShown().size(); ++i)
                    ADD_FAILURE() << "box: " << dialogs.getShown()[i].text;
                auto* dialogWindow = reminder->childWindow.get();
                ASSERT_NE (dialogWindow, nullptr) << "the print dialog";
                // The reminder's window stays until its print dialog has ended, so the dialog is
                // ended here before the window is expected to be gone.
                dialogWindow->setExitValue (0);
                dialogWindow->notifyListener();
                pump();
                EXPECT_EQ (open, nullptr);
                continue;
            }
            ASSERT_NE (open, nullptr) << "the reminder stays open";
            EXPECT_EQ (count ("SELECT COUNT(*) FROM opomin"), booked);
            // Exactly one box, so the same amount is not complained about twice.
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            const auto& box = dialogs.getShown().back().text;
            EXPECT_TRUE (box.startsWith (juce::translate (c.row) + ": ")) << box;
            // The message quotes the text as typed, not an amount read from it.
            EXPECT_TRUE (box.contains ("\"" + juce::String (c.typed) + "\"")) << box;
            // A refused reminder is still open and is closed by hand, so that the next case starts
            // with a new window.
            open->closeMW();
            pump();
        }
    }

    TEST_F (ReminderTest, anEmptyListStoresTheReminderWithoutInvoiceRows)
    {
        // None of the stored invoices is from 1999, so the list is empty and the reminder has
        // nothing to take over.
        browser->filter.leto = 1999;
        browser->reload();
        auto reminder = open();
        EXPECT_TRUE (listed (*reminder).empty());
        EXPECT_TRUE (reminder->okAction());
        // The reminder and its row in glavna are booked even though there are no invoices.
        EXPECT_EQ (count ("SELECT COUNT(*) FROM glavna WHERE opravilo=35"), 1);
        EXPECT_EQ (count ("SELECT COUNT(*) FROM opomin"), 1);
        EXPECT_EQ (count ("SELECT COUNT(*) FROM opominpostavke"), 0);
    }

    TEST_F (ReminderTest, aFailedBookingStoresNothingAndTheNextOkBooksOnce)
    {
        // The trigger lets the first invoice row of a reminder in and refuses the second. The
        // failure thus comes late, when there are already rows of the same booking to be undone.
        db.exec ("CREATE TRIGGER refuse_second BEFORE INSERT ON opominpostavke FOR EACH ROW "
                 "IF (SELECT COUNT(*) FROM opominpostavke WHERE opomin=NEW.opomin) >= 1 THEN "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF");
        // Two invoices are needed, since the trigger would let a single one through.
        select ({older, newer});
        const int windows = openWindows();
        browser->buttonClicked (browser->buttons[4]);
        auto* window = browser->buttonWindows[4].get();
        auto* reminder = screenOf<Opomin> (window);
        ASSERT_NE (reminder, nullptr);
        settle();

        dialogs.thenAnswer (1); // fix the error: the window stays
        click (window, 1);
        // The reminder keeps the message and the box shows it.
        EXPECT_EQ (reminder->getErrorMessage(), juce::translate ("Napaka pri shranjevanju opomina2"));
        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("Napaka pri shranjevanju opomina2")));
        // In glavna only rows with opravilo 35 are counted; the other two tables have to be
        // completely empty, including the first invoice row that was let in.
        for (const char* table : {"glavna", "opomin", "opominpostavke"})
            EXPECT_EQ (
                count (std::string ("SELECT COUNT(*) FROM ") + table + (table[0] == 'g' ? " WHERE opravilo=35" : "")),
                0)
                << table;
        // The window is still open and no print dialog has come up, so the user can try again.
        EXPECT_EQ (openWindows(), windows + 1);
        EXPECT_EQ (reminder->getPrintDialog(), nullptr);

        db.exec ("DROP TRIGGER refuse_second");
        // The same window books again with the cause removed. One reminder with two rows shows
        // that the failed attempt left nothing behind that would be counted twice.
        click (window, 1);
        EXPECT_EQ (count ("SELECT COUNT(*) FROM glavna WHERE opravilo=35"), 1);
        EXPECT_EQ (count ("SELECT COUNT(*) FROM opomin"), 1);
        EXPECT_EQ (count ("SELECT COUNT(*) FROM opominpostavke"), 2);
    }

    TEST_F (ReminderTest, aReminderIsStoredWholeOrNotAtAll)
    {
        // Starts with the reminder's own tables, and Glavna adds those it needs. The tables
        // watched by the check are taken from this list.
        TableLocks locks{"opomin", "opominpostavke"};
        Glavna::addLockTables (locks);

        // Declared outside because the first function below opens the reminder and the second one
        // books it.
        Opomin* reminder = nullptr;
        PostingRollback::check (db, {"reminder of two invoices", PostingRollback::written (locks),
                                     [&]
                                     {
                                         select ({older, newer});
                                         browser->buttonClicked (browser->buttons[4]);
                                         reminder = screenOf<Opomin> (browser->buttonWindows[4].get());
                                         ASSERT_NE (reminder, nullptr);
                                         settle();
                                     },
                                     [&]
                                     {
                                         // Cleared first, so that a failure reports the message of
                                         // this attempt and not of an earlier one.
                                         reminder->setErrorMessage ({});
                                         return reminder->okAction() ? juce::Result::ok()
                                                                     : juce::Result::fail (reminder->getErrorMessage());
                                     }});
        // After the check the reminder stands stored once, with one row for each of its two
        // invoices.
        EXPECT_EQ (count ("SELECT COUNT(*) FROM opominpostavke"), 2);
        // A booked reminder has its print dialog open, which has to be closed before the test
        // ends.
        reminder->closeAllChildWindows();
        settle();
    }

    TEST_F (ReminderTest, aPickedClauseGoesOnALineOfItsOwn)
    {
        auto reminder = open();
        // Looks for the row by its type and caption; its button opens the list of clauses.
        auto* row = rowCaptioned<Opomin::BesediloButton> (*reminder, "Besedilo opomina");
        ASSERT_NE (row, nullptr);

        struct Case
        {
            const char* before;
            int clause; // 0: Select without a chosen row
            const char* after;
        };
        const auto clause2 = u8 ("Oproščeno plačila DDV po 1. točki prvega odstavka 52. člena ZDDV-1.");
        const Case cases[] = {
            {"", 2, ""},
            {"Prosimo za plačilo.", 2, ""},
            {"Ostane.", 0, "Ostane."},
        };
        for (const auto& c : cases)
        {
            reminder->besedilo = u8 (c.before);
            row->buttonClicked();
            auto* picker = row->childWindow.get();
            ASSERT_NE (picker, nullptr);
            auto* list = screenOf<PregledBazeKlavzule> (picker);
            ASSERT_NE (list, nullptr);
            // Clears both the selection and the remembered row, so that a clause counts as chosen
            // only if the loop below selects it.
            list->getTable().deselectAllRows();
            list->selectedRowElement = nullptr;
            for (int i = 0; i < list->getNumRows(); ++i)
                if (list->getRow (i)->getIntAttribute ("id") == c.clause)
                    list->getTable().selectRow (i);
            // The picker ends with the same exit value in all cases; only the selection differs.
            picker->setExitValue (7);
            picker->notifyListener();
            pump();

            const auto before = u8 (c.before);
            // Without a choice the text stays as it was. A clause picked into an empty text stands
            // alone, with no line break before it; otherwise it goes after the existing text on a
            // new line.
            const auto expected = c.clause == 0 ? before : before.isEmpty() ? clause2 : before + "\n" + clause2;
            EXPECT_EQ (reminder->besedilo.toString(), expected) << c.before;
            EXPECT_EQ (row->childWindow.get(), nullptr) << c.before;
            if (c.clause == 0)
            {
                // Ending the picker without a chosen row is noted in the log.
                EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
                picker->closeMW();
                pump();
            }
        }
    }

    TEST_F (ReminderTest, aPickedCustomerIsTheRecipientUntilARecipientIsPicked)
    {
        // Starts from the invoice of buyer 21, who is customer and recipient at once.
        select ({other});
        auto reminder = open();
        SQLtoXml data;
        const auto partner = [&data] (int id) { return PregledBazeStranka::getStrankaDetails (&data, id); };

        struct Step
        {
            int slot, picked, kupec, prejemnik;
        };
        // Slot 1 sets the customer and slot 2 the recipient. The first pick sets both, as no
        // recipient was picked yet. After norwegian is picked as recipient, changing the customer
        // to austrian leaves the recipient alone.
        const Step steps[] = {{1, slovenian, slovenian, slovenian},
                              {2, norwegian, slovenian, norwegian},
                              {1, austrian, austrian, norwegian}};
        for (const auto& s : steps)
        {
            reminder->setStrankaIDN (partner (s.picked), s.slot);
            EXPECT_EQ (reminder->kupec.id, s.kupec) << s.picked;
            EXPECT_EQ (reminder->prejemnik.id, s.prejemnik) << s.picked;
            // The copied recipient is shown; a picked one its own row shows.
            if (&s == steps)
            {
                EXPECT_EQ (reminder->prejemnikText.toString(), partner (slovenian).getText (2));
            }
        }
    }
} // namespace
