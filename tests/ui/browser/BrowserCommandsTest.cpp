/*
 * Drives a PregledBaze browser through its button commands, cell editors and dialogs, then checks
 * the same change in up to three places: the row's XML attributes, the MySQL table and the log. An
 * edit only flags a row in memory, and the Save command, button 4, turns the flags into SQL, so
 * what the database should hold is checked after a Save. Answers for the dialogs are queued before
 * the command that opens them. The later tests use a harvest table for statistics and export, and
 * small trees built by hand for the receipt text.
 */
#include "BrowserFixture.h"

#include "ui/browser/EditableText.h"
#include "ui/browser/Statistika.h"

#include "tests/support/TestText.h"

namespace
{
    // Gives the index of the first line holding the fragment, or -1 when none does, so a missing
    // line sorts before every found one when indexes are compared.
    int lineIndex (const juce::StringArray& lines, const juce::String& fragment)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains (fragment))
                return i;
        return -1;
    }

    // Finds the first row whose attribute has exactly this value. It gives nullptr when no row
    // matches, and several callers use the result at once, so they count on the seeded countries
    // being there.
    juce::XmlElement* rowWith (PregledBaze& browser, const char* attribute, const juce::String& value)
    {
        for (auto* row : browser.getRows())
            if (row->getStringAttribute (attribute) == value)
                return row;
        return nullptr;
    }
} // namespace

//==============================================================================
using BrowserCommands = BrowserFixture;

// Puts one row of each kind, modified, deleted and inserted, into a single Save. They are made in
// a different order from the one Save must write them in, so the order in the log can't come from
// the order of the user's steps.
TEST_F (BrowserCommands, saveWritesInsertedModifiedDeletedInThatOrderAndShowsTheNewKey)
{
    PregledBaze browser ("SELECT * FROM drzava", 1, countryLayout());
    settle();

    // The attribute is changed directly here, without an editor, so the row has to be flagged by
    // hand; Save goes by the flag.
    auto* slovenia = rowWith (browser, "ime", "Slovenija");
    slovenia->setAttribute ("opomba", "doma");
    MySQLtoXml::setModified (slovenia);
    // Delete works on the table's selection, so the row of Danska is selected before command 5.
    browser.getTable().selectRow (browser.indexOfRow (rowWith (browser, "ime", "Danska")));
    ASSERT_TRUE (browser.buttonAction (5));

    // The values follow the offered columns: ime, kratica, eu, opomba. The key and the active flag
    // are not asked for.
    dialogs.thenEnter ({"Malta", "MT", "1", "otok"});
    ASSERT_TRUE (browser.buttonAction (6));
    auto* malta = rowWith (browser, "ime", "Malta");
    ASSERT_NE (malta, nullptr);
    // The database gives the key, so until Save the row carries the word "auto" in its place.
    EXPECT_EQ (malta->getStringAttribute ("id"), "auto");
    // Eight rows from the table and the new one. Danska is flagged as deleted but still counted.
    EXPECT_EQ (browser.getNumRows(), 9);

    // Drops what loading and editing have logged, so that the line indexes below speak of this
    // Save alone.
    log.clear();
    EXPECT_TRUE (browser.buttonAction (4));

    const auto lines = log.getLines();
    // The update is looked for with its first column, ime, so that a statement setting active to 0
    // can't be taken for it.
    const int insert = lineIndex (lines, "INSERT INTO drzava"), update = lineIndex (lines, "UPDATE drzava SET ime"),
              remove = lineIndex (lines, "SET active=0");
    // The chain also catches a missing statement: with insert at 0 or above, an update or a delete
    // not found would be -1 and break it.
    EXPECT_TRUE (insert >= 0 && insert < update && update < remove) << log.getText();
    EXPECT_TRUE (log.contains ("1 rows inserted") && log.contains ("1 rows updated")
                 && log.contains ("1 rows deleted"));

    // The pointer taken before Save is used again: the row's element has to stay in the tree and
    // get its new key in place.
    EXPECT_EQ (malta->getStringAttribute ("id"), juce::String (db.value ("SELECT id FROM drzava WHERE kratica='MT'")));
    // Eight countries are seeded, so the next automatic key is 9.
    EXPECT_EQ (db.value ("SELECT id FROM drzava WHERE kratica='MT'"), "9");
    EXPECT_FALSE (malta->hasAttribute ("inserted"));
    EXPECT_EQ (db.value ("SELECT opomba FROM drzava WHERE id=1"), "doma");
    // Deleting keeps the record in the table and only clears its active flag; the browser,
    // however, drops the row after Save.
    EXPECT_EQ (db.value ("SELECT active FROM drzava WHERE kratica='DK'"), "0");
    EXPECT_EQ (browser.getNumRows(), std::stoi (db.value ("SELECT COUNT(*) FROM drzava WHERE active=1")));
}

// A Save with two rows that can't be written, one changed and one new, must fail as a whole to the
// caller, yet lose nothing of what the user typed.
TEST_F (BrowserCommands, saveReportsARowTheDatabaseRefusedAndKeepsItFlagged)
{
    PregledBaze browser ("SELECT * FROM drzava", 1, countryLayout());
    settle();

    auto* italy = rowWith (browser, "ime", "Italija");
    italy->setAttribute ("kratica", "SI"); // taken by Slovenija
    MySQLtoXml::setModified (italy);

    // The third value goes to eu, an integer column, so "da" can't be stored there.
    dialogs.thenEnter ({"Malta", "MT", "da", ""}); // no number for the integer column
    browser.insertAction();

    EXPECT_FALSE (browser.buttonAction (4));
    EXPECT_TRUE (browser.getErrorMessage().contains ("Nekaterih vrstic ni bilo mogoce shraniti"));
    // The flags have to outlive the failed Save, because the next Save finds its work by them.
    // Without them the user's changes would stay on the screen and never reach the database.
    EXPECT_TRUE (italy->getBoolAttribute ("modified"));
    EXPECT_TRUE (rowWith (browser, "ime", "Malta")->getBoolAttribute ("inserted"));
    // The table is as before: Italija keeps its old code and the count is still eight, so neither
    // row was written in part.
    EXPECT_EQ (db.value ("SELECT kratica FROM drzava WHERE id=2"), "IT");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM drzava"), "8");

    // Once the user puts the row right, the same Save goes through.
    italy->setAttribute ("kratica", "IT");
    // Both causes are removed before the second Save, the duplicate code and the text in the
    // integer column. The rows are not flagged again, since the flags of the first attempt still
    // stand.
    rowWith (browser, "ime", "Malta")->setAttribute ("eu", "1");
    EXPECT_TRUE (browser.buttonAction (4));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM drzava"), "9");
}

