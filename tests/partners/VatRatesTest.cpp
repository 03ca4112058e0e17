/*
 * Tests the VAT rates in the shared in-memory table DDV, in the choice row and grid combo that
 * offer them, and in the browser and form that edit them. DDV is loaded from the ddv table and
 * does not follow later changes there, so a test that changes ddv directly calls restartVatTable
 * before it asks DDV. Deleted rates stay in ddv with active 0: they are no longer offered, but
 * records that name them still find them. LineGrid stands for a grid of document lines, and
 * EditorForm fills in the edit form as a user would.
 */
#include "PartnersFixture.h"

#include "partners/DDV.h"
#include "partners/DDVChoicePropertyComponent.h"
#include "partners/DDVCombo.h"
#include "partners/DDVEditor.h"
#include "partners/DDVTableButtonPropertyComponent.h"
#include "partners/PregledBazeDDV.h"

#include <atomic>
#include <thread>

namespace
{
    // Reads the items in their order without opening the drop-down.
    juce::StringArray itemsOf (juce::ComboBox& combo)
    {
        juce::StringArray texts;
        for (int i = 0; i < combo.getNumItems(); ++i)
            texts.add (combo.getItemText (i));
        return texts;
    }

    /** The texts a choice row offers, through its drop-down. */
    juce::StringArray offeredBy (juce::Component& row)
    {
        // A row without a combo box gives an empty list, which the comparisons then report as a
        // difference.
        auto boxes = rowsOf<juce::ComboBox> (row);
        return boxes.isEmpty() ? juce::StringArray() : itemsOf (*boxes[0]);
    }

    /** Document lines as the line grid holds them: the VAT id in "ddvid", its
        text in "DDV", with the VAT combo in column "DDV". */
    class LineGrid : public PregledBaze
    {
    public:
        // Static, because the base constructor needs the layout before a LineGrid exists. The
        // arrays are parallel, with an empty name or a 0 as the end mark, so a new column needs an
        // entry in the names, the codes and the widths alike.
        static const ColumnSpec& layout()
        {
            static const char* const hidden[] = {"id", "ddvid", ""};
            static const char* const shown[] = {"opis", "DDV", ""};
            static const int codes[] = {6, 6, 0};
            static const int widths[] = {20, 30, 0};
            static const ColumnSpec lines ("test_", hidden, shown, codes, widths);
            return lines;
        }

        LineGrid() : PregledBaze ("SELECT id,opis,ddvid,DDV FROM vrstica ORDER BY id", 1, layout()) {}

        // The table hands over ownership of the existing component, which must be returned or
        // deleted here. The DDV column passes it on to DDVCombo; elsewhere it is deleted and
        // nullptr leaves the cell to be painted as text.
        juce::Component* refreshComponentForCell (int row, int column, bool, juce::Component* existing) override
        {
            if (getAttributeNameForColumnId (column) == "DDV")
                return DDVCombo::refreshForCell (existing, *this, row, column);
            delete existing;
            return nullptr;
        }

        // Returns nullptr when the row has no component on screen. The grid therefore has to be
        // sized, visible and settled before this is called.
        DDVCombo* comboOfRow (int row)
        {
            return dynamic_cast<DDVCombo*> (table.getCellComponent (getColumnIdForAttributeName ("DDV"), row));
        }
    };

    /** The form's rows as the user fills them. */
    struct EditorForm
    {
        // The pointers lead into the editor's own rows, so the editor must outlive this object.
        // The kind row is dereferenced at once, so an editor without it cannot be used here.
        explicit EditorForm (juce::Component& editor)
            : opis (rowCaptioned<juce::TextPropertyComponent> (editor, "ddv_opis")),
              stopnja (rowCaptioned<juce::TextPropertyComponent> (editor, "ddv_stopnja")),
              kind (rowsOf<juce::ComboBox> (*rowCaptioned<juce::ChoicePropertyComponent> (editor, "ddv_tip"))[0])
        {
        }

        // The item index doubles as the stored kind: index 2 is saved as tip 2.
        void fill (const juce::String& description, const juce::String& rate, int tip)
        {
            opis->setText (description);
            stopnja->setText (rate);
            kind->setSelectedItemIndex (tip);
        }

        juce::TextPropertyComponent* opis;
        juce::TextPropertyComponent* stopnja;
        juce::ComboBox* kind;
    };

    //==============================================================================
    using VatTable = PartnersTest;

