/*
 * Tests the plot screens: the browser that lists plots, the form that edits one, and the picker
 * that hands a plot to its owner. Most tests insert plots straight into the database, open a
 * browser, work on a row and compare the stored columns afterwards; others build the form or
 * picker directly from a record. Rows are found by plot id, after settle() where the sort has to
 * be finished. An answer to a message box is queued before the click that raises the box.
 */
#include "VineyardFixture.h"

#include "partners/DrzavaTableButtonPropertyComponent.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/ParcelaEditor.h"
#include "partners/PregledBazeParcela.h"
#include "partners/StrankaValButton.h"
#include "tests/support/TestCellar.h"

namespace
{
    // Matches on parcelaid, the attribute under which this browser's rows carry the plot's id; -1
    // when the plot is not listed.
    int rowWithPlot (PregledBaze& browser, int id)
    {
        for (int i = 0; i < browser.getNumRows(); ++i)
            if (browser.getRow (i)->getIntAttribute ("parcelaid") == id)
                return i;
        return -1;
    }

    juce::TextPropertyComponent* nameRow (juce::Component& form)
    {
        return rowCaptioned<juce::TextPropertyComponent> (form, "parcela_parcela");
    }

    DrzavaTableButtonPropertyComponent* countryRow (juce::Component& form)
    {
        return rowCaptioned<DrzavaTableButtonPropertyComponent> (form, "drzava_naslov_okna");
    }

    StrankaValButton* growerRow (juce::Component& form)
    {
        return rowCaptioned<StrankaValButton> (form, "parcela_vime");
    }
} // namespace

/** Plots of one grower, Kmetija Zupan of Vas. */
class Plots : public VineyardTest
{
protected:
    void SetUp() override
    {
        // The base must come first, as the grower is inserted into the database of this test and
        // gets a new id there.
        VineyardTest::SetUp();
        grower = addPartner ("Kmetija Zupan", 2, {{"naselje", "'Vas'"}});
    }

    /** A plot record of that grower in the home country, as a form starts from. */
    parcela newPlot (const juce::String& name) const
    {
        // Exists in memory only: built from no row, it gets its id when a form saves it.
        auto p = parcela::fromXml (nullptr);
        p.ime = name;
        p.vinogradnik.id = grower;
        p.vinogradnik.ime = "Kmetija Zupan";
        return p;
    }

    // Packs the stored columns into one text for a single comparison: a plot Breg of grower 7 in
    // country 12 reads "Breg/7/G-Breg/12/1". IFNULL is needed because CONCAT_WS skips nulls, which
    // would drop the country's place from the text.
    std::string plotColumns (int id)
    {
        return db.value (
            "SELECT CONCAT_WS('/',ime,vinogradnik,gerkpid,IFNULL(drzava,'-'),active) FROM parcela WHERE id="
            + std::to_string (id));
    }

    int grower = 0;
};

// A plot exists but is not selected, so the form must start from defaults and not from that plot:
// country 185, no grower (id -1). Saving with just a name is refused, and the count stays at the
// one plot inserted here.
TEST_F (Plots, insertWithoutASelectionStartsInTheHomeCountryAndWantsAGrower)
{
    addPlot ("Breg", grower);
    PregledBazeParcela browser (true);
    settle();

    ASSERT_TRUE (browser.insertAction());
    auto* window = browser.childWindow.get();
    auto* form = screenOf<ParcelaEditor> (window);
    ASSERT_NE (form, nullptr);
    ASSERT_TRUE (countryRow (*form) != nullptr && growerRow (*form) != nullptr);
    EXPECT_EQ (countryRow (*form)->getButtonText(), "Slovenija");
    EXPECT_EQ (countryRow (*form)->getDrzava().id, 185);
    EXPECT_TRUE (growerRow (*form)->getText().isEmpty());
    EXPECT_EQ (form->getParcela().vinogradnik.id, -1);

    nameRow (*form)->setText ("Nova");
    dialogs.thenAnswer (1); // yes, fix it
    click (window, 1);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_TRUE (dialogs.getShown()[0].text.contains (juce::translate ("Vinogradnik ni dolocen")));
    EXPECT_EQ (browser.childWindow.get(), window) << "the form stays open";
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM parcela"), "1");
}

