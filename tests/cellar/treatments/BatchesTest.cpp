/*
 * Tests the forms that create, insert and edit batches, from typed text to the stored row. A test
 * opens a form through the opener, fills its rows, saves with command 4 and then reads the serija
 * table, the boxes shown and whether the window is still open. A refused save leaves the window
 * open, so such a test closes it itself or corrects the form and saves again. Other tests work on
 * a form without a window, to check starting values, vintage limits and choices that follow newly
 * stored models and qualities.
 */
#include "TreatmentsFixture.h"

#include "cellar/treatments/EditSerijaAction.h"
#include "cellar/treatments/InsertSerijaAction.h"
#include "cellar/treatments/ModelChoicePropertyComponent.h"
#include "cellar/treatments/PregledBazeModel.h"
#include "ui/browser/SpecialPregledBaze.h"
#include "ui/browser/SpecialTableButtonPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"
#include "tests/support/ClockBracket.h"

namespace
{
    // Serves as the translation key of the warning. Both bounds in the text are exclusive for
    // typed input: 0 and 2500 are refused, 1 and 2499 accepted.
    const juce::String vintageWarning = "Vrednost za letnik naj bo med 0 in 2500";

    juce::TextPropertyComponent* textRow (CreateSerijaAction& form, const char* captionKey)
    {
        return rowCaptioned<juce::TextPropertyComponent> (form, captionKey);
    }
} // namespace

/** Batch forms over a new database with the variety Malvazija and the
    bottle models Bordo (0.75 l) and Magnum (1.5 l). */
class Batches : public TreatmentsTest
{
protected:
    void SetUp() override
    {
        TreatmentsTest::SetUp();
        malvazija.id = addVariety ("Malvazija");
        malvazija.sorta = "Malvazija";
        bordo = addModel ("Bordo", 0.75);
        magnum = addModel ("Magnum", 1.5);
    }

    /** Fills the form's rows as a user would; an empty count leaves its row. */
    void fill (CreateSerijaAction& form, const juce::String& label, const juce::String& modelLabel = "Bordo",
               const juce::String& count = {})
    {
        // The vintage is not filled in, so the form keeps the one it was constructed with. The
        // fatal assertions below leave this helper alone and not the calling test.
        typeInto (textRow (form, "Serija"), label);
        rowsOf<SortaButtonPropertyComponent> (form).getFirst()->setIDN (malvazija);
        ASSERT_TRUE (choose (rowCaptioned<ModelChoicePropertyComponent> (form, "Steklenica"), modelLabel));
        ASSERT_TRUE (choose (rowCaptioned<KvalitetaChoicePropertyComponent> (form, "Kvaliteta"), "Kakovostno"));
        if (count.isNotEmpty())
            typeInto (textRow (form, "serija_stevilo"), count);
        pump();
    }

    /** Saves the form in its window; a refusal is answered "fix it", so the window stays. */
    void save (MWindow* window)
    {
        // Queued before the click, because a refusal asks its question during the save.
        dialogs.thenAnswer (1);
        click (window, 4);
        pump();
    }

    // Searches the boxes shown since the test began, so it tells whether the warning came up at
    // some point, not which step caused it.
    bool warnedAboutTheVintage() const
    {
        for (auto& shown : dialogs.getShown())
            if (shown.title == juce::translate ("Opozorilo") && shown.text == juce::translate (vintageWarning))
                return true;
        return false;
    }

    // Gives the text of the latest box, whatever it was about. With no box shown it returns an
    // empty string, so a contains check fails cleanly instead of reading the back of an empty
    // list.
    juce::String lastRefusal() const
    {
        return dialogs.getShown().empty() ? juce::String() : dialogs.getShown().back().text;
    }

    // Joins several columns into the single value that db.value returns, for example
    // "1|40|2019-05-05 10:00:00" for active, stevilo and datum. CONCAT_WS skips NULL columns, so a
    // NULL shortens the text instead of leaving an empty place.
    std::string stored (int id, const char* columns)
    {
        return db.value ("SELECT CONCAT_WS('|'," + std::string (columns)
                         + ") FROM serija WHERE id=" + std::to_string (id));
    }

