/*
 * Checks the editor as a window: the layout of its strips and toolbox, the title, and which fields
 * and buttons a document offers when it is opened. Documents are stored with a given type and
 * status, opened by id and mode, and the resulting head, component bounds and enabled states are
 * compared. Layout tests derive the expected sizes from the content heights and button widths of
 * the running look and feel, so they do not depend on a certain font. Tests that open stored
 * documents also check what must stay untouched, such as the source of a copy.
 */
#include "tests/invoices/DocumentWindow.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/invoices/EditorFixture.h"

#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // The height the content asks for, in contrast to getHeight(), which is what the layout
    // granted.
    int contentOf (const std::unique_ptr<MostrelPropertyPanel>& panel)
    {
        return panel->getTotalContentHeight();
    }

    // Keeps the order of the keys, so comparing the result with shownButtons() checks the order of
    // the buttons too.
    juce::StringArray translated (std::initializer_list<const char*> keys)
    {
        juce::StringArray texts;
        for (auto* key : keys)
            texts.add (juce::translate (key));
        return texts;
    }

    // In the order in which the toolbox shows them. The array behind the list lives as long as
    // this namespace-scope object, so the tests may go on using it.
    const std::initializer_list<const char*> lineButtons = {"DodajArtikel",   "DodajVino",        "DodajDrugo",
                                                            "DodajStoritev",  "DodajProsto",      "Samoobdavcitev",
                                                            "DeletePostavko", "DeletePostavkoVse"};
} // namespace

// Sizes are computed with integer arithmetic in the order written: at width 800 the head panel
// takes 160, the buyer panel 320 and the order panel the last 320.
TEST_F (EditorTest, theStripsAndPanelsFollowTheWindowSizeAndTheStatus)
{
    // Statuses on both sides of 50, from which the payment strip appears.
    const int paid = addDocument (0, 3, 50), confirmed = addDocument (0, 2, 40);
    const struct
    {
        const char* name;
        int id, mode, width, height;
    } cases[] = {
        {"new document", 0, 0, 800, 800},
        {"confirmed document", confirmed, 14, 800, 800},
        {"partly paid document", paid, 14, 800, 800},
        {"low window", paid, 14, 800, 300},
    };

    for (const auto& c : cases)
    {
        auto editor = open (c.id, c.mode);
        // setSize() lays the children out at once, so the bounds can be read without running
        // messages.
        editor->setSize (c.width, c.height);
        const int w = c.width, h = c.height;

        const int header = editor->headerStrip.getHeight();
        // The header is as high as the tallest of its three panels but at most a quarter of the
        // window. In the low window of 300 the limit is 75, at 800 it is 200.
        EXPECT_LE (header, h / 4) << c.name;
        EXPECT_EQ (header, juce::jmin (h / 4, juce::jmax (contentOf (editor->headPanel), contentOf (editor->buyerPanel),
                                                          contentOf (editor->orderPanel))))
            << c.name;
        EXPECT_EQ (editor->headPanel->getBounds(), juce::Rectangle<int> (0, 0, w / 5, header)) << c.name;
        EXPECT_EQ (editor->orderPanel->getBounds(), juce::Rectangle<int> (w - 2 * w / 5, 0, 2 * w / 5, header))
            << c.name;
        EXPECT_EQ (editor->buyerPanel->getBounds(), juce::Rectangle<int> (w / 5, 0, w - 3 * w / 5, header)) << c.name;

        const auto bottom = editor->bottomStrip;
        EXPECT_LE (bottom.getHeight(), h / 5) << c.name;
        EXPECT_EQ (bottom.getBottom(), h) << c.name;
        // Notes and totals divide the bottom strip 7 to 3, which at width 800 gives 560 and 240.
        EXPECT_EQ (editor->notesPanel->getBounds(), bottom.withWidth (7 * w / 10)) << c.name;
        EXPECT_EQ (editor->totalsPanel->getBounds(), bottom.withTrimmedLeft (7 * w / 10)) << c.name;

        if (editor->head.status >= 50)
        {
            // The payment strip stands directly on the bottom strip and takes at most 17 percent
            // of the height: 136 of 800, or 51 of 300. At width 800 the status panel gets 320 on
            // the left and the payment notes the other 480.
            const auto strip = editor->paymentStrip;
            EXPECT_GT (strip.getHeight(), 0) << c.name;
            EXPECT_LE (strip.getHeight(), (int) (0.17 * h)) << c.name;
            EXPECT_EQ (strip.getBottom(), bottom.getY()) << c.name;
            EXPECT_EQ (editor->paymentNotesPanel->getBounds(), strip.withTrimmedLeft (w - 3 * w / 5)) << c.name;
            EXPECT_EQ (editor->statusPanel->getBounds(), strip.withWidth (w - 3 * w / 5)) << c.name;
        }
        else
        {
            // Below status 50 the panels must be given empty bounds, otherwise they would cover
            // the grid area.
            EXPECT_EQ (editor->paymentNotesPanel->getBounds(), juce::Rectangle<int>()) << c.name;
            EXPECT_EQ (editor->statusPanel->getBounds(), juce::Rectangle<int>()) << c.name;
        }
    }
}

