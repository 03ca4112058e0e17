/*
 * Checks how changes made through the editor's bound values reach its head record, its line grid
 * and its shown texts. A test stores documents and lines in the database, opens an editor on one
 * of them or on a new document, then writes a value through edit() or hands over a partner. The
 * head, the shown value and the grid attributes are compared separately, because each holds its
 * own copy of the data and one can change without the others. Refusals are seen as dialogs,
 * counted before and after an edit, so dialogs left by an earlier step do not disturb the result.
 */
#include "tests/invoices/EditorFixture.h"

#include "invoices/InvoiceSettingKeys.h"
#include "invoices/IzjavaValButton.h"
#include "tests/support/TestText.h"

namespace
{
    // Reads the clause at the moment of the check, so the expectation follows the ddv_klavzule
    // table instead of repeating its wording. The database value is taken as UTF-8.
    juce::String clause (TestDatabase& db, int id)
    {
        return juce::String::fromUTF8 (
            db.value ("SELECT besedilo FROM ddv_klavzule WHERE id=" + std::to_string (id)).c_str());
    }

    // Collects one attribute from each row in grid order, so a single comparison covers the number
    // of rows, their order and their values.
    std::vector<juce::String> column (PregledBazePostavka& grid, const char* name)
    {
        std::vector<juce::String> values;
        for (auto* row : grid.getRows())
            values.push_back (row->getStringAttribute (name));
        return values;
    }

    // Milliseconds: 24 * 60 * 60 * 1000. The 64-bit type matters, since 30 * day is 2592000000 and
    // would overflow a 32-bit int.
    constexpr juce::int64 day = 86400000;
} // namespace

// The limits named in the message are themselves refused: 0 and 2500 fail, while 1 and 2499 pass.
// Text without a number is refused like a year out of range.
TEST_F (EditorTest, aYearOutsideOneTo2499IsRefusedAndTheFieldReverts)
{
    const struct
    {
        const char* typed;
        bool accepted;
    } cases[] = {{"0", false}, {"2500", false}, {"abc", false}, {"1", true}, {"2499", true}};

    for (const auto& c : cases)
    {
        // Each case gets its own editor, so an accepted year cannot become the starting state of
        // the next case.
        auto editor = open (0, 0);
        // A copy, not a reference: it must keep the head as it was before the edit.
        const auto before = editor->head;
        const auto shownBefore = dialogs.getShown().size();

        edit (editor->letoValue, c.typed);

        if (c.accepted)
        {
            EXPECT_EQ (editor->head.leto, juce::String (c.typed).getIntValue()) << c.typed;
            EXPECT_EQ (dialogs.getShown().size(), shownBefore) << c.typed;
        }
        else
        {
            // Stops the test here if no dialog came, because back() on an empty list is undefined.
            ASSERT_EQ (dialogs.getShown().size(), shownBefore + 1) << c.typed;
            EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("Vrednost za letnik naj bo med 0 in 2500"));
            // After a refusal both the field and the head hold the old year, and number and label
            // show that no renumbering took place.
            EXPECT_EQ (editor->letoValue.toString(), juce::String (before.leto)) << c.typed;
            EXPECT_EQ (editor->head.leto, before.leto) << c.typed;
            EXPECT_EQ (editor->head.zaporedna, before.zaporedna) << c.typed;
            EXPECT_EQ (editor->head.oznaka, before.oznaka) << c.typed;
        }
    }
}

TEST_F (EditorTest, aYearChangeRenumbersANewDocumentOnly)
{
    // 2023 already reaches number 3, so a new document moved into that year must become 4. The
    // stored one of 2024 has number 1 and status 10, which leaves it open for editing.
    addDocument (0, 3, 30, 2023);
    const int stored = addDocument (0, 1, 10, 2024);

    auto fresh = open (0, 0);
    edit (fresh->letoValue, "2023");
    EXPECT_EQ (fresh->head.leto, 2023);
    EXPECT_EQ (fresh->head.zaporedna, 4);
    EXPECT_EQ (fresh->zaporednaValue.toString(), "4");
    EXPECT_EQ (fresh->head.oznaka, "PP1-B2-4");
    EXPECT_EQ (fresh->oznakaValue.toString(), "PP1-B2-4");
    EXPECT_EQ (fresh->dobavnicaValue.toString(), "PP1-B2-4");

    // The stored document moves to 2023 as well, yet keeps number 1 and its label, although the
    // next number there would be 4.
    auto editor = open (stored, 14);
    ASSERT_EQ (editor->head.zaporedna, 1);
    edit (editor->letoValue, "2023");
    EXPECT_EQ (editor->head.leto, 2023);
    EXPECT_EQ (editor->head.zaporedna, 1);
    EXPECT_EQ (editor->head.oznaka, "PP1-B2-1");
}

