/*
 * Drives a document editor through its toolbox buttons, its window commands and the pickers it
 * opens, and checks the resulting lines, windows, dialogs and database rows. A toolbox click adds
 * a line at once or opens a picker, which holds that button's slot until it closes and whose
 * result becomes a line in the grid. The tests call pump to let windows open, close or deliver
 * before they look, and script the answer to a question before the click that asks it.
 */
#include "tests/invoices/CommandsFixture.h"

#include "cellar/plan/Posoda.h"
#include "cellar/plan/PosodaStore.h"
#include "warehouse/OdprtoEditArtikel.h"
#include "warehouse/Skladisce.h"
#include "warehouse/SkladiscePrejeti.h"
#include "warehouse/SkladisceViewer.h"
#include "tests/support/TestCellar.h"

namespace
{
    juce::StringArray labelsOf (const MostrelWindowSetup& setup)
    {
        juce::StringArray labels;
        for (auto& d : setup.declarations)
            labels.add (d.label);
        return labels;
    }

    juce::StringArray translated (std::initializer_list<const char*> keys)
    {
        juce::StringArray texts;
        for (auto* k : keys)
            texts.add (juce::translate (k));
        return texts;
    }

    // Casts across from MWindow to Component for the name; a null window, or one that is no
    // component, gives an empty title.
    juce::String titleOf (MWindow* w)
    {
        auto* c = dynamic_cast<juce::Component*> (w);
        return c != nullptr ? c->getName() : juce::String();
    }
} // namespace

// An open picker blocks the editor: toolbox clicks and window commands, even the unknown 99, just
// log that the slot is still open. Four clicks and six commands make the ten messages counted
// below.
TEST_F (CommandsTest, whileAPickerIsOpenEveryCommandOnlyReportsIt)
{
    auto& editor = launch (0, {}, 0);
    editor.click ("DodajArtikel");
    auto* picker = editor.picker ("DodajArtikel");
    ASSERT_NE (picker, nullptr);
    const int slot = editor.toolboxButtons.indexOf (editor.button ("DodajArtikel"));
    const auto busy = "okno idx:" + juce::String (slot) + " je se odprto";

    for (auto* key : {"DodajStoritev", "DodajVino", "DeletePostavkoVse", "CorrectInvoice"})
        editor.click (key);
    for (int command : {1, 0, 2, 4, 8, 99})
        EXPECT_TRUE (editor.buttonAction (command)) << command;
    pump();

    EXPECT_EQ (log.count (busy), 10);
    EXPECT_EQ (editor.grid().getNumPostavk(), 0);
    EXPECT_TRUE (windowOpen()) << "Cancel and OK did not run";
    EXPECT_TRUE (opener.reports.empty());
    EXPECT_EQ (editor.picker ("DodajVino"), nullptr);
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM racun"), "0") << "Save did not run";
    EXPECT_TRUE (dialogs.getShown().empty());

    // Command 0 closes the picker; the service line added afterwards proves that the editor takes
    // commands again.
    click (picker, 0);
    pump();
    EXPECT_EQ (editor.picker ("DodajArtikel"), nullptr) << "Close frees the slot";
    EXPECT_EQ (editor.grid().getNumPostavk(), 0) << "and adds nothing";
    editor.click ("DodajStoritev");
    EXPECT_EQ (editor.grid().getNumPostavk(), 1);
}

// In correction mode, print (8) and save (4) return true but show a warning instead of doing their
// work. Outside it, the unknown command 99 is logged and reported to the opener as 0.
TEST_F (CommandsTest, printAndSaveAreRefusedInACorrectionAndUnknownCommandsTellTheOpener)
{
    auto& editor = launch (0, {}, 0);
    editor.m_correctmode = true;
    EXPECT_TRUE (editor.buttonAction (8));
    EXPECT_TRUE (editor.buttonAction (4));
    EXPECT_EQ (shownTexts(), translated ({"v correctmode print ne dela", "v correctmode save ne dela"}));
    EXPECT_EQ (dialogs.getShown()[0].title, juce::translate ("Opozorilo"));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM racun"), "0");
    EXPECT_EQ (editor.commandWindows.getLast().get(), nullptr) << "no print dialog";
    editor.m_correctmode = false;

    EXPECT_TRUE (editor.buttonAction (99));
    EXPECT_EQ (opener.reports, std::vector<int>{0});
    EXPECT_TRUE (log.contains ("edit what inherits from MostrelWindowAction::buttonAction"));
    EXPECT_TRUE (windowOpen());
}