// The insert box offers four of the six columns and fills in the other two itself: "auto" for the
// key and 1 for the active flag.
TEST_F (BrowserCommands, insertOffersEveryColumnButTheKeyAndTheActiveFlag)
{
    PregledBaze browser ("SELECT * FROM drzava", 1, countryLayout());

    // The offered text is longer than the code's column holds: a code that fits.
    dialogs.thenEnter ({u8 ("vpiši besedilo"), "MT"});
    // Only two of the four values are queued; ime takes the offered text, as the row's check below
    // shows. Nothing is saved here, so a text in the integer column eu does no harm.
    EXPECT_TRUE (browser.insertAction());
    const auto& box = dialogs.getShown().back();
    EXPECT_EQ (box.title, "Insert");
    EXPECT_EQ (box.text, "Dodajanje");
    // The recorded values are those the box offered, not those entered: the second is still the
    // prompt text although "MT" was typed over it.
    ASSERT_EQ (box.values.size(), 4);
    for (auto& value : box.values)
        EXPECT_EQ (value, u8 ("vpiši besedilo"));

    ASSERT_EQ (browser.getNumRows(), 9);
    // Rows are counted from 0, so the ninth, the one just added, is row 8.
    auto* added = browser.getRow (8);
    EXPECT_EQ (added->getStringAttribute ("id"), "auto");
    EXPECT_EQ (added->getStringAttribute ("active"), "1");
    EXPECT_EQ (added->getStringAttribute ("ime"), u8 ("vpiši besedilo"));
    EXPECT_TRUE (MySQLtoXml::isInserted (added));

    // Answer 0 is Cancel. The command still gives true, so its result alone doesn't tell whether a
    // row was added; the row count does.
    dialogs.thenAnswer (0);
    EXPECT_TRUE (browser.insertAction());
    EXPECT_EQ (browser.getNumRows(), 9) << "Cancel adds nothing";
}

