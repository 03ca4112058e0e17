/*
 * Exercises the tax number rule, the partner list and the two button rows that use the list as a
 * picker. The list tests put rows into stranka, build a PregledBazeStranka from a kind mask and an
 * editing flag, call settle(), and then compare the table or the database with what was stored. In
 * the picker tests a row opens the list in its own window, and the chosen partner travels back to
 * a numbered slot of the StrankaListener. Dialog answers are queued before the action that asks,
 * because the question comes up inside it.
 */
#include "PartnerFixture.h"

#include "app/MainContentComponent.h"
#include "partners/PartnerSettingKeys.h"
#include "ui/windows/MainScreens.h"
#include "data/settings/SettingsStore.h"
#include "partners/EditStranka.h"
#include "partners/PartnersScreens.h"
#include "partners/PregledBazeStranka.h"
#include "partners/StrankaButtonPropertyComponent.h"
#include "partners/StrankaListener.h"
#include "partners/StrankaValButton.h"
#include "tests/support/TestCompany.h"

namespace
{
    // Fills just the four fields the tax number cases vary; the rest of the record keeps its
    // defaults.
    stranka taxRecord (const char* davcna, bool registered, bool eu, const char* code)
    {
        stranka s;
        s.davcna = davcna;
        s.tipdavka = registered;
        s.DrzavaEU = eu;
        s.Drzava = code;
        return s;
    }

    /** A form that takes partners into two slots. */
    class Owner : public juce::Component, public StrankaListener
    {
    public:
        // Slots are numbered from 1, so the valid numbers here are 1 and 2.
        Owner() : StrankaListener (2) {}
    };
} // namespace

