/*
 * Tests the table browser over a small country table: columns, natural sorting, selection,
 * type-ahead search and references to a row, and then the property rows that open such a browser
 * in a window to pick or edit. A picker owns its window through childWindow; the browser inside
 * reports an exit value, and the picker reads it to decide whether to take the row, close the
 * window or open another. Much of this finishes asynchronously, so settle() stands between an
 * action and the checks that depend on it.
 */
#include "BrowserFixture.h"

#include "ui/windows/MostrelWindow.h"
#include "ui/browser/Pregled.h"
#include "ui/browser/SpecialPregledBaze.h"
#include "ui/browser/SpecialTableButtonPropertyComponent.h"
#include "ui/browser/TableButtonPropertyComponent.h"

namespace
{
    int columnIdOf (PregledBaze& browser, const char* name)
    {
        return browser.getColumnIdForAttributeName (name);
    }

    juce::String headerOf (PregledBaze& browser, const char* name)
    {
        return browser.getTable().getHeader().getColumnName (columnIdOf (browser, name));
    }

    bool visible (PregledBaze& browser, const char* name)
    {
        return browser.getTable().getHeader().isColumnVisible (columnIdOf (browser, name));
    }

    juce::StringArray columnMenu (PregledBaze& browser)
    {
        juce::PopupMenu menu;
        // Lets the header fill a menu that is never shown, so the names on offer can be read
        // without a click.
        browser.getTable().getHeader().addMenuItems (menu, 0);
        juce::StringArray names;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            names.add (it.getItem().text);
        return names;
    }

    juce::StringArray selectedNames (PregledBaze& browser)
    {
        juce::StringArray names;
        // The selection is a sorted set of row numbers, so the names come in display order and not
        // in the order of selecting.
        const auto rows = browser.getTable().getSelectedRows();
        for (int i = 0; i < rows.size(); ++i)
            names.add (browser.getRow (rows[i])->getStringAttribute ("ime"));
        return names;
    }

    // Counts pixels that are mostly opaque and dark, which is how the tests notice bubble text
    // without comparing whole images.
    int darkPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 128 && c.getBrightness() < 0.3f)
                    ++n;
        return n;
    }
} // namespace

using BrowserLoading = BrowserFixture;

TEST_F (BrowserLoading, headersComeFromTheLayoutAndItsTranslation)
{
    PregledBaze browser ("SELECT * FROM drzava", 0, countryLayout());
    // An assert, because the checks below read row 0 and would have nothing to look at in an empty
    // table.
    ASSERT_EQ (browser.getNumRows(), 8);

    EXPECT_FALSE (visible (browser, "id"));
    EXPECT_FALSE (visible (browser, "active"));
    EXPECT_FALSE (columnMenu (browser).contains ("id")) << "a hidden column cannot be brought back";
    EXPECT_TRUE (columnMenu (browser).contains ("opomba"));
    EXPECT_EQ (headerOf (browser, "ime"), u8 ("Ime države"));
    EXPECT_EQ (headerOf (browser, "kratica"), "Kratica");
    EXPECT_EQ (headerOf (browser, "eu"), "drzava_eu") << "an untranslated key shows as itself";
    EXPECT_EQ (headerOf (browser, "opomba"), "opomba") << "a column the layout does not name keeps its raw name";
    EXPECT_TRUE (visible (browser, "opomba"));

    // Measured with the browser's own font, so the expected width follows whatever font the
    // machine provides.
    const auto x15 = juce::roundToInt (browser.tableFont.getStringWidthFloat ("XXXXXXXXXXXXXXX"));
    EXPECT_EQ (browser.getColumnAutoSizeWidth (columnIdOf (browser, "ime")), x15);
    EXPECT_EQ (browser.getColumnAutoSizeWidth (columnIdOf (browser, "opomba")), 40) << "empty values: 32 + 8";

    auto justification = juce::Justification (juce::Justification::topLeft);
    EXPECT_EQ (browser.getTextForCell (browser.getRow (0), "eu", justification), "Da");
    EXPECT_EQ (browser.getTextForCell (browser.getRow (0), "opomba", justification), "")
        << "a column the layout does not name paints empty";

    // With an empty layout nothing is hidden, translated or formatted: the id column shows, and eu
    // stays "1" instead of "Da".
    PregledBaze raw ("SELECT * FROM drzava", 0, ColumnSpec());
    EXPECT_TRUE (visible (raw, "id"));
    EXPECT_EQ (headerOf (raw, "ime"), "ime");
    EXPECT_EQ (raw.getTextForCell (raw.getRow (0), "eu", justification), "1");
}

