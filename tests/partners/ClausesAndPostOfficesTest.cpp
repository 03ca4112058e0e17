/*
 * Tests form rows that open a list in a window of their own: one row for VAT clauses and a pair
 * for post offices. In these windows command 3 switches from choosing to editing, 6 inserts, and 4
 * saves and returns to the choosing list. Each switch replaces the window, so the tests fetch
 * window and browser again through the row's childWindow. Clause edits stay in the browser's rows
 * until the save, while a chosen post office goes straight into the two values its rows share.
 */
#include "PartnersFixture.h"

#include "partners/KlavzuleTableButtonPropertyComponent.h"
#include "partners/PostaValButton.h"
#include "partners/PregledBazeKlavzule.h"

namespace
{
    // Keeps the order of the rows, so comparing the result with a list checks the sorting as well
    // as the content.
    juce::StringArray valuesOf (PregledBaze& browser, const char* column)
    {
        juce::StringArray result;
        for (auto* row : browser.getRows())
            result.add (row->getStringAttribute (column));
        return result;
    }

    // Gives the first row with this value, or -1 when there is none.
    int rowWith (PregledBaze& browser, const char* column, const juce::String& value)
    {
        for (int i = 0; i < browser.getNumRows(); ++i)
            if (browser.getRow (i)->getStringAttribute (column) == value)
                return i;
        return -1;
    }
} // namespace

//==============================================================================
class Clauses : public PartnersTest
{
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        parent.setSize (400, 300);
    }

    /** Writes a text in the clause window the browser opened and answers it. */
    static void answerTextWindow (PregledBazeKlavzule& browser, const juce::String& text, int command)
    {
        auto* window = browser.childWindow.get();
        auto* textWindow = screenOf<PregledBazeKlavzule::EditWindow> (window);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE (textWindow, nullptr);
        rowsOf<juce::TextEditor> (*textWindow)[0]->setText (text);
        click (window, command);
    }

    // Declared before the row, which holds its address, so it is destroyed after the row.
    juce::Component parent;
    KlavzuleTableButtonPropertyComponent row{"Uredi", "Klavzule DDV", &parent};
};

TEST_F (Clauses, theListShowsDeletedClausesToo)
{
    db.exec ("UPDATE ddv_klavzule SET active=0 WHERE id=2");
    PregledBazeKlavzule browser (0);
    // The ids in a new database are 1, 2 and 4, so the gap at 3 is no missing clause. Clause 2 is
    // listed although it is no longer active.
    EXPECT_EQ (valuesOf (browser, "id"), juce::StringArray ({"1", "2", "4"}));
}

TEST_F (Clauses, insertAndOkAddAFlaggedSelectedRowThatOnlySaveWrites)
{
    row.buttonClicked();
    click (row.childWindow.get(), 3);
    // Taken after the click, because command 3 has put an editing window in place of the choosing
    // one.
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeKlavzule> (window);
    ASSERT_TRUE (browser != nullptr && browser->isEditing());

    click (window, 6);
    answerTextWindow (*browser, u8 ("Obrnjena davčna obveznost."), 1);
    // Three stored clauses and the new one, which is appended as row 3 and flagged as inserted so
    // that the save can recognise it.
    ASSERT_EQ (browser->getNumRows(), 4);
    auto* added = browser->getRow (3);
    EXPECT_EQ (added->getStringAttribute ("besedilo"), u8 ("Obrnjena davčna obveznost."));
    EXPECT_TRUE (MySQLtoXml::isInserted (added));
    EXPECT_EQ (browser->getSelectedRow(), added);
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM ddv_klavzule"), "3") << "nothing written before Save";

    click (window, 6);
    answerTextWindow (*browser, "se premisli", 0);
    EXPECT_EQ (browser->getNumRows(), 4) << "Cancel adds nothing";

    click (window, 6);
    answerTextWindow (*browser, "", 1);
    EXPECT_EQ (browser->getNumRows(), 5) << "an empty text is taken";

    // No mouse click happens here, so the selection is set both in the table and in the browser's
    // own pointer. Command 3 then edits row 0 and not the row inserted last.
    browser->getTable().selectRow (0);
    browser->selectedRowElement = browser->getRow (0);
    click (window, 3);
    answerTextWindow (*browser, "Prvi odstavek\nin drugi.", 1);
    EXPECT_TRUE (browser->getRow (0)->getBoolAttribute ("modified"));

    click (window, 4);
    pump();
    // Three clauses plus two inserts. The cancelled text left nothing behind, and the edited
    // clause was updated in its own row.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM ddv_klavzule"), "5");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM ddv_klavzule WHERE besedilo=''"), "1");
    EXPECT_EQ (db.value ("SELECT besedilo FROM ddv_klavzule WHERE id=1"), "Prvi odstavek\nin drugi.");

    // The save has replaced the window once more, so the earlier window and browser pointers are
    // not used from here on.
    auto* reopened = screenOf<PregledBazeKlavzule> (row.childWindow.get());
    ASSERT_NE (reopened, nullptr) << "Save brings back the choosing list";
    EXPECT_FALSE (reopened->isEditing());
    EXPECT_EQ (reopened->getNumRows(), 5);
    EXPECT_EQ (openWindows(), 1);
}

