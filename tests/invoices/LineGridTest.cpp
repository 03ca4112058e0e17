/*
 * Exercises the invoice line grid, PregledBazePostavka, mostly through a document window and
 * against a seeded database. A test opens a document, changes lines through the grid's methods or
 * by writing row attributes, then reads back the row, the cell components, the dialogs shown or
 * the stored rows. A row is an XML element: its attributes hold the cell values as text, and flags
 * beside them mark it as inserted, modified or deleted. Edit mode is set before the lines are
 * reloaded, and show() must run before a test asks the table for a cell component. Numbers are
 * mostly compared through Decimal instead of as text.
 */
#include "tests/invoices/TotalsFixture.h"

#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/DDVCombo.h"
#include "ui/browser/EditableText.h"

namespace
{
    /** Documents 40 (an invoice with three lines) and 44, 45 (empty) on the
        seeded VAT rates, with grids shown on the desktop so that their visible
        cells get their components. */
    class LineGrid : public TotalsTest
    {
    protected:
        // Runs the base set-up first, because the inserts below need its database and refer to VAT
        // ids 7 and 3.
        void SetUp() override
        {
            TotalsTest::SetUp();
            // Document 45 gets type 12, whose quantities are negative on an editable grid, so
            // lines carried over from 40 must change their sign.
            for (auto [id, tip] : {std::pair{40, 0}, {44, 0}, {45, 12}})
                TestDocument (db).id (id).tip (tip).metoda (1).popust (0).status (10).insert();
            // The quantities 2, 1 and 4 differ, and the middle 1 is what a later test expects to
            // find unsigned on a deleted line. The last argument is the VAT id.
            addLine (40, "2", "10", "0", 7);
            addLine (40, "1", "3", "5", 3);
            addLine (40, "4", "2.5", "0", 7);
        }

        // The size comes before the refresh because a table without height has no visible rows:
        // getCellComponent would then return null and the tests that open editors would fail.
        // Tests that only read row attributes can do without this call.
        static void show (PregledBazePostavka& grid)
        {
            grid.setSize (1000, 300);
            grid.addToDesktop (0);
            grid.setVisible (true);
            grid.updateTableContent();
            settle();
        }

        /** A window over document id of that type whose grid is loaded and editable. */
        static std::unique_ptr<DocumentWindow> openEditable (int id, int tip)
        {
            // Edit mode is switched on before the reload, so the lines are loaded by a grid that
            // is already editable. The grid is reached through the window, so a caller must keep
            // the returned pointer for as long as it uses the grid.
            auto window = openDocument (id, tip, 1);
            window->getLineGrid()->setEditMode (1);
            window->getLineGrid()->reloadPostavke();
            return window;
        }

        /** A stored lot as the warehouse picker hands one over. */
        static Hramba lot (int articleId, const char* name, int kind)
        {
            // The lot's id is derived from the article's but never equal to it: article 13 gives
            // lot 313. Together with the distinct values for store, bill of materials and count,
            // this exposes an attribute filled from the wrong member.
            Hramba h;
            h.id = 300 + articleId;
            h.artikel.id = articleId;
            h.artikel.ime = name;
            h.artikel.tip.id = kind;
            h.artikel.cena = 4.2;
            h.artikel.ddv.id = 3;
            h.artikel.ddv.stopnja = 9.5;
            h.artikel.enota.oznaka = "kos";
            h.skladisce.id = 2;
            h.kosovnica = 9;
            h.stevilo = 60;
            return h;
        }

        // Inserted lines are looked for at the end of the grid. The grid must hold at least one
        // row, since with none the index would be -1 and there would be nothing to dereference.
        static juce::XmlElement& lastRow (PregledBazePostavka& grid) { return *grid.getRow (grid.getNumRows() - 1); }

        // A missing attribute reads as an empty string, so a comparison with a non-empty text also
        // proves that the attribute is there.
        static juce::String text (const juce::XmlElement& row, const char* name)
        {
            return row.getStringAttribute (name);
        }
    };

