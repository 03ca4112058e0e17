/*
 * Follows edits in the quick payment table QERTable until they are bookings in the racun table.
 * The tests store invoices with addInvoice, load them with tableOver, change rows through their
 * XML, a cell editor or a double click, and call okAction to book what changed. Results are mostly
 * read back from the database, because the loaded rows say nothing about what was stored. A
 * correction appears in the invoice's payment list as a reversal of the loaded amount and a
 * payment of the new one, which is why entries are counted. A refused row has to leave the whole
 * save unbooked.
 */
#include "tests/invoices/PaymentsFixture.h"

#include "invoices/documents/QERTable.h"
#include "tests/support/PostingRollback.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    /** Issued invoices of 122.00 in the quick payment table. */
    class QuickPaymentTable : public PaymentsTest
    {
    protected:
        /** An invoice of 122.00 with that status, paid total and payment date;
            zaporedna orders it in the table. */
        int addInvoice (int status, const std::string& placano, int zaporedna)
        {
            const int id = addHundred (0, status, placano);
            // Only an invoice with something paid gets a date and a list line. The line is fixed
            // text and reads 40,00 even when placano is 122, so the tests count entries or read
            // the last one instead of adding up amounts.
            db.exec ("UPDATE racun SET zaporedna=" + std::to_string (zaporedna)
                     + ", datumplacila=IF(placanavrednost>0, '2024-05-01 10:00:00', NULL), seznamplacil=IF("
                       "placanavrednost>0, 'Placano:40,00 dne:2024-05-01 10:00:00', NULL) WHERE id="
                     + std::to_string (id));
            return id;
        }

        static std::unique_ptr<QERTable> tableOver (const juce::Array<int>& ids)
        {
            // whereIds brings its own leading blank and the word WHERE, so the two texts join
            // without a separator.
            auto table = std::make_unique<QERTable> (QERTable::getListQuery() + QERTable::whereIds (ids));
            settle();
            return table;
        }

        // Searches by id because a row's place depends on the sort order. The result points into
        // the table's own rows, and is null when the id is not listed.
        static juce::XmlElement* rowOf (QERTable& table, int id)
        {
            for (auto* row : table.getRows())
                if (row->getIntAttribute ("id") == id)
                    return row;
            return nullptr;
        }

        // The same search for calls that want a row number; -1 when the id is not listed.
        static int indexOf (QERTable& table, int id)
        {
            for (int i = 0; i < table.getNumRows(); ++i)
                if (table.getRow (i)->getIntAttribute ("id") == id)
                    return i;
            return -1;
        }

        /** What editing a cell leaves: the typed value and the modified flag. */
        static void edit (QERTable& table, int id, const char* column, const char* value)
        {
            // A failed ASSERT leaves only this helper, and the calling test runs on.
            auto* row = rowOf (table, id);
            ASSERT_NE (row, nullptr);
            row->setAttribute (column, value);
            // setAttribute changes the XML and marks nothing, so the flag has to be set by hand.
            MySQLtoXml::setModified (row);
        }

        /** Types into the cell of a row as the user does: the cell's editor
            opened on the shown table, its text replaced and the editor closed. */
        static void typeIntoCell (QERTable& table, int id, const char* column, const juce::String& typed)
        {
            // A list makes cell components only for rows in view, so the table needs a size, a
            // desktop window and an update of its content before an editor can be opened.
            table.setSize (1200, 300);
            table.addToDesktop (0);
            table.setVisible (true);
            table.updateTableContent();
            settle();
            // Asked by attribute name, so the helper does not depend on the order of the columns.
            const int columnId = table.getColumnIdForAttributeName (column);
            ASSERT_TRUE (table.showEditor (indexOf (table, id), columnId));
            auto* cell = dynamic_cast<juce::Label*> (table.getTable().getCellComponent (columnId, indexOf (table, id)));
            ASSERT_NE (cell, nullptr);
            ASSERT_NE (cell->getCurrentTextEditor(), nullptr);
            cell->getCurrentTextEditor()->setText (typed);
            // false keeps the typed text and true would discard it. Closing the editor this way is
            // what hands the text to the table.
            cell->hideEditor (false);
            settle();
        }

        std::string storedDate (int id) { return column (id, "datumplacila"); }

        static void doubleClickPlacaj (QERTable& table, int id, juce::ModifierKeys mods = {})
        {
            // Calls the handler directly, so the table need not be shown. The last argument is the
            // number of clicks, and 2 makes it the double click that turns the flag over.
            table.cellClicked (indexOf (table, id), table.getColumnIdForAttributeName ("placaj"),
                               mouseEventAt (table, {5, 5}, mods, 2));
        }

        /** The payment list's lines that start with the caption of that key. */
        int entries (int id, const char* captionKey)
        {
            // The caption must stand at the start of the trimmed line with its colon, so the same
            // word inside another entry is not counted.
            int n = 0;
            for (auto& line : juce::StringArray::fromLines (list (id)))
                if (line.trim().startsWith (juce::translate (captionKey) + ":"))
                    ++n;
            return n;
        }

        juce::String lastLine (int id)
        {
            // Empty lines go first, or a line break at the end would hide the last entry. With no
            // lines left the index is -1, for which StringArray returns an empty string.
            auto lines = juce::StringArray::fromLines (list (id));
            lines.removeEmptyStrings();
            return lines[lines.size() - 1];
        }
    };

    TEST_F (QuickPaymentTable, theWherePartNamesTheChosenIdsInListOrder)
    {
        // No ids must give a condition that holds for no row, since without any WHERE the query
        // would list every invoice.
        EXPECT_EQ (QERTable::whereIds ({}), " WHERE 0");
        EXPECT_EQ (QERTable::whereIds ({42}), " WHERE r.id=42");
        EXPECT_EQ (QERTable::whereIds ({9, 3, 17}), " WHERE r.id IN (9,3,17)");

        // b has the higher zaporedna, so it must be row 0 although its id is passed second.
        const int a = addInvoice (30, "0", 1), b = addInvoice (50, "40", 2);
        auto table = tableOver ({a, b});
        EXPECT_EQ (table->getNumRows(), 2);
        // Newest number first, and only the payment cells take an editor.
        EXPECT_EQ (table->getRow (0)->getIntAttribute ("id"), b);

        juce::StringArray shown;
        for (auto* column : table->getVisibleColumns())
            shown.add (column->getStringAttribute ("name"));
        EXPECT_EQ (shown.joinIntoString (","), "oznaka,Datum,Kupec,Skupaj,Placano,DatumPlacila,placaj");

        EXPECT_EQ (rowOf (*table, a)->getStringAttribute ("Skupaj").getDoubleValue(), 122.0);
        for (int columnId = 1; columnId <= 23; ++columnId)
        {
            const auto name = table->getAttributeNameForColumnId (columnId);
            // Called without an existing component, the table returns either a new one, which the
            // unique_ptr then deletes, or null for a cell that is only drawn.
            std::unique_ptr<juce::Component> editor (table->refreshComponentForCell (0, columnId, false, nullptr));
            EXPECT_EQ (editor != nullptr, name == "Placano" || name == "DatumPlacila") << name;
        }
    }

    TEST_F (QuickPaymentTable, savingReversesTheLoadedAmountAndPaysTheNewOne)
    {
        // How a case changes its row before the save: by a cell's value, or by one or two double
        // clicks on the flag.
        enum class Change
        {
            placano,
            datum,
            placajOnce,
            placajTwice
        };
        struct Case
        {
            const char* name;
            int status;
            const char* placano;
            Change change;
            const char* value;
            const char* paidAfter;
            int statusAfter;
            int reversals, payments; // entries added by the save
            const char* lastDate;    // the date the last entry carries
        };
        // From 40 to 122.00, the save reverses 40, pays 122 and leaves status 60. From 40 to 0 it
        // only reverses, and the status falls back to 30. Two double clicks end at the loaded
        // 40.00, yet the row still counts as changed, so the same amount is reversed and paid
        // again.
        const Case cases[] = {
            {"a partial payment corrected to the whole", 50, "40", Change::placano, "122.00", "122.00", 60, 1, 1,
             nullptr},
            {"a payment moved to another date", 60, "122", Change::datum, "2024-06-01", "122.00", 60, 1, 1,
             "2024-06-01"},
            {"a payment taken back", 50, "40", Change::placano, "0", "0.00", 30, 1, 0, "2024-05-01"},
            {"paid in full by the flag", 30, "0", Change::placajOnce, nullptr, "122.00", 60, 0, 0, nullptr},
            {"the flag set and cleared again", 50, "40", Change::placajTwice, nullptr, "40.00", 50, 1, 1, nullptr},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // A new invoice for each case, so that no case builds on the bookings of the one
            // before.
            const int id = addInvoice (c.status, c.placano, 1);
            // The invoice may hold entries from the start, so the save is measured by the
            // difference.
            const int before = entries (id, "Placaj_znesek"), reversedBefore = entries (id, "Storniraj_znesek");
            auto table = tableOver ({id});

            if (c.change == Change::placano)
                edit (*table, id, "Placano", c.value);
            else if (c.change == Change::datum)
                edit (*table, id, "DatumPlacila", c.value);
            else
                for (int i = 0; i < (c.change == Change::placajOnce ? 1 : 2); ++i)
                    doubleClickPlacaj (*table, id);

            ASSERT_TRUE (table->okAction()) << table->getErrorMessage();
            EXPECT_TRUE (table->getCloseWindow());
            EXPECT_EQ (paid (id), c.paidAfter);
            EXPECT_EQ (status (id), c.statusAfter);
            EXPECT_EQ (entries (id, "Storniraj_znesek") - reversedBefore, c.reversals);
            // A first payment that pays all writes no entry (the payment code's rule).
            EXPECT_EQ (entries (id, "Placaj_znesek") - before, c.payments);
            // Without a payment the list does not end in a payment entry, so its last line is
            // tested only when one was booked.
            if (c.payments > 0)
            {
                EXPECT_TRUE (lastLine (id).startsWith (juce::translate ("Placaj_znesek"))) << lastLine (id);
            }
            // A moved payment carries its new date, 2024-06-01, while a payment taken back shows
            // the date it was made, 2024-05-01.
            if (c.lastDate != nullptr)
            {
                EXPECT_TRUE (lastLine (id).contains (c.lastDate)) << lastLine (id);
            }
            // Counts changed rows and not entries: it is 1 even where the save wrote both a
            // reversal and a payment.
            EXPECT_TRUE (log.contains ("nasel 1 sprememb."));
        }
    }

    TEST_F (QuickPaymentTable, aTypedPaymentDateIsTheDateBookedOrRefusedNamingItsColumn)
    {
        struct Case
        {
            const char* typed;
            const char* booked; ///< null: refused, the payment of 2024-05-01 stays as it was
        };
        // Day first with dots or hyphens, or year first with hyphens: 1.6.2024 is the first of
        // June. The refused texts are words, nothing at all, days the calendar does not have such
        // as 31.02.2026, and the two-digit year of 1.6.24.
        const Case cases[] = {
            {"32-13-2024", nullptr},      {"jutri", nullptr},
            {"31.02.2026", nullptr},      {"", nullptr},
            {"1.6.24", nullptr},          {"1.6.2024", "2024-06-01"},
            {"01-06-2024", "2024-06-01"}, {"2024-06-01", "2024-06-01"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            const int id = addInvoice (50, "40", 1);
            const auto listBefore = list (id);
            auto table = tableOver ({id});
            // The list of dialogs grows from case to case, so each one starts from the number
            // shown before its edit.
            const auto boxes = dialogs.getShown().size();
            typeIntoCell (*table, id, "DatumPlacila", c.typed);
            auto* row = rowOf (*table, id);
            ASSERT_NE (row, nullptr);

            if (c.booked == nullptr)
            {
                // Asserted because the next check reads the last dialog, which must be the one
                // this edit raised.
                ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
                EXPECT_EQ (dialogs.getShown().back().text, table->getHeaderText ("DatumPlacila") + ": "
                                                               + juce::translate ("ni datum") + " \"" + c.typed + "\"");
                // A refused text is replaced by the loaded value and the row is not flagged, so
                // the save further down finds nothing to book.
                EXPECT_EQ (row->getStringAttribute ("DatumPlacila"), "2024-05-01 10:00:00");
                EXPECT_FALSE (row->getBoolAttribute ("modified"));
            }
            else
            {
                EXPECT_EQ (dialogs.getShown().size(), boxes);
                // Only the beginning is compared, which leaves room for a time of day after the
                // date.
                EXPECT_TRUE (row->getStringAttribute ("DatumPlacila").startsWith (c.booked))
                    << row->getStringAttribute ("DatumPlacila");
            }

            // The save succeeds for the refused texts too, because they left no change behind.
            ASSERT_TRUE (table->okAction()) << table->getErrorMessage();
            EXPECT_EQ (paid (id), "40.00");
            if (c.booked == nullptr)
            {
                EXPECT_EQ (storedDate (id), "2024-05-01 10:00:00");
                EXPECT_EQ (list (id), listBefore) << "nothing reversed or booked again";
            }
            else
            {
                // The first ten characters of the stored value are year, month and day.
                EXPECT_EQ (storedDate (id).substr (0, 10), c.booked);
                EXPECT_TRUE (lastLine (id).contains (c.booked)) << lastLine (id);
            }
        }
    }

    TEST_F (QuickPaymentTable, aSaveWhoseRowHoldsATextThatIsNotADateBooksNoRow)
    {
        for (const char* held : {"jutri", "31.02.2026"})
        {
            SCOPED_TRACE (held);
            const int dated = addInvoice (50, "40", 1), undated = addInvoice (50, "40", 2);
            const auto listBefore = list (dated);
            auto table = tableOver ({dated, undated});
            // A valid change beside the bad one. dated has the lower zaporedna and so stands last
            // in the table, where saving begins, yet its payment must not be booked either.
            edit (*table, dated, "Placano", "122.00");
            // Writing the attribute directly goes round the cell editor and its check, so the text
            // reaches okAction, which has to refuse it by itself.
            edit (*table, undated, "DatumPlacila", held);

            EXPECT_FALSE (table->okAction());
            EXPECT_EQ (table->getErrorMessage(), table->getHeaderText ("DatumPlacila") + ": "
                                                     + juce::translate ("ni datum") + " \"" + held + "\"");
            EXPECT_FALSE (table->getCloseWindow());
            for (int id : {dated, undated})
            {
                EXPECT_EQ (paid (id), "40.00");
                EXPECT_EQ (storedDate (id), "2024-05-01 10:00:00");
                // Both invoices were stored alike, so the list of one is the expectation for both.
                EXPECT_EQ (list (id), listBefore);
            }
        }
    }

    TEST_F (QuickPaymentTable, shiftAndCtrlInvertEveryRowFromItsOwnState)
    {
        const int a = addInvoice (30, "0", 1), b = addInvoice (30, "0", 2);
        auto table = tableOver ({a, b});
        // Sets a alone, so that the two rows differ before the next click. Giving both rows one
        // common value would then be noticed.
        doubleClickPlacaj (*table, a);
        ASSERT_EQ (rowOf (*table, a)->getIntAttribute ("placaj"), 1);

        doubleClickPlacaj (*table, b,
                           juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier));
        EXPECT_EQ (rowOf (*table, a)->getIntAttribute ("placaj"), 0);
        EXPECT_EQ (rowOf (*table, b)->getIntAttribute ("placaj"), 1);

        // A single click and a double click elsewhere change nothing.
        table->cellClicked (indexOf (*table, a), table->getColumnIdForAttributeName ("placaj"),
                            mouseEventAt (*table, {5, 5}, {}, 1));
        table->cellClicked (indexOf (*table, a), table->getColumnIdForAttributeName ("Placano"),
                            mouseEventAt (*table, {5, 5}, {}, 2));
        EXPECT_EQ (rowOf (*table, a)->getIntAttribute ("placaj"), 0);

        // a was set and inverted back, so it is saved with nothing paid, while b, inverted once,
        // is paid in full.
        ASSERT_TRUE (table->okAction());
        EXPECT_EQ (paid (a), "0.00");
        EXPECT_EQ (paid (b), "122.00");
    }

    TEST_F (QuickPaymentTable, aDocumentNeverIssuedIsNotMarkedPaid)
    {
        const int draft = addInvoice (10, "0", 1);
        auto table = tableOver ({draft});
        // The table accepts the double click on a document that was not issued; the refusal comes
        // only from okAction.
        doubleClickPlacaj (*table, draft);

        EXPECT_FALSE (table->okAction());
        EXPECT_EQ (table->getErrorMessage(), juce::translate ("Racun ni izdan"));
        EXPECT_FALSE (table->getCloseWindow());
        EXPECT_EQ (paid (draft), "0.00");
        EXPECT_EQ (status (draft), 10);
        EXPECT_TRUE (list (draft).isEmpty());
        EXPECT_TRUE (rowOf (*table, draft)->getBoolAttribute ("modified")) << "the row stays to be booked";
    }

    TEST_F (QuickPaymentTable, aRefusedPaymentLeavesEveryDocumentOfTheSaveAsItWasAndASecondSaveBooksEachRowOnce)
    {
        // Saving runs from the last row up: 1 (zaporedna 3), then 2, then 3.
        const int first = addInvoice (50, "40", 1), second = addInvoice (50, "40", 2), third = addInvoice (50, "40", 3);
        const auto secondList = list (second);
        // The trigger stops only an update that leaves second with something paid. Its reversal
        // brings the total to 0 and passes, so the save breaks between the reversal and the
        // payment, with the 40 already taken off.
        db.exec ("CREATE TRIGGER refuse_payment BEFORE UPDATE ON racun FOR EACH ROW "
                 "IF NEW.id="
                 + std::to_string (second)
                 + " AND NEW.placanavrednost > 0 THEN "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF");

        auto table = tableOver ({first, second, third});
        for (int id : {first, second, third})
            edit (*table, id, "Placano", "122.00");

        EXPECT_FALSE (table->okAction());
        EXPECT_TRUE (table->getErrorMessage().isNotEmpty());
        EXPECT_FALSE (table->getCloseWindow());
        // The row booked before the refused one went with it.
        EXPECT_EQ (paid (first), "40.00");
        EXPECT_EQ (status (first), 50);
        EXPECT_EQ (entries (first, "Storniraj_znesek"), 0);
        // The reversal of 40 went with the refused payment.
        EXPECT_EQ (paid (second), "40.00");
        EXPECT_EQ (status (second), 50);
        EXPECT_EQ (list (second), secondList);
        // third comes after the refused row, so this shows that the save did not carry on past the
        // failure.
        EXPECT_EQ (paid (third), "40.00");
        EXPECT_EQ (entries (third, "Storniraj_znesek"), 0);

        db.exec ("DROP TRIGGER refuse_payment");
        // The same table is saved again without a new edit. The rows must still be flagged as
        // changed, and must start from the loaded 40 and not from amounts of the failed attempt.
        ASSERT_TRUE (table->okAction()) << table->getErrorMessage();
        EXPECT_TRUE (table->getErrorMessage().isEmpty()) << "the earlier failure is no longer reported";
        for (int id : {first, second, third})
        {
            SCOPED_TRACE (id);
            EXPECT_EQ (paid (id), "122.00");
            EXPECT_EQ (status (id), 60);
            // Exactly one reversal on each: a second would be a remainder of the first save.
            EXPECT_EQ (entries (id, "Storniraj_znesek"), 1) << list (id);
            // The reversal and the payment write their amounts in one form.
            EXPECT_TRUE (list (id).contains (juce::translate ("Storniraj_znesek") + ":40,00 ")) << list (id);
            EXPECT_TRUE (list (id).contains (juce::translate ("Placaj_znesek") + ":122,00 ")) << list (id);
        }
        EXPECT_TRUE (log.contains ("nasel 3 sprememb."));
    }

    TEST_F (QuickPaymentTable, aSaveIsStoredWholeOrNotAtAll)
    {
        // Declared outside the check because the first lambda fills them, the second saves through
        // the table, and the lines after the check read the ids.
        std::unique_ptr<QERTable> table;
        int partly = 0, unpaid = 0;
        PostingRollback::check (
            db,
            {"a corrected and a new payment",
             {"racun"},
             [&]
             {
                 // One row is corrected from 40 to 100.00 and one is paid for the first time by
                 // its flag, so a single save has both kinds of booking to keep together.
                 partly = addInvoice (50, "40", 1);
                 unpaid = addInvoice (30, "0", 2);
                 table = tableOver ({partly, unpaid});
                 edit (*table, partly, "Placano", "100.00");
                 doubleClickPlacaj (*table, unpaid);
             },
             [&] { return table->okAction() ? juce::Result::ok() : juce::Result::fail (table->getErrorMessage()); }});
        // The check ends with the save carried out, so both new totals must be stored.
        EXPECT_EQ (paid (partly), "100.00");
        EXPECT_EQ (paid (unpaid), "122.00");
    }

    TEST_F (QuickPaymentTable, closingAsksOnlyWhenARowWasChanged)
    {
        const int id = addInvoice (30, "0", 1);
        auto table = tableOver ({id});
        // Without a change there is no question, and the close flag is set at once.
        EXPECT_TRUE (table->cancelActionAsk());
        EXPECT_TRUE (table->getCloseWindow());
        EXPECT_TRUE (dialogs.getShown().empty());

        edit (*table, id, "Placano", "10");
        // Only answer 1 closes. cancelActionAsk returns true for all three answers, so a caller
        // has to look at the close flag to learn the decision.
        for (int answer : {2, 0, 1})
        {
            SCOPED_TRACE (answer);
            // Reset in every round: the call before the loop left the flag true, which would hide
            // an answer that ought to keep the window open.
            table->setCloseWindow (false);
            // The answer must be waiting before the call that shows the dialog.
            dialogs.thenAnswer (answer);
            EXPECT_TRUE (table->cancelActionAsk());
            EXPECT_EQ (table->getCloseWindow(), answer == 1);
            EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("cancel edit question"));
        }
        // Closing drops the typed 10 and books nothing.
        EXPECT_EQ (paid (id), "0.00");
    }
} // namespace