TEST_F (Clauses, aSecondClickBringsTheOpenListToTheFrontAndTheRowKeepsItsText)
{
    row.buttonClicked();
    auto* window = row.childWindow.get();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (hasVisibleButton (window, 8) && window->hasButton (7) && !hasVisibleButton (window, 7));

    // Another window covers it; the second click brings the list back on top.
    juce::Component other;
    other.setSize (200, 100);
    other.addToDesktop (0);
    other.setVisible (true);
    other.toFront (false);
    auto& desktop = juce::Desktop::getInstance();
    // JUCE keeps the desktop's components from back to front, so the last one is on top.
    auto frontmost = [&desktop] { return desktop.getComponent (desktop.getNumComponents() - 1); };
    ASSERT_EQ (frontmost(), &other);

    row.buttonClicked();
    EXPECT_EQ (row.childWindow.get(), window);
    EXPECT_EQ (openWindows(), 1);
    EXPECT_EQ (frontmost(), dynamic_cast<juce::Component*> (window));

    auto* browser = screenOf<PregledBazeKlavzule> (window);
    browser->getTable().selectRow (1);
    // A click in this choosing list hands nothing to the row: its caption and its window stay as
    // they are.
    browser->cellClicked (1, 2, mouseEventAt (*browser, {5, 5}));
    EXPECT_EQ (row.getButtonText(), "Klavzule DDV");
    EXPECT_EQ (row.childWindow.get(), window) << "the row takes nothing, so the list stays";
}

//==============================================================================
/** A partner form's two post-office rows over the same two values. */
class PostOffices : public PartnersTest
{
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        // Inserted in an order that is sorted neither by number nor by name, so each list below
        // has to do its own sorting.
        db.exec ("INSERT INTO posta (stevilka, ime) VALUES ('1000','Ljubljana'),('4000','Kranj'),('2000','Maribor'),"
                 "('1290','Grosuplje')");
        form.setSize (400, 300);
    }

    PregledBaze* openList (PostaValButton& row)
    {
        row.buttonClicked();
        settle();
        return screenOf<PregledBaze> (row.childWindow.get());
    }

    juce::Component form;
    // Both rows work on these two values with the roles swapped: each row's own field comes first,
    // the other field second. The values are declared first so that they outlive the rows.
    juce::Value ime{juce::String ("Celje")}, stevilka{juce::String ("3000")};
    PostaValButton nameRow{"ime", ime, u8 ("Pošta"), &form, "stevilka", stevilka};
    PostaValButton codeRow{"stevilka", stevilka, u8 ("Poštna številka"), &form, "ime", ime};
};

TEST_F (PostOffices, theCodeRowSortsByNumberAndTheNameRowByName)
{
    auto* byCode = openList (codeRow);
    ASSERT_NE (byCode, nullptr);
    EXPECT_EQ (valuesOf (*byCode, "stevilka"), juce::StringArray ({"1000", "1290", "2000", "4000"}));
    EXPECT_EQ (byCode->searchColumn, "stevilka");
    EXPECT_EQ (byCode->getTable().getHeader().getColumnName (2), u8 ("Poštna številka"));

    auto* byName = openList (nameRow);
    ASSERT_NE (byName, nullptr);
    EXPECT_EQ (valuesOf (*byName, "ime"), juce::StringArray ({"Grosuplje", "Kranj", "Ljubljana", "Maribor"}));
    EXPECT_EQ (nameRow.childWindow.get()->getWindowAction(), byName);
}

TEST_F (PostOffices, aChoiceFillsBothFieldsAndTypingOnlyItsOwn)
{
    EXPECT_EQ (nameRow.getButtonText(), "...");
    auto* list = openList (nameRow);
    ASSERT_NE (list, nullptr);
    const int kranj = rowWith (*list, "ime", "Kranj");
    list->getTable().selectRow (kranj);
    list->cellClicked (kranj, 3, mouseEventAt (*list, {5, 5}));

    EXPECT_EQ (ime.toString(), "Kranj");
    EXPECT_EQ (stevilka.toString(), "4000");
    pump();
    // The values change at once, but JUCE tells the listeners of a Value later, so the other row's
    // text is read only after pump().
    EXPECT_EQ (codeRow.getText(), "4000") << "the other row shows the other field";
    EXPECT_EQ (nameRow.childWindow.get(), nullptr);

    auto& label = nameRow.getLabel();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Kranjska Gora");
    // False means the typed text is kept, not discarded. Typing does not look up a post office, so
    // the number stays 4000 from the choice before.
    label.hideEditor (false);
    EXPECT_EQ (ime.toString(), "Kranjska Gora");
    EXPECT_EQ (stevilka.toString(), "4000");
}

TEST_F (PostOffices, twoPressesOpenOneWindowAndSaveBringsBackTheChoosingList)
{
    nameRow.buttonClicked();
    nameRow.buttonClicked();
    EXPECT_EQ (openWindows(), 1);

    click (nameRow.childWindow.get(), 3);
    pump();
    auto* editing = screenOf<PregledBaze> (nameRow.childWindow.get());
    ASSERT_TRUE (editing != nullptr && editing->isEditing());
    for (int command : {0, 4, 3, 5, 6})
        EXPECT_TRUE (hasVisibleButton (nameRow.childWindow.get(), command)) << command;

    // Queued before command 6 opens its dialog, with the number first and the name second.
    dialogs.thenEnter ({"3000", "Celje"});
    click (nameRow.childWindow.get(), 6);
    click (nameRow.childWindow.get(), 4);
    settle();

    // The dialog asked only for number and name; the country, 185, is filled in without being
    // asked for.
    EXPECT_EQ (db.value ("SELECT CONCAT(stevilka,'/',drzava) FROM posta WHERE ime='Celje'"), "3000/185");
    auto* choosing = screenOf<PregledBaze> (nameRow.childWindow.get());
    ASSERT_NE (choosing, nullptr);
    EXPECT_FALSE (choosing->isEditing());
    EXPECT_NE (rowWith (*choosing, "ime", "Celje"), -1);
    EXPECT_EQ (openWindows(), 1);
}