// The picker's buttons depend on the document kind, the claim flag and the button clicked. For
// wine, kind 10 without a claim gets three extra wine buttons and the title DodajVinoNovo; with a
// claim it gets the same two buttons as kind 0.
TEST_F (CommandsTest, thePickersDeclareTheirButtonsByDocumentAndTitleTheirWindows)
{
    struct Case
    {
        int tip;
        bool claim;
        const char* key;
        std::initializer_list<const char*> labels;
        const char* title;
    };
    const Case cases[] = {
        {0, false, "DodajArtikel", {"Close", "Select"}, "DodajArtikel"},
        {0, false, "DodajDrugo", {"Close", "Select"}, "DodajArtikel"},
        {10, false, "DodajArtikel", {"Close", "Edit", "Select"}, "DodajArtikel"},
        {10, false, "DodajVino", {"Close", "DeleteVino", "EditVino", "InsertVino", "ZakljuciOdprto"}, "DodajVinoNovo"},
        {10, true, "DodajVino", {"Close", "ZakljuciOdprto"}, "DodajVino"},
        {0, false, "DodajVino", {"Close", "ZakljuciOdprto"}, "DodajVino"},
    };
    for (auto& c : cases)
    {
        const auto where = juce::String (c.tip) + " " + c.key + (c.claim ? " claim" : "");
        auto& editor = launch (0, {}, c.tip);
        // Must be set before the click, because the picker's buttons and title are settled when it
        // opens.
        editor.m_terjatevobveznost = c.claim ? 2 : 1;
        editor.click (c.key);
        auto* picker = editor.picker (c.key);
        ASSERT_NE (picker, nullptr) << where;
        // The picker's buttons are declared on the editor, so the labels are read from there.
        EXPECT_EQ (labelsOf (editor), translated (c.labels)) << where;
        EXPECT_EQ (titleOf (picker), juce::translate (c.title)) << where;
        const bool wine = juce::String (c.key) == "DodajVino";
        EXPECT_EQ (dynamic_cast<OdprtoEditArtikel*> (picker->getWindowAction()) != nullptr, wine) << where;
        EXPECT_EQ (dynamic_cast<SkladisceViewer*> (picker->getWindowAction()) != nullptr, !wine) << where;

        if (wine)
            dialogs.thenAnswer (1); // the form asks before it closes
        click (picker, wine ? 2 : 0);
        pump();
        EXPECT_EQ (editor.picker (c.key), nullptr) << where;
        EXPECT_EQ (editor.grid().getNumPostavk(), 0) << where;
        // Ends this editor before the next case launches its own.
        editorWindow->closeMW();
        pump();
    }
}