// Follows a delete from a missing selection through Cancel to a confirmed one, then tries a button
// with no command behind it and Edit with editing switched off.
TEST_F (BrowserCommands, deleteAsksNamingTheRowAndRefusesOtherCommands)
{
    PregledBaze browser ("SELECT * FROM drzava", 1, countryLayout());
    settle();

    // Without a selection Edit and Delete refuse and say why.
    for (int command : {3, 5})
    {
        // The message is emptied on each pass, otherwise the one left by command 3 would satisfy
        // the check for command 5.
        browser.setErrorMessage ({});
        EXPECT_FALSE (browser.buttonAction (command)) << command;
        EXPECT_EQ (browser.getErrorMessage(), TRANS ("Ni izbrane vrstice")) << command;
    }

    browser.getTable().selectRow (0);
    // The last argument keeps the earlier selection, so rows 0 and 3 are selected together. The
    // one before it only stops the table from scrolling.
    browser.getTable().selectRow (3, true, false);
    dialogs.thenAnswer (0);
    EXPECT_FALSE (browser.deleteActionAsk ("ime"));
    // The question names one row by the column passed in, here ime, and adds "and others" because
    // two are selected.
    EXPECT_EQ (dialogs.getShown().back().text, u8 ("Want to delete 'Češka' and others...?"));
    EXPECT_FALSE (SQLtoXml::isDeleted (browser.getRow (0)));

    dialogs.thenAnswer (1);
    EXPECT_TRUE (browser.deleteActionAsk ("ime"));
    // One confirmation covers the whole selection, so both rows carry the flag.
    EXPECT_TRUE (SQLtoXml::isDeleted (browser.getRow (0)) && SQLtoXml::isDeleted (browser.getRow (3)));
    EXPECT_EQ (browser.getNumRows(), 8) << "flagged rows stay until Save";

    EXPECT_FALSE (browser.buttonAction (7));
    EXPECT_TRUE (log.contains ("PAZI ta gumb nima nobene povezave"));
    browser.setEditMode (0);
    EXPECT_TRUE (browser.buttonAction (3)) << "Edit with editing off only tells the opener";
    // The Edit above had no answer queued, so a dialog opened by it would have been counted here.
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// The dialog edit of a cell: a value the column can't hold brings the question back, and only an
// accepted one changes the row and flags it.
TEST_F (BrowserCommands, theEditDialogAsksAgainUntilTheValueFitsTheColumn)
{
    PregledBaze browser ("SELECT * FROM drzava", 1, countryLayout());
    browser.setSize (600, 300);
    settle();
    const int eu = browser.getColumnIdForAttributeName ("eu");
    // Two clicks make it a double click. The row and column are passed to cellClicked separately,
    // so the point itself doesn't matter.
    auto doubleClick = mouseEventAt (browser, {10, 10}, {}, 2);

    // Two answers for one edit: "x" is no number and is refused, and "0" answers the question
    // asked again.
    dialogs.thenEnter ({"x"}).thenEnter ({"0"});
    browser.cellClicked (1, eu, doubleClick);
    // Box 0 is the first question and box 1 the repeated one, which has the title of an error and
    // quotes the old value, 1.
    EXPECT_EQ (dialogs.getShown()[1].title, "Napaka pri urejanju");
    EXPECT_TRUE (dialogs.getShown()[1].text.endsWith ("stara vrednost je bila 1"));
    EXPECT_EQ (browser.getRow (1)->getStringAttribute ("eu"), "0");
    EXPECT_TRUE (browser.getRow (1)->getBoolAttribute ("modified"));

    // Neither giving up after a refused value nor entering an empty text may touch the row: eu
    // stays 1 and no modified flag appears that would send the row to the next Save.
    dialogs.thenEnter ({"y"}).thenAnswer (0);
    browser.cellClicked (2, eu, doubleClick);
    dialogs.thenEnter ({""});
    browser.cellClicked (2, eu, doubleClick);
    EXPECT_EQ (browser.getRow (2)->getStringAttribute ("eu"), "1");
    EXPECT_FALSE (browser.getRow (2)->hasAttribute ("modified"));
}

// The Edit command has no cell of its own to go by. It takes the column last clicked in the
// selected row, or the first visible one when nothing has been clicked.
TEST_F (BrowserCommands, editOnASelectedRowAsksForTheClickedCellOrTheFirstShownColumn)
{
    PregledBaze browser ("SELECT * FROM drzava", 1, countryLayout());
    browser.setSize (600, 300);
    settle();
    const int eu = browser.getColumnIdForAttributeName ("eu");

    // A row selected in the table, never clicked.
    browser.getTable().selectRow (2);
    dialogs.thenEnter ({"Malta"});
    ASSERT_TRUE (browser.buttonAction (3));
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    // The hidden id column is passed over, so the value lands in ime.
    EXPECT_EQ (browser.getRow (2)->getStringAttribute ("ime"), "Malta");
    EXPECT_TRUE (browser.getRow (2)->getBoolAttribute ("modified"));

    browser.getTable().selectRow (3);
    // A single click opens nothing but is remembered, so the Edit that follows asks for eu and not
    // for ime.
    browser.cellClicked (3, eu, mouseEventAt (browser, {10, 10}));
    dialogs.thenEnter ({"0"});
    ASSERT_TRUE (browser.buttonAction (3));
    EXPECT_EQ (browser.getRow (3)->getStringAttribute ("eu"), "0");
}

namespace
{
    // A browser whose cells carry editable labels, so that editing happens in the cell and not in
    // a dialog. The tests of the in-place editor use it.
    class CellBrowser : public PregledBaze
    {
    public:
        CellBrowser() : PregledBaze ("SELECT * FROM drzava", 1, BrowserFixture::countryLayoutForCells()) {}

        // JUCE hands over the cell's earlier component and takes ownership of the one returned, so
        // the old one has to be returned again or deleted. That is why existing is passed on to
        // getEditableCell.
        juce::Component* refreshComponentForCell (int row, int column, bool, juce::Component* existing) override
        {
            return getEditableCell (existing, this, row, column);
        }
    };
} // namespace

// Walks the cell editor along a row with the arrow keys, then stores a text whose stored form
// differs from the shown one.
TEST_F (BrowserCommands, theCellEditorMovesOverVisibleColumnsAndStoresTheDecodedText)
{
    CellBrowser browser;
    browser.setSize (700, 300);
    // JUCE gives keyboard focus only to a component that is showing, so the browser needs a window
    // of its own before an editor can open in it.
    browser.addToDesktop (0);
    browser.setVisible (true);
    settle();

    const int ime = browser.getColumnIdForAttributeName ("ime");
    const int eu = browser.getColumnIdForAttributeName ("eu");
    const juce::KeyPress right (juce::KeyPress::rightKey), left (juce::KeyPress::leftKey);

    browser.selectCell (0, ime);
    // The first arrow key after a selection opens the selected cell itself; the next ones move.
    // Three presses thus go ime, kratica, eu, and a fourth reaches opomba, whose id is eu + 1.
    EXPECT_TRUE (browser.keyPressed (right));
    EXPECT_EQ (browser.selectedColumn, ime) << "the clicked cell first";
    // The editor's name holds the column id and then the row, which shows that the right cell was
    // opened and not only the right column chosen.
    EXPECT_EQ (browser.lastEditor->getName(), "label " + juce::String (ime) + ",0");
    EXPECT_TRUE (browser.keyPressed (right));
    EXPECT_TRUE (browser.keyPressed (right));
    EXPECT_EQ (browser.selectedColumn, eu);
    EXPECT_TRUE (browser.keyPressed (right));
    EXPECT_FALSE (browser.keyPressed (right)) << "the last visible column; active is hidden";
    EXPECT_EQ (browser.selectedColumn, eu + 1);

    // Selecting the cell again starts over: right opens ime, and left then finds only the hidden
    // id, so it gives false and the column stays.
    browser.selectCell (0, ime);
    browser.keyPressed (right);
    EXPECT_FALSE (browser.keyPressed (left)) << "id is hidden";
    EXPECT_EQ (browser.selectedColumn, ime);

    ASSERT_TRUE (browser.showEditor (1, eu));
    // Mind the order of arguments: getCellComponent takes the column first, while selectCell and
    // showEditor take the row first.
    auto* label = dynamic_cast<juce::Label*> (browser.getTable().getCellComponent (eu, 1));
    ASSERT_NE (label, nullptr);
    // The cell shows eu as words, "Da" for 1 and "Ne" for 0, and what is typed has to be turned
    // back before it is stored.
    EXPECT_EQ (label->getText(), "Da");
    label->getCurrentTextEditor()->setText ("Ne");
    // The argument says whether to throw the typed text away; false keeps it, and this is what
    // passes the text on to the row.
    label->hideEditor (false);
    EXPECT_EQ (browser.getRow (1)->getStringAttribute ("eu"), "0");
    EXPECT_TRUE (browser.getRow (1)->getBoolAttribute ("modified"));

    // The other form of showEditor takes a row and an attribute name. An unknown name must be
    // refused and logged, and not open some other column.
    EXPECT_FALSE (browser.showEditor (browser.getRow (1), "nothing"));
    EXPECT_TRUE (log.contains ("ERROR: nisem najdu tega stolpca:nothing"));
    browser.removeFromDesktop();
}

// Opening a cell moves the focus from the label to its editor, and a label that took this for the
// end of editing would close the editor at once. The test checks that it is still open afterwards,
// by double click and by Edit.
TEST_F (BrowserCommands, aDoubleClickOrEditOpensTheCellsOwnEditorAndItStaysOpen)
{
    CellBrowser browser;
    browser.setSize (700, 300);
    browser.addToDesktop (0);
    browser.setVisible (true);
    settle();
    const int ime = browser.getColumnIdForAttributeName ("ime");
    const int opomba = browser.getColumnIdForAttributeName ("opomba");
    // The label is looked up anew on each use, because the table may replace its cell components
    // whenever it refreshes.
    auto cell = [&browser] (int column, int row)
    { return dynamic_cast<juce::Label*> (browser.getTable().getCellComponent (column, row)); };

    // The first click of a double click gives the label the focus; the editor
    // then takes it over.
    ASSERT_NE (cell (opomba, 1), nullptr);
    cell (opomba, 1)->grabKeyboardFocus();
    browser.cellClicked (1, opomba, mouseEventAt (browser, {10, 10}, {}, 2));
    ASSERT_TRUE (cell (opomba, 1)->isBeingEdited());
    EXPECT_TRUE (dialogs.getShown().empty()) << "no dialog over a cell with its own editor";
    cell (opomba, 1)->getCurrentTextEditor()->setText ("meja");
    cell (opomba, 1)->hideEditor (false);
    EXPECT_EQ (browser.getRow (1)->getStringAttribute ("opomba"), "meja");

    browser.getTable().selectRow (2);
    // No answer is queued for this Edit: with a label in the cell the command must edit in place.
    ASSERT_TRUE (browser.buttonAction (3));
    ASSERT_NE (cell (ime, 2), nullptr);
    EXPECT_TRUE (cell (ime, 2)->isBeingEdited()) << "Edit opens the row's first shown column";
    browser.removeFromDesktop();
}

// Sends each awkward text in by three ways, a double-clicked cell, an editor opened from code and
// the box of a new row, and then saves. A text is either stored unchanged by all three or refused
// by all three.
TEST_F (BrowserCommands, aCellKeepsWhatIsTypedAsItStandsAndRefusesWhatTheDatabaseCannotHold)
{
    CellBrowser browser;
    browser.setSize (700, 300);
    browser.addToDesktop (0);
    browser.setVisible (true);
    settle();
    const int ime = browser.getColumnIdForAttributeName ("ime");
    const int opomba = browser.getColumnIdForAttributeName ("opomba");
    const auto doubleClick = mouseEventAt (browser, {10, 10}, {}, 2);
    // Counts the boxes that name the awkward character and its code point. The list of shown boxes
    // grows through the whole test, so each pass compares the count with the one it started from.
    const auto refusals = [this]
    {
        int n = 0;
        for (const auto& box : dialogs.getShown())
            n += box.text.contains (TRANS ("znak_ni_shranljiv") + " \"" + awkwardCharacter() + "\" (" + awkwardCodePoint
                                    + ")")
                     ? 1
                     : 0;
        return n;
    };

    int n = 0;
    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        // The cell's editor a double click opens, the one opened from code
        // and the box of a new row.
        const auto refusedBefore = refusals();
        browser.cellClicked (0, ime, doubleClick);
        auto* named = dynamic_cast<juce::Label*> (browser.getTable().getCellComponent (ime, 0));
        ASSERT_TRUE (named != nullptr && named->isBeingEdited());
        named->getCurrentTextEditor()->setText (t.text);
        named->hideEditor (false);
        ASSERT_TRUE (browser.showEditor (0, opomba));
        auto* label = dynamic_cast<juce::Label*> (browser.getTable().getCellComponent (opomba, 0));
        ASSERT_NE (label, nullptr);
        label->getCurrentTextEditor()->setText (t.text);
        label->hideEditor (false);
        // A fresh code for every text, K1, K2 and so on: kratica takes no duplicates, and the code
        // is what finds the new record afterwards.
        const auto code = "K" + juce::String (++n);
        dialogs.thenEnter ({t.text, code, "0", t.text});
        // Taken before the insert, so that a refused new row can be seen to have left the browser
        // as it was.
        const int rows = browser.getNumRows();
        ASSERT_TRUE (browser.buttonAction (6));
        pump();
        // Save succeeds in the refused case too, since the refusal came at entry and left nothing
        // flagged that the database could reject.
        ASSERT_TRUE (browser.buttonAction (4));

        // Both columns are read as one string with a bar between them, so a single comparison
        // covers the two cells.
        const auto stored = u8 (db.value ("SELECT CONCAT(ime,'|',opomba) FROM drzava WHERE id=1").c_str());
        const auto added = u8 (
            db.value ("SELECT CONCAT(ime,'|',opomba) FROM drzava WHERE kratica='" + code.toStdString() + "'").c_str());
        if (t.storable)
        {
            EXPECT_EQ (stored, t.text + "|" + t.text);
            EXPECT_EQ (added, t.text + "|" + t.text);
            EXPECT_EQ (refusals(), refusedBefore);
            continue;
        }

        // Record 1 is not reset between passes, so this holds only while no storable text has been
        // written to it. In awkwardTexts the refused texts therefore have to come before the
        // storable ones.
        EXPECT_EQ (stored, "Slovenija|");
        // No record has this code, and the query without a result reads as an empty string.
        EXPECT_EQ (added, "");
        EXPECT_EQ (browser.getNumRows(), rows) << "no new row";
        EXPECT_EQ (label->getText(), "") << "the cell shows what it had";
        EXPECT_FALSE (browser.getRow (0)->hasAttribute ("modified"));
        // One refusal for each way in. The new row has the bad character in two fields, ime and
        // opomba, but gives a single box.
        EXPECT_EQ (refusals(), refusedBefore + 3);
        // The cells name the column by its heading, the box of a new row by its attribute name, so
        // the plain "ime" is looked for as well.
        for (const auto& field : {browser.getTable().getHeader().getColumnName (ime),
                                  browser.getTable().getHeader().getColumnName (opomba), juce::String ("ime")})
            EXPECT_TRUE (dialogs.anyShownContaining (field + ": " + TRANS ("znak_ni_shranljiv"))) << field;
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    browser.removeFromDesktop();
}

// Checks typed texts against the display code of their column without writing anything: a number
// with more decimals than the code shows is refused, since the user would not see what was stored.
TEST_F (BrowserCommands, aNumberCellRefusesADigitPastThePlacesItsDisplayCodeKeeps)
{
    // Codes 11 (two places), 13 (two, "-" for nought), 15 (four), 19 (whole),
    // 6 (a text) and 22 (a date).
    PregledBaze browser ("SELECT 1 AS id, 1.5 AS dva, 0 AS crta, 1.5 AS stiri, 3 AS cela, 'x' AS besedilo,"
                         " NOW() AS datum",
                         1,
                         ColumnSpec ("x_", {"id"}, {"dva", "crta", "stiri", "cela", "besedilo", "datum"},
                                     {11, 13, 15, 19, 6, 22}, {8, 8, 8, 8, 8, 8}));
    // The reason quotes the text, as a number row of a form does.
    const auto places = [] (const char* typed, int n)
    { return "\"" + juce::String (typed) + "\" " + TRANS ("ima vec decimalk kot") + " " + juce::String (n); };
    // An empty refusal means that the text is accepted. Both the comma and the point count as
    // decimal signs: "0,001" and "12.345" have three places and fail where two are kept, while
    // "0,0001" just fits a column of four.
    const struct
    {
        const char* column;
        const char* typed;
        juce::String refusal;
    } cases[] = {{"dva", "12,34", {}},
                 {"dva", "0,001", places ("0,001", 2)},
                 {"dva", "12.345", places ("12.345", 2)},
                 {"dva", "", {}},
                 {"crta", "-", {}},
                 {"crta", "0,001", places ("0,001", 2)},
                 {"stiri", "0,0001", {}},
                 {"stiri", "0,00001", places ("0,00001", 4)},
                 {"cela", "12", {}},
                 {"cela", "3,5", places ("3,5", 0)},
                 {"cela", "3a0", TRANS ("ni stevilo") + " \"3a0\""},
                 {"besedilo", "0,001", {}},
                 {"datum", "32-13-2024", TRANS ("ni datum") + " \"32-13-2024\""}};
    for (const auto& c : cases)
    {
        // The column is given by its attribute name, so the check needs no selected cell and no
        // open editor.
        const auto checked = browser.checkTextForCell (c.typed, c.column);
        EXPECT_EQ (checked.failed() ? checked.getErrorMessage() : juce::String(), c.refusal)
            << c.column << " \"" << c.typed << "\"";
    }
}

// Tries each column at its exact length and at one letter more, by the same three ways in as the
// test before.
TEST_F (BrowserCommands, aCellAndANewRowTakeATextAsLongAsItsColumnWholeAndRefuseALongerOneNamingTheColumn)
{
    CellBrowser browser;
    browser.setSize (700, 300);
    browser.addToDesktop (0);
    browser.setVisible (true);
    settle();
    const int ime = browser.getColumnIdForAttributeName ("ime");
    const int opomba = browser.getColumnIdForAttributeName ("opomba");
    const auto doubleClick = mouseEventAt (browser, {10, 10}, {}, 2);
    // The letter takes two bytes in UTF-8, so 40 of them are 80 bytes. A limit counted in bytes
    // would wrongly refuse a name that VARCHAR(40) holds.
    const auto letters = [] (int n) { return juce::String::repeatedString (u8 ("\xc4\x8d"), n); };

    // ime is VARCHAR(40), opomba VARCHAR(80).
    for (const int over : {0, 1})
    {
        SCOPED_TRACE (over);
        const auto name = letters (40 + over), note = letters (80 + over);
        // Marks where this pass starts in the list of shown boxes, so that only its own refusals
        // are collected below.
        const auto shownBefore = dialogs.getShown().size();
        // The cell's own editor, which a double click opens, and the one opened from code.
        browser.cellClicked (0, ime, doubleClick);
        auto* named = dynamic_cast<juce::Label*> (browser.getTable().getCellComponent (ime, 0));
        ASSERT_TRUE (named != nullptr && named->isBeingEdited());
        named->getCurrentTextEditor()->setText (name);
        named->hideEditor (false);
        ASSERT_TRUE (browser.showEditor (0, opomba));
        auto* label = dynamic_cast<juce::Label*> (browser.getTable().getCellComponent (opomba, 0));
        ASSERT_NE (label, nullptr);
        label->getCurrentTextEditor()->setText (note);
        label->hideEditor (false);
        const auto code = "L" + juce::String (over);
        dialogs.thenEnter ({name, code, "0", note});
        const int rows = browser.getNumRows();
        ASSERT_TRUE (browser.buttonAction (6));
        pump();
        ASSERT_TRUE (browser.buttonAction (4));

        const auto stored = u8 (db.value ("SELECT CONCAT(ime,'|',opomba) FROM drzava WHERE id=1").c_str());
        const auto added = u8 (
            db.value ("SELECT CONCAT(ime,'|',opomba) FROM drzava WHERE kratica='" + code.toStdString() + "'").c_str());
        if (over == 0)
        {
            EXPECT_EQ (stored, name + "|" + note);
            EXPECT_EQ (added, name + "|" + note);
            continue;
        }
        // The pass with 0 over has to run first: it fills the record with 40 and 80 letters, and
        // the refused pass must leave exactly those in place.
        EXPECT_EQ (stored, letters (40) + "|" + letters (80)) << "the row keeps what it had";
        EXPECT_EQ (added, "");
        EXPECT_EQ (browser.getNumRows(), rows) << "no new row";
        const auto& shown = dialogs.getShown();
        // Also guards the loop below, which reads the boxes from shownBefore on.
        ASSERT_GE (shown.size(), shownBefore + 3);
        juce::StringArray refusals;
        for (auto i = shownBefore; i < shown.size(); ++i)
            if (shown[i].text.contains (TRANS ("besedilo_predolgo")))
                refusals.add (shown[i].text);
        auto& header = browser.getTable().getHeader();
        // The order is that of the three entries: the cell of ime, the cell of opomba, then the
        // new row. The numbers are the typed length and the limit. The new row's box stops at its
        // first long field, so its opomba of 81 letters is not named.
        juce::StringArray expected;
        expected.add (header.getColumnName (ime) + ": " + TRANS ("besedilo_predolgo") + " 41 / 40");
        expected.add (header.getColumnName (opomba) + ": " + TRANS ("besedilo_predolgo") + " 81 / 80");
        expected.add ("ime: " + TRANS ("besedilo_predolgo") + " 41 / 40");
        EXPECT_EQ (refusals, expected);
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    browser.removeFromDesktop();
}

//==============================================================================
class HarvestFixture : public BrowserFixture
{
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from these four
    // harvests. Their masses of 100, 200, 50 and 300 are the numbers behind the totals below, and
    // Laški rizling comes twice to give one group of two rows.
    HarvestFixture()
    {
        db.exec ("CREATE TABLE pridelek (id INT AUTO_INCREMENT PRIMARY KEY, sorta VARCHAR(40) NOT NULL, datum DATE,"
                 " masa DECIMAL(10,2) NOT NULL, volumen DECIMAL(10,2) NOT NULL, opomba VARCHAR(80) NOT NULL DEFAULT '')"
                 " DEFAULT CHARSET=utf8");
        db.exec ("INSERT INTO pridelek VALUES (1,'Laški rizling','2023-09-20',100,70,'prvi'),"
                 "(2,'Šipon','2023-09-25',200,150,'čist'),(3,'Laški rizling','2023-09-28',50,40,''),"
                 "(4,'Modra frankinja','2023-10-02',300,210,'rdeče')");
    }

    // The lists run side by side, one entry for each shown column, and end in an empty string or a
    // nought. By the totals below, kind 3 gives a sum, 4 an average, 5 the smallest and 6 the
    // largest value, while ratio divides the total of volumen by that of masa, as its name entry
    // says.
    static const ColumnSpec& statisticsLayout()
    {
        static const char* hidden[] = {"id", ""};
        static const char* shown[] = {"sorta", "masa", "volumen", "najmanj", "najvec", "ratio", ""};
        static const int codes[] = {6, 11, 11, 11, 11, 15, 0};
        static const int widths[] = {12, 8, 8, 8, 8, 8, 0};
        static const char* names[] = {"sorta", "masa", "volumen", "najmanj", "najvec", "ratio:volumen:masa", ""};
        static const int kinds[] = {2, 3, 4, 5, 6, 8, 0};
        static const ColumnSpec layout ("test_", hidden, shown, codes, widths, names, kinds);
        return layout;
    }

    // The mass is selected three times under different names, so that its sum, minimum and maximum
    // each have a column. The ratio is a constant 0 in the rows; the figure tested is the one
    // worked out in the totals.
    static constexpr const char* statisticsQuery =
        "SELECT id, sorta, masa, volumen, masa AS najmanj, masa AS najvec, 0 AS ratio FROM pridelek";
};

// Of the four rows the last is deleted and the third ignored, which leaves masses 100 and 200 and
// volumes 70 and 150.
TEST_F (HarvestFixture, statisticsLeaveOutDeletedAndIgnoredRows)
{
    PregledBaze browser (statisticsQuery, 0, statisticsLayout());
    settle();
    ASSERT_NE (browser.getStatistika(), nullptr);
    EXPECT_EQ (browser.getStatistika()->getTitle(), "test_stats_sorta");

    browser.getTable().selectRow (3);
    browser.deleteAction();
    browser.setIgnoredRow (browser.getRow (2));
    // The totals are read only after this call, so that they take in the rows just flagged.
    browser.updateTableContent();

    auto* totals = browser.getStatistika()->getStatsItem();
    // 100 + 200 is 300, while volumen is averaged: (70 + 150) / 2 is 110. With the ignored row
    // counted the smallest mass would be 50, and with the deleted one the largest 300.
    EXPECT_DOUBLE_EQ (totals->getDoubleAttribute ("masa"), 300.0);
    EXPECT_DOUBLE_EQ (totals->getDoubleAttribute ("volumen"), 110.0);
    EXPECT_DOUBLE_EQ (totals->getDoubleAttribute ("najmanj"), 100.0);
    EXPECT_DOUBLE_EQ (totals->getDoubleAttribute ("najvec"), 200.0);
    auto justification = juce::Justification (juce::Justification::centred);
    // The ratio comes from the totals and not from the rows: 110 / 300 is 0.36667, shown with four
    // places and a decimal comma.
    EXPECT_EQ (browser.getTextForCell (totals, "ratio", justification), "0,3667");
    EXPECT_EQ (browser.getTextForCell (totals, "masa", justification), "300,00");
}

// Covers the three places of the bar: right below the rows when they fit, at the bottom when they
// don't, and nowhere when there are no rows.
TEST_F (HarvestFixture, theStatisticsBarSitsUnderTheLastRowOrAtTheBottom)
{
    PregledBaze browser (statisticsQuery, 0, statisticsLayout());
    browser.setSize (500, 400);
    auto& table = browser.getTable();
    // The height the table needs for its four rows, its outline above and below, and its header.
    // It fits in 400, so the table shrinks to it and the bar follows directly.
    const int content = 4 * table.getRowHeight() + 2 * table.getOutlineThickness() + table.getHeader().getHeight();
    EXPECT_EQ (browser.getStatistika()->getY(), content);
    EXPECT_EQ (table.getHeight(), content);
    EXPECT_EQ (browser.getStatistika()->getHeight(), table.getHeader().getHeight());

    // The bar draws its title at the left and the sum under its column.
    browser.updateTableContent();
    auto& bar = *browser.getStatistika();
    const auto picture = bar.createComponentSnapshot (bar.getLocalBounds());
    // Counts the dark, opaque pixels of an area. It tells that something was drawn there, without
    // depending on the font or on the exact shape of the text.
    auto inkIn = [&picture] (juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += picture.getPixelAt (x, y).getBrightness() < 0.3f && picture.getPixelAt (x, y).getAlpha() > 128 ? 1
                                                                                                                    : 0;
        return n;
    };
    EXPECT_GT (inkIn ({2, 2, 40, bar.getHeight() - 4}), 0) << "title";
    const int masa = browser.getColumnIdForAttributeName ("masa");
    // The left edge of masa is the sum of the widths before it. Hidden columns, such as id, take
    // no room and are left out.
    int left = 0;
    for (int id = 1; id < masa; ++id)
        left += table.getHeader().isColumnVisible (id) ? table.getHeader().getColumnWidth (id) : 0;
    // Six pixels are cut from each side, so that ink at the column's edges or from its neighbours
    // isn't taken for the sum.
    EXPECT_GT (inkIn ({left + 6, 2, table.getHeader().getColumnWidth (masa) - 12, bar.getHeight() - 4}), 0) << "sum";

    // Too low for four rows: the table gives up one row's height and the bar starts where the
    // table now ends.
    browser.setSize (500, 60);
    EXPECT_EQ (browser.getStatistika()->getBottom(), 60 - table.getRowHeight() + table.getHeader().getHeight());
    EXPECT_EQ (table.getHeight(), 60 - table.getRowHeight());

    PregledBaze empty (
        "SELECT id, sorta, masa, volumen, masa AS najmanj, masa AS najvec, 0 AS ratio FROM pridelek WHERE 0", 0,
        statisticsLayout());
    // With nothing to sum up, the bar takes no space and the table gets the full height back.
    empty.setSize (500, 400);
    EXPECT_TRUE (empty.getStatistika()->getBounds().isEmpty()) << "no rows, no bar";
    EXPECT_EQ (empty.getTable().getHeight(), 400);
}

// Sorting with partialStatistics on puts a sub-total row after each run of equal values. The flag
// is set before the sort, since it is the sort that adds these rows.
TEST_F (HarvestFixture, partialStatisticsFollowEachGroupOfTheSortedColumn)
{
    PregledBaze browser (statisticsQuery, 0, statisticsLayout());
    browser.partialStatistics = true;
    const int sorta = browser.getColumnIdForAttributeName ("sorta");
    browser.sortOrderChanged (sorta, true);

    EXPECT_EQ (column (browser, "sorta").joinIntoString ("|"),
               u8 ("Laški rizling|Laški rizling|Skupaj|Modra frankinja|Skupaj|Šipon|Skupaj"));
    // The two masses of Laški rizling give 100 + 50 = 150. The sub-totals read "150.0" and not
    // "150.00" because they are computed numbers, while the rows keep the text of the DECIMAL
    // column.
    EXPECT_EQ (column (browser, "masa").joinIntoString ("|"), "100.00|50.00|150.0|300.00|300.0|200.00|200.0");

    // Row 2 is the first sub-total, after the two rows of its group. The row says "Skupaj" in
    // sorta, and getTextForCellZbirnik still gives the name of the group.
    auto* groupTotal = browser.getRow (2);
    auto justification = juce::Justification (juce::Justification::centred);
    EXPECT_EQ (browser.getTextForCellZbirnik (groupTotal, "sorta", justification), u8 ("Laški rizling"));
    EXPECT_EQ (browser.getDelnaStatistikaColumn (groupTotal), sorta);
    // Sub-totals are marked as ignored rows, and so stay out of the bar: 100 + 200 + 50 + 300 is
    // 650, where counting them too would give twice that.
    EXPECT_TRUE (browser.hasIgnoredRows());
    EXPECT_DOUBLE_EQ (browser.getStatistika()->getStatsItem()->getDoubleAttribute ("masa"), 650.0)
        << "sub-totals never count in the bar";

    // The four masses all differ, so each row is a group of its own: four rows and four sub-totals
    // make eight. Old sub-totals left behind would add to that.
    browser.sortOrderChanged (browser.getColumnIdForAttributeName ("masa"), true);
    int bySorta = 0;
    for (auto* row : browser.getRows())
        bySorta += browser.getDelnaStatistikaColumn (row) == sorta ? 1 : 0;
    EXPECT_EQ (bySorta, 0) << "the next sort removes the old sub-totals";
    EXPECT_EQ (browser.getNumRows(), 8) << "four groups of one row each";
}

// Checks the exported bytes, the negative results of a failed export, and what the Export command
// tells the user.
TEST_F (HarvestFixture, exportWritesWindows1250LinesOfTheVisibleColumns)
{
    static const char* hidden[] = {"id", ""};
    static const char* shown[] = {"sorta", "datum", "masa", "opomba", ""};
    static const int codes[] = {6, 22, 11, 6, 0};
    static const int widths[] = {12, 10, 8, 10, 0};
    static const ColumnSpec layout ("test_", hidden, shown, codes, widths);

    PregledBaze browser ("SELECT id, sorta, datum, masa, opomba FROM pridelek", 0, layout);
    settle();
    // The deleted row is still in the browser but must not reach the file, hence the 3 written
    // rows expected below.
    browser.getTable().selectRow (3);
    browser.deleteAction();

    // createTempFile only makes up an unused name, so the folder has to be created. A folder of
    // its own also lets the test count the files an export leaves.
    const auto folder = juce::File::createTempFile ("export");
    folder.createDirectory();
    const auto target = folder.getChildFile ("harvest.txt");

    EXPECT_EQ (browser.exportToText (target.getFullPathName(), 1, ";", "\r\n", {}, true), 3);
    // The files are compared as raw bytes, because reading them as text would decode them and hide
    // a wrong code page or line ending.
    juce::MemoryBlock written, expected;
    target.loadFileAsData (written);
    juce::File (MOSTREL_SOURCE_DIR "/tests/ui/browser/expected/harvest-export.txt").loadFileAsData (expected);
    EXPECT_TRUE (written == expected) << written.toString();

    // A failed export keeps the earlier file whole and leaves nothing beside it.
    EXPECT_EQ (browser.exportToText (target.getFullPathName(), 2, ";", "\r\n", {}, true), -2);
    juce::MemoryBlock kept;
    target.loadFileAsData (kept);
    EXPECT_TRUE (kept == expected) << "another code page writes nothing over the earlier export";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    // The folder "missing" doesn't exist, so the file can't be written there and the result is -1.
    EXPECT_EQ (browser.exportToText (folder.getChildFile ("missing/x.txt").getFullPathName(), 1, ";", "\r\n", {}, true),
               -1);

    // The Export command writes .txt whatever the user typed, and says so.
    dialogs.thenChoose (folder.getChildFile ("harvest.csv"));
    EXPECT_TRUE (browser.buttonAction (15));
    EXPECT_TRUE (folder.getChildFile ("harvest.txt").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("harvest.csv").exists());
    EXPECT_TRUE (dialogs.getShown().back().text.startsWith ("Report exported to "));

    // A character Windows-1250 lacks leaves its row out, and the export says so.
    db.exec ("INSERT INTO pridelek VALUES (5, 'Mélange 日本', '2023-10-05', 10, 7, '')");
    // The new harvest was inserted behind the browser's back, so the rows are read again before
    // the export.
    browser.reloadData();
    // Windows-1250 has the é but not the two Japanese characters. Unlike -1 and -2, this result
    // comes with a written file, so a negative number doesn't mean that nothing was exported.
    EXPECT_EQ (browser.exportToText (target.getFullPathName(), 1, ";", "\r\n", "-", false), -4);
    EXPECT_TRUE (target.loadFileAsString().contains ("-")) << "the other rows are written";
    dialogs.thenChoose (target);
    browser.exportAction();
    EXPECT_TRUE (dialogs.getShown().back().text.startsWith ("Problems occured when exporting report to "));

    // The checks above are all EXPECT, which lets the test go on after a failure, so the folder is
    // removed in that case too.
    folder.deleteRecursively();
}

//==============================================================================
namespace
{
    /** A browser over a tree of its own, as the screens that build rows without
        a query make one. */
    class TreeBrowser : public PregledBaze
    {
    public:
        // Builds the tree a query would give: COLUMNS with ids counted from 1, and DATA with one
        // ITEM for each pair. No item has a Kolicina, so that column stands for one without
        // values.
        explicit TreeBrowser (std::initializer_list<std::pair<const char*, const char*>> rows)
        {
            auto root = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
            auto* columns = root->createNewChildElement ("COLUMNS");
            int id = 0;
            for (auto* name : {"a", "b", "Kolicina"})
            {
                auto* c = columns->createNewChildElement ("COLUMN");
                c->setAttribute ("columnId", ++id);
                c->setAttribute ("name", name);
            }
            auto* data = root->createNewChildElement ("DATA");
            for (auto& [a, b] : rows)
            {
                auto* item = data->createNewChildElement ("ITEM");
                item->setAttribute ("a", a);
                item->setAttribute ("b", b);
            }
            // The browser takes over the tree here, and buildTable comes after it because the
            // columns are read from that tree.
            attachData (std::move (root));
            buildTable();
        }
    };
} // namespace

// The receipt is plain text for a fixed-width printer. Each column is given as name, width and
// alignment, and one space stands between columns.
TEST_F (BrowserFixture, receiptTextLinesUpFixedWidthColumns)
{
    TreeBrowser receipt ({{"x", "12"}});
    // Widths 4 and 5 with one space between them fill the line of 10: "x" is padded to 4, and "12"
    // is pushed to the right end of its 5.
    EXPECT_EQ (receipt.printTablePOS (10, {"a:4:L", "b:5:R"}), "a        b\n----------\nx       12\n");

    TreeBrowser kinds ({{"ab", "abcdefgh"}, {"abcd", "gone"}});
    SQLtoXml::setDeleted (kinds.getRow (1), true);
    // 6 + 4 + 4 and two spaces make 16. The heading Kolicina is shortened to "Kol.", while the
    // value "abcdefgh" is simply cut to its first four letters. The deleted row is not printed.
    EXPECT_EQ (kinds.printTablePOS (16, {"a:6:C", "Kolicina:4:L", "b:4:R"}),
               "  a    Kol.    b\n----------------\n ab         abcd\n");
    // The layout counts the printed rows, so the deleted one is missing here as well.
    EXPECT_EQ (kinds.printLayout.numrows, 1);

    TreeBrowser none ({});
    // Without rows the heading and the rule are still printed.
    EXPECT_EQ (none.printTablePOS (10, {"a:4:L", "b:5:R"}), "a        b\n----------\n");
}
