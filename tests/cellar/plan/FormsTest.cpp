/*
 * Checks the forms that add and edit cellars and vessels, largely without a window: a test fills
 * the form's values, calls save and compares the returned result with the rows in the database. A
 * refused save must give the expected sentence and leave the rows as they were, which is checked
 * against a text taken before it. Add and edit forms share a base class, so the case tables run
 * both through the same save. Rows are changed or statements refused behind a form's back to test
 * conflicts and server errors, and the last test saves through the editor's window to see that a
 * failed form stays open.
 */
#include "WindowsFixture.h"

#include "cellar/plan/KletAdd.h"
#include "cellar/plan/KletChoicePropertyComponent.h"
#include "cellar/plan/KletAddPosoda.h"
#include "cellar/plan/KletEdit.h"
#include "cellar/plan/KletEditPosoda.h"
#include "data/values/NumberFormat.h"
#include "data/session/StorableText.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/support/TestCellar.h"

namespace
{
    using CellarForms = PlanWindowTest;

    /** The entries a choice row's box offers. */
    juce::StringArray offered (juce::PropertyComponent& row)
    {
        // The box is looked for among the row's direct children; a row without one gives an empty
        // list. The order of the entries is kept, since the caller compares them as one joined
        // text.
        juce::StringArray texts;
        for (auto* child : row.getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                for (int i = 0; i < box->getNumItems(); ++i)
                    texts.add (box->getItemText (i));
        return texts;
    }

    // Builds the sentence from the same translated pieces the form uses, with the name between
    // them. The second piece needs CharPointer_UTF8 because a juce::String made from a plain char
    // pointer expects ASCII.
    juce::String exists (const juce::String& name)
    {
        return juce::translate ("Klet z imenom ") + name + juce::translate (juce::CharPointer_UTF8 (" že obstaja!"));
    }
} // namespace

TEST_F (CellarForms, namesAreTrimmedAndUniqueAmongAllCellars)
{
    // An inactive cellar still reserves its name, both for a new cellar and for a rename.
    TestCellar (data.db, "Stara").id (3).active (0).insert();

    struct Case
    {
        const char* name;
        int renamed; ///< the cellar renamed, 0 for a new one
        const char* typed;
        const char* error; ///< empty when stored
        const char* stored;
    };
    // The cases run in order on the same rows, so "Klet C" from the third stays for the later
    // ones. An error beginning with "Vnesite" is a whole message to translate; other errors are
    // just the name that goes into the "already exists" sentence.
    const Case cases[] = {
        {"a name with blanks around an existing one", 0, "  Klet A ", "Klet A", ""},
        {"a deleted cellar's name", 0, "Stara", "Stara", ""},
        {"a new name, trimmed", 0, "  Klet C  ", "", "Klet C"},
        {"no name", 0, "   ", "Vnesite ime kleti!", ""},
        {"a cellar's own name", 1, "Klet A", "", "Klet A"},
        {"another cellar's name", 1, " Klet B", "Klet B", ""},
        {"a deleted cellar's name on rename", 1, "Stara", "Stara", ""},
        {"a new name on rename", 1, " Klet D ", "", "Klet D"},
    };

    // A report's cellar row left open meanwhile offers the cellars as stored,
    // its choice kept.
    juce::Value chosen (2);
    // Created once, before the loop, so that each later save has to reach a row that is already
    // open.
    auto cellars = KletChoicePropertyComponent::loadAndCreate (chosen, "Klet");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<KletInput> form;
        if (c.renamed == 0)
        {
            auto add = std::make_unique<KletAdd>();
            add->getName() = c.typed;
            form = std::move (add);
        }
        else
        {
            auto edit = std::make_unique<KletEdit>();
            edit->setKletID (c.renamed);
            // Choosing the cellar must fill in its stored name. Reading id 1 is enough, as each
            // rename case edits cellar 1.
            EXPECT_EQ (edit->getName().toString().toStdString(), data.text ("SELECT ime FROM klet WHERE id=1"));
            edit->getName() = c.typed;
            form = std::move (edit);
        }

        // Ids and names together, so a refused save that added, renamed or removed a cellar would
        // show.
        const auto before = data.text ("SELECT id, ime FROM klet ORDER BY id");
        const auto saved = form->save();
        const bool stored = saved.wasOk();
        EXPECT_EQ (stored, juce::String (c.error).isEmpty());
        if (stored)
        {
            // A new cellar's id is not known here, so it is found by its trimmed name; a renamed
            // one is found by id, which also proves that the same row was changed.
            const auto where = c.renamed == 0 ? std::string ("ime='") + c.stored + "'" : "id=1";
            EXPECT_EQ (data.text ("SELECT ime, active FROM klet WHERE " + where), std::string (c.stored) + ":1");
        }
        else
        {
            const juce::String error (c.error);
            EXPECT_EQ (saved.getErrorMessage(),
                       error.startsWith ("Vnesite") ? juce::translate (error) : exists (error));
            EXPECT_EQ (data.text ("SELECT id, ime FROM klet ORDER BY id"), before);
        }
        // Read without a filter on active, so the deleted "Stara" is expected too. After "Klet C"
        // is added, the box must offer the "Not selected" entry and then Klet A, Klet B, Stara and
        // Klet C, in order of id.
        const juce::String names (data.db.value ("SELECT GROUP_CONCAT(ime ORDER BY id SEPARATOR '|') FROM klet"));
        EXPECT_EQ (offered (*cellars).joinIntoString ("|"), juce::translate ("Not selected") + "|" + names);
        EXPECT_EQ (cellars->getKlet().id, 2) << "the choice made stays";
        EXPECT_EQ (cellars->getText(), juce::String (data.db.value ("SELECT ime FROM klet WHERE id=2")));
    }
}