    sorta malvazija;
    int bordo = 0, magnum = 0;
    // Keeps the window of the opened form in childWindow and the batch reported by the last save
    // in told.
    FormOpener opener;
};

TEST_F (Batches, theDisplayTextShowsVarietyBottleVintageAndLabelWithAPoint)
{
    struct Case
    {
        double volumen;
        const char* unit;
        const char* text;
    };
    // The volume is written with two decimals: 0.125 becomes 0.13 and 1.5 becomes 1.50. The point
    // stays even where the translation has another decimal separator.
    const Case cases[] = {
        {0.75, "l", "Malvazija, 0.75l, 2016-12"},
        {0.125, "l", "Malvazija, 0.13l, 2016-12"},
        {1.5, "dl", "Malvazija, 1.50dl, 2016-12"},
    };
    for (auto& c : cases)
    {
        serija batch;
        batch.sorta = malvazija;
        batch.model.volumen = c.volumen;
        batch.model.enota.oznaka = c.unit;
        batch.letnik = 2016;
        batch.oznaka = "12";
        EXPECT_EQ (serija::getText (batch), c.text) << "with the translated separator " << TRANS ("decimalna_vejica");
    }

    // The same text must come out of a batch read back from its database row, which also checks
    // that fromXml fills each nested id.
    const int id = addBatch ("12", 2016, 40, malvazija.id, bordo, 3);
    const auto row = batchRow (id);
    const auto batch = serija::fromXml (row.get());
    EXPECT_EQ (serija::getText (batch), "Malvazija, 0.75l, 2016-12");
    EXPECT_EQ (batch.id, id);
    EXPECT_EQ (batch.sorta.id, malvazija.id);
    EXPECT_EQ (batch.model.id, bordo);
    // The unit's factor to cubic metres: one litre is 0.001.
    EXPECT_DOUBLE_EQ (batch.model.enota.SI, 0.001);
    EXPECT_EQ (batch.kvaliteta, 3);
    EXPECT_EQ (batch.stevilo, 40.0);
    // A missing row gives a batch with id -1 instead of a crash.
    EXPECT_EQ (serija::fromXml (nullptr).id, -1);
}

TEST_F (Batches, aNewFormStartsWithTheMinimumVintageOrElseTheCurrentYear)
{
    // A positive number is taken as the starting vintage, while -1 means that no minimum is given
    // and the current year is used.
    for (int given : {2015, -1})
    {
        // Spans just the making of the form and is closed right after it, so the year is compared
        // with the time the form was made and not with a later reading.
        ClockBracket making;
        CreateSerijaAction form (given);
        pump();
        making.close();
        const auto shown = textRow (form, "Letnik")->getText();
        if (given > 0)
            EXPECT_EQ (shown, juce::String (given));
        else
            EXPECT_TRUE (making.shows (shown, "%Y"));
        EXPECT_EQ (juce::String (form.getAcceptedLetnik()), shown);
    }
    // Neither way of starting may count as a refused vintage.
    EXPECT_FALSE (warnedAboutTheVintage());
}

// The open form must take up a model stored elsewhere without being reopened, and the refreshed
// list must not disturb the selection already made.
TEST_F (Batches, aNewFormSeesABottleModelAddedWhileItIsOpenAndKeepsItsChoice)
{
    CreateSerijaAction form (-1);
    pump();
    auto* bottles = rowCaptioned<ModelChoicePropertyComponent> (form, "Steklenica");
    ASSERT_TRUE (choose (bottles, "Magnum"));
    pump();

    // The user adds a model in the models window while the form is open.
    PregledBazeModel models (1);
    ASSERT_TRUE (models.insertAction());
    // insertAction puts the new row at the end, so the last row is the one to name. Command 4 then
    // stores it.
    models.getRow (models.getNumRows() - 1)->setAttribute ("oznaka", "Piccolo");
    ASSERT_TRUE (models.buttonAction (4));
    pump();

    EXPECT_EQ (chosenText (bottles), "Magnum") << "the choice made stays";
    ASSERT_TRUE (choose (bottles, "Piccolo"));
    EXPECT_EQ (bottles->getIDN().oznaka, "Piccolo");
    // An id above Magnum's shows that the choice carries the id given by the database to the
    // stored row.
    EXPECT_GT (bottles->getIDN().id, magnum);
}

