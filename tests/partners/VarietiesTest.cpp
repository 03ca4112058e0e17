/*
 * Tests the grape varieties from the slots of a listener up to the browser and its edit form.
 * SortaButtonPropertyComponent opens PregledBazeSorta in a choosing or an editing window, the
 * browser opens a SortaEdit form, and a saved or clicked variety travels back through the picker
 * into its owner's slot. The tests drive windows by command number and check the result in the
 * database, in the browser's rows and in the log. Rows must be settled before they are looked up,
 * and answers for dialogs must be queued before the action that asks.
 */
#include "VineyardFixture.h"

#include "partners/PregledBazeSorta.h"
#include "partners/SortaButtonPropertyComponent.h"

namespace
{
    // Builds an active variety with an id and a name; the other fields keep their defaults. The
    // name is decoded as UTF-8 because the tests pass letters such as the one in "Šipon".
    sorta variety (int id, const char* name)
    {
        sorta s;
        s.id = id;
        s.sorta = juce::String::fromUTF8 (name);
        s.active = true;
        return s;
    }

    juce::PropertyComponent* kindRow (SortaEdit& form)
    {
        // Found by the row's caption, so it depends on the form keeping that caption.
        return rowCaptioned<juce::ChoicePropertyComponent> (form, "vrstavina");
    }

    juce::TextPropertyComponent* nameRow (SortaEdit& form)
    {
        return rowCaptioned<juce::TextPropertyComponent> (form, "sorta");
    }
} // namespace

using Varieties = VineyardTest;

// Slots count from 1. For a listener made with 2, slots 1 and 2 take the variety, while 0 and 3
// are refused with a log entry and read back as id -1.
TEST_F (Varieties, theVarietySlotsKeepTheirNumbersAndRefuseOthers)
{
    struct Case
    {
        int slot;
        bool stored;
    };
    for (auto c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}})
    {
        // A fresh listener and an empty log for each slot, so that neither a stored variety nor an
        // error of an earlier case can satisfy the checks.
        SortaListener listener (2);
        log.clear();
        listener.setSortaIDN (variety (5, "Šipon"), c.slot);
        EXPECT_EQ (listener.getSorta (c.slot).id, c.stored ? 5 : -1) << "slot " << c.slot;
        EXPECT_EQ (log.contains ("<SortaListener::setSortaIDN> ERROR sorta is wrong"), !c.stored) << "slot " << c.slot;
    }
}

TEST_F (Varieties, aPickerShowsThePromptForNoVarietyAndTheNameOtherwise)
{
    struct Case
    {
        int id;
        const char* name;
        juce::String shown;
    };
    // Both -1 and 1 come with an empty name and show the prompt; 2 and 7 have a name and show it.
    const Case cases[] = {
        {-1, "", juce::translate ("Izberi sorto")},
        {1, "", juce::translate ("Izberi sorto")},
        {2, "Belo", "Belo"},
        {7, "Šipon", u8 ("Šipon")},
    };
    for (auto& c : cases)
    {
        WineOwner owner;
        SortaButtonPropertyComponent picker ("zacetek", "Sorta", &owner, 2);
        // The text given to the constructor stays on the button until setIDN replaces it.
        EXPECT_EQ (picker.getButtonText(), "zacetek");
        picker.setIDN (variety (c.id, c.name));
        EXPECT_EQ (picker.getButtonText(), c.shown) << "id " << c.id;
        EXPECT_EQ (owner.getSorta (2).id, c.id) << "the owner's slot of the row takes the preset";
    }
}