// Both documents end with a line linked to lot 12. The invoice takes it straight from the plan;
// the kind 10 document goes from the plan through Edit to the received goods form, which takes
// over the slot.
TEST_F (CommandsTest, aPickedLotBecomesALineAndEditSwitchesToTheReceivedGoodsInTheSameSlot)
{
    auto& invoice = launch (0, {}, 0);
    invoice.click ("DodajArtikel");
    pump();
    auto* viewer = screenOf<SkladisceViewer> (invoice.picker ("DodajArtikel"));
    ASSERT_NE (viewer, nullptr);
    ASSERT_NE (viewer->getPlan(), nullptr);
    ASSERT_TRUE (viewer->getPlan()->returnPressed());
    pump();
    ASSERT_EQ (invoice.grid().getNumPostavk(), 1);
    auto* line = invoice.grid().getRow (0);
    EXPECT_EQ (line->getIntAttribute ("link"), 12);
    EXPECT_EQ (line->getIntAttribute ("artikel"), 501);
    EXPECT_EQ (invoice.picker ("DodajArtikel"), nullptr);
    pump();
    EXPECT_EQ (openWindows(), 1) << "the plan closed";
    editorWindow->closeMW();
    pump();

    auto& received = launch (0, {}, 10);
    received.click ("DodajArtikel");
    auto* plan = received.picker ("DodajArtikel");
    pump();
    click (plan, 3);
    pump();
    pump();
    // The slot is asked again, because the window that plan pointed to has been replaced.
    auto* goods = received.picker ("DodajArtikel");
    ASSERT_NE (goods, nullptr);
    ASSERT_NE (screenOf<SkladiscePrejeti> (goods), nullptr);
    EXPECT_EQ (titleOf (goods), juce::translate ("DodajDrugo"));
    EXPECT_EQ (labelsOf (received), translated ({"Close", "Insert", "Select"}));
    // The editor and the goods form are the two; a plan left open would make three.
    EXPECT_EQ (openWindows(), 2) << "the plan was replaced";

    auto* form = screenOf<SkladiscePrejeti> (goods);
    ASSERT_NE (form->getPlan(), nullptr);
    ASSERT_TRUE (form->getPlan()->returnPressed());
    pump();
    // In this form the choice in the plan is followed by command 7, after which the line is there
    // and the slot is free.
    click (goods, 7);
    pump();
    ASSERT_EQ (received.grid().getNumPostavk(), 1);
    EXPECT_EQ (received.grid().getRow (0)->getIntAttribute ("link"), 12);
    EXPECT_EQ (received.picker ("DodajArtikel"), nullptr);
}

// The vessel is put straight into the form instead of being chosen there. With quantity 12,
// command 1 yields a line of kind 4 whose link is the vessel id 601, not the wine id 701.
TEST_F (CommandsTest, theWineFormsResultAddsAWineLine)
{
    TestCellar (db, "Klet A").id (1).insert();
    TestCellar::Variety (db, "Rebula").id (31).okrajsano ("Reb").barva (0).tip (1).active().insert();
    TestCellar::newVessel (db, "S1", 1, 1000).id (601).cena (3.5).ddv (7).insert();
    TestCellar::Wine (db).id (701).parcela (0).sorta (31).letnik (2024).insert();
    TestCellar::stock (db, 601, 701, "200");

    auto& editor = launch (0, {}, 0);
    editor.click ("DodajVino");
    auto* picker = editor.picker ("DodajVino");
    auto* form = screenOf<OdprtoEditArtikel> (picker);
    ASSERT_NE (form, nullptr);
    posoda vessel;
    vessel.id = 601;
    // Only the id is set beforehand; the reload fills in the rest from the rows inserted above.
    ASSERT_TRUE (PosodaStore::reloadPosoda (vessel, nullptr));
    form->setPosodaIDN (vessel, 1);
    form->kolicinaValue = 12;
    pump();
    click (picker, 1);
    pump();

    ASSERT_EQ (editor.grid().getNumPostavk(), 1);
    auto* line = editor.grid().getRow (0);
    EXPECT_EQ (line->getIntAttribute ("atip"), 4);
    EXPECT_EQ (line->getIntAttribute ("link"), 601);
    EXPECT_EQ (line->getStringAttribute ("Kolicina").getDoubleValue(), 12.0);
    EXPECT_EQ (editor.picker ("DodajVino"), nullptr);
}