// The cases lack several things at once, so the message shows which check comes first: without
// name, grower and country, only the name is reported. Country ids 0 and -1 both count as not set.
TEST_F (Plots, saveRefusesAMissingNameGrowerOrCountryInThatOrder)
{
    struct Case
    {
        const char* name;
        bool withGrower;
        int country;
        const char* refusal;
    };
    const Case cases[] = {
        {"", false, 0, "Parcela nima imena"},
        {"Breg", false, 0, "Vinogradnik ni dolocen"},
        {"Breg", true, 0, "Drzava ni dolocena"},
        {"Breg", true, -1, "Drzava ni dolocena"},
    };
    for (auto& c : cases)
    {
        auto p = newPlot (c.name);
        if (!c.withGrower)
            p.vinogradnik = stranka();
        // Replaces the home country that newPlot starts with; otherwise the country check could
        // not fail.
        p.drzava.id = c.country;
        ParcelaEditor form (p, true);
        log.clear();
        EXPECT_FALSE (form.okAction()) << c.refusal;
        EXPECT_EQ (form.getErrorMessage(), juce::translate (c.refusal));
        // The log line belongs to the empty name alone, so it must be absent in the other cases.
        EXPECT_EQ (log.contains ("<ParcelaEditor::save> Empty parcela name!"), juce::String (c.name).isEmpty());
    }
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM parcela"), "0");
}

// A selected plot serves as a template: its name, grower, G-Breg and country 12 fill the form, but
// saving inserts a new row and leaves the source as it was. Country 12 differs from the default
// 185, which proves that it was copied.
TEST_F (Plots, insertFromASelectedPlotAddsANewRowAndSelectsIt)
{
    const int breg = addPlot ("Breg", grower, 12);
    PregledBazeParcela browser (true);
    settle();
    clickRow (browser, rowWithPlot (browser, breg));

    browser.insertAction();
    auto* window = browser.childWindow.get();
    auto* form = screenOf<ParcelaEditor> (window);
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (nameRow (*form)->getText(), "Breg");
    EXPECT_TRUE (growerRow (*form)->getText().contains ("Kmetija Zupan"));
    EXPECT_EQ (rowCaptioned<juce::TextPropertyComponent> (*form, "parcela_gerkpid")->getText(), "G-Breg");
    EXPECT_EQ (countryRow (*form)->getButtonText(), "AVSTRIJA");

    EXPECT_EQ (typeInto (nameRow (*form), "Breg zgoraj"), "Breg zgoraj");
    click (window, 1);

    // The highest id is the row just inserted; the check against breg rules out an update of the
    // source.
    const int added = std::stoi (db.value ("SELECT MAX(id) FROM parcela"));
    EXPECT_NE (added, breg);
    EXPECT_EQ (plotColumns (added), "Breg zgoraj/" + std::to_string (grower) + "/G-Breg/12/1");
    EXPECT_EQ (plotColumns (breg), "Breg/" + std::to_string (grower) + "/G-Breg/12/1") << "the source stays";
    EXPECT_EQ (browser.getNumRows(), 2);
    ASSERT_NE (browser.getSelectedRow(), nullptr);
    EXPECT_EQ (browser.getSelectedRow()->getIntAttribute ("parcelaid"), added) << "the browser selects the new plot";
    EXPECT_EQ (browser.childWindow.get(), nullptr);
}

