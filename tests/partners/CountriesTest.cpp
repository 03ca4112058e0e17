/*
 * Tests the list of countries, the editor it opens and the form row that receives a chosen
 * country. Opened with 0 the list is for choosing: a click passes the selected country to the row
 * and closes the window. Opened with 1 it is for editing: insert or a double click opens the
 * editor, whose OK writes to the database and refreshes the list. The fixture replaces the active
 * countries with six known ones, so order and counts can be checked exactly.
 */
#include "PartnersFixture.h"

#include "partners/DrzavaEditor.h"
#include "partners/DrzavaTableButtonPropertyComponent.h"
#include "partners/PregledBazeDrzava.h"

namespace
{
    juce::StringArray names (PregledBaze& browser)
    {
        juce::StringArray result;
        for (auto* row : browser.getRows())
            result.add (row->getStringAttribute ("ime"));
        return result;
    }

    // The table gives its selected rows in ascending order, so the names come in list order
    // however they were selected.
    juce::StringArray selectedNames (PregledBaze& browser)
    {
        juce::StringArray result;
        const auto rows = browser.getTable().getSelectedRows();
        for (int i = 0; i < rows.size(); ++i)
            result.add (browser.getRow (rows[i])->getStringAttribute ("ime"));
        return result;
    }

    // Returns -1 when no row has the name, which the tests also use to check that a country is
    // listed.
    int rowNamed (PregledBaze& browser, const juce::String& name)
    {
        for (int i = 0; i < browser.getNumRows(); ++i)
            if (browser.getRow (i)->getStringAttribute ("ime") == name)
                return i;
        return -1;
    }

    // Hands the key to the browser directly, so no window needs the keyboard focus.
    bool type (PregledBaze& browser, juce::juce_wchar c)
    {
        return browser.keyPressed (juce::KeyPress ((int) c, 0, c));
    }
} // namespace

/** Six active countries of our own; the others of a new database are deleted. */
class Countries : public PartnersTest
{
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        // The built-in countries are only made inactive, which hides them from the list. The ids
        // above 300 let a test count the fixture's own rows.
        db.exec ("UPDATE drzava SET active=0");
        db.exec ("INSERT INTO drzava (id,ime,kratica,eu,active) VALUES (301,'Avstrija','AT',1,1),"
                 "(302,'Češka','CZ',1,1),(303,'Hrvaška','HR',1,1),(304,'Italija','IT',1,1),"
                 "(305,'Slovenija','SI',1,1),(306,'Srbija','RS',0,1)");
        parent.setSize (400, 300);
    }

    /** A click on a row as the table reports it: selected first, then the click. */
    static void clickRow (PregledBaze& browser, int row, int clicks = 1)
    {
        browser.getTable().selectRow (row);
        browser.cellClicked (row, browser.getColumnIdForAttributeName ("ime"),
                             mouseEventAt (browser, {5, 5}, {}, clicks));
    }

    juce::Component parent;
};

TEST_F (Countries, theBrowserListsNamesDescendingAndTypingSelectsByName)
{
    PregledBazeDrzava browser (1);
    settle();
    // Accented letters sort with their base letter, so Češka stands between Hrvaška and Avstrija
    // and not at either end.
    const juce::StringArray descending{"Srbija", "Slovenija", "Italija", u8 ("Hrvaška"), u8 ("Češka"), "Avstrija"};
    EXPECT_EQ (names (browser), descending);
    EXPECT_EQ (browser.getTable().getHeader().getColumnName (2), "Ime");

    type (browser, 's');
    EXPECT_EQ (selectedNames (browser), juce::StringArray ({"Srbija", "Slovenija"}));
    // Letters add up: "s" matches Srbija and Slovenija, and the following "l" makes it "sl", which
    // leaves Slovenija. Case does not matter.
    type (browser, 'l');
    EXPECT_EQ (selectedNames (browser), juce::StringArray ({"Slovenija"}));
}

TEST_F (Countries, aChoosingClickTakesTheCountryAndClosesTheWindow)
{
    DrzavaTableButtonPropertyComponent row (u8 ("Država"), "", "drzava", &parent, 0);
    row.buttonClicked();
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeDrzava> (window);
    ASSERT_NE (browser, nullptr);
    EXPECT_FALSE (browser->isEditing());
    EXPECT_TRUE (window->hasButton (7) && !hasVisibleButton (window, 7)) << "Select is declared hidden";
    settle();

    // A row chosen by typing and clicked again is deselected: nothing is taken.
    type (*browser, 'h');
    // Emptied first, so that the warning found below can only come from this click.
    log.clear();
    browser->cellClicked (rowNamed (*browser, u8 ("Hrvaška")), 2, mouseEventAt (*browser, {5, 5}));
    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_EQ (row.childWindow.get(), window) << "the window stays";
    EXPECT_EQ (row.getDrzava().id, -1);

    // This helper selects the row before it clicks, so there is a selected country to take, unlike
    // in the click above.
    clickRow (*browser, rowNamed (*browser, "Italija"));
    EXPECT_EQ (row.getDrzava().id, 304);
    EXPECT_EQ (row.getDrzava().kratica, "IT");
    EXPECT_EQ (row.getButtonText(), "Italija");
    EXPECT_EQ (row.childWindow.get(), nullptr);
    // The row lets go of its window at once; the count of open windows is taken only after pump().
    pump();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (Countries, editingInTheChoosingWindowSwitchesToTheEditingWindow)
{
    DrzavaTableButtonPropertyComponent row (u8 ("Država"), "", "drzava", &parent, 0);
    row.buttonClicked();
    click (row.childWindow.get(), 3);
    pump();

    // The choosing browser went with its window, so the browser is fetched again from the row.
    auto* browser = screenOf<PregledBazeDrzava> (row.childWindow.get());
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing());
    EXPECT_EQ (openWindows(), 1) << "the choosing window closed";

    row.buttonClicked();
    EXPECT_EQ (openWindows(), 1) << "a second click brings the open window to the front";
}