TEST_F (Batches, anOpenFormInItsWindowOffersTheModelsAndQualitiesStoredThroughTheirWindows)
{
    opener.open (std::make_unique<CreateSerijaAction> (2016));
    pump();
    ASSERT_NE (opener.form(), nullptr);
    auto* bottles = rowCaptioned<ModelChoicePropertyComponent> (*opener.form(), "Steklenica");
    auto* qualities = rowCaptioned<KvalitetaChoicePropertyComponent> (*opener.form(), "Kvaliteta");
    ASSERT_TRUE (choose (bottles, "Magnum"));
    ASSERT_TRUE (choose (qualities, "Kakovostno"));
    pump();

    ModelButtonPropertyComponent modelsRow ("Steklenica", "Edit", &parent);
    // The helper's own fatal assertions would end just the helper; the macro makes them end the
    // test as well. The volume is typed with a comma and is expected back as 0.187.
    ASSERT_NO_FATAL_FAILURE (addModelThroughList (modelsRow, "Piccolo", "0,187"));
    click (modelsRow.childWindow.get(), 0);
    pump();

    // The qualities' own window from the settings: a row added, named, saved.
    SpecialTableButtonPropertyComponent qualitiesRow ("Edit", "Kvaliteta", "kvaliteta", &parent);
    qualitiesRow.launchEdit();
    auto* window = qualitiesRow.childWindow.get();
    auto* browser = screenOf<SpecialPregledBaze> (window);
    ASSERT_NE (browser, nullptr);
    settle();
    click (window, 6);
    // Command 6 appends a row, so the new one has the last index. It has to be selected before
    // command 3, which edits the selected row.
    const int added = browser->getNumRows() - 1;
    browser->getTable().selectRow (added);
    // The name is queued first, because command 3 asks for it while the click is being handled.
    dialogs.thenEnter ({"Arhivsko"});
    click (window, 3);
    ASSERT_EQ (browser->getRow (added)->getStringAttribute ("oznaka"), "Arhivsko");
    click (window, 4);
    click (qualitiesRow.childWindow.get(), 0);
    pump();
    // Makes sure the quality really was stored, so that a missing choice further down can be put
    // down to the form.
    ASSERT_EQ (db.value ("SELECT COUNT(*) FROM kvaliteta WHERE oznaka='Arhivsko'"), "1");

    ASSERT_NE (opener.form(), nullptr);
    EXPECT_EQ (chosenText (bottles), "Magnum") << "the choice made stays";
    EXPECT_EQ (chosenText (qualities), "Kakovostno") << "the choice made stays";
    ASSERT_TRUE (choose (bottles, "Piccolo"));
    EXPECT_EQ (bottles->getIDN().oznaka, "Piccolo");
    EXPECT_DOUBLE_EQ (bottles->getIDN().volumen, 0.187);
    ASSERT_TRUE (choose (qualities, "Arhivsko"));
    // The id is compared with the database because the row had no stored id when it was added in
    // the browser.
    EXPECT_EQ (qualities->getID(), std::stoi (db.value ("SELECT id FROM kvaliteta WHERE oznaka='Arhivsko'")));
}

