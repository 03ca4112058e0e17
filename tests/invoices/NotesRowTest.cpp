/*
 * Checks the notes row of an invoice, whose button opens a list of VAT clauses to put into the
 * notes. The row and the test share one juce::Value, so each change the row makes can be read from
 * notes. Clauses arrive by three ways: set by number, added as a correction note, or picked in the
 * child window. Closing or swapping that window takes effect after pump().
 */
#include "tests/invoices/TotalsFixture.h"

#include "invoices/IzjavaValButton.h"
#include "partners/PregledBazeKlavzule.h"

namespace
{
    class NotesRow : public TotalsTest
    {
    protected:
        void SetUp() override
        {
            TotalsTest::SetUp();
            document.setSize (600, 400);
            // The texts are read from the seeded table, so the expectations follow its wording.
            c1 = clause (1);
            c2 = clause (2);
            c4 = clause (4);
        }

        juce::String clause (int id)
        {
            return juce::String::fromUTF8 (
                db.value ("SELECT besedilo FROM ddv_klavzule WHERE id=" + std::to_string (id)).c_str());
        }

        PregledBazeKlavzule* openList()
        {
            row.buttonClicked();
            settle();
            return screenOf<PregledBazeKlavzule> (row.childWindow.get());
        }

        // Returns void because FAIL() requires it. The row is selected before the click is
        // reported, as with a real click.
        void choose (PregledBazeKlavzule& list, const juce::String& text)
        {
            for (int i = 0; i < list.getNumRows(); ++i)
                if (list.getRow (i)->getStringAttribute ("besedilo") == text)
                {
                    list.getTable().selectRow (i);
                    list.cellClicked (i, 1, mouseEventAt (list, {5, 5}));
                    return;
                }
            FAIL() << "no clause " << text;
        }

        // document and notes are declared before row, which is built from them and must be
        // destroyed first.
        juce::Component document;
        juce::Value notes;
        IzjavaValButton row{notes, "Opombe", &document};
        juce::String c1, c2, c4;
    };

    // Clauses 1 and 2 are removed wherever they stand, in any letter case, then the wanted one is
    // added as the last line; 0 adds none. "Dostava", clause 1 in capitals and clause 2 thus
    // become "Dostava", without a trailing line break.
    TEST_F (NotesRow, theBuyersClauseReplacesTheOtherAndKeepsTheFreeLines)
    {
        const struct
        {
            const char* name;
            juce::String before;
            int which;
            bool clause1Missing;
            juce::String after;
        } cases[] = {
            {"clause 2 for clause 1", "Dostava v petek\n" + c1, 2, false, "Dostava v petek\n" + c2},
            {"only clause 1, then none", c1, 0, false, ""},
            {"clause 1 into empty notes", "", 1, false, c1},
            {"clause 2 after a free line", "a", 2, false, "a\n" + c2},
            {"any letter case", "Dostava\n" + c1.toUpperCase() + "\n" + c2, 0, false, "Dostava"},
            {"clause 1 without a row", "a\nb", 0, true, "a\nb"},
        };
        for (const auto& c : cases)
        {
            // The deletion lasts for the rest of the test, so this case has to stay last in the
            // table.
            if (c.clause1Missing)
                db.exec ("DELETE FROM ddv_klavzule WHERE id=1");
            notes = c.before;
            row.nastaviKlavzulo (c.which);
            EXPECT_EQ (notes.toString(), c.after) << c.name;
        }
    }

    // Nothing looks for an existing note, so two calls give two lines. Empty notes get the clause
    // without a leading line break.
    TEST_F (NotesRow, theCorrectionNoteIsAddedAsALineEachTime)
    {
        row.dodajKlavzuloPopravek();
        EXPECT_EQ (notes.toString(), c4);

        notes = "x";
        row.dodajKlavzuloPopravek();
        row.dodajKlavzuloPopravek();
        EXPECT_EQ (notes.toString(), "x\n" + c4 + "\n" + c4);
    }

    TEST_F (NotesRow, aPickedClauseBecomesTheNotesOrTheirLastLine)
    {
        EXPECT_EQ (row.getButtonText(), "...");
        auto* list = openList();
        ASSERT_NE (list, nullptr);
        EXPECT_FALSE (list->isEditing());
        EXPECT_EQ (dynamic_cast<MostrelWindow*> (row.childWindow.get())->getTitle(), TRANS ("DDV klavzule"));
        choose (*list, c2);
        EXPECT_EQ (notes.toString(), c2);
        // The notes are written during the click, but the window goes away only once the pending
        // messages have run.
        pump();
        EXPECT_EQ (row.childWindow.get(), nullptr);
        EXPECT_EQ (openWindows(), 0);

        notes = "Hvala";
        list = openList();
        ASSERT_NE (list, nullptr);
        choose (*list, c1);
        EXPECT_EQ (notes.toString(), "Hvala\n" + c1);
        EXPECT_EQ (row.getText(), "Hvala\n" + c1) << "the row shows the notes";
    }

    TEST_F (NotesRow, selectWithoutARowChangesNothing)
    {
        db.exec ("DELETE FROM ddv_klavzule");
        notes = "Hvala";
        ASSERT_NE (openList(), nullptr);
        auto* window = row.childWindow.get();

        // An empty list has no row to click, so the exit value is set and the listener called by
        // hand. The missing row must be logged, with the notes and the window left alone.
        window->setExitValue (7);
        row.changeListenerCallback (window);
        EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
        EXPECT_EQ (notes.toString(), "Hvala");
        EXPECT_EQ (row.childWindow.get(), window) << "the window stays the row's";
    }

    TEST_F (NotesRow, editingOpensTheEditingListWhoseSaveBringsBackTheChoosingOne)
    {
        row.buttonClicked();
        row.buttonClicked();
        EXPECT_EQ (openWindows(), 1) << "a second click brings the open window forward";

        // Command 3 switches to the editing list. The window pointer is read anew after each
        // pump(), since the switch may put another window in its place.
        click (row.childWindow.get(), 3);
        pump();
        auto* editing = screenOf<PregledBazeKlavzule> (row.childWindow.get());
        ASSERT_TRUE (editing != nullptr && editing->isEditing());
        for (int command : {0, 4, 3, 5, 6})
            EXPECT_TRUE (hasVisibleButton (row.childWindow.get(), command)) << command;
        EXPECT_EQ (openWindows(), 1);

        // Command 4 leads back to the choosing list, and command 0 below closes the window for
        // good.
        click (row.childWindow.get(), 4);
        pump();
        auto* choosing = screenOf<PregledBazeKlavzule> (row.childWindow.get());
        ASSERT_NE (choosing, nullptr);
        EXPECT_FALSE (choosing->isEditing());
        EXPECT_TRUE (hasVisibleButton (row.childWindow.get(), 3));
        EXPECT_EQ (openWindows(), 1);

        click (row.childWindow.get(), 0);
        pump();
        EXPECT_EQ (row.childWindow.get(), nullptr);
    }
} // namespace