TEST_F (BrowserLoading, rowsSortNaturallyStablyAndKeepTheirSelection)
{
    // The query delivers the rows by descending name, so the id order seen below can only come
    // from the browser's own sort.
    PregledBaze browser ("SELECT * FROM drzava ORDER BY ime DESC", 0, countryLayout());
    settle();
    EXPECT_EQ (column (browser, "id").joinIntoString (","), "1,2,3,4,5,6,7,8")
        << "sorted by column 1 after construction";

    browser.getTable().selectRow (3);              // Češka
    // The second argument suppresses scrolling and the third keeps the earlier selection, so both
    // rows end up selected.
    browser.getTable().selectRow (1, true, false); // Italija
    browser.deleteAction();                        // flagged, not yet saved
    // Both rows are selected again, so the later checks do not depend on what the delete did to
    // the selection.
    browser.getTable().selectRow (3);
    browser.getTable().selectRow (1, true, false);
    browser.setIgnoredRow (browser.getRow (4)); // Avstrija
    SQLtoXml::setBkgColour (browser.getRow (5), juce::Colours::yellow);

    browser.sortOrderChanged (columnIdOf (browser, "ime"), true);
    // Češka follows Ciper and precedes Danska, as the alphabet has it; sorting by code points
    // would put it last.
    EXPECT_EQ (column (browser, "ime").joinIntoString (","),
               u8 ("Avstrija,Ciper,Češka,Danska,Hrvaška,Italija,Slovenija,Srbija"));
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), u8 ("Češka,Italija"));
    EXPECT_EQ (browser.getNumRows(), 8) << "coloured, ignored and deleted rows stay";
    // The flags belong to the rows and travel with them: the deleted Češka is now row 2, and the
    // ignored Avstrija is row 0.
    EXPECT_TRUE (SQLtoXml::isDeleted (browser.getRow (2)));
    EXPECT_TRUE (browser.getRow (0)->getBoolAttribute ("ign_stats"));

    browser.sortOrderChanged (columnIdOf (browser, "eu"), true);
    EXPECT_EQ (column (browser, "id").joinIntoString (","), "6,1,2,3,4,5,7,8") << "equal values keep the id order";
    // The direction also turns the tie-break around, so the rows with equal values now run from id
    // 8 down to 1, and id 6, the one with the other value, moves to the end.
    browser.sortOrderChanged (columnIdOf (browser, "eu"), false);
    EXPECT_EQ (column (browser, "id").joinIntoString (","), "8,7,5,4,3,2,1,6");
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), u8 ("Češka,Italija"));
    // The selection follows the rows, not their numbers: in the order 8,7,5,4,3,2,1,6 id 4 sits at
    // index 3 and id 2 at index 5.
    EXPECT_TRUE (browser.getTable().isRowSelected (3) && browser.getTable().isRowSelected (5));

    // The drag description is XML text with one child for each selected row, in display order, so
    // Češka comes before Italija.
    const auto dragged =
        juce::parseXML (browser.getDragSourceDescription (browser.getTable().getSelectedRows()).toString());
    ASSERT_NE (dragged, nullptr);
    EXPECT_EQ (dragged->getNumChildElements(), 2);
    EXPECT_EQ (dragged->getChildElement (0)->getStringAttribute ("ime"), u8 ("Češka"));

    // A copy for another use keeps the visible columns and the sort.
    browser.getTable().getHeader().setSortColumnId (columnIdOf (browser, "eu"), false);
    settle();
    browser.getTable().getHeader().setColumnVisible (columnIdOf (browser, "kratica"), false);
    // Cloned with an empty layout on purpose: the copy must then take over the layout of the
    // original, as the prefix check at the end shows.
    auto copy = browser.Clone (ColumnSpec());
    ASSERT_NE (copy, nullptr);
    EXPECT_FALSE (visible (*copy, "kratica"));
    EXPECT_TRUE (visible (*copy, "ime"));
    EXPECT_EQ (copy->getTable().getHeader().getSortColumnId(), columnIdOf (browser, "eu"));
    EXPECT_FALSE (copy->getTable().getHeader().isSortedForwards());
    EXPECT_EQ (copy->getColumnSpec().prefix, "drzava_");
}