    // Types 0, 1, 6 and 12 start a line with quantity 1, types 2 and 10 with 0. At a price of 4.2
    // the value is therefore 1 x 4.2 = 4.2 or 0 x 4.2 = 0.
    TEST_F (LineGrid, anArticleLineTakesItsLotAndStartsWithTheQuantityOfTheDocumentType)
    {
        struct Case
        {
            int tip;
            const char* kolicina;
            const char* vrednost; // after the refresh that follows the addition
        };
        for (const auto c : {Case{0, "1", "4.2"}, Case{1, "1", "4.2"}, Case{6, "1", "4.2"}, Case{12, "1", "4.2"},
                             Case{2, "0", "0"}, Case{10, "0", "0"}})
        {
            SCOPED_TRACE (c.tip);
            auto window = openDocument (44, c.tip, 1);
            auto& grid = *window->getLineGrid();
            grid.reloadPostavke();
            // insertArtikel receives the document but no lot, so the lot has to be handed to the
            // grid first.
            grid.setIDN (lot (13, "Penina", 3), 1);
            grid.insertArtikel (window->getRacun());

            // Stops the case here if nothing was added, because lastRow needs a row.
            ASSERT_EQ (grid.getNumRows(), 1);
            auto& row = lastRow (grid);
            EXPECT_EQ (text (row, "Kolicina"), c.kolicina);
            EXPECT_EQ (Decimal::fromText (text (row, "Vrednost")), Decimal::fromText (c.vrednost));
            // The code is the article id, a dash and the first three letters of the name: 13 and
            // Penina give 13-Pen. This lot has no batch label, so no third part follows.
            EXPECT_EQ (text (row, "Ident"), "13-Pen");
            EXPECT_EQ (text (row, "Naziv"), "Penina");
            EXPECT_EQ (text (row, "id"), "auto");
            EXPECT_EQ (row.getIntAttribute ("racun"), 44);
            EXPECT_EQ (row.getIntAttribute ("rtip"), c.tip);
            // The line links to the lot, 300 + 13 = 313, and not to article 13.
            EXPECT_EQ (row.getIntAttribute ("link"), 313);
            EXPECT_EQ (row.getIntAttribute ("skladisce"), 2);
            EXPECT_EQ (row.getIntAttribute ("kosovnica"), 9);
            EXPECT_EQ (row.getIntAttribute ("zaloga"), 60);
            EXPECT_EQ (row.getIntAttribute ("ddvid"), 3);
            EXPECT_EQ (Decimal::fromText (text (row, "DDV")), Decimal::fromText ("9.5"));
            EXPECT_TRUE (SQLtoXml::isInserted (&row));
        }
    }

    // Both languages run on the same lot, and just the separator in the name may differ: a volume
    // of 0.75 becomes 0.75L with the English file and 0,75L with the Slovene one. The code gains
    // the batch label as its third part, 12-Reb-B7.
    TEST_F (LineGrid, aBottleLineNamesItsBatchWithTheTranslatedDecimalSeparator)
    {
        auto bottles = lot (12, "Rebula", 2);
        bottles.serija.oznaka = "B7";
        bottles.serija.letnik = 2016;
        bottles.serija.model.volumen = 0.75;
        bottles.serija.model.enota.oznaka = "L";

        // setCurrentMappings takes ownership of the raw pointer, hence the release(). The mappings
        // hold for the whole process, so each later TRANS call uses this file until another one is
        // set.
        auto useLanguage = [] (const char* file)
        {
            const auto text = juce::File (MOSTREL_RESOURCES_DIR).getChildFile (file).loadFileAsString();
            juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (text).release());
        };