TEST_F (EditorTest, theToolboxTakesItsWidestCaptionAndTheScrollBarUpToAThirdOfTheWindow)
{
    auto editor = open (0, 0);
    // The toolbox asks for five rows, or for its widest caption ("Briši vse
    // postavke" was cut to "Briši vse postav").
    const int r = getLabelRowHeight();
    int preferred = 5 * r + 10;
    // Only visible buttons count towards the width. The 4 is a margin of 2 on each side, and r - 2
    // is the height the buttons really get, as the bounds below confirm.
    for (auto* child : editor->toolboxComponent().getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->isVisible())
            preferred = juce::jmax (preferred, button->getBestWidthForHeight (r - 2) + 4);
    const int bar = editor->toolboxViewport.getScrollBarThickness();
    // Chosen so that a fifth of the window is 20 less than the captions need. With preferred at
    // 150 the window is 650 wide: a fifth is 130, a third 216, so the toolbox has to grow beyond a
    // fifth and has room to do so.
    const int width = (preferred - 20) * 5;
    editor->setSize (width, 800);

    EXPECT_EQ (editor->toolboxColumn.getWidth(), preferred + bar) << "more than a fifth when the captions need it";
    auto& box = editor->toolboxComponent();
    EXPECT_EQ (box.getWidth(), preferred);
    auto* first = editor->button ("DodajArtikel");
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (2, 2, preferred - 4, r - 2));

    // Now a third is less than the captions need, so the limit decides: with preferred at 150 the
    // window is 300 wide and the column 100.
    editor->setSize (2 * preferred, 800);
    EXPECT_EQ (editor->toolboxColumn.getWidth(), 2 * preferred / 3) << "never more than a third";
}

TEST_F (EditorTest, outsideEditModeTheCorrectionButtonsStandAtTheTop)
{
    auto editor = open (addDocument (0, 4, 30), 14);
    const int r = getLabelRowHeight();

    EXPECT_EQ (editor->shownButtons(), translated ({"CorrectInvoice", "CancelInvoice"}));
    // The first button starts 2 below the top and the next one a row of r + 2 lower, so the hidden
    // line buttons leave no gap above them.
    EXPECT_EQ (editor->button ("CorrectInvoice")->getY(), 2);
    EXPECT_EQ (editor->button ("CancelInvoice")->getY(), 2 + r + 2);
    // Ten rows: the eight line buttons and the two shown here.
    EXPECT_EQ (editor->toolboxComponent().getHeight(), (r + 2) * 10) << "the hidden buttons still count";
}