// The cases share one form and depend on their order, since a refusal brings back the last
// accepted vintage. After "1" is accepted, "0" returns to 1; after "2499", both "2500" and "leto"
// return to 2499.
TEST_F (Batches, aTypedVintageOutsideOneTo2499IsRefusedAndTheLastAcceptedOneComesBack)
{
    struct Case
    {
        const char* typed;
        bool warned;
        int accepted;
    };
    const Case cases[] = {
        {"1", false, 1},      {"0", true, 1},       {"2499", false, 2499},
        {"2500", true, 2499}, {"leto", true, 2499}, {"2016", false, 2016},
    };
    CreateSerijaAction form (2015);
    pump();
    for (auto& c : cases)
    {
        // The number of boxes is compared for each case, because the warning of an earlier case
        // stays in the list.
        const auto shownBefore = dialogs.getShown().size();
        typeInto (textRow (form, "Letnik"), c.typed);
        pump();
        EXPECT_EQ (dialogs.getShown().size() > shownBefore, c.warned) << c.typed;
        EXPECT_EQ (form.getAcceptedLetnik(), c.accepted) << c.typed;
        // After a refusal the row shows the accepted vintage again, otherwise exactly what was
        // typed.
        EXPECT_EQ (textRow (form, "Letnik")->getText(), c.warned ? juce::String (c.accepted) : c.typed) << c.typed;
    }
    EXPECT_TRUE (warnedAboutTheVintage());
}

// A stored 0 is taken over without a warning although typing 0 is refused. A stored 3000 brings
// the warning and falls back to 0.
TEST_F (Batches, anEditFormKeepsAStoredVintageZeroAndFallsBackFromOneOutOfRange)
{
    struct Case
    {
        int stored;
        bool warned;
    };
    for (auto c : {Case{0, false}, Case{3000, true}})
    {
        dialogs.getShown();
        const auto shownBefore = dialogs.getShown().size();
        const int id = addBatch ("L" + std::to_string (c.stored), c.stored, 10, malvazija.id, bordo);
        auto window = opener.open (std::make_unique<EditSerijaAction> (batchRow (id).get()), "Uredi serija");
        pump();
        auto* form = opener.form();
        ASSERT_NE (form, nullptr);
        EXPECT_EQ (dialogs.getShown().size() > shownBefore, c.warned) << c.stored;
        EXPECT_EQ (textRow (*form, "Letnik")->getText(), "0") << c.stored;

        save (window);
        // Saving writes what the form shows, so the batch stored with 3000 now has 0 in the
        // database.
        EXPECT_EQ (stored (id, "letnik"), "0") << c.stored;
        EXPECT_EQ (opener.childWindow.get(), nullptr) << c.stored << ": saved and closed";
        pump();
    }
}

// Decimals are refused with either separator and are not rounded. Empty text, text that is no
// number and a negative number each have a message of their own.
TEST_F (Batches, theCountIsAWholeNumberOfBottlesAndAnyOtherTextIsRefused)
{
    struct Case
    {
        const char* typed;
        const char* stored;  ///< null: refused
        const char* refusal; ///< the box's text when refused
    };
    const Case cases[] = {
        {"12", "12", nullptr},
        {"0", "0", nullptr},
        {"12.9", nullptr, "ni stevilo"},
        {"12,9", nullptr, "ni stevilo"},
        {"", nullptr, "Stevilo steklenic ni podano"},
        {"veliko", nullptr, "ni stevilo"},
        {"-1", nullptr, "ni v obsegu"},
    };
    int n = 0;
    for (auto& c : cases)
    {
        // Each case gets its own label, K1, K2 and so on, so that a save cannot be refused for
        // resembling the batch of an earlier case.
        const auto label = "K" + juce::String (++n);
        const int before = batchCount();
        auto* window = opener.open (std::make_unique<InsertSerijaAction> (2016));
        auto* form = opener.form();
        ASSERT_NE (form, nullptr);
        fill (*form, label);
        // Typed separately because fill() skips an empty count, and the empty text has to reach
        // the row as a case too.
        typeInto (textRow (*form, "serija_stevilo"), c.typed);
        save (window);

        if (c.stored == nullptr)
        {
            EXPECT_EQ (batchCount(), before) << c.typed;
            EXPECT_TRUE (lastRefusal().contains (juce::translate (c.refusal))) << lastRefusal();
            EXPECT_NE (opener.childWindow.get(), nullptr) << "the refused form stays open";
            // Command 0 closes the refused form, so that the next case can open its own.
            click (window, 0);
        }
        else
        {
            EXPECT_EQ (db.value ("SELECT stevilo FROM serija WHERE oznaka='" + label.toStdString() + "'"), c.stored)
                << c.typed;
        }
        pump();
    }
}