    // Rate 20 is inactive, so it is skipped for kind 1, and 30 wins over 31, which is active too
    // but comes later. Kind 2 has only rate 32.
    TEST_F (VatTable, findIDTakesTheFirstActiveRateOfAKindInTheTablesOrder)
    {
        db.exec ("DELETE FROM ddv");
        db.exec ("INSERT INTO ddv (id,opis,stopnja,tip,active) VALUES (20,'Stara',20,1,0),(30,'Prva',22,1,1),"
                 "(31,'Druga',21,1,1),(32,'Nizka',9.5,2,1)");
        // Makes DDV read the rows just inserted instead of keeping what it loaded earlier.
        restartVatTable();

        auto* table = DDV::getInstance();
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->findID (1), 30) << "the deleted 20 is not a default any more";
        EXPECT_EQ (table->findID (2), 32);

        // The earlier lookups succeeded; clearing the log makes sure the errors below come from
        // the kind and the ids that do not exist.
        log.clear();
        EXPECT_EQ (table->findID (4), -1);
        EXPECT_TRUE (log.contains ("<DDV::findID> FATAL ERROR: index -1"));
        // An unknown id gives the rate 0.0 and the kind -1 instead of stopping the program.
        EXPECT_EQ (table->findStopnja (99), 0.0);
        EXPECT_EQ (table->findTip (99), -1);
        EXPECT_TRUE (log.contains ("<DDV::findTip> FATAL ERROR: index -1"));
    }

    // With no rates at all the table object still exists, and both controls keep their one fixed
    // entry.
    TEST_F (VatTable, anEmptyTableOffersOnlyNotSelected)
    {
        db.exec ("DELETE FROM ddv");
        restartVatTable();

        EXPECT_EQ (DDV::getInstance()->findID (1), -1);

        juce::Value vat (juce::var (0));
        auto choice = DDVChoicePropertyComponent::loadAndCreate (vat, "DDV");
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (offeredBy (*choice), juce::StringArray ({"Ni izbrano"}));

        // The grid selects from this table; it stays empty, as the grid serves only to construct
        // the combo.
        db.exec ("CREATE TABLE vrstica (id INT PRIMARY KEY, opis TEXT, ddvid INT, DDV TEXT)");
        LineGrid grid;
        DDVCombo combo (grid);
        EXPECT_EQ (itemsOf (combo), juce::StringArray ({"Ni izbrano"}));
    }

    TEST_F (VatTable, aRateDeletedBeforeAStartKeepsItsRateAndKindForTheLinesThatNameIt)
    {
        db.exec ("UPDATE ddv SET active=0 WHERE id=7");
        db.exec ("CREATE TABLE vrstica (id INT PRIMARY KEY, opis TEXT, ddvid INT, DDV TEXT)");
        db.exec ("INSERT INTO vrstica VALUES (1,'staro vino',7,'22,0 - Splošna stopnja - 22,0%'),(2,'novo vino',3,'')");
        restartVatTable();

        auto* table = DDV::getInstance();
        EXPECT_EQ (table->findStopnja (7), 22.0);
        EXPECT_EQ (table->findTip (7), 1);
        // Looking up a default skips deleted rates, unlike the lookups by id just above.
        EXPECT_EQ (table->findID (1), -1) << "rates 1 and 7 are both deleted";

        const auto general = u8 ("Splošna stopnja - 22,0%");
        // The starting value decides what is offered: 0 names no rate, 7 names the deleted one.
        juce::Value none (juce::var (0)), old (juce::var (7));
        EXPECT_FALSE (offeredBy (*DDVChoicePropertyComponent::loadAndCreate (none, "DDV")).contains (general));
        EXPECT_TRUE (offeredBy (*DDVChoicePropertyComponent::loadAndCreate (old, "DDV")).contains (general))
            << "a record that names it still shows it";

        // Size, desktop and visibility are needed for the table to create its cell components.
        LineGrid grid;
        grid.setSize (600, 200);
        grid.addToDesktop (0);
        grid.setVisible (true);
        settle();

        auto* oldLine = grid.comboOfRow (0);
        auto* newLine = grid.comboOfRow (1);
        ASSERT_TRUE (oldLine != nullptr && newLine != nullptr);
        EXPECT_EQ (oldLine->getText(), "22,0 - " + general);
        EXPECT_FALSE (itemsOf (*newLine).contains ("22,0 - " + general));
        // The line's DDV text was inserted empty, so this label was worked out from the id 3
        // alone.
        EXPECT_EQ (newLine->getText(), u8 ("9,5 - Znižana stopnja - 9,5%"));
        EXPECT_FALSE (grid.getRow (0)->hasAttribute ("modified")) << "showing a line writes nothing";
    }

    // Both threads ask for the table when none has been made yet and must receive the same object.
    // Repeating this 20 times gives a race more chances to show.
    TEST_F (VatTable, twoThreadsAskingFirstShareOneTable)
    {
        for (int round = 0; round < 20; ++round)
        {
            restartVatTable();
            // Works as a starting gate: each thread lowers it and spins until it reaches 0, so the
            // two calls to getInstance happen close together.
            std::atomic<int> waiting{2};
            DDV* seen[2] = {};
            auto ask = [&] (int i)
            {
                --waiting;
                while (waiting.load() > 0)
                    std::this_thread::yield();
                // Each thread writes its own element, and both are read only after the joins, so
                // the array needs no lock.
                seen[i] = DDV::getInstance();
            };
            std::thread first (ask, 0), second (ask, 1);
            first.join();
            second.join();

            ASSERT_NE (seen[0], nullptr);
            ASSERT_EQ (seen[0], seen[1]) << "round " << round;
            // The ddv table starts with 10 rates, so a table filled twice or only in part would
            // show here.
            EXPECT_EQ (seen[0]->getNumEntries(), 10);
            EXPECT_EQ (DDV::getInstance(), seen[0]);
        }
    }

    // The spaces of ' opis ' go and 22 gets one decimal after a comma, giving "opis - 22,0%". The
    // combo puts the rate in front once more: "22,0 - opis - 22,0%".
    TEST_F (VatTable, aLabelIsTheTrimmedDescriptionAndTheRateWithOneDecimal)
    {
        db.exec ("DELETE FROM ddv");
        db.exec ("INSERT INTO ddv (id,opis,stopnja,tip,active) VALUES (40,' opis ',22,1,1)");
        db.exec ("CREATE TABLE vrstica (id INT PRIMARY KEY, opis TEXT, ddvid INT, DDV TEXT)");
        restartVatTable();

        EXPECT_EQ (DDV::getInstance()->getLabel (0), "opis - 22,0%");
        // The table has one entry, so index 1 lies past the end and gives an empty text.
        EXPECT_EQ (DDV::getInstance()->getLabel (1), juce::String());

        LineGrid grid;
        DDVCombo combo (grid);
        EXPECT_EQ (itemsOf (combo), juce::StringArray ({"Ni izbrano", "22,0 - opis - 22,0%"}));
    }

    //==============================================================================
    using VatEditor = PartnersTest;

    // Each case fills a new form and presses OK. Comma and point both read as a decimal separator,
    // so "9,5" and "9.5" are stored as 9.50. A missing kind, rate or description is refused with
    // its own message.
    TEST_F (VatEditor, checksTheFormAndReadsTheRateWithTheTranslatedSeparator)
    {
        struct Case
        {
            const char *opis, *stopnja;
            int tip;
            const char* refusal; ///< null: stored
            const char* stored;
        };
        const Case cases[] = {
            {"Vejica", "9,5", 2, nullptr, "9.50"},
            {"Pika", "9.5", 2, nullptr, "9.50"},
            {"Brez vrste", "10", 0, "DDV tip napacen", nullptr},
            // The row refuses a negative rate as it does a text that is no
            // number: the rate keeps what it held.
            {"Negativna", "-1", 1, nullptr, "0.00"},
            {"Prazna", "", 1, "DDV stopnja ni podana", nullptr},
            {"", "22", 1, "DDV nima opisa", nullptr},
            {"Ne-stevilo", "abc", 5, nullptr, "0.00"},
        };

        for (auto& c : cases)
        {
            const auto before = db.value ("SELECT COUNT(*) FROM ddv");
            DDVEditor editor (ddv(), true);
            // The temporary only passes the texts on; the values stay in the editor's rows after
            // it is gone.
            EditorForm (editor).fill (c.opis, c.stopnja, c.tip);

            const bool saved = editor.okAction();
            if (c.refusal != nullptr)
            {
                EXPECT_FALSE (saved) << c.opis;
                EXPECT_EQ (editor.getErrorMessage(), juce::translate (c.refusal)) << c.opis;
                EXPECT_FALSE (editor.getCloseWindow());
                // A refused form must not have written anything, so the number of rates is
                // unchanged.
                EXPECT_EQ (db.value ("SELECT COUNT(*) FROM ddv"), before) << c.opis;
                continue;
            }

            ASSERT_TRUE (saved) << c.opis << ": " << editor.getErrorMessage();
            // Saving has put the new id into the editor's record, which makes it possible to read
            // back exactly this row.
            const auto id = std::to_string (editor.getRecord().id);
            EXPECT_EQ (db.value ("SELECT stopnja FROM ddv WHERE id=" + id), c.stored) << c.opis;
            EXPECT_EQ (db.value ("SELECT CONCAT(opis,'/',tip,'/',active) FROM ddv WHERE id=" + id),
                       std::string (c.opis) + "/" + std::to_string (c.tip) + "/1");
        }
    }

    // An insert form is filled from the selected rate, here 7 with 22.00. Saving it under a new
    // description must add a rate and leave the one it was copied from unchanged.
    TEST_F (VatEditor, insertStartsFromTheSelectedRateAndSaveAddsANewOne)
    {
        juce::Component parent;
        DDVTableButtonPropertyComponent row ("Uredi", "Stopnje DDV", "ddv", &parent);
        row.buttonClicked();
        auto* browserWindow = row.childWindow.get();
        auto* browser = screenOf<PregledBazeDDV> (browserWindow);
        ASSERT_NE (browser, nullptr);
        EXPECT_TRUE (browser->isEditing());
        for (int command : {0, 3, 5, 6})
            EXPECT_TRUE (hasVisibleButton (browserWindow, command)) << command;
        settle();

        EXPECT_EQ (browser->getRow (0)->getStringAttribute ("stopnja"), "22.00") << "highest rate first";
        const int rows = browser->getNumRows();
        browser->getTable().selectRow (0);

        // Command 6 on the browser's window opens the form, which the browser keeps in its own
        // childWindow.
        click (browserWindow, 6);
        auto* formWindow = browser->childWindow.get();
        auto* form = screenOf<DDVEditor> (formWindow);
        ASSERT_NE (form, nullptr);
        EditorForm fields (*form);
        EXPECT_EQ (fields.opis->getText(), u8 ("Splošna stopnja"));
        // The table text "22.00" appears in the form without its zero decimals.
        EXPECT_EQ (fields.stopnja->getText(), "22");
        EXPECT_EQ (fields.kind->getSelectedItemIndex(), 1);
        EXPECT_EQ (fields.kind->getItemText (1), "Splošna stopnja");

        fields.opis->setText ("Nova stopnja");
        log.clear();
        // The form is still open, so the second insert is turned away with a log entry, and
        // formWindow stays valid for the click below.
        click (browserWindow, 6);
        EXPECT_TRUE (log.contains ("one window is still open")) << "one form at a time";
        click (formWindow, 1);
        pump();

        EXPECT_EQ (browser->childWindow.get(), nullptr);
        EXPECT_EQ (db.value ("SELECT CONCAT(stopnja,'/',tip) FROM ddv WHERE opis='Nova stopnja'"), "22.00/1");
        // Rate 7 served as the template and has to keep its description, rate, kind and active
        // flag.
        EXPECT_EQ (db.value ("SELECT CONCAT(opis,'/',stopnja,'/',tip,'/',active) FROM ddv WHERE id=7"),
                   u8 ("Splošna stopnja/22.00/1/1").toStdString());
        EXPECT_EQ (browser->getNumRows(), rows + 1) << "the browser shows the new rate at once";
    }

    // The rate is deactivated between opening the form and saving it. The save writes active back
    // as 1 on the same id and does not insert a copy.
    TEST_F (VatEditor, updateOfARateDeletedMeanwhileMakesItActiveAgain)
    {
        PregledBazeDDV browser (1);
        settle();
        for (auto* r : browser.getRows())
            if (r->getIntAttribute ("id") == 3)
                browser.selectedRowElement = r;
        ASSERT_TRUE (browser.editAction());
        auto* formWindow = browser.childWindow.get();
        ASSERT_NE (screenOf<DDVEditor> (formWindow), nullptr);

        db.exec ("UPDATE ddv SET active=0 WHERE id=3");
        click (formWindow, 1);
        EXPECT_EQ (db.value ("SELECT active FROM ddv WHERE id=3"), "1");
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM ddv"), "10") << "an update, no new row";
    }

    // Row 0 is rate 7, the highest. The first attempt is answered with 0 and changes nothing, the
    // second with 1 and deactivates it.
    TEST_F (VatEditor, deleteDeactivatesTheSelectedRateAtOnce)
    {
        PregledBazeDDV browser (1);
        settle();
        const int rows = browser.getNumRows();
        browser.getTable().selectRow (0);

        dialogs.thenAnswer (0);
        // Returns true although the question was declined, so the result does not tell whether a
        // rate was deleted; the database does.
        EXPECT_TRUE (browser.buttonAction (5));
        EXPECT_EQ (dialogs.getShown().back().text, u8 ("Želite izbrisati 'Splošna stopnja' ?"));
        EXPECT_EQ (db.value ("SELECT active FROM ddv WHERE id=7"), "1");

        // Selected again, so that the second attempt does not depend on the selection having
        // survived the first.
        browser.getTable().selectRow (0);
        dialogs.thenAnswer (1);
        EXPECT_TRUE (browser.buttonAction (5));
        EXPECT_EQ (db.value ("SELECT active FROM ddv WHERE id=7"), "0");
        EXPECT_EQ (browser.getNumRows(), rows - 1);
        EXPECT_EQ (DDV::getInstance()->findStopnja (7), 22.0) << "lookups keep the rate until the next start";
    }

    //==============================================================================
    class VatCombo : public PartnersTest
    {
    protected:
        void SetUp() override
        {
            PartnersTest::SetUp();
            db.exec ("CREATE TABLE vrstica (id INT PRIMARY KEY, opis TEXT, ddvid INT, DDV TEXT)");
            // The middle line has another rate than its neighbours, so a value taken from the
            // wrong line would show.
            db.exec ("INSERT INTO vrstica VALUES (1,'rdece',7,''),(2,'belo',3,''),(3,'penina',7,'')");
            grid = std::make_unique<LineGrid>();
            grid->setSize (600, 200);
            grid->addToDesktop (0);
            grid->setVisible (true);
            settle();
        }

        void TearDown() override
        {
            // The grid goes before the base fixture takes down what the grid was built on.
            grid.reset();
            PartnersTest::TearDown();
        }

        std::unique_ptr<LineGrid> grid;
    };

    TEST_F (VatCombo, choosingNotSelectedWritesZeroAndTheTextIntoTheLine)
    {
        auto* combo = grid->comboOfRow (1);
        ASSERT_NE (combo, nullptr);
        // Item ids are the rate's id plus 1, because a juce::ComboBox uses 0 for no selection.
        // Rate 3 is item 4, and item 1 stands for "Ni izbrano" and is written as 0.
        EXPECT_EQ (combo->getSelectedId(), 3 + 1);

        // The synchronous notification updates the line before the call returns, so it can be
        // checked at once.
        combo->setSelectedId (1, juce::sendNotificationSync);
        auto* line = grid->getRow (1);
        EXPECT_EQ (line->getStringAttribute ("ddvid"), "0");
        EXPECT_EQ (line->getStringAttribute ("DDV"), "Ni izbrano");
        EXPECT_TRUE (line->getBoolAttribute ("modified"));
        EXPECT_FALSE (grid->getRow (0)->hasAttribute ("modified"));

        // The grid reuses its combos for other lines; each shows its own line.
        grid->comboOfRow (0)->setRowAndColumn (1, combo->getColumn());
        // Gives a late change notice of the rebound combo the chance to arrive; only then does the
        // check on row 0 mean anything.
        pump();
        EXPECT_EQ (grid->comboOfRow (0)->getSelectedId(), 1);
        EXPECT_EQ (grid->getRow (0)->getStringAttribute ("ddvid"), "7") << "rebinding writes nothing";
    }

    // A plain juce::ComboBox steps through its own items on these keys, which would change the
    // line's rate. DDVCombo has to let them through, so that they move the table's selection
    // instead.
    TEST_F (VatCombo, arrowKeysOnTheFocusedComboMoveTheTablesSelection)
    {
        auto* combo = grid->comboOfRow (1);
        ASSERT_NE (combo, nullptr);
        grid->getTable().selectRow (1);
        // Under a window manager the window takes the focus only once the
        // manager has mapped it.
        for (int i = 0; i < 100 && !combo->hasKeyboardFocus (false); ++i)
        {
            combo->grabKeyboardFocus();
            pump (20);
        }
        // After 100 tries without the focus the test stops here, because the keys would not reach
        // the combo.
        ASSERT_TRUE (combo->hasKeyboardFocus (false));

        auto* peer = grid->getPeer();
        ASSERT_NE (peer, nullptr);
        // Sent through the window's peer, so the key goes to the focused combo first and on to its
        // parents only if the combo does not consume it.
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (grid->getTable().getSelectedRow(), 2);
        // Twice up from row 2 passes the combo's own row 1 and ends at row 0.
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
        EXPECT_EQ (grid->getTable().getSelectedRow(), 0);

        // A change that the combo might have announced with a delay would reach the line here,
        // before its rate is checked.
        pump();
        EXPECT_EQ (grid->getRow (1)->getStringAttribute ("ddvid"), "3") << "the rate stays";
        EXPECT_FALSE (grid->getRow (1)->hasAttribute ("modified"));
        EXPECT_TRUE (log.contains ("<DDVCombo::keyPressed> not consuming this key"));
    }
} // namespace