// A plot stored without a country can be listed and opened but not saved until one is chosen. The
// same form is used for both attempts, since the answer 1 to the first refusal leaves it open.
TEST_F (Plots, aPlotWithoutACountryReadsZeroAndIsSavedOnlyWithOne)
{
    const int breg = addPlot ("Breg", grower, 0);
    PregledBazeParcela browser (true);
    settle();
    auto* row = browser.getRow (rowWithPlot (browser, breg));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (parcela (*row).drzava.id, 0);
    EXPECT_EQ (parcela (*row).vinogradnik.naselje, "Vas");

    clickRow (browser, rowWithPlot (browser, breg), 2);
    auto* window = browser.childWindow.get();
    auto* form = screenOf<ParcelaEditor> (window);
    ASSERT_NE (form, nullptr) << "a double click edits";

    dialogs.thenAnswer (1);
    click (window, 1);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_TRUE (dialogs.getShown()[0].text.contains (juce::translate ("Drzava ni dolocena")));

    drzava home;
    home.id = 185;
    home.ime = "Slovenija";
    // Hands the country over as a picker would, without opening its window.
    countryRow (*form)->setIDN (home, 1);
    click (window, 1);
    EXPECT_EQ (plotColumns (breg), "Breg/" + std::to_string (grower) + "/G-Breg/185/1");
}

// Spaces and single quotes must come back from the database unchanged. The second name has 40
// characters and is cut to 35 while typing, so it ends in "abcde" and the save has nothing left to
// cut.
TEST_F (Plots, theNameIsStoredAsTypedAndTakesAtMostTheColumnsCharacters)
{
    struct Case
    {
        juce::String typed, stored;
    };
    const Case cases[] = {
        {u8 ("  Jožetova 'zidanica'"), u8 ("  Jožetova 'zidanica'")},
        {juce::String::repeatedString ("abcdefghij", 4),
         juce::String::repeatedString ("abcdefghij", 4).substring (0, 35)},
    };
    for (auto& c : cases)
    {
        ParcelaEditor form (newPlot ({}), true);
        EXPECT_EQ (typeInto (nameRow (form), c.typed), c.stored);
        ASSERT_TRUE (form.okAction()) << form.getErrorMessage();
        const int id = form.getParcela().id;
        // The database returns UTF-8 bytes, so they are decoded before comparing; the ž would not
        // match otherwise.
        EXPECT_EQ (
            juce::String::fromUTF8 (db.value ("SELECT ime FROM parcela WHERE id=" + std::to_string (id)).c_str()),
            c.stored);
    }
}

TEST_F (Plots, saveOfAnEditReactivatesThePlotAndDeleteDeactivatesItWhileItsWinesKeepIt)
{
    const int breg = addPlot ("Breg", grower);
    // A wine that refers to the plot, needed for the check after the deletion.
    TestCellar::Wine (db).parcela (breg).sorta (2).letnik (2023).set ("active", 1).insert();
    PregledBazeParcela browser (true);
    settle();

    clickRow (browser, rowWithPlot (browser, breg), 2);
    auto* window = browser.childWindow.get();
    ASSERT_NE (screenOf<ParcelaEditor> (window), nullptr);
    // Deactivated behind the open form, which still saves; the final 1 in the text below shows
    // that saving sets active again.
    db.exec ("UPDATE parcela SET active=0 WHERE id=" + std::to_string (breg));
    click (window, 1);
    EXPECT_EQ (plotColumns (breg), "Breg/" + std::to_string (grower) + "/G-Breg/185/1");

    // Without a selection the deletion fails with an error message and asks nothing, so no answer
    // is queued yet.
    browser.clearSelection();
    EXPECT_FALSE (browser.deleteAction());
    EXPECT_EQ (browser.getErrorMessage(), juce::translate ("Parcela ni izbrana"));

    browser.getTable().selectRow (rowWithPlot (browser, breg));
    dialogs.thenAnswer (1);
    EXPECT_TRUE (browser.deleteAction());
    // The row remains with active 0 and merely leaves the list, so the wine's reference still
    // leads to a plot.
    EXPECT_EQ (db.value ("SELECT active FROM parcela WHERE id=" + std::to_string (breg)), "0");
    EXPECT_EQ (db.value ("SELECT parcela FROM vino"), std::to_string (breg)) << "the wine keeps its plot";
    EXPECT_EQ (browser.getNumRows(), 0);
}