// A batch with the same variety, bottle, vintage, quality and label is a twin. A deleted twin is
// made active again, and a live one on its own stops the save.
TEST_F (Batches, aTwinOfADeletedBatchBringsItBackAndATwinOfALiveOneIsRefused)
{
    struct Case
    {
        bool deletedTwin, liveTwin;
    };
    int n = 0;
    // Deleted twin alone, live twin alone, and both together.
    for (auto c : {Case{true, false}, Case{false, true}, Case{true, true}})
    {
        const auto label = "D" + std::to_string (++n);
        const int deleted = c.deletedTwin ? addBatch (label, 2016, 40, malvazija.id, bordo, 2, 0) : 0;
        const int live = c.liveTwin ? addBatch (label, 2016, 60, malvazija.id, bordo, 2, 1) : 0;
        addBatch (label, 2016, 5, malvazija.id, magnum, 2, 0); // another bottle: no twin
        // Counted after the seeds are in, so an unchanged number means that the save inserted
        // nothing.
        const int before = batchCount();

        // The opener is shared by the cases. Without the reset, told could still hold the batch of
        // the case before.
        opener.told = {};
        auto* window = opener.open (std::make_unique<InsertSerijaAction> (2016));
        // The typed count 7 differs from the stored 40 and 60, so a twin's unchanged count shows
        // that the form's count was not written over it.
        fill (*opener.form(), label, "Bordo", "7");
        save (window);

        EXPECT_EQ (batchCount(), before) << "case " << n << ": no new row";
        if (c.deletedTwin)
        {
            // The old row comes back as it was, with count 40 and its old date; just active
            // changes from 0 to 1.
            EXPECT_EQ (stored (deleted, "active,stevilo,datum"), "1|40|2019-05-05 10:00:00") << "case " << n;
            EXPECT_EQ (opener.childWindow.get(), nullptr) << "case " << n << ": the form closes as after a save";
            EXPECT_EQ (opener.told.id, deleted) << "case " << n;
            // With both twins present the deleted one decides: the save succeeds, and the live
            // batch stays untouched.
            if (c.liveTwin)
            {
                EXPECT_EQ (stored (live, "active,stevilo"), "1|60");
            }
        }
        else
        {
            const auto expected = juce::translate ("Podobna serija ") + "Malvazija, 0.75l, 2016-" + juce::String (label)
                                  + juce::translate (" ze obstaja!\nSpremeni serijo");
            EXPECT_TRUE (lastRefusal().contains (expected)) << lastRefusal();
            EXPECT_EQ (stored (live, "active,stevilo,datum"), "1|60|2019-05-05 10:00:00");
            EXPECT_NE (opener.childWindow.get(), nullptr) << "the refused form stays open";
            // The log names the live twin by its id, which shows that the refusal was caused by
            // that row and not by the batch with the other bottle.
            EXPECT_TRUE (log.contains ("nasel stari vnos za serijo id=" + juce::String (live)));
            click (window, 0);
        }
        pump();
    }
}