TEST_F (BrowserLoading, specialBrowserHidesTheKeyAndTheActiveFlagUnderAnyName)
{
    db.exec ("UPDATE drzava SET active=0 WHERE id=6");
    // The aliases leave no column called id or active, so hiding them cannot depend on those
    // names. The update above leaves 7 of the 8 rows.
    SpecialPregledBaze browser ("SELECT id AS kljuc, ime, active AS aktiven FROM drzava WHERE active=1", 0);
    EXPECT_EQ (browser.getNumRows(), 7);
    EXPECT_FALSE (visible (browser, "kljuc"));
    EXPECT_FALSE (visible (browser, "aktiven"));
    EXPECT_TRUE (visible (browser, "ime"));

    // The smallest concrete Pregled, with a reload that does nothing. Its rows come from
    // setData(), which takes ownership of them.
    struct Register : public Pregled
    {
        Register() : Pregled (nullptr) {}
        bool reloadPregled() override { return true; }
    } stock;
    auto rows = std::make_unique<SQLtoXml>();
    rows->sqlQuery ("SELECT id, ime FROM drzava");
    stock.setData (std::move (rows));
    EXPECT_EQ (stock.getRowByReference ("id", 4)->getStringAttribute ("ime"), u8 ("Češka"));
    EXPECT_EQ (stock.getRowByReference ("id", 99), nullptr);
    EXPECT_TRUE (log.contains ("WARNING: nisem nasel vrednosti 99 v stolpcu id"));
    // No row has the attribute, each reads as 0, and so a search for 0 stops at the very first
    // row.
    EXPECT_EQ (stock.getRowByReference ("nothing", 0), stock.getData()->getRow (0)) << "a missing attribute reads 0";
}

TEST_F (BrowserLoading, typeAheadSelectsByStartOrByContainedText)
{
    PregledBaze browser ("SELECT * FROM drzava", 0, countryLayout());
    settle();

    // The return value tells whether the key was used. With no search column it must be false, so
    // that other handlers still get the key.
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress ('s', 0, 's'))) << "no search column: the key goes on";

    browser.searchColumn = "ime";
    // Sends a character both as key code and as text character, the way a plain key press arrives.
    auto type = [&browser] (juce::juce_wchar c) { return browser.keyPressed (juce::KeyPress ((int) c, 0, c)); };
    const juce::KeyPress backspace (juce::KeyPress::backspaceKey), escape (juce::KeyPress::escapeKey);

    EXPECT_FALSE (browser.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, 0, ' '))) << "no leading blank";
    EXPECT_TRUE (type ('s'));
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), "Slovenija,Srbija");
    // The capital letter shows that case does not matter: the search is now "sl", which leaves
    // only Slovenija.
    type ('L');
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), "Slovenija");
    EXPECT_EQ (browser.getSelectedRow()->getStringAttribute ("ime"), "Slovenija");
    // Sent to the table and not to the browser, because the table has the focus in real use.
    // Handling the key at both levels would take two characters and leave the search empty.
    browser.getTable().keyPressed (backspace);
    EXPECT_EQ (browser.searchText, "s") << "Backspace takes one character, once";
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), "Slovenija,Srbija");

    browser.keyPressed (escape);
    EXPECT_TRUE (browser.searchText.isEmpty());
    EXPECT_TRUE (selectedNames (browser).isEmpty());

    // A leading percent sign switches from matching the start to matching anywhere. Alone it looks
    // for an empty text, which each row contains; "%ij" then leaves the four names with "ij" in
    // them.
    type ('%');
    EXPECT_EQ (selectedNames (browser).size(), 8) << "a percent sign alone selects every row";
    type ('I');
    type ('j');
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), "Slovenija,Italija,Avstrija,Srbija");
}

TEST_F (BrowserLoading, emptyTableBubbleAndTypeAheadBubble)
{
    // The condition 0 is false for each row, which gives a table with columns but no rows.
    PregledBaze empty ("SELECT * FROM drzava WHERE 0", 0, countryLayout());
    PregledBaze full ("SELECT * FROM drzava WHERE id=1", 0, countryLayout());
    for (auto* b : {&empty, &full})
        b->setSize (400, 300);

    // A strip in the centre of the 400 by 300 component, where the bubbles are drawn. The single
    // row of the full table lies above it, so dark pixels here mean a bubble.
    const auto middle = juce::Rectangle<int> (0, 0, 90, 14).withCentre ({200, 150});
    EXPECT_GT (darkPixels (empty.createComponentSnapshot (empty.getLocalBounds()), middle), 0);
    EXPECT_EQ (darkPixels (full.createComponentSnapshot (full.getLocalBounds()), middle), 0);

    // Set directly, without key presses, so only the painting is under test.
    full.searchText = "Slov";
    EXPECT_GT (darkPixels (full.createComponentSnapshot (full.getLocalBounds()), middle), 0);
}