// The id decides, not the name: with id 0 the picker shows the prompt although the record is
// called Ostanek. The record itself is kept as given in all three cases.
TEST_F (Plots, aPlotPickerShowsThePromptForAnEmptyPlotAndTheNameOtherwise)
{
    struct Case
    {
        int id;
        const char* name;
        juce::String shown;
    };
    const Case cases[] = {
        {-1, "", juce::translate ("Izberi parcelo")},
        {0, "Ostanek", juce::translate ("Izberi parcelo")},
        {1, "Breg", "Breg"},
    };
    for (auto& c : cases)
    {
        juce::Component owner;
        ParcelaButtonPropertyComponent picker (TRANS ("Izberi parcelo"), TRANS ("Parcela"), &owner);
        parcela p;
        p.id = c.id;
        p.ime = c.name;
        picker.setIDN (p);
        EXPECT_EQ (picker.getButtonText(), c.shown) << "id " << c.id;
        EXPECT_EQ (picker.getParcela(), p);
    }
}

// Choosing a plot compares it with the plot of the owner's wine. The picker is never given a plot
// by the test, so the "same plot" of the first round can only come from the wine.
TEST_F (Plots, inAWineOwnerChoosingTheWinesOwnPlotHandsNothingBack)
{
    const int breg = addPlot ("Breg", grower);
    const int dol = addPlot ("Dol", grower);

    WineOwner owner;
    {
        // Opened just to read a complete plot record from a row; the scope closes it before the
        // picker is used.
        PregledBazeParcela list (false);
        vino wine;
        wine.id = 40;
        wine.sorta.id = 2;
        wine.parcela = parcela (*list.getRow (rowWithPlot (list, breg)));
        owner.VinoListener::setIDN (wine, 1);
        // Cleared after the wine is handed in, so the count covers the picker's hand-backs alone.
        owner.winesHandedBack = 0;
    }
    ParcelaButtonPropertyComponent picker (TRANS ("Izberi parcelo"), TRANS ("Parcela"), &owner);

    struct Case
    {
        int plot;
        const char* logged;
        int handedBack;
    };
    // The order matters: the wine starts with breg, so breg must come first to be the same plot,
    // and the count then goes from 0 to 1 with dol.
    for (auto c : {Case{breg, "parcela je enaka", 0}, Case{dol, "parcela je razlicna", 1}})
    {
        picker.buttonClicked();
        auto* window = picker.childWindow.get();
        auto* browser = screenOf<PregledBazeParcela> (window);
        ASSERT_NE (browser, nullptr);
        EXPECT_FALSE (browser->isEditing());
        EXPECT_TRUE (window->hasButton (7) && !hasVisibleButton (window, 7)) << "Select is declared hidden";
        settle();

        // Cleared just before the click, so a line from the previous round or from opening the
        // window cannot satisfy the check.
        log.clear();
        // The click closes the window, so browser and window must not be used after this line.
        clickRow (*browser, rowWithPlot (*browser, c.plot));
        EXPECT_EQ (picker.childWindow.get(), nullptr) << "one click chooses";
        EXPECT_EQ (picker.getParcela().id, c.plot);
        EXPECT_TRUE (log.contains ("<ParcelaButtonPropertyComponent::setIDN> " + juce::String (c.logged)));
        EXPECT_EQ (owner.winesHandedBack, c.handedBack);
        EXPECT_EQ (owner.getVino (1).parcela.id, c.plot);
        EXPECT_EQ (owner.getVino (1).sorta.id, 2) << "the wine keeps its variety";
        // Lets pending messages run before the next round opens its window.
        pump();
    }
    EXPECT_EQ (picker.getButtonText(), "Dol");
    EXPECT_EQ (openWindows(), 0);
}