TEST (PartnerTaxNumber, theNormalisedNumberOfEachCase)
{
    struct Case
    {
        const char* davcna;
        bool registered, eu;
        const char* code;
        const char* expected;
    };
    // For a registered partner in the EU, spaces and dashes go and the country prefix is put in
    // front unless it is there already. Greece takes EL instead of GR, and Austria also gets its
    // U, so 123-456-78 becomes ATU12345678. The prefix test is case-sensitive: ie1234X gains a
    // second prefix. An unregistered EU partner loses two leading letters before digits, even AB
    // for a Slovenian, while ABC stays whole. Outside the EU dashes and inner spaces stay and the
    // line break goes. An empty number stays empty instead of turning into a bare prefix.
    const Case cases[] = {
        {"SI 123", false, true, "SI", "123"},
        {"SI 123", true, true, "SI", "SI123"},
        {" U 123 ", true, true, "AT", "ATU123"},
        {"123-456-78", true, true, "AT", "ATU12345678"},
        {"EL 123", true, true, "GR", "EL123"},
        {"123456789", true, true, "GR", "EL123456789"},
        {"1234X", true, true, "IE", "IE1234X"},
        {"IE1234X", true, true, "IE", "IE1234X"},
        {"ie1234X", true, true, "IE", "IEie1234X"},
        {"B123", true, true, "NL", "NLB123"},
        {"12345678", true, true, "DE", "DE12345678"},
        {"HR-123 45", true, true, "HR", "HR12345"},
        {"CHE-123\r\n", true, false, "CH", "CHE-123"},
        {"AB12345678", false, true, "SI", "12345678"},
        {"ABC", false, true, "SI", "ABC"},
        {"RS 123", false, false, "RS", "RS 123"},
        {"123", true, false, "", "123"},
        {"", true, true, "SI", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ (PregledBazeStranka::popraviDavcno (taxRecord (c.davcna, c.registered, c.eu, c.code)), c.expected)
            << c.davcna << " " << c.code;
}

//==============================================================================
class PartnerBrowser : public PartnerTest
{
};

TEST_F (PartnerBrowser, theKindMaskChoosesThePartnersAndTheTitle)
{
    addPartner ("Kupec", 8);
    addPartner ("Dobavitelj in kupec", 12);
    addPartner ("Komisija", 16);
    addPartner ("Firma", 1);
    // Has a matching kind bit but is inactive, so it must be absent from the results for masks 31
    // and 12.
    addPartner ("Neaktiven", 8, {{"active", "0"}});

    struct Case
    {
        int mask;
        juce::StringArray names;
        juce::String title;
    };
    // A partner is listed when its kind shares a bit with the mask. Mask 12 is 4 + 8: Kupec gives
    // 8 & 12 = 8 and is listed, Firma gives 1 & 12 = 0 and is not. The names are expected in
    // alphabetical order, not in the order of insertion. Mask 0 matches nobody and gets the
    // general title; mask 2 matches nobody here but still has a title of its own.
    const Case cases[] = {
        {0, {}, TRANS ("stranka")},
        {31, {"Dobavitelj in kupec", "Firma", "Komisija", "Kupec"}, juce::translate ("tipstranke0")},
        {16, {"Komisija"}, juce::translate ("tipstranke4")},
        {12, {"Dobavitelj in kupec", "Kupec"}, juce::translate ("tipstranke2")},
        {2, {}, juce::translate ("tipstranke1")},
    };
    for (auto& c : cases)
    {
        PregledBazeStranka browser (c.mask, false);
        settle();
        EXPECT_EQ (column (browser, "ime"), c.names) << c.mask;
        EXPECT_EQ (PregledBazeStranka::getStrankaTitle (c.mask), c.title) << c.mask;
    }
}

TEST_F (PartnerBrowser, addressAndPostLinesAndTheColumnsShownAtOpen)
{
    addPartner ("A", 8,
                {{"ulica", "'Cesta'"},
                 {"hisnast", "'1'"},
                 {"hisnastdod", "'a'"},
                 {"naselje", "'Vas'"},
                 {"postnast", "'1000'"},
                 {"postaime", "'Ljubljana'"}});
    addPartner ("B", 8,
                {{"ulica", "'Pot'"},
                 {"hisnast", "'2'"},
                 {"hisnastdod", "''"},
                 {"naselje", "''"},
                 {"postnast", "''"},
                 {"postaime", "'Kranj'"}});

    PregledBazeStranka browser (31, true);
    settle();
    // House number and its addition are joined without a space. The settlement follows after a
    // comma only when there is one, so B ends at its house number.
    EXPECT_EQ (column (browser, "naslov"), juce::StringArray ({"Cesta 1a, Vas", "Pot 2"}));
    // The country code and dash belong to the postal number: with no number both drop out, but the
    // space before the town stays.
    EXPECT_EQ (column (browser, "posta"), juce::StringArray ({"SI-1000 Ljubljana", " Kranj"}));

    auto& header = browser.getTable().getHeader();
    juce::StringArray visible;
    for (int i = 0; i < header.getNumColumns (true); ++i)
        visible.add (header.getColumnName (header.getColumnIdOfIndex (i, true)));
    juce::StringArray atOpen;
    for (auto* key : {"stranka_ime", "stranka_naslov", "stranka_posta", "stranka_davcna"})
        atOpen.add (juce::translate (key));
    EXPECT_EQ (visible, atOpen);
    EXPECT_EQ (browser.searchColumn, "ime");
}

TEST_F (PartnerBrowser, deleteSparesTheCompanyAndTheCurrentUser)
{
    const int company = addPartner ("Firma", 1);
    const int user = addPartner ("Uporabnik", 1);
    const int buyer = addPartner ("Kupec", 8);
    // The two protected ids come from different places: the company from the installed company
    // record, the user from a setting. Both must be in place before deleteAction() looks at the
    // selection.
    TestCompany().id (company).install();
    SettingsStore::current().setValue (PartnerSettingKeys::uporabnikId, user);

    PregledBazeStranka browser (31, true);
    settle();
    EXPECT_FALSE (browser.deleteAction());
    EXPECT_EQ (browser.getErrorMessage(), TRANS ("ni izbrane stranke"));

    for (int protectedId : {company, user})
    {
        browser.getTable().selectRow (rowWithId (browser, buyer));
        // The last argument asks the table to keep the buyer selected beside the protected row. A
        // protected partner must stop the whole delete, not just be skipped.
        browser.getTable().selectRow (rowWithId (browser, protectedId), false, false);
        EXPECT_FALSE (browser.deleteAction());
        EXPECT_EQ (browser.getErrorMessage(), TRANS ("ne mores izbrisat firme"));
        EXPECT_TRUE (dialogs.getShown().empty()) << "nothing is asked";
    }
    // Three active partners means that the buyer selected along with the protected ones was not
    // deactivated either.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka WHERE active=1"), "3");

    browser.getTable().selectRow (rowWithId (browser, buyer));
    dialogs.thenAnswer (0);
    EXPECT_TRUE (browser.deleteAction()) << "declining is no failure";
    EXPECT_EQ (db.value ("SELECT active FROM stranka WHERE id=" + std::to_string (buyer)), "1");

    browser.getTable().selectRow (rowWithId (browser, buyer));
    dialogs.thenAnswer (1);
    EXPECT_TRUE (browser.deleteAction());
    // Deleting a partner sets active to 0; the record itself remains in the table stranka.
    EXPECT_EQ (db.value ("SELECT active FROM stranka WHERE id=" + std::to_string (buyer)), "0");
    EXPECT_EQ (rowWithId (browser, buyer), -1);
    EXPECT_EQ (browser.getTable().getNumRows(), 2) << "the table shows what is left";
}

TEST_F (PartnerBrowser, aDeactivationTheServerRefusesIsReportedAndTheRowStays)
{
    const int buyer = addPartner ("Kupec", 8);
    // The trigger rejects only an update that sets active to 0, so the failure comes from the
    // database during the delete, after the question was answered with yes.
    db.exec ("CREATE TRIGGER keep_partners BEFORE UPDATE ON stranka FOR EACH ROW BEGIN IF NEW.active=0 THEN "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='partner stays'; END IF; END");

    PregledBazeStranka browser (31, true);
    settle();
    browser.getTable().selectRow (rowWithId (browser, buyer));
    dialogs.thenAnswer (1);
    EXPECT_FALSE (browser.deleteAction());
    EXPECT_TRUE (browser.getErrorMessage().contains ("partner stays"));
    ASSERT_NE (rowWithId (browser, buyer), -1);
    // A refused delete must not leave the row in memory marked as deleted, or the list and the
    // database would disagree.
    EXPECT_FALSE (SQLtoXml::isDeleted (browser.getRow (rowWithId (browser, buyer))));
}

TEST_F (PartnerBrowser, aDoubleClickEditsAndALaterClickClearsTheSelection)
{
    addPartner ("Prvi", 8);
    const int second = addPartner ("Drugi", 9);

    PregledBazeStranka browser (8, true);
    settle();
    const int row = rowWithId (browser, second);
    clickRow (browser, row, 2);
    auto* window = browser.childWindow.get();
    auto* form = screenOf<EditStranka> (window);
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (window)->getTitle(), TRANS ("Uredi Stranko"));
    EXPECT_EQ (rowCaptioned<juce::TextPropertyComponent> (*form, "stranka_ime")->getText(), "Drugi");
    EXPECT_TRUE (window->hasButton (11) && window->hasButton (1) && window->hasButton (0));

    // The double click left this row selected; clicking it once more deselects it, and the edit
    // action then has nothing to work on.
    clickRow (browser, row, 1);
    EXPECT_EQ (browser.getSelectedRow(), nullptr);
    EXPECT_TRUE (browser.getTable().getSelectedRows().isEmpty());
    EXPECT_FALSE (browser.editAction());
    EXPECT_EQ (browser.getErrorMessage(), TRANS ("ni izbrane stranke"));
}

TEST_F (PartnerBrowser, aSavedNewPartnerIsSelectedInTheReloadedList)
{
    addPartner ("Kupec", 8);
    PregledBazeStranka browser (8, true);
    settle();

    ASSERT_TRUE (browser.insertAction());
    auto* window = browser.childWindow.get();
    auto* form = screenOf<AddStranka> (window);
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (window)->getTitle(), TRANS ("Dodaj Stranko"));
    rowCaptioned<juce::TextPropertyComponent> (*form, "stranka_ime")->setText ("Novi kupec");
    // A partner not registered for VAT can be saved without a tax number; the default choice would
    // bring up a question instead.
    choose (rowCaptioned<juce::ChoicePropertyComponent> (*form, "stranka_DDV"), TRANS ("ni DDV zavezanec"));
    click (window, 1);

    // The id is assigned during the save, so it is looked up by name and then compared with the
    // row the reloaded list has selected.
    const auto id = db.value ("SELECT id FROM stranka WHERE ime='Novi kupec'");
    ASSERT_FALSE (id.empty());
    ASSERT_NE (browser.getSelectedRow(), nullptr);
    EXPECT_EQ (browser.getSelectedRow()->getStringAttribute ("id"), juce::String (id));
    EXPECT_EQ (browser.getNumRows(), 2);
    EXPECT_EQ (browser.childWindow.get(), nullptr);
    pump();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (PartnerBrowser, theLookupReadsOnlyActivePartners)
{
    const int buyer = addPartner ("Kupec", 8, {{"davcna", "'SI123'"}});
    const int gone = addPartner ("Bivsi", 8, {{"active", "0"}});

    SQLtoXml data;
    const auto found = PregledBazeStranka::getStrankaDetails (&data, buyer);
    EXPECT_EQ (found.id, buyer);
    EXPECT_EQ (found.Drzava, "SI");
    EXPECT_TRUE (found.DrzavaEU);
    EXPECT_EQ (found.davcna, "SI123");

    log.clear();
    EXPECT_EQ (PregledBazeStranka::getStrankaDetails (&data, gone).id, -1);
    EXPECT_TRUE (log.contains ("WARNING: no stranka " + juce::String (gone)));

    log.clear();
    // Id 0 and a missing data object count as nothing to look up: the answer is again -1, but no
    // warning is logged.
    EXPECT_EQ (PregledBazeStranka::getStrankaDetails (&data, 0).id, -1);
    EXPECT_EQ (PregledBazeStranka::getStrankaDetails (nullptr, buyer).id, -1);
    EXPECT_FALSE (log.contains ("WARNING: no stranka"));
}

TEST_F (PartnerBrowser, theMainWindowOpensTheBrowserOnceRegistered)
{
    // The screen registry is shared state. It is emptied first so that the partner screens are
    // registered into a clean one, and emptied again at the end so that nothing carries over into
    // other tests.
    MainScreens::clear();
    registerPartnersScreens();
    const int index = MainContentComponent::buttonIndexOf (11);
    ASSERT_GE (index, 0);

    {
        MainContentComponent content;
        EXPECT_TRUE (content.getButton (index)->isEnabled());
        content.buttonClicked (content.getButton (index));
        auto* window = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getTitle(), juce::translate ("PregledStrank"));
        auto* browser = screenOf<PregledBazeStranka> (window);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getKindMask(), 31);
        EXPECT_TRUE (browser->isEditing());
        for (int command : {0, 15, 3, 5, 6})
            EXPECT_TRUE (hasVisibleButton (window, command)) << command;
        window->closeMW();
        pump();
    }
    MainScreens::clear();
}