TEST_F (EditorTest, aNewDocumentTakesItsDefaultsFromTheSettings)
{
    // 3 is a remembered delivery method and must be taken over; 0 counts as nothing remembered,
    // and the method falls back to 5.
    for (int remembered : {3, 0})
    {
        SettingsStore::current().setValue (InvoiceSettingKeys::racunNacindostave, remembered);
        // The clock is bracketed around the opening, so a date the editor takes just as the day or
        // year turns still passes.
        ClockBracket opening;
        auto editor = open (0, 0);
        opening.close();
        const auto& head = editor->head;

        EXPECT_EQ (head.id, 0);
        EXPECT_TRUE (opening.shows (juce::String (head.leto), "%Y"));
        EXPECT_EQ (head.fubprem, 3);
        EXPECT_EQ (head.oznakapp, "PP1");
        EXPECT_EQ (head.blagajnaid, 5);
        EXPECT_EQ (head.blagajna, "B2");
        EXPECT_EQ (head.zaporedna, 1);
        EXPECT_EQ (head.oznaka, "PP1-B2-1");
        EXPECT_EQ (editor->oznakaValue.toString(), "PP1-B2-1");
        EXPECT_EQ (head.dobavnica, "PP1-B2-1");
        // Only the first ten characters are compared, which is the date without any time of day.
        for (auto* date : {&head.datum, &head.datumopravila, &head.datumvalute})
            EXPECT_TRUE (opening.shows (date->substring (0, 10), "%Y-%m-%d"));
        // Year and date must come from the same moment: a document dated 1 January but numbered in
        // the old year would land in the wrong series.
        EXPECT_EQ (juce::String (head.leto), head.datum.substring (0, 4)) << "numbered in the year it is dated";
        EXPECT_EQ (head.status, 10);
        EXPECT_EQ (head.avtor, 7);
        EXPECT_EQ ((int) editor->nacinplacilaValue.getValue(), 5);
        EXPECT_EQ ((int) editor->nacindostaveValue.getValue(), remembered == 3 ? 3 : 5);
        EXPECT_EQ (head.nacindostave, remembered == 3 ? 3 : 5);
        EXPECT_TRUE (editor->letoField->isEnabled());
        EXPECT_TRUE (editor->tipField->isEnabled());
        EXPECT_EQ (editor->shownButtons(), translated (lineButtons));
    }
}