// A name longer than its column is refused with the row's own sentence, as
// a vessel's label is, not with the server's raw text.
TEST_F (CellarForms, aNameLongerThanItsColumnIsRefusedNamingTheRow)
{
    const juce::String overLong = juce::String::repeatedString ("k", 129); // the column holds 128
    const auto before = data.text ("SELECT id, ime FROM klet ORDER BY id");

    // The two forms call their name row differently, "Ime nove kleti" and "Oznaka", and the
    // message must carry the right one along with the length 129 and the limit 128.
    KletAdd add;
    add.getName() = overLong;
    EXPECT_EQ (add.save().getErrorMessage(), StorableText::tooLong (juce::translate ("Ime nove kleti"), 129, 128));

    KletEdit edit;
    edit.setKletID (1);
    edit.getName() = overLong;
    EXPECT_EQ (edit.save().getErrorMessage(), StorableText::tooLong (juce::translate ("Oznaka"), 129, 128));
    EXPECT_EQ (data.text ("SELECT id, ime FROM klet ORDER BY id"), before);
}

TEST_F (CellarForms, aCellarTheServerRefusesIsReported)
{
    // From here the database rejects inserts into this table, so the name passes the form's own
    // checks and fails only when it is written.
    data.refuse ("klet", "INSERT");
    KletAdd add;
    add.getName() = "Klet C";
    const auto added = add.save();
    EXPECT_FALSE (added.wasOk());
    // Only the start is compared; the text after it is left open.
    EXPECT_TRUE (added.getErrorMessage().startsWith (juce::translate ("klet problem shranjevanje")));

    data.refuse ("klet", "UPDATE");
    KletEdit edit;
    edit.setKletID (1);
    edit.getName() = "Klet C";
    const auto edited = edit.save();
    EXPECT_FALSE (edited.wasOk());
    EXPECT_TRUE (edited.getErrorMessage().startsWith (juce::translate ("klet problem shranjevanje")));
    // The helper joins rows with a blank and columns with a colon, so this is two rows with both
    // names unchanged.
    EXPECT_EQ (data.text ("SELECT ime FROM klet ORDER BY id"), "Klet A Klet B");
}

//==============================================================================
namespace
{
    using VesselForms = PlanWindowTest;
} // namespace