// The wine in slot 2 already has variety 2. Presetting the picker with that same variety must not
// hand the wine back to the owner, while choosing another one in the browser must do so exactly
// once.
TEST_F (Varieties, inAWineOwnerAChosenVarietyReplacesTheWinesVarietyOnlyWhenItDiffers)
{
    const int sipon = addVariety ("Sipon", 0x00FF00, 1);
    WineOwner owner;
    vino wine;
    wine.id = 40;
    wine.sorta = variety (2, "Belo");
    wine.sorta.okrajsano = "BEL";
    wine.sorta.barva = 16777011;
    wine.sorta.tip = 1;
    // The qualified call runs VinoListener's own setIDN without virtual dispatch. The counter is
    // zeroed afterwards, so it counts only what the picker causes.
    owner.VinoListener::setIDN (wine, 2);
    owner.winesHandedBack = 0;

    SortaButtonPropertyComponent picker (TRANS ("Izberi sorto"), "Sorta", &owner, 2);
    picker.setIDN (wine.sorta);
    EXPECT_EQ (owner.winesHandedBack, 0) << "the same variety calls no setIDN";
    // The log shows that the picker did look at wine 40 in slot 2, so the zero above comes from
    // comparing varieties and not from finding no wine.
    EXPECT_TRUE (log.contains ("gledamo 2") && log.contains ("dobimo id 40"));

    // A choice in the browser's choosing window: one click takes the variety.
    picker.buttonClicked();
    auto* browser = screenOf<PregledBazeSorta> (picker.childWindow.get());
    ASSERT_NE (browser, nullptr);
    EXPECT_FALSE (browser->isEditing());
    settle();
    clickRow (*browser, rowWithId (*browser, sipon));

    EXPECT_EQ (picker.childWindow.get(), nullptr);
    EXPECT_EQ (picker.getButtonText(), "Sipon");
    EXPECT_EQ (owner.winesHandedBack, 1);
    EXPECT_EQ (owner.getVino (2).sorta.id, sipon);
    // The colour was given only to addVariety, so it must have come from the table through the
    // browser into the wine.
    EXPECT_EQ (owner.getVino (2).sorta.barva, 0x00FF00);
    EXPECT_EQ (owner.getVino (2).id, 40) << "the wine itself stays";
    EXPECT_EQ (owner.getVino (1).sorta.id, -1) << "slot 1 is not touched";
    EXPECT_EQ (owner.getSorta (2).id, sipon);
    EXPECT_TRUE (log.contains ("postavimo 40"));
    // Pending messages are run before counting, so that a window still on its way out is not
    // counted.
    pump();
    EXPECT_EQ (openWindows(), 0);
}

// The constructor's flag separates the two cases: true makes a form for a new variety, where the
// kind overrides the colour, and false one for an existing variety, where it does not.
TEST_F (Varieties, inANewFormTheKindSetsItsColourOverAChosenOneAndInAnEditedFormNot)
{
    SortaEdit fresh (true);
    EXPECT_EQ (shownColour (fresh), 0xFFCC0000u) << "a new variety starts red";

    // A colour that belongs to neither kind, so the change to the white kind's colour below can
    // only come from the kind.
    chooseColour (fresh, juce::Colour (0xFF336699));
    EXPECT_EQ (shownColour (fresh), 0xFF336699u);
    ASSERT_TRUE (choose (kindRow (fresh), juce::translate ("belovino")));
    pump();
    EXPECT_EQ (shownColour (fresh), 0xFFFFFF33u);

    // Chosen again, so that the way back to red is tested from a colour set by hand as well.
    chooseColour (fresh, juce::Colour (0xFF336699));
    ASSERT_TRUE (choose (kindRow (fresh), juce::translate ("rdecevino")));
    pump();
    EXPECT_EQ (shownColour (fresh), 0xFFCC0000u);

    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", "9");
    row.setAttribute ("sorta", "Modra frankinja");
    // 3368601 is 0x336699, stored without an alpha byte; the form shows it opaque, as 0xFF336699.
    row.setAttribute ("barva", "3368601");
    row.setAttribute ("tip", "0");
    row.setAttribute ("active", "1");
    SortaEdit edited (false);
    edited.setXmlElement (&row);
    EXPECT_EQ (nameRow (edited)->getText(), "Modra frankinja");
    ASSERT_TRUE (choose (kindRow (edited), juce::translate ("belovino")));
    pump();
    EXPECT_EQ (shownColour (edited), 0xFF336699u) << "an existing variety keeps its colour";
    const auto* written = edited.getXmlElement();
    // The kind did change, so the colour was kept although the choice took effect.
    EXPECT_EQ (written->getStringAttribute ("tip"), "1");
    EXPECT_EQ (written->getStringAttribute ("id"), "9");
}