TEST_F (BrowserLoading, referencedRowIsSelectedAfterReload)
{
    PregledBaze browser ("SELECT * FROM drzava", 0, countryLayout());
    // The reference is set before the row exists. A reload that misses it logs a warning and keeps
    // it, the next one finds the new row, selects it and clears the reference, so later reloads do
    // not move the selection again.
    browser.setReferencedRow ("id", "20");
    browser.reloadData();
    EXPECT_TRUE (log.contains ("WARNING: ref:id ref value:20 not found"));
    EXPECT_EQ (browser.referenceColumn, "id") << "the reference stays pending";

    db.exec ("INSERT INTO drzava (id, ime, kratica) VALUES (20, 'Malta', 'MT')");
    browser.reloadData();
    ASSERT_NE (browser.getSelectedRow(), nullptr);
    EXPECT_EQ (browser.getSelectedRow()->getStringAttribute ("ime"), "Malta");
    EXPECT_EQ (selectedNames (browser).joinIntoString (","), "Malta");
    EXPECT_TRUE (browser.referenceColumn.isEmpty());
}

namespace
{
    class CountryPicker : public TableButtonPropertyComponent
    {
    public:
        CountryPicker() : TableButtonPropertyComponent ("Drzava", "drzava", nullptr, 0) {}

        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            // Read before calling the base class, which may close the window and empty
            // childWindow. The value -1 stands for no window.
            exitValue = childWindow != nullptr ? childWindow->getExitValue() : -1;
            TableButtonPropertyComponent::changeListenerCallback (source);
        }

        // Keeps a copy of the name, since the row belongs to the browser, which goes away with its
        // window.
        void deliverPick (const juce::XmlElement& row, PregledBaze&) override
        {
            chosen = row.getStringAttribute ("ime");
        }

        int exitValue = -1;
        juce::String chosen;
    };

    // Gives null both for a missing window and for one whose content is not a browser, so callers
    // assert on the result before using it.
    PregledBaze* browserOf (MWindow* window)
    {
        return window != nullptr ? dynamic_cast<PregledBaze*> (window->getWindowAction()) : nullptr;
    }
} // namespace

TEST_F (BrowserLoading, returnInAPickerHandsTheRowToTheOpener)
{
    CountryPicker picker;
    EXPECT_EQ (picker.getButtonText(), "drzava");

    picker.buttonClicked();
    auto* window = picker.childWindow.get();
    auto* browser = browserOf (window);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (window->hasButton (7));
    EXPECT_EQ (browser->getNumRows(), 8);

    picker.buttonClicked();
    EXPECT_EQ (picker.childWindow.get(), window) << "a second click opens no second window";

    settle();
    // The rows are in id order here, so row 2 is the country with id 3, Hrvaška.
    browser->getTable().selectRow (2);
    browser->getTable().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (picker.exitValue, 7);
    EXPECT_EQ (picker.chosen, u8 ("Hrvaška"));
    EXPECT_EQ (picker.childWindow.get(), nullptr) << "closed and forgotten";
    settle();

    // In the editable browser Return chooses nothing.
    picker.launchEdit();
    auto* editable = browserOf (picker.childWindow.get());
    ASSERT_NE (editable, nullptr);
    // Puts back the neutral value, because the pick above left 7 behind and would hide a Return
    // that wrongly reports.
    picker.exitValue = -1;
    editable->getTable().selectRow (1);
    editable->getTable().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (picker.exitValue, -1);
    // Return has left the editable window open, so the test closes it itself.
    picker.childWindow->closeMW();
    settle();
}