TEST_F (EditorTest, aCopyKeepsTheBuyerMethodsDiscountNotesAndLinesUnderANewNumber)
{
    // The methods 2 and 4 differ from the default of 5, so a copy that fell back to the defaults
    // would be noticed. Reference, copy count and date are filled in because these are the ones a
    // copy must not take over.
    const int source =
        addDocument (0, 7, 30, currentYear(),
                     ", kupecracun, kupecdostava, nacinplacila, nacindostave, popust, besedilo, sklic, kopija, datum",
                     ", 20, 23, 2, 4, 5, 'Dostava v petek', 'SI00 2024-7', 2, '2024-03-01 10:00:00'");
    for (const char* qty : {"2", "3", "4"})
        addLine (source, qty, "10");
    // Both tables are read before the opening and again at the end, which proves that making a
    // copy writes nothing. The order by id keeps the comparison of the lines stable.
    const auto racunBefore = db.rows ("SELECT * FROM racun WHERE id=" + std::to_string (source));
    const auto linesBefore = db.rows ("SELECT * FROM postavka ORDER BY id");

    ClockBracket opening;
    auto editor = open (source, 0);
    opening.close();
    const auto& head = editor->head;

    EXPECT_EQ (head.kupecracun, 20);
    EXPECT_EQ (head.kupecdostava, 23);
    EXPECT_EQ (editor->kupec.id, 20);
    EXPECT_EQ (editor->prejemnik.id, 23);
    EXPECT_EQ (head.nacinplacila, 2);
    EXPECT_EQ (head.nacindostave, 4);
    EXPECT_EQ ((int) editor->nacinplacilaValue.getValue(), 2) << "a copy keeps the source's methods";
    EXPECT_EQ ((int) editor->nacindostaveValue.getValue(), 4);
    EXPECT_EQ (head.popust.toString2(), "5.00");
    EXPECT_EQ (editor->popustValue.toString(), "5,00");
    EXPECT_EQ (editor->besedilo.toString(), "Dostava v petek");

    EXPECT_EQ (head.id, 0);
    // The source has number 7 in the current year, so the copy takes 8.
    EXPECT_EQ (head.zaporedna, 8);
    EXPECT_EQ (head.oznaka, "PP1-B2-8");
    EXPECT_TRUE (opening.shows (head.datum.substring (0, 10), "%Y-%m-%d"));
    EXPECT_EQ (head.status, 10);
    EXPECT_EQ (head.sklic, "");
    EXPECT_EQ (head.kopija, 0);

    auto& grid = editor->grid();
    ASSERT_EQ (grid.getNumPostavk(), 3);
    for (auto* row : grid.getRows())
    {
        // The lines are marked as inserted and have id 0 and document 0, so they are new lines and
        // no longer refer to those of the source.
        EXPECT_TRUE (row->hasAttribute ("inserted"));
        EXPECT_EQ (row->getStringAttribute ("id"), "0");
        EXPECT_EQ (row->getIntAttribute ("racun"), 0);
    }
    // (2 + 3 + 4) * 10, the sum before the document's discount of 5 is taken off.
    EXPECT_EQ (grid.getTotals().vsota.toString2(), "90.00");

    EXPECT_EQ (db.rows ("SELECT * FROM racun WHERE id=" + std::to_string (source)), racunBefore);
    EXPECT_EQ (db.rows ("SELECT * FROM postavka ORDER BY id"), linesBefore);
}

TEST_F (EditorTest, aStoredDocumentOpensByItsStatusAndType)
{
    // Takes number 5 in the series of the invoices. The editable invoice stored as number 4
    // therefore opens with the label of the next number, 6, while issued documents keep the label
    // they were stored with.
    addDocument (0, 5, 30);
    const struct
    {
        const char* name;
        int tip, zaporedna, status;
        const char* label;
        bool editable;
        juce::StringArray buttons;
    } cases[] = {
        {"editable invoice", 0, 4, 10, "PP1-B2-6", true, translated (lineButtons)},
        {"issued invoice", 0, 5, 30, "PP1-B2-5", false, translated ({"CorrectInvoice", "CancelInvoice"})},
        {"issued quotation", 1, 2, 30, "PP1-B2-2", false, translated ({"CorrectInvoice"})},
    };

    for (const auto& c : cases)
    {
        // Each document is stored just before it is opened, so the rows of later cases cannot
        // influence the number of the first one.
        auto editor = open (addDocument (c.tip, c.zaporedna, c.status), 14);
        EXPECT_EQ (editor->head.oznaka, c.label) << c.name;
        EXPECT_EQ (editor->oznakaValue.toString(), c.label) << c.name;
        EXPECT_EQ (editor->letoField->isEnabled(), c.editable) << c.name;
        EXPECT_EQ (editor->grid().isEditing(), c.editable) << c.name;
        // The type is locked for each stored document, even where the year and the lines may still
        // be edited.
        EXPECT_FALSE (editor->tipField->isEnabled()) << c.name;
        EXPECT_EQ (editor->shownButtons(), c.buttons) << c.name;
        auto* discount = rowCaptioned<juce::PropertyComponent> (*editor, "Discount");
        ASSERT_NE (discount, nullptr) << c.name;
        EXPECT_EQ (discount->isEnabled(), c.editable) << c.name;
        // The payment dialog books payments; the head's Save never writes them.
        for (auto* caption : {"Stanje racuna", "Placana vrednost", "Placano dne", "Seznam placil", "Opombe placila"})
        {
            auto* row = rowCaptioned<juce::PropertyComponent> (*editor, caption);
            ASSERT_NE (row, nullptr) << c.name << ": " << caption;
            EXPECT_FALSE (row->isEnabled()) << c.name << ": " << caption;
        }
    }
    // Opening a readable document must not raise a dialog in any of the cases.
    EXPECT_TRUE (dialogs.getShown().empty());
}