// The name is left empty and the kind untouched: a form with nothing but a colour is accepted and
// stored with kind 0.
TEST_F (Varieties, aNewVarietyWithOnlyItsColourChosenIsStoredActiveAndListed)
{
    PregledBazeSorta browser (true);
    settle();
    const int listed = browser.getNumRows();

    ASSERT_TRUE (browser.insertAction());
    auto* window = formWindowOf (browser);
    auto* form = screenOf<SortaEdit> (window);
    ASSERT_NE (form, nullptr);
    // The colour now carries its alpha byte, unlike the plain RGB numbers other tests give to
    // addVariety.
    chooseColour (*form, juce::Colour (0xFF336699));
    click (window, 6);

    // The insert must have been made by now. Without any row, MAX would give no number for stoi to
    // read.
    const int id = std::stoi (db.value ("SELECT MAX(id) FROM sorta"));
    EXPECT_GT (id, 3);
    // 0xFF336699 is 4281558681, too large for a signed 32-bit int, so it wraps to -13408615 and
    // the whole text becomes "1/-13408615/0".
    EXPECT_EQ (db.value ("SELECT CONCAT(active,'/',barva,'/',tip) FROM sorta WHERE id=" + std::to_string (id)),
               "1/" + std::to_string ((int) 0xFF336699u) + "/0")
        << "stored active, the colour with its alpha byte as a negative number";
    EXPECT_EQ (browser.getNumRows(), listed + 1);
    ASSERT_NE (browser.getSelectedRow(), nullptr);
    EXPECT_EQ (browser.getSelectedRow()->getIntAttribute ("id"), id) << "the new variety is selected";
    EXPECT_EQ (formWindowOf (browser), nullptr);
    pump();
    EXPECT_EQ (openWindows(), 0);
}

// The refusal comes from a database trigger, so the form's own checks pass and the error arrives
// only with the INSERT. The browser then has to take its new row back, keep the form and show the
// server's text.
TEST_F (Varieties, anInsertTheServerRefusesKeepsTheFormOpenWithTheReason)
{
    db.exec ("CREATE TRIGGER sorta_refused BEFORE INSERT ON sorta FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no new varieties'");
    PregledBazeSorta browser (true);
    settle();
    const int listed = browser.getNumRows();

    browser.insertAction();
    auto* window = formWindowOf (browser);
    auto* form = screenOf<SortaEdit> (window);
    ASSERT_NE (form, nullptr);
    nameRow (*form)->setText (u8 ("Rumeni muškat"));

    // The answer is queued first, because the question is asked within the click.
    dialogs.thenAnswer (1); // yes, fix it
    click (window, 6);
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_TRUE (dialogs.getShown().back().text.contains ("no new varieties")) << dialogs.getShown().back().text;
    EXPECT_EQ (formWindowOf (browser), window) << "the form stays open";
    pump();
    EXPECT_EQ (openWindows(), 1);
    EXPECT_EQ (browser.getNumRows(), listed) << "no row is left behind";
    EXPECT_TRUE (browser.getSaveInsertedSQL ("id").isEmpty()) << "nothing is left to go out with a later Save";

    // With the trigger gone, the same open form is saved again. The count of 1 shows that the
    // refused attempt did not add a second row later.
    db.exec ("DROP TRIGGER sorta_refused");
    click (window, 6);
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM sorta WHERE sorta='Rumeni muškat'"), "1");
    EXPECT_EQ (formWindowOf (browser), nullptr);
    EXPECT_EQ (browser.getNumRows(), listed + 1);
}

// Kind 0 shows the red text and kind 1 the white one; other values, here 2 and -1, leave the cell
// empty.
TEST_F (Varieties, theKindColumnShowsRedWhiteOrNothing)
{
    struct Case
    {
        int tip;
        juce::String shown;
    };
    const Case cases[] = {{0, juce::translate ("rdecevino")}, {1, juce::translate ("belovino")}, {2, {}}, {-1, {}}};
    std::map<int, int> ids;
    // Adding 1 keeps the names free of a minus sign: kind -1 becomes "Vrsta0" and kind 2 "Vrsta3".
    for (auto& c : cases)
        ids[c.tip] = addVariety ("Vrsta" + std::to_string (c.tip + 1), 0, c.tip);

    PregledBazeSorta browser (false);
    settle();
    for (auto& c : cases)
    {
        // Rows are looked up by id, because the browser's order need not follow the order of
        // insertion.
        auto* row = browser.getRow (rowWithId (browser, ids[c.tip]));
        ASSERT_NE (row, nullptr);
        juce::Justification justification (0);
        EXPECT_EQ (browser.getTextForCell (row, "tip", justification), c.shown) << "tip " << c.tip;
    }
    EXPECT_EQ (browser.getTable().getHeader().getColumnName (5), juce::translate ("sorta_tip"));
    EXPECT_FALSE (browser.getTable().getHeader().isColumnVisible (1)) << "the id is hidden";
}

