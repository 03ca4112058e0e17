/*
 * Checks the VAT chooser in the cells of the invoice line grid, here without a document window.
 * Each test builds a grid over document 40, shows it so that cells exist, fetches the chooser of a
 * row and compares it with the row's attributes. Edit mode has to be set before the grid is shown,
 * as it decides whether a chooser is made.
 */
#include "tests/partners/PartnersFixture.h"
#include "tests/support/TestDocument.h"

#include "invoices/PregledBazePostavka.h"
#include "partners/DDVCombo.h"

namespace
{
    /** A document with two lines: one at the general rate 7, one at the reduced rate 3. */
    class LineGridVat : public PartnersTest
    {
    protected:
        // The lines use different rates, so a chooser bound to the wrong row would show.
        void SetUp() override
        {
            PartnersTest::SetUp();
            TestDocument (db).id (40).tip (0).status (1).insert();
            TestDocument::freeLine (db, 40).ident ("a").opis ("vino").kolicina ("2").cena ("10").ddv (7).insert();
            TestDocument::freeLine (db, 40).ident ("b").opis ("kozarec").kolicina ("1").cena ("3").ddv (3).insert();
        }

        /** The grid on the desktop, so that its visible rows get their cells. */
        static void show (PregledBazePostavka& grid)
        {
            grid.setSize (900, 200);
            grid.addToDesktop (0);
            grid.setVisible (true);
            grid.updateTableContent();
            settle();
        }

        // Gives null when the cell has no component or one of another kind.
        static DDVCombo* comboOfRow (PregledBazePostavka& grid, int row)
        {
            return dynamic_cast<DDVCombo*> (
                grid.getTable().getCellComponent (grid.getColumnIdForAttributeName ("DDV"), row));
        }
    };

    TEST_F (LineGridVat, anEditableGridShowsEachLinesRateInItsVatChooser)
    {
        PregledBazePostavka grid (nullptr, 40);
        grid.setEditMode (1);
        show (grid);

        auto* general = comboOfRow (grid, 0);
        auto* reduced = comboOfRow (grid, 1);
        ASSERT_TRUE (general != nullptr && reduced != nullptr);
        EXPECT_EQ (general->getText(), u8 ("22,0 - Splošna stopnja - 22,0%"));
        EXPECT_EQ (reduced->getText(), u8 ("9,5 - Znižana stopnja - 9,5%"));
        // Filling the chooser must not count as a choice, or merely opening a document would mark
        // its lines for saving.
        EXPECT_FALSE (grid.getRow (0)->hasAttribute ("modified")) << "showing a line writes nothing";
    }

    TEST_F (LineGridVat, choosingARateWritesItIntoTheLineAndNotSelectedWritesZero)
    {
        PregledBazePostavka grid (nullptr, 40);
        grid.setEditMode (1);
        show (grid);

        auto* combo = comboOfRow (grid, 1);
        ASSERT_NE (combo, nullptr);
        // A combo box reserves id 0 for no selection, so VAT id 7 is item 8 and id 0 is item 1.
        // The synchronous notification updates the row before the next line reads it.
        combo->setSelectedId (7 + 1, juce::sendNotificationSync);
        EXPECT_EQ (grid.getRow (1)->getIntAttribute ("ddvid"), 7);
        EXPECT_TRUE (grid.getRow (1)->hasAttribute ("modified"));

        // Fetched again because the change may have replaced the cell's component.
        combo = comboOfRow (grid, 1);
        ASSERT_NE (combo, nullptr);
        combo->setSelectedId (0 + 1, juce::sendNotificationSync);
        EXPECT_EQ (grid.getRow (1)->getIntAttribute ("ddvid"), 0);
    }

    TEST_F (LineGridVat, aGridThatIsNotEditableHasNoChooser)
    {
        PregledBazePostavka grid (nullptr, 40);
        show (grid);
        EXPECT_EQ (comboOfRow (grid, 0), nullptr);
    }
} // namespace