TEST_F (EditorTest, theTitleReadsTheLabelAndTheStatusWhereTheWindowHasAStatusField)
{
    const int issued = addDocument (0, 5, 30);
    // The editor is handed over to the window, so it is fetched back from there for the checks.
    // The plain pointer is valid only as long as the window keeps the editor.
    auto* editorWindow = MostrelWindow::launchNormal ("editor", open (issued, 14), nullptr, nullptr);
    auto* editor = dynamic_cast<Editor*> (editorWindow->getWindowAction());
    ASSERT_NE (editor, nullptr);
    editor->updateTitle();
    EXPECT_EQ (editorWindow->getName(), "PP1-B2-5 (" + juce::translate ("RacunStatus_issued") + ")");
    // updateTitle() also clears the flag that asks for it, otherwise the title would count as
    // outdated again at once.
    EXPECT_FALSE (editor->updateTitleFlag);

    // The same label and status in the other window class give a title without the status, so the
    // status text depends on the window and not on the document alone.
    auto derived = std::make_unique<DocumentWindow> (issued);
    derived->head.oznaka = "PP1-B2-5";
    derived->head.status = 30;
    auto* derivedWindow = MostrelWindow::launchNormal ("derived", std::move (derived), nullptr, nullptr);
    dynamic_cast<Racun*> (derivedWindow->getWindowAction())->updateTitle();
    EXPECT_EQ (derivedWindow->getName(), "PP1-B2-5");
}

TEST_F (EditorTest, aStoredDocumentThatCannotBeReadIsReported)
{
    // Storing a row and deleting it again gives an id that was valid once and now finds nothing,
    // as when someone else deletes the document.
    const int deleted = addDocument (0, 3, 10);
    db.exec ("DELETE FROM racun WHERE id=" + std::to_string (deleted));

    const struct
    {
        const char* name;
        int id;
        bool editable;
    } cases[] = {
        {"no id", 0, true},
        {"row deleted elsewhere", deleted, false},
    };

    for (const auto& c : cases)
    {
        const auto shownBefore = dialogs.getShown().size();
        auto editor = open (c.id, 14);
        // Exactly one dialog per opening; the check also makes the back() below valid.
        ASSERT_EQ (dialogs.getShown().size(), shownBefore + 1) << c.name;
        const auto& box = dialogs.getShown().back();
        EXPECT_EQ (box.title, juce::translate ("Racun")) << c.name;
        EXPECT_EQ (box.text, juce::translate ("Cannot retrieve invnum from database!")) << c.name;

        EXPECT_EQ (editor->oznakaValue.toString(), "") << c.name;
        EXPECT_EQ (editor->letoValue.toString(), "") << c.name;
        EXPECT_EQ (editor->grid().getNumPostavk(), 0) << c.name;
        // After either failure the texts and the grid are empty. Without an id the editor stays
        // open for input, but with an id whose row is gone it is locked, so nothing can be entered
        // for a document that no longer exists.
        EXPECT_EQ (editor->letoField->isEnabled(), c.editable) << c.name;
        EXPECT_EQ (editor->grid().isEditing(), c.editable) << c.name;
        if (!c.editable)
        {
            EXPECT_FALSE (editor->button ("DodajArtikel")->isVisible()) << c.name;
        }
    }
    // SetUp() removed this key, so finding it here would mean that a failed opening had remembered
    // its document.
    EXPECT_FALSE (SettingsStore::current().containsKey (InvoiceSettingKeys::racunId));
}