TEST_F (VesselForms, labelsAndVolumesAreChecked)
{
    const int full = data.addVessel ("S1", 500);
    data.setStock (full, data.addWine (data.rebula, 2020), "500");
    const int empty = data.addVessel ("S2", 100);
    // Deleted on the next line, which frees its label: unlike cellar names, vessel labels are
    // compared with active vessels only.
    const int gone = data.addVessel ("S3", 100);
    data.db.exec ("UPDATE posoda SET active=0 WHERE id=" + std::to_string (gone));
    data.addVessel ("B1", 100, 2);
    // Its stock sums to 0.30000000000000004 in doubles.
    const int blend = data.addVessel ("S4", 1);
    data.setStock (blend, data.addWine (data.rebula, 2021), "0.1");
    data.setStock (blend, data.addWine (data.rebula, 2022), "0.2");

    struct Case
    {
        const char* name;
        int edited; ///< 0: a new vessel in cellar 1
        juce::String label;
        const char* volume;
        int cellar;
        juce::String error; ///< empty when stored
    };
    // The label appears here without blanks although the case types " S2 ", so the form trims it
    // before it checks and reports it.
    const auto taken = juce::translate ("Posoda z oznako ") + "S2" + juce::translate (" v kleti ") + "Klet A"
                       + juce::translate (" ze obstaja!");
    const auto movedOnto = juce::translate ("Posoda z oznako ") + "B1" + juce::translate (" v izbrani kleti ")
                           + juce::translate (juce::CharPointer_UTF8 (
                               "že obstaja! Posode s to oznako ne morete prestaviti v izbrano klet."));
    // This letter takes two bytes in UTF-8. A label of 127 of them plus "a" is 128 characters in
    // 255 bytes and must be stored, so the limit counts characters and not bytes.
    const auto letters = [] (int n) { return juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc5\xbe"), n); };
    const auto tooLong = [] (int length) { return StorableText::tooLong (juce::translate ("Oznaka"), length, 128); };
    const auto belowStock = juce::translate ("Posoda mora imeti prostornino vecjo od zaloge vina v posodi, ki znasa ")
                            + formatNumber2 (500) + juce::translate (" litrov!");
    // Order matters: the taken label S2 is tried while the empty vessel still bears it, before a
    // later case renames that vessel to S1. That rename is accepted although S1 is in use, because
    // on edit a label is checked against others only when the vessel changes cellar. The blend's
    // 0,3 must be accepted too, so the stock cannot be compared with the volume as exact doubles.
    const Case cases[] = {
        {"a deleted vessel's label", 0, "S3", "100", 1, {}},
        {"an active vessel's label", 0, " S2 ", "100", 1, taken},
        {"half a litre", 0, "N1", "0,5", 1, {}},
        {"no volume", 0, "N2", "0", 1, juce::translate ("Posoda mora imeti prostornino vecjo od 0!")},
        {"no label", 0, "  ", "100", 1, juce::translate ("Vnesite ime posode!")},
        {"another vessel's label in its own cellar", empty, "S1", "100", 1, {}},
        {"a label taken in the cellar it moves to", empty, "B1", "100", 2, movedOnto},
        {"500 L of wine in 400 L", full, "S1", "400", 1, belowStock},
        {"0.1 and 0.2 L of wine in 0.3 L", blend, "S4", "0,3", 1, {}},
        {"an empty vessel made half a litre", empty, "S2", "0,5", 1, {}},
        {"no volume on edit", empty, "S2", "", 1,
         juce::translate (juce::CharPointer_UTF8 ("Posoda mora imeti prostornino večjo od 0!"))},
        // The column holds 128 characters: a longer label is refused whole, so
        // two that differ only past it never pass the label check as two.
        {"a label as long as its column", 0, letters (127) + "a", "100", 1, {}},
        {"a label one past its column", 0, letters (128) + "b", "100", 1, tooLong (129)},
        {"the same label longer still", 0, letters (128) + "xyz", "100", 1, tooLong (131)},
        {"a label one past its column on edit", empty, letters (129), "100", 1, tooLong (129)},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken anew for each case, since the cases that succeed change the rows for those that
        // follow.
        const auto before = data.text ("SELECT id, oznaka, volumen, klet, active FROM posoda ORDER BY id");
        std::unique_ptr<KletPosodaInput> form;
        if (c.edited == 0)
        {
            auto add = std::make_unique<KletAddPosoda>();
            add->setKlet (1, "Klet A");
            form = std::move (add);
        }
        else
        {
            auto edit = std::make_unique<KletEditPosoda>();
            // Read again in each case so the form starts from the stored state; an old copy would
            // be refused as changed elsewhere. The cellar's name is put in by hand because the
            // messages quote it.
            auto vessel = data.read (c.edited);
            vessel.klet.ime = "Klet A";
            edit->setPosoda (vessel);
            // The chosen cellar is set apart from the vessel's own, and a difference between the
            // two is what makes the edit a move: vessel S2 stands in cellar 1, and 2 here moves
            // it.
            edit->kletValue = c.cellar;
            form = std::move (edit);
        }
        // Typed only after the form has been given its vessel or cellar, so that these values are
        // the ones saved.
        form->oznaka = c.label;
        form->volumen = c.volume;

        const auto saved = form->save();
        EXPECT_EQ (saved.wasOk(), c.error.isEmpty());
        EXPECT_EQ (saved.getErrorMessage(), c.error);
        if (c.error.isEmpty())
        {
            // The deleted S3 keeps its row beside the new one, so the label alone would find two
            // rows; active=1 picks the new one.
            const auto where = c.edited == 0 ? "oznaka='" + c.label.toStdString() + "' AND active=1"
                                             : "id=" + std::to_string (c.edited);
            // Volumes are typed with a decimal comma but read back with a point: "0,5" becomes 0.5
            // and the row must read "0.5:1" for cellar 1.
            const auto volume = juce::String (c.volume).replace (",", ".").getDoubleValue();
            EXPECT_EQ (data.text ("SELECT volumen, klet FROM posoda WHERE " + where),
                       juce::String (volume).toStdString() + ":" + std::to_string (c.cellar));
        }
        else
        {
            EXPECT_EQ (data.text ("SELECT id, oznaka, volumen, klet, active FROM posoda ORDER BY id"), before);
        }
    }
}

TEST_F (VesselForms, thePriceShowsTwoDecimalsWithTheSeparator)
{
    for (bool editForm : {false, true})
    {
        SCOPED_TRACE (editForm ? "edit" : "add");
        std::unique_ptr<KletPosodaInput> form;
        if (editForm)
            form = std::make_unique<KletEditPosoda>();
        else
            form = std::make_unique<KletAddPosoda>();
        // Extra decimals are cut off, not rounded: 2.567 becomes 2,56, and 3,999 becomes 3,99
        // where rounding would give 4,00. The point is also turned into a comma. A juce::Value
        // tells its listeners asynchronously, so pump has to run before the text is read.
        form->cena = "2.567";
        pump();
        EXPECT_EQ (form->cena.toString(), "2,56");
        form->cena = "3,999";
        pump();
        EXPECT_EQ (form->cena.toString(), "3,99");
    }
}

TEST_F (VesselForms, aNewVesselComesUntypedAndGetsItsFirstTypingInTheSameSave)
{
    struct Case
    {
        const char* label;
        bool typed;
        int vat; ///< 0: "Not selected"
        const char* typing;
        const char* ddv;
    };
    // The typing column lists sorta, letnik and kvaliteta. A vessel left untyped still gets a
    // typing row, with 1:0:2; the word rebula stands for an id known only at run time and is
    // replaced below. The choice 0 for VAT must be stored as NULL, not as 0.
    const Case cases[] = {
        {"N1", false, 0, "1:0:2", "NULL"},
        {"N2", true, 7, "rebula:2021:3", "7"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Counted in each round because the tables grow: one save must add exactly one journal row
        // and one typing row, whether or not a typing was entered.
        const int journal = data.count ("glavna");
        const int typings = data.count ("tipizacija");
        KletAddPosoda form;
        form.setKlet (2, "Klet B");
        form.oznaka = c.label;
        form.volumen = "250";
        form.ddv = c.vat;
        if (c.typed)
        {
            form.getPanel().setSectionOpen (0, true);
            sorta rebula;
            rebula.id = data.rebula;
            form.getSortaPicker()->setIDN (rebula);
            form.letnik = "2021";
            form.kvaliteta = 3;
        }

        const auto saved = form.save();
        ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
        // The form hands back the stored record with its new id, which the caller needs to find
        // the vessel.
        const auto added = form.getPosoda();
        ASSERT_GT (added.id, 0);
        EXPECT_EQ (added.klet.id, 2);
        EXPECT_EQ (added.oznaka, c.label);
        const auto id = std::to_string (added.id);

        // The form stores the position as 0:0:0; finding a place on the plan is left to the
        // editor.
        EXPECT_EQ (data.text ("SELECT pozx, pozy, pozz, klet, volumen, ddv FROM posoda WHERE id=" + id),
                   std::string ("0:0:0:2:250:") + c.ddv);
        EXPECT_EQ (data.count ("glavna"), journal + 1);
        EXPECT_EQ (data.count ("tipizacija"), typings + 1);
        // Follows the vessel's own reference to its typing, so a typing row that was written but
        // not linked to the vessel would fail here.
        const auto typing = data.text ("SELECT sorta, letnik, kvaliteta FROM tipizacija WHERE id=(SELECT tipizacija "
                                       "FROM posoda WHERE id="
                                       + id + ")");
        const auto expected = juce::String (c.typing).replace ("rebula", juce::String (data.rebula)).toStdString();
        EXPECT_EQ (typing, expected);
        // The same save also records the vessel's arrival in cellar 2, under the label it was
        // given.
        EXPECT_EQ (data.text ("SELECT klet, smer, oznaka FROM prenosposode WHERE posoda=" + id),
                   std::string ("2:1:") + c.label);
        EXPECT_EQ (added.tipizacija.id, std::stoi (data.text ("SELECT tipizacija FROM posoda WHERE id=" + id)));

        // What was saved reads back as the record the form gives.
        EXPECT_EQ (data.read (added.id).ddv.id, added.ddv.id);
    }
}

TEST_F (VesselForms, anEditRefusesAVesselChangedElsewhereAndShowsTheFreshOne)
{
    const int id = data.addVessel ("S1", 1000);
    KletEditPosoda form;
    // The form keeps this copy, with stock 0, and the save compares it with the row as it is by
    // then.
    form.setPosoda (data.read (id));

    // Another workstation fills it after the form was filled.
    data.setStock (id, data.addWine (data.merlot, 2022), "800");
    form.volumen = "500";
    // The volume of 500 is not judged yet: the changed stock is noticed first, and the form
    // reloads. The typed 500 is replaced by the stored 1000,00, so the user has to enter the
    // change again on top of the fresh values.
    const auto changedMeanwhile = form.save();
    EXPECT_FALSE (changedMeanwhile.wasOk());
    EXPECT_EQ (changedMeanwhile.getErrorMessage(), juce::translate ("Posoda je bila medtem spremenjena"));
    EXPECT_EQ (form.getPosoda().zaloga, 800.0);
    EXPECT_EQ (form.volumen.toString(), "1000,00");

    // The fresh stock is what the capacity must hold now.
    form.volumen = "500";
    // Now the copy is up to date, so the save gets as far as the volume check and refuses 500
    // litres for 800 in stock.
    const auto tooSmall = form.save();
    EXPECT_FALSE (tooSmall.wasOk());
    EXPECT_TRUE (tooSmall.getErrorMessage().contains (formatNumber2 (800)));
    EXPECT_EQ (data.text ("SELECT volumen FROM posoda WHERE id=" + std::to_string (id)), "1000");

    // 900 holds the 800 in stock, and nothing has changed since the reload, so this save goes
    // through.
    form.volumen = "900";
    const auto saved = form.save();
    EXPECT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    EXPECT_EQ (data.text ("SELECT volumen FROM posoda WHERE id=" + std::to_string (id)), "900");
    // One record for the one successful save; the two refused attempts left none. The helper puts
    // its text after FROM, which is why a condition can be added to the table name.
    EXPECT_EQ (data.count ("prenosposode WHERE posoda=" + std::to_string (id)), 1);
}

TEST_F (VesselForms, aRefusedChangeRecordLeavesNoVesselAndKeepsTheFormOpen)
{
    auto* window = openEditor();
    auto* editor = screenOf<KletEditor> (window);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getPlan(), nullptr);

    // Only the change record is refused. The vessel itself could be written, which makes this a
    // test of whether the whole save is undone.
    data.refuse ("prenosposode", "INSERT");
    const int vessels = data.count ("posoda"), journal = data.count ("glavna"), changes = data.count ("prenosposode");

    ASSERT_TRUE (editor->buttonAction (6));
    auto* form = formOf<KletAddPosoda> (*editor);
    ASSERT_NE (form, nullptr);
    form->oznaka = "N1";
    form->volumen = "100";

    // Queued before the click, because the error box asks for an answer while the save is still
    // being handled.
    dialogs.thenAnswer (1); // fix the error
    click (form->window, 1);
    pump();

    // The same form object is still open, so what was typed is kept for another try.
    EXPECT_EQ (formOf<KletAddPosoda> (*editor), form);
    EXPECT_EQ (form->getErrorMessage(), juce::translate ("Tipizacija problem shranjevanje v prenosposode"));
    EXPECT_TRUE (dialogs.anyShownContaining (form->getErrorMessage()));
    // The id stays -1, so the form does not take the vessel for a stored one after the failed
    // save.
    EXPECT_EQ (form->getPosoda().id, -1);
    // The three tables a save writes to keep their counts: no vessel without its change record,
    // and no journal entry for a vessel that does not exist.
    EXPECT_EQ (data.count ("posoda"), vessels);
    EXPECT_EQ (data.count ("glavna"), journal);
    EXPECT_EQ (data.count ("prenosposode"), changes);
}