TEST_F (EditorTest, theOtherInvoiceTypeAddsTheCorrectionNoteRenumbersAndTurnsTheSigns)
{
    // Highest numbers per type: 6 for type 2, 9 for type 1 and 2 for type 0. Types 0 and 2 count
    // together, so the next is max (6, 2) + 1 = 7, and type 1 goes on with 10.
    addDocument (2, 6, 30, currentYear());
    addDocument (1, 9, 30, currentYear());
    const int source = addDocument (0, 2, 30, currentYear(), ", besedilo", ", 'Dostava v petek'");
    addLine (source, "2", "10");
    addLine (source, "3", "10");

    auto editor = open (source, 0);
    ASSERT_EQ (editor->head.zaporedna, 7) << "0 and 2 share one series";
    // Passing through type 1 first shows that the notes stay unchanged there, and that the later
    // return to 7 is a new numbering and not a leftover.
    edit (editor->tipValue, 1);
    EXPECT_EQ (editor->head.zaporedna, 10) << "a quotation has a series of its own";
    EXPECT_EQ (editor->oznakaValue.toString(), "PP1-B2-10");
    EXPECT_EQ (editor->besedilo.toString(), "Dostava v petek");

    // Cleared by hand, so that finding it set at the end proves that the type change asked for a
    // new title.
    editor->updateTitleFlag = false;
    edit (editor->tipValue, 2);

    EXPECT_EQ (editor->head.tip, 2);
    // The clause goes on a line of its own after the copied notes, which must survive.
    EXPECT_EQ (editor->besedilo.toString(), "Dostava v petek\n" + clause (db, 4));
    EXPECT_EQ (editor->head.besedilo, editor->besedilo.toString());
    EXPECT_EQ (editor->head.zaporedna, 7);
    EXPECT_EQ (editor->oznakaValue.toString(), "PP1-B2-7");
    // Quantities 2 and 3 become -2 and -3, and each row also carries the new type in rtip.
    EXPECT_EQ (column (editor->grid(), "Kolicina"), (std::vector<juce::String>{"-2", "-3"}));
    EXPECT_EQ (column (editor->grid(), "rtip"), (std::vector<juce::String>{"2", "2"}));
    EXPECT_TRUE (editor->updateTitleFlag);
}

TEST_F (EditorTest, aReceivedDocumentKeepsItsLabelWhenItsTypeChanges)
{
    // The only stored document is of type 12 with number 4, yet an editor opened with mode 10
    // already starts at 5. The change to type 12 therefore has no reason to move the number.
    addDocument (12, 4, 30, currentYear());
    auto editor = open (0, 10);
    const auto label = editor->head.oznaka;
    ASSERT_EQ (editor->head.zaporedna, 5);

    edit (editor->tipValue, 12);
    EXPECT_EQ (editor->head.tip, 12);
    EXPECT_EQ (editor->head.zaporedna, 5);
    EXPECT_EQ (editor->head.oznaka, label);
    EXPECT_EQ (editor->oznakaValue.toString(), label);
}

TEST_F (EditorTest, fieldEditsReachTheHead)
{
    const int source = addDocument (0, 2, 30, currentYear());
    // 10 pieces at 10 make 100.00. The discount of 5 leaves 95.00, and VAT of 20.90 (22 percent)
    // brings the final amount to 115.90.
    addLine (source, "10", "10");
    auto editor = open (source, 0);
    const auto label = editor->head.oznaka;

    edit (editor->nacinplacilaValue, 2);
    EXPECT_EQ (editor->head.nacinplacila, 2);
    EXPECT_TRUE (editor->head.nacinplacilafurs) << "cash is verified";
    edit (editor->nacinplacilaValue, 5);
    EXPECT_FALSE (editor->head.nacinplacilafurs) << "a bank transfer is not";

    edit (editor->popustValue, "5,00");
    // The head writes the decimal point, the bound texts the decimal comma, so the same amount is
    // expected in two spellings.
    EXPECT_EQ (editor->head.popust.toString2(), "5.00");
    EXPECT_EQ (editor->grid().getTotals().vsotaPopust.toString2(), "95.00");
    EXPECT_EQ (editor->vsotaPopustText.toString(), "95,00");
    EXPECT_EQ (editor->finalText.toString(), "115,90");

    editor->updateTitleFlag = false;
    edit (editor->zaporednaValue, "12");
    EXPECT_EQ (editor->head.zaporedna, 12);
    EXPECT_TRUE (editor->updateTitleFlag);
    // A number typed by hand changes only the number; the label stays as it was.
    EXPECT_EQ (editor->head.oznaka, label);
}