// Free lines need no picker, so three clicks in a row add three lines. The kind follows the
// button: 5 for DodajStoritev, 7 for Samoobdavcitev and 101 for the button added here.
TEST_F (CommandsTest, freeLinesTakeTheKindsTextsAndTheDeleteButtonsReachTheGrid)
{
    auto& editor = launch (0, {}, 0);
    auto* expense = editor.addLineButton ("Stroski", 101);
    editor.click ("DodajStoritev");
    editor.buttonClicked (expense);
    editor.click ("Samoobdavcitev");

    struct Expected
    {
        int kind;
        juce::String ident, opis;
    };
    // The first line is compared with the bare keys, the other two with translated texts.
    const Expected expected[] = {
        {5, "ident_DodajStoritev", "opis_DodajStoritev"},
        {101, juce::translate ("ident_Stroski"), juce::translate ("opis_Stroski")},
        {7, juce::translate ("ident_Samoobdavcitev"), juce::translate ("opis_Samoobdavcitev")},
    };
    ASSERT_EQ (editor.grid().getNumPostavk(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* row = editor.grid().getRow (i);
        EXPECT_EQ (row->getIntAttribute ("atip"), expected[i].kind) << i;
        EXPECT_EQ (row->getStringAttribute ("Ident"), expected[i].ident) << i;
        EXPECT_EQ (row->getStringAttribute ("Naziv"), expected[i].opis) << i;
        EXPECT_GT (row->getIntAttribute ("ddvid"), 0) << "the VAT was assigned: " << i;
    }

    // DeletePostavko needs a selected row. Both delete buttons ask first, and answer 1 confirms,
    // taking the lines from 3 to 2 and then to 0.
    editor.grid().getTable().selectRow (1);
    dialogs.thenAnswer (1);
    editor.click ("DeletePostavko");
    EXPECT_EQ (editor.grid().getNumPostavk(), 2);
    dialogs.thenAnswer (1);
    editor.click ("DeletePostavkoVse");
    EXPECT_EQ (editor.grid().getNumPostavk(), 0);
}

// Cancel is command 2. After a change it asks: answer 1 closes the window, answers 0 and 2 keep it
// open. Command 0 closes without asking, even with an added line.
TEST_F (CommandsTest, cancelAsksFirstOnlyWhenTheDocumentChangedSinceItWasLoadedOrSaved)
{
    enum Change
    {
        nothing,
        freeLine,
        orderNumber,
        freeLineSaved,
        discountTypedBack
    };
    struct Case
    {
        bool stored;
        Change change;
        int command;
        int answer; // -1: no question
        bool closes;
    };
    const int stored = issued (0, 5);
    for (auto c :
         {Case{false, nothing, 0, -1, true}, Case{false, nothing, 2, -1, true}, Case{false, freeLine, 2, 2, false},
          Case{false, freeLine, 2, 0, false}, Case{false, freeLine, 2, 1, true}, Case{false, orderNumber, 2, 2, false},
          Case{false, freeLine, 0, -1, true}, Case{false, freeLineSaved, 2, -1, true},
          Case{false, discountTypedBack, 2, -1, true}, Case{true, nothing, 2, -1, true}})
    {
        const auto where = juce::String (c.stored ? "stored " : "new ") + juce::String ((int) c.change) + " "
                           + juce::String (c.command) + " " + juce::String (c.answer);
        auto& editor =
            launch (c.stored ? stored : 0, {{"OK", 1}, {"Cancel", c.command}, {"Save", 4}}, c.stored ? 14 : 0);
        switch (c.change)
        {
            case freeLine:
            case freeLineSaved:
                editor.click ("DodajStoritev");
                break;
            case orderNumber:
                edit (editor.narocilnicaValue, "N-7");
                break;
            // Going to 5 and back to 0 must count as unchanged, so what matters is the resulting
            // content, not that an edit took place.
            case discountTypedBack:
                edit (editor.popustValue, "5");
                edit (editor.popustValue, "0");
                break;
            case nothing:
                break;
        }
        if (c.change == freeLineSaved)
        {
            click (editorWindow, 4);
            pump();
            // One case in the table saves, so exactly one row with status 10 is expected.
            ASSERT_EQ (db.value ("SELECT COUNT(*) FROM racun WHERE status=10"), "1") << where;
        }
        // An answer is queued only where a question is expected; a surplus question would fail the
        // check of asked below.
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        const auto shownBefore = dialogs.getShown().size();
        click (editorWindow, c.command);
        pump();
        const bool asked = dialogs.getShown().size() > shownBefore;
        EXPECT_EQ (asked, c.answer >= 0) << where;
        if (asked)
        {
            EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("cancel edit question")) << where;
        }
        EXPECT_EQ (!windowOpen(), c.closes) << where;
        // Some answers keep the window open, so it is closed here before the next case launches.
        if (windowOpen())
            editorWindow->closeMW();
        pump();
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    EXPECT_EQ (lot(), "17") << "no stock moved";
}