//==============================================================================
class PartnerPickers : public PartnerTest
{
};

TEST_F (PartnerPickers, theSlotsKeepWhatIsHandedInAndRefuseOtherNumbers)
{
    StrankaListener slots (2);
    EXPECT_EQ (slots.getStranka (1).id, -1);
    EXPECT_EQ (slots.getStranka (2).id, -1);

    stranka s;
    s.id = 5;
    s.ime = "Vinar";
    // The numbers just below and just above the valid range 1 to 2. Writing to them is logged and
    // ignored, and reading them yields an empty record.
    for (int wrong : {0, 3})
    {
        log.clear();
        slots.setStrankaIDN (s, wrong);
        EXPECT_TRUE (log.contains ("<StrankaListener::setStrankaIDN> ERROR")) << wrong;
        EXPECT_EQ (slots.getStranka (wrong).id, -1);
    }
    EXPECT_EQ (slots.getStranka (1).id, -1);
    EXPECT_EQ (slots.getStranka (2).id, -1);

    slots.setStrankaIDN (s, 2);
    EXPECT_EQ (slots.getStranka (2), s);
}

TEST_F (PartnerPickers, theTablePickerShowsTheChoiceAndFillsSlotOne)
{
    addPartner ("Kupec A", 8);
    const int b = addPartner ("Kupec B", 8);
    addPartner ("Dobavitelj", 4);

    Owner owner;
    owner.setSize (400, 300);
    StrankaButtonPropertyComponent row (8, "Izberi kupca", "Kupec", &owner);
    EXPECT_EQ (row.getButtonText(), "Izberi kupca");

    row.buttonClicked();
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeStranka> (window);
    ASSERT_NE (browser, nullptr);
    EXPECT_FALSE (browser->isEditing());
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (window)->getTitle(), juce::translate ("tipstranke3"));
    EXPECT_TRUE (window->hasButton (7) && !hasVisibleButton (window, 7));
    settle();
    EXPECT_EQ (column (*browser, "ime"), juce::StringArray ({"Kupec A", "Kupec B"}));

    row.buttonClicked();
    EXPECT_EQ (openWindows(), 1) << "a second click brings the open window forward";
    EXPECT_EQ (row.childWindow.get(), window);

    // In a choosing window a click on a row takes the partner: the caption, the owner's slot and
    // the closing of the window all follow from it.
    clickRow (*browser, rowWithId (*browser, b));
    EXPECT_EQ (row.getButtonText(), "Kupec B");
    EXPECT_EQ (owner.getStranka (1).id, b);
    EXPECT_EQ (owner.getStranka (1).ime, "Kupec B");
    EXPECT_EQ (row.childWindow.get(), nullptr);
    pump();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (PartnerPickers, editingInTheChoosingWindowOpensTheEditingWindow)
{
    addPartner ("Kupec", 8);
    Owner owner;
    StrankaButtonPropertyComponent row (8, "Izberi", "Kupec", &owner);
    row.buttonClicked();
    // Button 3 swaps the choosing window for an editing one on the message loop. Pointers from
    // before pump() may be stale, so the browser is fetched from childWindow afterwards.
    click (row.childWindow.get(), 3);
    pump();

    auto* browser = screenOf<PregledBazeStranka> (row.childWindow.get());
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing());
    for (int command : {0, 3, 5, 6})
        EXPECT_TRUE (hasVisibleButton (row.childWindow.get(), command)) << command;
    EXPECT_EQ (openWindows(), 1);
}