// Choosing a buyer has several effects at once, so each case lists the full expected state. With
// popustMode 1 the partner's discount of 5 lands on the document, with 2 on each line, and in the
// delivery note case on neither.
TEST_F (EditorTest, aChosenBuyerBringsDiscountPaymentTermVatAndRecipient)
{
    const struct
    {
        const char* name;
        int mode, buyer, popustMode, recipientFirst;
        const char* discount;     // the document's, after the choice
        const char* lineDiscount; // every line's
        const char* vat;          // every line's VAT id
        int clause, recipient;    // the clause added to the notes (0 none), kupecdostava
    } cases[] = {
        {"home buyer, discount on the document", 0, 20, 1, 0, "5.00", "0", "7", 0, 20},
        {"home buyer, discount on the lines", 0, 20, 2, 0, "0.00", "5", "7", 0, 20},
        {"registered EU buyer", 0, 21, 1, 0, "5.00", "0", "6", 1, 21},
        {"recipient chosen first", 0, 20, 1, 23, "5.00", "0", "7", 0, 23},
        {"delivery note", 6, 20, 1, 0, "0.00", "0", "7", 0, 0},
    };

    for (const auto& c : cases)
    {
        // Must be set before the editor is opened and the buyer chosen, so that both work with the
        // mode of this case.
        SettingsStore::current().setValue (InvoiceSettingKeys::racunPopustMode, c.popustMode);
        const int source = addDocument (c.mode, 1, 30, currentYear());
        addLine (source, "1", "10");
        addLine (source, "2", "10");

        auto editor = open (source, c.mode);
        auto* service = editor->datumopravilaField.getComponent();
        // JUCE counts months from 0, so this is 10 March 2024. The buyer's term of 30 days then
        // puts the due date on 9 April.
        service->setDateTime (juce::Time (2024, 2, 10, 12, 0));
        // A recipient chosen earlier must survive the choice of the buyer. Without one the buyer
        // also becomes the recipient, except on the delivery note, where it stays 0.
        if (c.recipientFirst > 0)
            editor->setStrankaIDN (partner (c.recipientFirst), 2);
        editor->setStrankaIDN (partner (c.buyer), 1);
        // setStrankaIDN() is called directly here, not through edit(), so the pending messages
        // have to be run before the checks.
        pump();

        EXPECT_EQ (editor->head.kupecracun, c.buyer) << c.name;
        EXPECT_EQ (editor->head.popust.toString2(), c.discount) << c.name;
        EXPECT_EQ (editor->popustValue.toString(), juce::String (c.discount).replace (".", ",")) << c.name;
        EXPECT_EQ (editor->datumvaluteField->getTime().toMilliseconds(), service->getTime().toMilliseconds() + 30 * day)
            << c.name;
        EXPECT_EQ (column (editor->grid(), "R"), (std::vector<juce::String>{c.lineDiscount, c.lineDiscount})) << c.name;
        EXPECT_EQ (column (editor->grid(), "ddvid"), (std::vector<juce::String>{c.vat, c.vat})) << c.name;
        EXPECT_EQ (editor->besedilo.toString(), c.clause == 0 ? juce::String() : clause (db, c.clause)) << c.name;
        EXPECT_EQ (editor->head.kupecdostava, c.recipient) << c.name;
        if (c.recipient == c.buyer)
        {
            EXPECT_EQ (editor->prejemnikValue.toString(), partner (c.buyer).getText (2)) << c.name;
        }
    }
}

TEST_F (EditorTest, loadingReadsTheBuyerAndTheRecipient)
{
    const int same = addDocument (0, 1, 30, 2024, ", kupecracun, kupecdostava", ", 21, 21");
    // No partner has the id 99. The load then leaves kupec.id at -1 but keeps 99 in the head, so
    // the stored reference is not lost.
    const int missing = addDocument (0, 2, 30, 2024, ", kupecracun", ", 99");

    auto editor = open (same, 14);
    EXPECT_EQ (editor->kupec.id, 21);
    EXPECT_EQ (editor->prejemnik.id, 21);
    EXPECT_EQ (editor->prejemnik.getText (2), editor->kupec.getText (2));
    EXPECT_TRUE (editor->kupecValue.toString().contains ("Weinhaus Wien"));
    EXPECT_TRUE (editor->prejemnikValue.toString().contains ("Weinhaus Wien"));

    auto unknown = open (missing, 14);
    EXPECT_EQ (unknown->kupec.id, -1);
    EXPECT_EQ (unknown->head.kupecracun, 99);
}

TEST_F (EditorTest, theNotesRowRefusesWhatTheDatabaseCannotHoldNamingTheRowAndKeepsAnyOtherText)
{
    auto editor = open (0, 0);
    auto* notes = rowsOf<IzjavaValButton> (*editor).getFirst();
    ASSERT_NE (notes, nullptr);
    editor->besedilo = "Dostava v petek";
    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        // Read anew in each pass, since a text accepted in the previous pass is now the one a
        // refusal must restore.
        const auto before = editor->besedilo.toString();
        const auto shown = dialogs.getShown().size();
        notes->setText (t.text);
        pump();
        if (t.storable)
        {
            EXPECT_EQ (editor->besedilo.toString(), t.text);
            EXPECT_EQ (dialogs.getShown().size(), shown);
            continue;
        }
        EXPECT_EQ (editor->besedilo.toString(), before);
        EXPECT_EQ (notes->getText(), before) << "the row shows what it had";
        // Exactly one dialog per refusal. It has to start with the row's caption and contain the
        // offending code point, so the user can tell where and what to correct.
        ASSERT_EQ (dialogs.getShown().size(), shown + 1);
        EXPECT_TRUE (dialogs.getShown().back().text.startsWith (TRANS ("Opombe") + ": ")
                     && dialogs.getShown().back().text.contains (awkwardCodePoint))
            << dialogs.getShown().back().text;
    }
}