        struct Case
        {
            const char* file;
            const char* naziv;
        };
        for (const auto c : {Case{"english.txt", "Rebula, 0.75L, 2016"}, Case{"slovensko.txt", "Rebula, 0,75L, 2016"}})
        {
            SCOPED_TRACE (c.file);
            // The language is set before the window is built, so that texts translated during
            // construction follow it too.
            useLanguage (c.file);
            auto window = openEditable (44, 0);
            auto& grid = *window->getLineGrid();
            // Without a visible table there would be no cell component in which the editor could
            // open.
            show (grid);
            grid.setIDN (bottles, 1);
            grid.insertArtikel (window->getRacun());

            EXPECT_EQ (text (lastRow (grid), "Ident"), "12-Reb-B7");
            EXPECT_EQ (text (lastRow (grid), "Naziv"), c.naziv);
            // Document 44 has no lines, so the added line is row 0.
            auto* editor = dynamic_cast<PregledBaze::EditableText*> (
                grid.getTable().getCellComponent (grid.getColumnIdForAttributeName ("Kolicina"), 0));
            ASSERT_NE (editor, nullptr);
            EXPECT_TRUE (editor->isBeingEdited()) << "the editor opens on the quantity";
        }
    }

    // Types into the quantity cell and leaves it. A refused text must keep the old value in both
    // the row and the cell and bring up one message, while an accepted one reaches the row without
    // a message.
    TEST_F (LineGrid, aNumberCellRefusesATextThatIsNotANumberAsTheFormRowsDo)
    {
        auto window = openEditable (40, 0);
        auto& grid = *window->getLineGrid();
        show (grid);
        const int quantity = grid.getColumnIdForAttributeName ("Kolicina");

        struct Case
        {
            const char* typed;
            const char* stored; ///< null: refused, the line keeps 5
        };
        for (const auto& c :
             {Case{"2x4", nullptr}, Case{"abc", nullptr}, Case{"1.2.3", nullptr}, Case{"3.5", "3.5"}, Case{"12", "12"}})
        {
            auto& row = *grid.getRow (0);
            // The cases share one window, so each puts 5 back first; otherwise an accepted 3.5
            // would be the starting value of the next case.
            row.setAttribute ("Kolicina", "5");
            ASSERT_TRUE (grid.showEditor (0, quantity)) << c.typed;
            auto* cell = dynamic_cast<juce::Label*> (grid.getTable().getCellComponent (quantity, 0));
            ASSERT_NE (cell, nullptr);
            // Counts the dialogs before the input, so that each case is judged by the difference
            // and not by messages from earlier cases.
            const auto boxes = dialogs.getShown().size();
            cell->getCurrentTextEditor()->setText (c.typed);
            // The argument false keeps the typed text, so the label commits it as it does when the
            // user leaves the cell; true would throw it away and test nothing.
            cell->hideEditor (false);
            pump();
            if (c.stored == nullptr)
            {
                EXPECT_EQ (Decimal::fromText (text (row, "Kolicina")), Decimal::fromInt (5)) << c.typed;
                ASSERT_EQ (dialogs.getShown().size(), boxes + 1) << c.typed;
                EXPECT_EQ (dialogs.getShown().back().text,
                           grid.getHeaderText ("Kolicina") + ": " + TRANS ("ni stevilo") + " \"" + c.typed + "\"");
                EXPECT_EQ (Decimal::fromText (cell->getText()), Decimal::fromInt (5)) << "the cell shows what it had";
            }
            else
            {
                EXPECT_EQ (Decimal::fromText (text (row, "Kolicina")), Decimal::fromText (c.stored)) << c.typed;
                EXPECT_EQ (dialogs.getShown().size(), boxes) << c.typed;
            }
        }
    }

    // The wine supplies the article and the price, the vessel supplies the link, the stock and the
    // last part of the code. The quantity comes from the argument of insertVino: 12.5 x 4.2 =
    // 52.50.
    TEST_F (LineGrid, aWineLineIsOfTheChosenQuantityFromTheVessel)
    {
        auto wine = lot (20, "Modri pinot", 4);
        // Differs from the 12.5 passed below on purpose of the check: a line built from this count
        // would be worth 12 x 4.2 = 50.40.
        wine.stevilo = 12; // the lot's whole-number count of the form
        posoda vessel;
        vessel.id = 77;
        vessel.oznaka = "C12";
        vessel.zaloga = 500.0;

        auto window = openEditable (44, 0);
        auto& grid = *window->getLineGrid();
        // insertVino takes neither the vessel nor the lot as an argument, so both must be set
        // before it is called.
        grid.setPosodaIDN (vessel, 1);
        grid.setIDN (wine, 1);
        grid.insertVino (window->getRacun(), 12.5);

        ASSERT_EQ (grid.getNumRows(), 1);
        auto& row = lastRow (grid);
        EXPECT_EQ (text (row, "Ident"), "20-Mod-C12");
        EXPECT_EQ (text (row, "Naziv"), "Modri pinot, " + TRANS ("OdprtoPostavkaOpis"));
        EXPECT_EQ (Decimal::fromText (text (row, "Kolicina")), Decimal::fromText ("12.5"));
        EXPECT_EQ (Decimal::fromText (text (row, "Vrednost")), Decimal::fromText ("52.50"));
        // Stock and link are the vessel's 500 and 77, not the lot's 12 and 320, and the lot's bill
        // of materials 9 is not carried over either.
        EXPECT_EQ (row.getIntAttribute ("zaloga"), 500);
        EXPECT_EQ (row.getIntAttribute ("link"), 77);
        EXPECT_EQ (row.getIntAttribute ("kosovnica"), 0);
        EXPECT_EQ (window->getLineGrid()->getTotals().vsota.toString2(), "52.50")
            << "the totals count the litres after the point";
    }

    // Without the setting a free line gets VAT id 7 and its rate of 22; with the setting at 3 it
    // gets id 3 and 9.5. The rate has to match the id in both cases, since the row stores the two
    // side by side.
    TEST_F (LineGrid, aFreeLineTakesTheRateOfItsVatIdAndNeedsALoadedResult)
    {
        struct Case
        {
            const char* setting;
            int ddvid;
            const char* stopnja;
        };
        for (const auto c : {Case{nullptr, 7, "22"}, Case{"3", 3, "9.5"}})
        {
            SCOPED_TRACE (c.ddvid);
            auto& settings = SettingsStore::current();
            if (c.setting != nullptr)
                settings.setValue (InvoiceSettingKeys::prostoAddArtikelDdvizdelka, c.setting);
            else
                settings.removeValue (InvoiceSettingKeys::prostoAddArtikelDdvizdelka);

            auto window = openEditable (44, 0);
            auto& grid = *window->getLineGrid();
            show (grid);
            ASSERT_TRUE (grid.insertAction (5, "STOR", "Prevoz"));
            // The setting lives in a shared store. It is removed as soon as the line has been
            // made, so that it does not reach the tests that follow.
            settings.removeValue (InvoiceSettingKeys::prostoAddArtikelDdvizdelka);

            auto& row = lastRow (grid);
            EXPECT_EQ (row.getIntAttribute ("artikel"), 1);
            EXPECT_EQ (row.getIntAttribute ("atip"), 5);
            EXPECT_EQ (text (row, "Ident"), "STOR");
            EXPECT_EQ (text (row, "Naziv"), "Prevoz");
            // A free line has no lot to take a stock from and carries this fixed large figure
            // instead.
            EXPECT_EQ (row.getDoubleAttribute ("zaloga"), 1e30);
            EXPECT_EQ (Decimal::fromText (text (row, "Kolicina")), Decimal::fromInt (1));
            EXPECT_EQ (Decimal::fromText (text (row, "Cena")), Decimal());
            EXPECT_EQ (row.getIntAttribute ("ddvid"), c.ddvid);
            EXPECT_EQ (Decimal::fromText (text (row, "DDV")), Decimal::fromText (c.stopnja));
            EXPECT_EQ (row.getIntAttribute ("rtip"), 0);

            auto* editor = dynamic_cast<PregledBaze::EditableText*> (
                grid.getTable().getCellComponent (grid.getColumnIdForAttributeName ("Ident"), 0));
            ASSERT_NE (editor, nullptr);
            EXPECT_TRUE (editor->isBeingEdited()) << "the editor opens on the code";
        }

        // After releaseData there is no loaded result to add a row to, so insertAction must report
        // false and leave the grid empty.
        PregledBazePostavka unloaded (nullptr, 0);
        unloaded.releaseData();
        EXPECT_FALSE (unloaded.insertAction (5, "STOR", "Prevoz"));
        EXPECT_EQ (unloaded.getNumRows(), 0);
    }

    // On an editable grid types 2 and 12 make a quantity negative and types 0 and 10 make it
    // positive, whatever sign was typed: 5 becomes -5 on type 2, and -5 becomes 5 on type 0. Zero
    // has no sign to change, so it is left as it is and the row is not flagged. A read-only grid
    // keeps the typed value.
    TEST_F (LineGrid, quantitiesTakeTheSignOfTheDocumentTypeOnlyOnAnEditableGrid)
    {
        struct Case
        {
            int tip;
            const char* typed;
            const char* stored;
            bool editable, modified;
        };
        for (const auto c :
             {Case{2, "5", "-5", true, true}, Case{12, "3", "-3", true, true}, Case{0, "-5", "5", true, true},
              Case{10, "-2", "2", true, true}, Case{2, "0", "0", true, false}, Case{0, "0", "0", true, false},
              Case{2, "5", "5", false, false}, Case{0, "-5", "-5", false, false}})
        {
            SCOPED_TRACE (juce::String (c.tip) + " " + c.typed + (c.editable ? " editable" : " read-only"));
            auto window = openDocument (44, c.tip, 1);
            auto& grid = *window->getLineGrid();
            grid.setEditMode (c.editable ? 1 : 0);
            grid.reloadPostavke();
            grid.insertAction (6, "x", "y");
            auto& row = lastRow (grid);
            // Without the inserted flag the row can show whether the sign rule marks it as
            // modified.
            row.removeAttribute ("inserted"); // as a stored line
            row.setAttribute ("Kolicina", c.typed);
            // The attribute was written directly, so the sign rule gets its chance to act in this
            // refresh.
            grid.updateTableContent();

            EXPECT_EQ (Decimal::fromText (text (row, "Kolicina")), Decimal::fromText (c.stored));
            EXPECT_EQ (row.hasAttribute ("modified"), c.modified);
        }
    }

    // Changing from type 0 to 2 turns the quantities 2 and 4 negative, gives these rows the new
    // type and flags them for saving. The middle row, deleted beforehand, must keep its quantity,
    // its old type and its deleted flag.
    TEST_F (LineGrid, aNewDocumentTypeSignsTheLiveLinesAndLeavesADeletedOneAlone)
    {
        auto window = openEditable (40, 0);
        auto& grid = *window->getLineGrid();
        ASSERT_EQ (grid.getNumRows(), 3);
        SQLtoXml::setDeleted (grid.getRow (1), true);

        // The document head and the grid are given the same type, head first, so that the two
        // agree while the lines are being signed.
        window->head.tip = 2;
        grid.nastaviTipRacuna (2);

        EXPECT_TRUE (SQLtoXml::isDeleted (grid.getRow (1)));
        EXPECT_EQ (Decimal::fromText (text (*grid.getRow (1), "Kolicina")), Decimal::fromInt (1)) << "unsigned";
        EXPECT_NE (grid.getRow (1)->getIntAttribute ("rtip"), 2);
        for (int i : {0, 2})
        {
            EXPECT_TRUE (Decimal::fromText (text (*grid.getRow (i), "Kolicina")).isNegative()) << i;
            EXPECT_EQ (grid.getRow (i)->getIntAttribute ("rtip"), 2);
            EXPECT_TRUE (grid.getRow (i)->hasAttribute ("modified"));
        }
        // getNumPostavk counts live lines, so the deleted one is left out although its row can
        // still be read above.
        EXPECT_EQ (grid.getNumPostavk(), 2);
    }

    // The value is quantity x price less the discount in percent, rounded to cents: 5 x 17.8 =
    // 89.00, and 10 % off leaves 80.10.
    TEST_F (LineGrid, theReturnKeyValuesTheLineInCents)
    {
        auto window = openEditable (44, 0);
        auto& grid = *window->getLineGrid();
        grid.insertAction (5, "x", "y");
        auto& row = lastRow (grid);
        row.setAttribute ("Cena", "17.8");
        row.setAttribute ("Kolicina", "5");
        row.setAttribute ("R", "10");
        grid.returnKeyPressed (0);
        EXPECT_EQ (Decimal::fromText (text (row, "Vrednost")), Decimal::fromText ("80.10"));

        // With the discount attribute gone, 1.5 x 0.333 = 0.4995, which is rounded to 0.50.
        row.removeAttribute ("R");
        row.setAttribute ("Cena", "0.333");
        row.setAttribute ("Kolicina", "1.5");
        grid.returnKeyPressed (0);
        EXPECT_EQ (Decimal::fromText (text (row, "Vrednost")), Decimal::fromText ("0.50"))
            << "a missing discount counts 0 and halves round away from zero";

        // A missing price counts as zero, so the earlier 0.50 has to be overwritten with 0 and
        // must not linger.
        row.removeAttribute ("Cena");
        grid.returnKeyPressed (0);
        EXPECT_EQ (Decimal::fromText (text (row, "Vrednost")), Decimal());
    }

    // Three rows cover the families: row 0 is an article line, row 1 a free line and row 2 a
    // deleted free line. An article line keeps its code, name and unit closed, a free line opens
    // them, and a deleted line has no editors in the columns tried. The value column is closed on
    // both live lines because it is calculated.
    TEST_F (LineGrid, cellsGetEditorsByColumnLineFamilyAndEditMode)
    {
        auto window = openEditable (44, 0);
        auto& grid = *window->getLineGrid();
        grid.setIDN (lot (13, "Penina", 3), 1);
        grid.insertArtikel (window->getRacun());
        grid.insertAction (5, "x", "y");
        grid.insertAction (5, "z", "w");
        SQLtoXml::setDeleted (grid.getRow (2), true);

        enum Editor
        {
            none,
            textCell,
            vatCombo
        };
        // Asks the grid for a cell as the table would, but with no component to reuse, so whatever
        // comes back is new and belongs to the caller, hence the delete. A component of another
        // kind yields -1, which matches no enumerator and so fails the comparison.
        auto editorOf = [&] (int row, const char* column)
        {
            auto* c = grid.refreshComponentForCell (row, grid.getColumnIdForAttributeName (column), false, nullptr);
            const auto kind = dynamic_cast<PregledBaze::EditableText*> (c) != nullptr ? textCell
                              : dynamic_cast<DDVCombo*> (c) != nullptr                ? vatCombo
                              : c != nullptr                                          ? -1
                                                                                      : none;
            delete c;
            return kind;
        };

        struct Case
        {
            int row;
            const char* column;
            int expected;
        };
        for (const auto c :
             {Case{0, "Kolicina", textCell}, Case{0, "Cena", textCell}, Case{0, "R", textCell},
              Case{0, "DDV", vatCombo}, Case{0, "Vrednost", none}, Case{0, "Ident", none}, Case{0, "Naziv", none},
              Case{0, "EM", none}, Case{1, "Ident", textCell}, Case{1, "Naziv", textCell}, Case{1, "EM", textCell},
              Case{1, "Kolicina", textCell}, Case{1, "Vrednost", none}, Case{2, "Kolicina", none}, Case{2, "DDV", none},
              Case{2, "Ident", none}})
            EXPECT_EQ (editorOf (c.row, c.column), c.expected) << c.row << " " << c.column;

        // Repeats the free line, the row with the most open columns above, to show that edit mode
        // 0 closes each of them.
        grid.setEditMode (0);
        for (const char* column : {"Kolicina", "Cena", "R", "DDV", "Ident", "Naziv", "EM"})
            EXPECT_EQ (editorOf (1, column), none) << "read-only " << column;
    }

    // The grid keeps the last clicked row in selectedRow, with -1 for none. A second single click
    // on that row clears both this memory and the table's selection.
    TEST_F (LineGrid, aClickOnTheRememberedRowDeselectsItAndADoubleClickEdits)
    {
        auto window = openEditable (40, 0);
        auto& grid = *window->getLineGrid();
        show (grid);
        const int cena = grid.getColumnIdForAttributeName ("Cena");

        // Selects the row before reporting the click, since a real click on a table row does both
        // in that order. The assertion leaves just this lambda, not the test.
        auto click = [&] (int row, int clicks)
        {
            auto& table = grid.getTable();
            table.selectRow (row);
            auto* cell = table.getCellComponent (cena, row);
            ASSERT_NE (cell, nullptr);
            grid.cellClicked (row, cena, mouseEventAt (*cell, {2, 2}, {}, clicks));
        };

        click (1, 1);
        EXPECT_EQ (grid.selectedRow, 1);
        EXPECT_EQ (grid.getTable().getSelectedRow(), 1);
        click (1, 1);
        EXPECT_EQ (grid.selectedRow, -1);
        EXPECT_EQ (grid.getTable().getNumSelectedRows(), 0);

        // One event with a click count of 2 stands for the double click. It must open the editor
        // in the clicked cell and also remember the row.
        click (2, 2);
        auto* editor = dynamic_cast<PregledBaze::EditableText*> (grid.getTable().getCellComponent (cena, 2));
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (editor->isBeingEdited());
        EXPECT_EQ (grid.selectedRow, 2);
    }

    // The answer 1 confirms, while 2 and 0 leave the line alone and make deleteAction return
    // false. On a line that is already deleted the same call restores it without a question and
    // returns true, so the result tells whether the line changed.
    TEST_F (LineGrid, deletingALineAsksForALiveOneAndRestoresADeletedOne)
    {
        struct Case
        {
            const char* what;
            bool select, deletedBefore;
            int answer; // -1: no question expected
            bool result, deletedAfter;
        };
        for (const auto c :
             {Case{"yes", true, false, 1, true, true}, Case{"no", true, false, 2, false, false},
              Case{"cancel", true, false, 0, false, false}, Case{"restore", true, true, -1, true, false}})
        {
            SCOPED_TRACE (c.what);
            auto window = openEditable (40, 0);
            auto& grid = *window->getLineGrid();
            show (grid);
            if (c.deletedBefore)
                SQLtoXml::setDeleted (grid.getRow (1), true);
            grid.getTable().selectRow (1);
            const auto before = dialogs.getShown().size();
            // The answer is queued before deleteAction runs, because the question is put and
            // answered inside that call.
            if (c.answer >= 0)
                dialogs.thenAnswer (c.answer);

            EXPECT_EQ (grid.deleteAction(), c.result);
            EXPECT_EQ (SQLtoXml::isDeleted (grid.getRow (1)), c.deletedAfter);
            EXPECT_FALSE (SQLtoXml::isDeleted (grid.getRow (0)));
            // The count proves that a live line brings exactly one question and a restored one
            // none.
            ASSERT_EQ (dialogs.getShown().size(), before + (c.answer >= 0 ? 1 : 0));
            if (c.answer >= 0)
            {
                EXPECT_EQ (dialogs.getShown().back().title, TRANS ("DeletePostavko"));
                EXPECT_EQ (dialogs.getShown().back().text, TRANS ("vprasanje brisi postavko"));
            }
            EXPECT_EQ (grid.getNumPostavk(), c.deletedAfter ? 2 : 3);
        }
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }

    // Having nothing to delete leads to a warning and the result false. Deleting the whole set
    // asks first: answer 2 keeps the three lines, answer 1 flags them.
    TEST_F (LineGrid, deletingWithoutASelectionOrLinesWarnsAndDeleteAllFlagsEveryLine)
    {
        auto window = openEditable (40, 0);
        auto& grid = *window->getLineGrid();
        show (grid);
        grid.getTable().deselectAllRows();
        EXPECT_FALSE (grid.deleteAction());
        ASSERT_FALSE (dialogs.getShown().empty());
        EXPECT_EQ (dialogs.getShown().back().title, TRANS ("Opozorilo"));
        EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Nobena postavka ni izbrana"));

        dialogs.thenAnswer (2);
        EXPECT_FALSE (grid.deleteAllAction());
        EXPECT_EQ (grid.getNumPostavk(), 3);

        dialogs.thenAnswer (1);
        EXPECT_TRUE (grid.deleteAllAction());
        EXPECT_EQ (dialogs.getShown().back().title, TRANS ("DeletePostavkoVse"));
        EXPECT_EQ (grid.getNumPostavk(), 0);
        // Deleting merely flags the rows, so they stay in the grid, and a later save still has
        // them at hand; the live count drops to 0 while the row count stays 3.
        EXPECT_EQ (grid.getNumRows(), 3);

        // With no lines the call ends in a warning instead of a question, so no answer is queued
        // here.
        auto empty = openEditable (44, 0);
        EXPECT_FALSE (empty->getLineGrid()->deleteAllAction());
        EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Racun ni postavk"));
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }

    TEST_F (LineGrid, theDiscountAndTheDocumentIdReachEveryLiveLine)
    {
        auto window = openEditable (40, 0);
        auto& grid = *window->getLineGrid();
        // Writing the attribute directly sets no modified flag, which lets the check below show
        // that nastaviPopust flags a row just when its discount changes.
        grid.getRow (1)->setAttribute ("R", "5");
        grid.nastaviPopust (5);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (Decimal::fromText (text (*grid.getRow (i), "R")), Decimal::fromInt (5)) << i;
        EXPECT_TRUE (grid.getRow (0)->hasAttribute ("modified"));
        EXPECT_FALSE (grid.getRow (1)->hasAttribute ("modified")) << "its discount was 5 already";
        EXPECT_TRUE (grid.getRow (2)->hasAttribute ("modified"));

        // Reloading clears the flags left by the discount, so that the ones checked after
        // nastaviRacun can only come from that call.
        grid.reloadPostavke();
        for (auto* row : grid.getRows())
            EXPECT_FALSE (row->hasAttribute ("modified")) << "a reload replaces every flag";

        grid.insertAction (5, "x", "y");
        grid.nastaviRacun (44);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (grid.getRow (i)->getIntAttribute ("racun"), 44);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (grid.getRow (i)->hasAttribute ("modified")) << i;
        // The new line takes the document id too but remains purely an inserted one: it has no
        // stored row yet that a modification could update.
        EXPECT_TRUE (SQLtoXml::isInserted (grid.getRow (3)));
        EXPECT_FALSE (grid.getRow (3)->hasAttribute ("modified"));
    }

    // Copies two live lines of document 40 to 45 after one was modified and another deleted in the
    // grid. The deleted line is not copied, hence 2 saved rows, and the modified flag must not
    // lead to an update of the source, hence 0.
    TEST_F (LineGrid, copiedLinesAreSavedAsNewLinesAndTheSourceStaysAsItWas)
    {
        // Read before the grid changes anything. Only document 40 has lines at this point, so the
        // whole table can be compared with its rows later.
        const auto source = db.rows ("SELECT id, racun, kolicina, cena, popust, ddv FROM postavka ORDER BY id");

        auto window = openEditable (40, 0);
        auto& grid = *window->getLineGrid();
        // Type 0 wants positive quantities, so the refresh turns -2 back into the stored 2. The
        // value is unchanged in the end, but the row now carries the flag the test needs.
        grid.getRow (0)->setAttribute ("Kolicina", "-2"); // turned back by the sign rule: flagged modified
        grid.updateTableContent();
        ASSERT_TRUE (grid.getRow (0)->hasAttribute ("modified"));
        SQLtoXml::setDeleted (grid.getRow (2), true);

        grid.kopirajPostavke (45);
        EXPECT_EQ (grid.saveInserted ("id", false), 2);
        EXPECT_EQ (grid.saveModified ({"id"}), 0);

        EXPECT_EQ (db.rows ("SELECT id, racun, kolicina, cena, popust, ddv FROM postavka WHERE racun=40 ORDER BY id"),
                   source);
        // The copies have ids of their own, so the id is left out of the comparison. The source
        // side skips source[2], the third line, which was deleted in the grid before copying.
        EXPECT_EQ (db.rows ("SELECT kolicina, cena, popust, ddv FROM postavka WHERE racun=45 ORDER BY id"),
                   db.rows ("SELECT kolicina, cena, popust, ddv FROM postavka WHERE racun=40 AND id<>" + *source[2][0]
                            + " ORDER BY id"));
    }

    // The grid belongs to document 45 and fetches the lines of 40. Each becomes an unsaved line
    // with id 0, the owner's document id and type, and a negative quantity because type 12 asks
    // for it.
    TEST_F (LineGrid, carriedLinesBecomeInsertedLinesOfTheOwnersDocument)
    {
        auto window = openEditable (45, 12);
        auto& grid = *window->getLineGrid();
        grid.prenesiPostavke (40);

        ASSERT_EQ (grid.getNumRows(), 3);
        for (auto* row : grid.getRows())
        {
            EXPECT_EQ (text (*row, "id"), "0");
            EXPECT_EQ (row->getIntAttribute ("racun"), 45);
            EXPECT_EQ (row->getIntAttribute ("rtip"), 12);
            EXPECT_TRUE (SQLtoXml::isInserted (row));
            EXPECT_TRUE (Decimal::fromText (text (*row, "Kolicina")).isNegative()) << "signed for type 12";
        }
        EXPECT_EQ (grid.saveInserted ("id", false), 3);
        // The lines are carried over as copies: the source still has its three after the save, and
        // the target has three of its own.
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM postavka WHERE racun=40"), "3");
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM postavka WHERE racun=45"), "3");
    }

    // The shortage flag alone is not enough: the same flagged row gets a red ground on an editable
    // grid and stays white on a read-only one.
    TEST_F (LineGrid, aLineShortOfStockIsPaintedRedOnlyOnAnEditableGrid)
    {
        for (const bool editable : {true, false})
        {
            SCOPED_TRACE (editable);
            auto window = openDocument (40, 0, 1);
            auto& grid = *window->getLineGrid();
            grid.setEditMode (editable ? 1 : 0);
            grid.reloadPostavke();
            grid.getRow (0)->setAttribute ("nizaloge", 1);

            // Paints one cell into an image on a white base, so a half-transparent red shows as
            // about 255, 128, 128, since half of 255 is 127.5. The inner block ends the Graphics
            // object before the pixel is read.
            juce::Image image (juce::Image::RGB, 60, 20, true);
            {
                juce::Graphics g (image);
                g.fillAll (juce::Colours::white);
                grid.paintCell (g, 0, grid.getColumnIdForAttributeName ("Naziv"), 60, 20, false);
            }
            const auto ground = image.getPixelAt (58, 2);
            if (editable)
            {
                EXPECT_GT (ground.getRed(), 240);
                EXPECT_NEAR (ground.getGreen(), 128, 3);
                EXPECT_NEAR (ground.getBlue(), 128, 3);
            }
            else
            {
                EXPECT_EQ (ground, juce::Colours::white);
            }
        }
    }
} // namespace