TEST_F (PartnerPickers, theValueRowShowsThePartnerInItsModeAndFillsItsSlot)
{
    const int grower = addPartner (
        "Vinogradnik", 2,
        {{"ulica", "'Breg'"}, {"hisnast", "'3'"}, {"hisnastdod", "''"}, {"davcna", "'SI99'"}, {"tipdavka", "0"}});
    Owner owner;
    // A juce::Value refers to a shared source, so the text the row writes can be read through this
    // one.
    juce::Value shown;
    StrankaValButton row (2, shown, "Vinogradnik", &owner, 2, 0);
    EXPECT_EQ (row.getButtonText(), "...");
    EXPECT_FALSE (row.getLabel().isEditableOnSingleClick() || row.getLabel().isEditableOnDoubleClick());

    row.buttonClicked();
    auto* browser = screenOf<PregledBazeStranka> (row.childWindow.get());
    ASSERT_NE (browser, nullptr);
    settle();

    // Return with no row chosen: nothing is taken and the window stays.
    log.clear();
    browser->returnKeyPressed (0);
    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_NE (row.childWindow.get(), nullptr);
    EXPECT_EQ (owner.getStranka (2).id, -1);

    clickRow (*browser, rowWithId (*browser, grower));
    SQLtoXml data;
    // The last constructor argument, 0, is the text mode, so the expected text is built with
    // getText (0) from a fresh lookup.
    const auto expected = PregledBazeStranka::getStrankaDetails (&data, grower).getText (0);
    EXPECT_EQ (shown.toString(), expected);
    // SI99 appears as 99 because an unregistered partner's number loses its country prefix.
    EXPECT_TRUE (expected.endsWith (juce::translate ("Stranka_davcna") + ": 99"));
    EXPECT_EQ (owner.getStranka (2).id, grower);
    EXPECT_EQ (owner.getStranka (1).id, -1);
    EXPECT_EQ (row.childWindow.get(), nullptr);

    // Editing, then Save in the editing window, brings back the choosing one.
    row.buttonClicked();
    click (row.childWindow.get(), 3);
    pump();
    auto* editing = screenOf<PregledBazeStranka> (row.childWindow.get());
    ASSERT_TRUE (editing != nullptr && editing->isEditing());
    click (row.childWindow.get(), 4);
    pump();
    auto* choosing = screenOf<PregledBazeStranka> (row.childWindow.get());
    ASSERT_TRUE (choosing != nullptr && !choosing->isEditing());
    EXPECT_EQ (openWindows(), 1);
}