TEST_F (Varieties, deleteWantsASelectionAndDeactivatesEverySelectedRowAfterOneQuestion)
{
    const int a = addVariety ("Kerner", 0xFFFF33, 1);
    const int b = addVariety ("Zweigelt", 0xCC0000, 0);
    PregledBazeSorta browser (true);
    settle();

    // Without a selection the action fails with a message and asks nothing.
    EXPECT_FALSE (browser.deleteAction());
    EXPECT_EQ (browser.getErrorMessage(), juce::translate ("ni izbrane sorte"));
    EXPECT_TRUE (dialogs.getShown().empty());

    browser.getTable().selectRow (rowWithId (browser, a));
    // The last argument keeps the earlier selection, so both rows are selected when the question
    // comes.
    browser.getTable().selectRow (rowWithId (browser, b), false, false);
    dialogs.thenAnswer (1);
    EXPECT_TRUE (browser.deleteAction());
    ASSERT_EQ (dialogs.getShown().size(), 1u) << "one question for both rows";
    EXPECT_TRUE (dialogs.getShown()[0].text.contains (juce::translate ("and others...")));
    // Deleting only sets active to 0. The records stay in the table, and the browser stops listing
    // them.
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(active ORDER BY id) FROM sorta WHERE id IN (" + std::to_string (a) + ","
                         + std::to_string (b) + ")"),
               "0,0");
    EXPECT_EQ (rowWithId (browser, a), -1);
    EXPECT_EQ (rowWithId (browser, b), -1);
    // Two active varieties were there before this test added its own two.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM sorta WHERE active=1"), "2") << "the others stay";
}

TEST_F (Varieties, aSecondEditWhileAFormIsOpenDoesNothingAndSaveWritesTheEditedRow)
{
    const int kerner = addVariety ("Kerner", 16777011, 1);
    PregledBazeSorta browser (true);
    settle();

    EXPECT_FALSE (browser.editAction()) << "no row selected";
    EXPECT_EQ (browser.getErrorMessage(), juce::translate ("ni izbrane sorte"));

    // The 2 is the number of clicks.
    clickRow (browser, rowWithId (browser, kerner), 2);
    auto* window = formWindowOf (browser);
    ASSERT_NE (screenOf<SortaEdit> (window), nullptr) << "a double click edits";
    // Both actions report success although a form is already open; that nothing new happened shows
    // only in the unchanged window and the count of one.
    EXPECT_TRUE (browser.editAction());
    EXPECT_TRUE (browser.insertAction());
    EXPECT_EQ (formWindowOf (browser), window);
    pump();
    EXPECT_EQ (openWindows(), 1);

    auto* form = screenOf<SortaEdit> (window);
    // The surrounding spaces are there on purpose: the stored name below has lost them.
    nameRow (*form)->setText ("  Kerner bianco ");
    click (window, 3);
    EXPECT_EQ (db.value ("SELECT CONCAT(sorta,'/',tip,'/',active) FROM sorta WHERE id=" + std::to_string (kerner)),
               "Kerner bianco/1/1");
    // The table starts with three varieties, and the fourth is the one added above.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM sorta"), "4") << "an edit inserts nothing";
    EXPECT_EQ (formWindowOf (browser), nullptr);
}

// Follows a variety through two levels of windows: the picker's browser changes from choosing to
// editing, its form stores a new variety, and that one save closes both windows and sets the
// picker, the owner's slot and the slot's wine.
TEST_F (Varieties, aVarietySavedInTheEditingWindowOfAPickerReachesThePicker)
{
    WineOwner owner;
    SortaButtonPropertyComponent picker (TRANS ("Izberi sorto"), "Sorta", &owner, 1);
    picker.buttonClicked();
    click (picker.childWindow.get(), 3);
    pump();

    // Read again after the click, because command 3 replaced the choosing window and the old
    // pointer would dangle.
    auto* editing = picker.childWindow.get();
    auto* browser = screenOf<PregledBazeSorta> (editing);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing());
    EXPECT_EQ (openWindows(), 1) << "the choosing window closed";

    click (editing, 6);
    auto* formWindow = formWindowOf (*browser);
    auto* form = screenOf<SortaEdit> (formWindow);
    ASSERT_NE (form, nullptr);
    nameRow (*form)->setText (u8 ("Rumeni muškat"));
    click (formWindow, 6);

    EXPECT_EQ (picker.childWindow.get(), nullptr) << "the browser window closed";
    EXPECT_EQ (picker.getButtonText(), u8 ("Rumeni muškat"));
    EXPECT_EQ (owner.getSorta (1).sorta, u8 ("Rumeni muškat"));
    // One side is an int and the other the database's text, so both are turned into strings to be
    // compared.
    EXPECT_EQ (juce::String (owner.getSorta (1).id), juce::String (db.value ("SELECT MAX(id) FROM sorta")));
    EXPECT_EQ (owner.getVino (1).sorta.id, owner.getSorta (1).id) << "and the wine of the slot";
    pump();
    EXPECT_EQ (openWindows(), 0);
}