TEST_F (BrowserLoading, aPickerRowAnswersItsListAsItsDifferencesSay)
{
    // One answer of a picker row to its list. At most one of the three flags at the end is set;
    // with none set, the window must have been replaced by a new one for picking.
    struct Case
    {
        int differences;
        bool rowSelected;
        int exitValue;
        bool windowStays;     ///< the same window still open, nothing else opened
        bool reopenedEditing; ///< else reopened for picking, when not staying or closed
        bool closed;
    };
    // Selecting with a row chosen closes the list, and selecting without one leaves it open,
    // unless emptyPickClosesList is set. With takesNoPick the window stays even though a row is
    // selected. Saving goes back to picking, or to editing with saveReopensEditing, and the edit
    // exit opens the editable browser.
    const Case cases[] = {
        {PickerRow::usual, true, PickerRow::exitSelect, false, false, true},
        {PickerRow::usual, false, PickerRow::exitSelect, true, false, false},
        {PickerRow::emptyPickClosesList, false, PickerRow::exitSelect, false, false, true},
        {PickerRow::takesNoPick, true, PickerRow::exitSelect, true, false, false},
        {PickerRow::usual, false, PickerRow::exitSaved, false, false, false},
        {PickerRow::saveReopensEditing, false, PickerRow::exitSaved, false, true, false},
        {PickerRow::usual, false, PickerRow::exitEdit, false, true, false},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.differences) + " exit " + juce::String (c.exitValue));
        TableButtonPropertyComponent row ("Drzava", "drzava", nullptr, 0, c.differences);
        row.buttonClicked();
        auto* window = row.childWindow.get();
        auto* browser = browserOf (window);
        ASSERT_NE (browser, nullptr);
        settle();
        if (c.rowSelected)
            browser->getTable().selectRow (2);

        // The exit value has to be in place before the notification, because the listener reads it
        // from the window to choose its answer.
        window->setExitValue (c.exitValue);
        browser->notifyMWindowListener();
        settle();
        // Fetched again, since the answer may have replaced the window. From here on the old
        // pointer serves only as an address to compare and must not be followed.
        auto* now = row.childWindow.get();
        if (c.windowStays)
        {
            EXPECT_EQ (now, window);
        }
        else if (c.closed)
        {
            EXPECT_EQ (now, nullptr);
        }
        else
        {
            ASSERT_NE (now, nullptr);
            EXPECT_NE (now, window);
            // The buttons tell the two kinds of window apart: saving is offered only when editing,
            // selecting only when picking.
            EXPECT_EQ (now->hasButton (PickerRow::exitSaved), c.reopenedEditing);
            EXPECT_EQ (now->hasButton (PickerRow::exitSelect), !c.reopenedEditing);
        }
        settle();
    }
}

TEST_F (BrowserLoading, aSpecialTableRowDeclaresPrintAfterCloseAndEditsWithCancelAndSave)
{
    SpecialTableButtonPropertyComponent row ("Edit", "Drzave", "drzava", nullptr);
    row.launchSelect();
    std::vector<int> commands;
    for (auto& d : row.declarations)
        commands.push_back (d.command);
    // The order counts as well as the set: 3 comes directly after 8 and before 7.
    EXPECT_EQ (commands, (std::vector<int>{0, 8, 3, 7}));
    row.childWindow->closeMW();
    settle();

    row.launchEdit();
    // An assert, because the next lines index the first two declarations.
    ASSERT_GE (row.declarations.size(), 2u);
    EXPECT_EQ (row.declarations[0].label, TRANS ("Cancel"));
    EXPECT_EQ (row.declarations[1].command, PickerRow::exitSaved);
    row.childWindow->closeMW();
    settle();
}

TEST_F (BrowserLoading, aPickerRowThatGoesTakesItsPickerWindowAlong)
{
    auto picker = std::make_unique<CountryPicker>();
    picker->buttonClicked();
    // A weak reference becomes null when the window is deleted, so it can still be asked after the
    // picker that owned the window is gone.
    juce::WeakReference<MWindow> window (picker->childWindow.get());
    auto* browser = browserOf (window.get());
    ASSERT_NE (browser, nullptr);
    settle();

    // Destroys the picker while its window is open. The window outlives it for a moment, so the
    // browser pointer stays usable only until the next settle().
    picker.reset();
    ASSERT_NE (window.get(), nullptr) << "deleted later, by the window manager";

    // What the picker still reports before it is gone reaches nobody.
    browser->getTable().selectRow (2);
    // With the opener gone, this pick has no receiver; it must neither crash nor keep the window
    // from being deleted.
    browser->getTable().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_EQ (window.get(), nullptr);
}