TEST_F (Batches, anEditIsNotRefusedForATwinButForAModelOutOfUse)
{
    const int other = addBatch ("A", 2016, 10, malvazija.id, bordo, 2);
    const int edited = addBatch ("B", 2016, 20, malvazija.id, bordo, 2);

    auto* window = opener.open (std::make_unique<EditSerijaAction> (batchRow (edited).get()), "Uredi serija");
    pump();
    // The new label makes the edited batch agree with the other one in every field that defines a
    // twin. An insert would be refused here, but the edit goes through.
    typeInto (textRow (*opener.form(), "Serija"), "A");
    save (window);
    EXPECT_EQ (stored (edited, "oznaka,stevilo"), "A|20") << "the twin of a live batch is stored";
    EXPECT_NE (stored (edited, "datum"), "2019-05-05 10:00:00") << "the edit's moment is stored";
    EXPECT_EQ (stored (other, "oznaka"), "A");
    pump();

    // Takes the model out of use before the batch is added, so the batch refers to a model that
    // the form no longer offers.
    db.exec ("UPDATE model SET active=0 WHERE id=" + std::to_string (magnum));
    const int old = addBatch ("M", 2014, 6, malvazija.id, magnum, 2);
    window = opener.open (std::make_unique<EditSerijaAction> (batchRow (old).get()), "Uredi serija");
    pump();
    auto* form = opener.form();
    // With the model out of use, the choice stays blank instead of falling back to another model.
    EXPECT_EQ (chosenText (rowCaptioned<ModelChoicePropertyComponent> (*form, "Steklenica")), "");
    save (window);
    EXPECT_TRUE (lastRefusal().contains (juce::translate ("Model steklenice ni izbran"))) << lastRefusal();
    // The refusal must leave the row alone, its date included, since a completed edit would have
    // stored a new one.
    EXPECT_EQ (stored (old, "model,datum"), std::to_string (magnum) + "|2019-05-05 10:00:00");

    // The refused form is still open, so the same form can be corrected and saved without loading
    // the batch again.
    ASSERT_TRUE (choose (rowCaptioned<ModelChoicePropertyComponent> (*form, "Steklenica"), "Bordo"));
    save (window);
    EXPECT_EQ (stored (old, "model"), std::to_string (bordo)) << "saved once a model is chosen";
}

// The values are remembered outside the form object, because the form that saved them is already
// gone when the next one is made.
TEST_F (Batches, theNextNewFormStartsWithTheSavedLabelModelAndQuality)
{
    auto* window = opener.open (std::make_unique<CreateSerijaAction> (2016));
    fill (*opener.form(), "Jesen", "Magnum");
    save (window);
    ASSERT_EQ (opener.childWindow.get(), nullptr);
    pump();

    // A form closed without a save attempt leaves what the saved one remembered.
    window = opener.open (std::make_unique<CreateSerijaAction> (2016));
    click (window, 0);
    pump();

    // Made without a window and read at once, so the remembered values must be in place when the
    // constructor returns.
    CreateSerijaAction next (2016);
    EXPECT_EQ (textRow (next, "Serija")->getText(), "Jesen");
    EXPECT_EQ (chosenText (rowCaptioned<ModelChoicePropertyComponent> (next, "Steklenica")), "Magnum");
    EXPECT_EQ (chosenText (rowCaptioned<KvalitetaChoicePropertyComponent> (next, "Kvaliteta")), "Kakovostno");
}

TEST_F (Batches, aLabelWithBothQuotesIsStoredAndReadBackAsTyped)
{
    const auto label = juce::String ("O'Hara \"Rezerva\" \\ 1");
    auto* window = opener.open (std::make_unique<InsertSerijaAction> (2016));
    fill (*opener.form(), label, "Bordo", "3");
    save (window);
    const int id = opener.told.id;
    ASSERT_GT (id, 1);
    // Looked up by id, which keeps the special characters out of the test's own SQL. The bytes are
    // UTF-8 and are decoded before the comparison.
    EXPECT_EQ (juce::String::fromUTF8 (db.value ("SELECT oznaka FROM serija WHERE id=" + std::to_string (id)).c_str()),
               label);
    pump();

    // The twin question finds it by the same label.
    window = opener.open (std::make_unique<InsertSerijaAction> (2016));
    // The same label now goes into the search for a twin. If it were escaped differently there,
    // the twin would not be found and a second batch would be stored.
    fill (*opener.form(), label, "Bordo", "3");
    save (window);
    EXPECT_TRUE (lastRefusal().contains (juce::translate ("Podobna serija "))) << lastRefusal();
    click (window, 0);
    pump();

    window = opener.open (std::make_unique<EditSerijaAction> (batchRow (id).get()), "Uredi serija");
    pump();
    EXPECT_EQ (textRow (*opener.form(), "Serija")->getText(), label);
    // One more quote at the end takes the label through the update as well, after the insert and
    // the search.
    typeInto (textRow (*opener.form(), "Serija"), label + "'");
    save (window);
    EXPECT_EQ (juce::String::fromUTF8 (db.value ("SELECT oznaka FROM serija WHERE id=" + std::to_string (id)).c_str()),
               label + "'");
}