TEST_F (Countries, insertStartsFromTheSelectedCountryAndAnUntickedEuWritesZero)
{
    DrzavaTableButtonPropertyComponent row (u8 ("Uredi"), u8 ("Države"), "drzava", &parent, 1);
    row.buttonClicked();
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeDrzava> (window);
    ASSERT_NE (browser, nullptr);
    settle();
    clickRow (*browser, rowNamed (*browser, "Slovenija"));

    // Insert opens the editor filled from the selected row, so a new country starts as a copy of
    // Slovenija.
    click (window, 6);
    auto* formWindow = browser->childWindow.get();
    auto* form = screenOf<DrzavaEditor> (formWindow);
    ASSERT_NE (form, nullptr);
    auto* name = rowCaptioned<juce::TextPropertyComponent> (*form, "drzava_ime");
    auto* code = rowCaptioned<juce::TextPropertyComponent> (*form, "drzava_kratica");
    auto ticks = rowsOf<juce::ToggleButton> (*form);
    ASSERT_TRUE (name != nullptr && code != nullptr && ticks.size() == 1);
    EXPECT_EQ (name->getText(), "Slovenija");
    EXPECT_EQ (code->getText(), "SI");
    EXPECT_TRUE (ticks[0]->getToggleState());
    EXPECT_EQ (ticks[0]->getButtonText(), juce::translate ("drzava_eu_button"));

    name->setText ("Zamejstvo");
    code->setText ("ZA");
    // Sent synchronously, so whoever listens to the tick knows of it before OK is clicked.
    ticks[0]->setToggleState (false, juce::sendNotificationSync);
    click (formWindow, 1);

    EXPECT_EQ (db.value ("SELECT CONCAT(kratica,'/',eu,'/',active) FROM drzava WHERE ime='Zamejstvo'"), "ZA/0/1");
    // The country that served as the pattern keeps its own row unchanged; the insert wrote a new
    // one.
    EXPECT_EQ (db.value ("SELECT CONCAT(ime,'/',kratica,'/',eu) FROM drzava WHERE id=305"), "Slovenija/SI/1");
    EXPECT_NE (rowNamed (*browser, "Zamejstvo"), -1) << "the browser shows the new country";
}

TEST_F (Countries, theEditorRefusesAMissingNameOrCodeAndReactivatesAnUpdatedCountry)
{
    struct Case
    {
        const char *ime, *kratica, *refusal;
    };
    // Each case leaves out one of the two required fields, so each refusal has a single cause and
    // its own message.
    for (auto& c : {Case{"", "XX", "drzava nima imena"}, Case{"Nikjer", "", "drzava nima kratice"}})
    {
        // The editor is used without a window here: okAction() returns false and leaves the reason
        // in getErrorMessage().
        DrzavaEditor editor (drzava(), true);
        rowCaptioned<juce::TextPropertyComponent> (editor, "drzava_ime")->setText (c.ime);
        rowCaptioned<juce::TextPropertyComponent> (editor, "drzava_kratica")->setText (c.kratica);
        EXPECT_FALSE (editor.okAction());
        EXPECT_EQ (editor.getErrorMessage(), juce::translate (c.refusal));
    }
    // Still the six countries of the fixture, so neither refused form wrote anything.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM drzava WHERE id>300"), "6");

    PregledBazeDrzava browser (1);
    settle();
    clickRow (browser, rowNamed (browser, "Italija"), 2);
    auto* form = screenOf<DrzavaEditor> (browser.childWindow.get());
    ASSERT_NE (form, nullptr) << "a double click edits";

    // The country is made inactive behind the open form. OK then writes active=1 together with the
    // other fields, so the country is back in the list.
    db.exec ("UPDATE drzava SET active=0 WHERE id=304");
    click (browser.childWindow.get(), 1);
    EXPECT_EQ (db.value ("SELECT CONCAT(ime,'/',active) FROM drzava WHERE id=304"), "Italija/1");
    EXPECT_NE (rowNamed (browser, "Italija"), -1);
}

TEST_F (Countries, theListenerKeepsItsSlotsAndRefusesOthers)
{
    PregledBazeDrzava::Listener listener;
    EXPECT_EQ (listener.getDrzava(), drzava());

    drzava italy;
    italy.id = 304;
    italy.ime = "Italija";
    // Slot 2 is not one of this listener's: the call is logged as an error and the stored country
    // stays the default one. Slot 1 below is accepted.
    listener.setIDN (italy, 2);
    EXPECT_TRUE (log.contains ("<PregledBazeDrzava::Listener::setIDN> ERROR idn is wrong"));
    EXPECT_EQ (listener.getDrzava(), drzava());

    listener.setIDN (italy, 1);
    EXPECT_EQ (listener.getDrzava(), italy);
}
