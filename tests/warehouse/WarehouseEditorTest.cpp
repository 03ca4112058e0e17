/*
 * Runs the warehouse plan editor and the received-goods window as real windows: commands are sent
 * by number, lots are pressed on the plan, and the outcome is read from the database, the dialogs
 * shown and the plan's items. A window reads its plan when it opens, so a row changed in the
 * database afterwards plays the part of another workstation. The editor holds one child window at
 * a time, with a kind number that says what it was opened for. Tests that loop close their window
 * at the end of a pass so that the next starts from a newly read plan.
 */
#include "PlanWindowsFixture.h"

#include "data/settings/SettingsStore.h"
#include "tests/support/TestText.h"
#include "warehouse/PrenosnicaFactory.h"
#include "warehouse/SkladisceAdd.h"
#include "warehouse/SkladisceAddArtikel.h"
#include "warehouse/SkladisceAddArtikelPrejeti.h"
#include "warehouse/SkladiscePrejeti.h"
#include "warehouse/WarehouseSettingKeys.h"

class WarehouseEditor : public PlanWindowsTest
{
protected:
    // Also fits the received-goods window, which
    // aNewWarehouseIsShownByTheEditorButNotByTheReceivedGoodsWindow reaches through the same type.
    SkladisceEditor* editorOf (MWindow* window) { return screenOf<SkladisceEditor> (window); }

    /** The received-goods window as the invoice editor opens it. */
    MostrelWindow* openReceived()
    {
        // The window takes its buttons from the opener, so these numbers are the commands the
        // tests click: 0 closes, 6 inserts and 7 selects. Clearing first keeps buttons from an
        // earlier set-up out of the window.
        opener.clearButtons();
        for (auto [label, command] : {std::pair{"Close", 0}, {"Insert", 6}, {"Select", 7}})
            opener.addButton (juce::translate (label), command);
        auto* window = MostrelWindow::launchNormal (juce::translate ("DodajDrugo"),
                                                    std::make_unique<SkladiscePrejeti>(), nullptr, &opener);
        pump();
        return window;
    }

    /** Shows the warehouse in the editor's chooser, as the user would. */
    static void choose (SkladisceGUI& screen, int warehouse)
    {
        // Item ids are the warehouse id plus one, because juce::ComboBox keeps 0 for nothing
        // selected. The synchronous notification lets the editor switch plans before this call
        // returns.
        screen.getChooser().setSelectedId (warehouse + 1, juce::sendNotificationSync);
        pump();
    }

    /** Runs the screen's paint, which restores a stored view. */
    static void paintOnce (SkladisceGUI& screen)
    {
        // Painting into a small image calls paint() directly, so the stored view is restored at a
        // known moment and not whenever the window happens to repaint.
        juce::Image image (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (image);
        screen.paint (g);
    }
};

TEST_F (WarehouseEditor, withoutAWarehouseOnlyClosingWorks)
{
    auto* window = openEditor();
    auto* editor = editorOf (window);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getPlan(), nullptr);
    EXPECT_EQ (editor->getChooser().getNumItems(), 0);
    EXPECT_EQ (editor->getChooser().getTextWhenNoChoicesAvailable(), juce::translate ("Ni nobene skladisca!"));
    EXPECT_TRUE (log.contains ("ERROR: ni skladisc"));
    EXPECT_FALSE (editor->editButton->isEnabled());
    EXPECT_FALSE (editor->getZoomSlider().isEnabled());
    for (int command : {3, 5, 6, 13})
    {
        // Cleared on each pass, so a message left by the command before cannot satisfy the check.
        editor->setErrorMessage ({});
        EXPECT_FALSE (editor->buttonAction (command)) << command;
        EXPECT_EQ (editor->getErrorMessage(), juce::translate ("Ni nobene skladisca!")) << command;
    }
    EXPECT_TRUE (editor->buttonAction (0));
    EXPECT_TRUE (editor->getCloseWindow());
}

TEST_F (WarehouseEditor, theFirstStartShowsTheFirstActiveWarehouseAndADeactivatedOneIsPassedOver)
{
    const int a = addWarehouse ("A"), b = addWarehouse ("B");
    // The first pass remembers no warehouse, the second remembers B after it has been deactivated.
    // Both have to end at A, the first active one, with the default zoom of 10 and the view at the
    // origin.
    for (int remembered : {0, b})
    {
        SettingsStore::current().setValue (WarehouseSettingKeys::skladisceGUIId, remembered);
        if (remembered == b)
            db.exec ("UPDATE skladisce SET active=0 WHERE id=" + std::to_string (b));
        auto* window = openEditor();
        auto* editor = editorOf (window);
        ASSERT_NE (editor->getPlan(), nullptr) << remembered;
        EXPECT_EQ (editor->getSkladisce().id, a) << remembered;
        EXPECT_EQ (editor->getSkladisce().ime, "A");
        EXPECT_EQ (editor->getZoomSlider().getValue(), 10.0);
        EXPECT_TRUE (editor->getPlan()->editable);
        paintOnce (*editor);
        EXPECT_EQ (editor->getViewport().getViewPosition(), juce::Point<int>());
        click (window, 0);
        pump();
    }
}

TEST_F (WarehouseEditor, eachWarehouseComesBackAtItsZoomAndViewAndZoomOneIsStoredAsTen)
{
    const int a = addWarehouse ("A"), b = addWarehouse ("B");
    const int article = addArticle ("Rebula", 1);
    // Lots this far out make both plans larger than the view; otherwise there would be nothing to
    // scroll and the position 30, 40 could not be held.
    for (int w : {a, b})
        lotAt (article, w, 3000, 3000);

    auto* window = openEditor();
    auto* editor = editorOf (window);
    ASSERT_EQ (editor->getSkladisce().id, a);
    editor->getZoomSlider().setValue (15.0, juce::sendNotificationSync);
    EXPECT_EQ (editor->getPlan()->getItems()[0]->getWidth(), 150);
    editor->getViewport().setViewPosition (30, 40);

    choose (*editor, b);
    EXPECT_EQ (editor->getSkladisce().id, b);
    EXPECT_EQ (editor->getZoomSlider().getValue(), 10.0);
    // Left at zoom 1 when the editor changes back to A, which is when B's zoom gets stored.
    editor->getZoomSlider().setValue (1.0, juce::sendNotificationSync);

    choose (*editor, a);
    // The scroll position returns with the paint, so it has to be asked for after this call.
    paintOnce (*editor);
    EXPECT_EQ (editor->getZoomSlider().getValue(), 15.0);
    EXPECT_EQ (editor->getPlan()->getItems()[0]->getWidth(), 150);
    EXPECT_EQ (editor->getViewport().getViewPosition(), juce::Point<int> (30, 40));
    // The fallback of 0.0 makes a missing key fail the check instead of passing for the expected
    // 10.
    EXPECT_EQ (SettingsStore::current().getDoubleValue (
                   SettingKey::composed ("SkladisceGUI", "zoom." + juce::String (b)), 0.0),
               10.0);
}

TEST_F (WarehouseEditor, theZoomSliderLeavesTheLotInThePlansCornerInSight)
{
    const int a = addWarehouse ("A");
    lotAt (addArticle ("Rebula", 1), a, 0, 0);
    auto* editor = editorOf (openEditor());
    ASSERT_NE (editor->getPlan(), nullptr);
    paintOnce (*editor);
    ASSERT_FALSE (editor->getPlan()->getItems().isEmpty());

    auto* lot = editor->getPlan()->getItems()[0];
    // Lot and slider have different parents, so the lot's bounds are converted to the editor's
    // coordinates before the two can be compared.
    const auto shown = editor->getLocalArea (lot, lot->getLocalBounds());
    EXPECT_FALSE (shown.intersects (editor->getZoomSlider().getBounds()))
        << shown.toString() << " under " << editor->getZoomSlider().getBounds().toString();
    // A hidden slider would not cover the lot either, so its being visible is checked as well.
    EXPECT_TRUE (editor->getZoomSlider().isVisible());
}

TEST_F (WarehouseEditor, whileAChildWindowIsOpenCommandsAndButtonsOnlyBringItForward)
{
    const int w = addWarehouse ("Klet");
    lotAt (addArticle ("Rebula", 1), w, 0, 0);
    auto* window = openEditor();
    auto* editor = editorOf (window);
    ASSERT_NE (editor->getPlan(), nullptr);

    ASSERT_TRUE (editor->buttonAction (6));
    // Kept to show later that the same window is still the child and was not replaced by a new
    // one.
    auto* form = editor->childWindow.get();
    ASSERT_NE (screenOf<SkladisceAddArtikel> (form), nullptr);
    EXPECT_EQ (editor->getChildKind(), 5);
    EXPECT_EQ (openWindows(), 2);

    EXPECT_TRUE (editor->buttonAction (6));
    // The command counts as handled although nothing closes: the result is true while
    // getCloseWindow() stays false.
    EXPECT_TRUE (editor->buttonAction (0));
    EXPECT_FALSE (editor->getCloseWindow()) << "Close does not close over an open form";
    editor->buttonClicked (editor->addsButton.get());
    editor->buttonClicked (editor->editButton.get());
    EXPECT_EQ (editor->childWindow.get(), form);
    EXPECT_EQ (editor->getChildKind(), 5);
    EXPECT_EQ (openWindows(), 2);
}

TEST_F (WarehouseEditor, deletingALotAsksAndDeactivatesItWithItsLastArticle)
{
    const int w = addWarehouse ("Klet");
    struct Case
    {
        const char* what;
        const char* pieces;    // as the plan read it
        const char* piecesNow; // in the database when deleting
        bool twoLots;
        int answer; // -1 no question
        bool lotGone, articleGone;
        bool informed;
    };
    // A lot with pieces is refused with a notice and no question. An empty one is deactivated
    // after OK, and its article goes with it unless another lot still uses it. In the last case
    // the plan shows 0, so the question is asked, but the 5 now stored must win and the lot stays.
    const Case cases[] = {
        {"full lot", "3", "3", false, -1, false, false, true},
        {"empty, Cancel", "0", "0", false, 0, false, false, false},
        {"empty, OK, last of its article", "0", "0", false, 1, true, true, false},
        {"empty, OK, one of two", "0", "0", true, 1, true, false, false},
        {"filled elsewhere meanwhile", "0", "5", false, 1, false, false, true},
    };
    for (const auto& c : cases)
    {
        // Takes the lots of earlier passes off the plan, so that a pass sees nothing but its own.
        db.exec ("UPDATE hramba SET active=0");
        const int article = addArticle ("Rebula", 1);
        if (c.twoLots)
            lotAt (article, w, 300, 0, "2");
        const int lot = lotAt (article, w, 0, 0, c.pieces);

        auto* window = openEditor();
        auto* editor = editorOf (window);
        pressLot (editor->getPlan(), lot);
        // Written after the editor has opened, so the plan still shows c.pieces while the database
        // holds c.piecesNow.
        db.exec ("UPDATE hramba SET stevilo=" + std::string (c.piecesNow) + " WHERE id=" + std::to_string (lot));
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        // The list of shown dialogs grows over the passes. Without this mark the notice of an
        // earlier case could be taken for one of the current case.
        const auto shownBefore = dialogs.getShown().size();

        // The command succeeds even where the lot stays, because a refusal or a Cancel is a
        // regular outcome and not an error.
        EXPECT_TRUE (editor->buttonAction (5)) << c.what << ": " << editor->getErrorMessage();
        pump();
        EXPECT_EQ (lotColumn (lot, "active"), c.lotGone ? "0" : "1") << c.what;
        EXPECT_EQ (db.value ("SELECT active FROM artikel WHERE id=" + std::to_string (article)),
                   c.articleGone ? "0" : "1")
            << c.what;
        EXPECT_EQ (itemOf (editor->getPlan(), lot) == nullptr, c.lotGone) << c.what;
        const bool informed = dialogs.getShown().size() > shownBefore
                              && dialogs.getShown().back().text == juce::translate ("artikel se polna ne brisem");
        EXPECT_EQ (informed, c.informed) << c.what;
        EXPECT_EQ (dialogs.getUnexpected(), 0) << c.what;
        click (window, 0);
        pump();
    }
}

TEST_F (WarehouseEditor, aRefusedArticleDeactivationLeavesTheLotAndThePlanAsTheyWere)
{
    const int w = addWarehouse ("Klet");
    const int article = addArticle ("Rebula", 1);
    const int lot = lotAt (article, w, 0, 0);
    // The refusal hits the article, the second table this deletion touches. The lot row must stay
    // active too, or the article would remain in use with its last lot gone.
    db.exec ("CREATE TRIGGER refuse_article BEFORE UPDATE ON artikel FOR EACH ROW BEGIN "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END");

    auto* window = openEditor();
    auto* editor = editorOf (window);
    pressLot (editor->getPlan(), lot);
    // The pointer is compared after the failure: the plan has to keep this very item and not
    // rebuild it, and the lot inside it must still be marked active.
    auto* item = itemOf (editor->getPlan(), lot);
    dialogs.thenAnswer (1);
    EXPECT_FALSE (editor->buttonAction (5));
    EXPECT_EQ (editor->getErrorMessage(), juce::translate ("Pri brisanju artikla je prislo do napake"));
    pump();
    EXPECT_EQ (lotColumn (lot, "active"), "1");
    EXPECT_EQ (itemOf (editor->getPlan(), lot), item);
    EXPECT_TRUE (item->getHramba().active);
}

TEST_F (WarehouseEditor, aRefusedPositionWriteIsShownAndTheMoveIsKept)
{
    const int w = addWarehouse ("Klet");
    const int lot = lotAt (addArticle ("Rebula", 1), w, 0, 0);
    auto* window = openEditor();
    auto* editor = editorOf (window);
    auto* item = itemOf (editor->getPlan(), lot);
    // Stands in for a drag: the item is placed directly, and mouseUp then makes it count as moved.
    item->setTopLeftPosition (50, 60);
    item->mouseUp (left (*item));
    db.exec ("CREATE TRIGGER refuse_move BEFORE UPDATE ON hramba FOR EACH ROW BEGIN "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END");

    // Command 4 returns true even though the write was refused; the failure is told in a box. The
    // item stays marked as moved, so the same command can store the position later without another
    // drag.
    EXPECT_TRUE (editor->buttonAction (4));
    EXPECT_TRUE (item->moved);
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_EQ (dialogs.getShown().back().title, juce::translate ("Napaka"));

    db.exec ("DROP TRIGGER refuse_move");
    EXPECT_TRUE (editor->buttonAction (4));
    EXPECT_FALSE (item->moved);
    // At the default zoom of 10 the stored position equals the item's pixels, hence 50 and 60.
    EXPECT_EQ (lotColumn (lot, "CONCAT(pozx,',',pozy)"), "50,60");
}

TEST_F (WarehouseEditor, aNewWarehouseIsShownByTheEditorButNotByTheReceivedGoodsWindow)
{
    const int first = addWarehouse ("Klet");
    for (bool received : {false, true})
    {
        auto* window = received ? openReceived() : openEditor();
        auto* editor = editorOf (window);
        ASSERT_EQ (editor->getSkladisce().id, first);
        editor->buttonClicked (editor->addsButton.get());
        auto* form = screenOf<SkladisceAdd> (editor->childWindow.get());
        ASSERT_NE (form, nullptr);
        EXPECT_EQ (editor->getChildKind(), 1);
        form->getNameValue() = juce::String (received ? "Trgovina" : "Vinoteka");
        click (editor->childWindow.get(), 1);
        pump();
        const int added = std::stoi (db.value ("SELECT MAX(id) FROM skladisce"));
        // Both windows add the warehouse and list it, as the chooser's 2 and then 3 entries show.
        // The editor changes to it, while the received-goods window stays on the warehouse it was
        // showing.
        EXPECT_EQ (editor->getSkladisce().id, received ? first : added) << received;
        EXPECT_EQ (editor->getChooser().getNumItems(), received ? 3 : 2);
        EXPECT_EQ (editor->childWindow.get(), nullptr);
        click (window, 0);
        pump();
        // The first pass ends with the new warehouse on screen. Setting the remembered id back
        // makes the next window open on Klet, as the check at the top of the loop requires.
        SettingsStore::current().setValue (WarehouseSettingKeys::skladisceGUIId, first);
    }
}

TEST_F (WarehouseEditor, aWarehouseNameIsStoredAsTypedOrRefusedWithItsMessage)
{
    addWarehouse ("Klet");
    auto* window = openEditor();
    auto* editor = editorOf (window);
    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        editor->buttonClicked (editor->addsButton.get());
        auto* form = screenOf<SkladisceAdd> (editor->childWindow.get());
        ASSERT_NE (form, nullptr);
        const auto before = dialogs.getShown().size();
        // Entered through the text field and not through the form's value, so the text passes the
        // same check as typed input.
        text (*form, "Ime nove skladisca")->setText (t.text);
        click (editor->childWindow.get(), 1);
        pump();
        if (!t.storable)
        {
            // The OK stops at the refusal, in its one box, and the form stays open.
            ASSERT_EQ (dialogs.getShown().size(), before + 1);
            EXPECT_TRUE (dialogs.getShown().back().text.startsWith (TRANS ("Ime nove skladisca") + ": ")
                         && dialogs.getShown().back().text.contains (awkwardCodePoint));
            EXPECT_EQ (form->getNameValue().toString(), "");
            ASSERT_NE (editor->childWindow.get(), nullptr);
            // The refused form has to be closed here, because the add button does nothing but
            // bring an open child window forward and the next text would find no new form.
            click (editor->childWindow.get(), 0);
            pump();
            continue;
        }
        EXPECT_EQ (u8 (db.value ("SELECT ime FROM skladisce WHERE id=(SELECT MAX(id) FROM skladisce)").c_str()),
                   t.text);
    }
    // One row is Klet and the others come from the storable texts, so the number depends on
    // awkwardTexts() holding four of them and has to follow when that list changes.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM skladisce"), "5");
    click (window, 0);
    pump();
}

TEST_F (WarehouseEditor, theReceivedGoodsWindowHandsOverASavedOrASelectedLot)
{
    const int w = addWarehouse ("Klet");
    const int lot = lotAt (addArticle ("Rebula", 1), w, 0, 0, "4");
    auto* window = openReceived();
    auto* received = screenOf<SkladiscePrejeti> (window);
    ASSERT_NE (received, nullptr);

    click (window, 6);
    auto* form = screenOf<SkladisceAddArtikelPrejeti> (received->childWindow.get());
    ASSERT_NE (form, nullptr);
    form->ime = juce::String ("Zamaski");
    form->tip = 3;
    form->ddv = 0;
    form->cena = juce::String ("0");
    pump();
    click (received->childWindow.get(), 1);
    pump();
    // Saving in the child form reports 7 to the opener, the same command as Select. The opener
    // therefore has one way to collect a lot, whether it was just entered or picked on the plan.
    EXPECT_EQ (opener.reports, std::vector<int>{7});
    EXPECT_EQ (received->getHramba().artikel.ime, "Zamaski");
    EXPECT_EQ (received->getHramba().skladisce.id, w);

    // A later selection replaces the lot handed over before, so getHramba() gives the pressed one
    // and no longer "Zamaski".
    pressLot (received->getPlan(), lot);
    click (window, 7);
    EXPECT_EQ (opener.reports, (std::vector<int>{7, 7}));
    EXPECT_EQ (received->getHramba().id, lot);
}

TEST_F (WarehouseEditor, commandsTheEditorDoesNotKnowFail)
{
    lotAt (addArticle ("Rebula", 1), addWarehouse ("Klet"), 0, 0);
    auto* editor = editorOf (openEditor());
    for (int command : {2, 10})
    {
        EXPECT_FALSE (editor->buttonAction (command)) << command;
        EXPECT_TRUE (log.contains ("Action " + juce::String (command) + " not supported yet")) << command;
    }
}

//==============================================================================
namespace
{
    /** A stand-in delivery note: records how it was made. */
    class NoteScreen : public DemoScreen
    {
    public:
        // Takes its arguments in the order the note factory passes them, so the test can read back
        // what the editor asked for.
        NoteScreen (int noteId, int noteKind, int noteMode)
            : DemoScreen ("note"), id (noteId), kind (noteKind), mode (noteMode)
        {
        }

        bool okAction() override
        {
            // Issuing leaves the note open; its opener closes it.
            notifyMWindowListener();
            return true;
        }

        int id, kind, mode;
    };
} // namespace

TEST_F (WarehouseEditor, aDeliveryNoteNeedsThePremisesAndRegisterAndOpensInItsMode)
{
    const int w = addWarehouse ("Klet");
    lotAt (addArticle ("Rebula", 1), w, 0, 0);
    db.exec ("INSERT INTO fubprem(oznakapp) VALUES('PP1')");
    const int premises = std::stoi (db.value ("SELECT MAX(id) FROM fubprem"));
    db.exec ("INSERT INTO blagajna(oznaka,prostor) VALUES('B1'," + std::to_string (premises) + ")");
    const int cashRegister = std::stoi (db.value ("SELECT MAX(id) FROM blagajna"));

    struct Case
    {
        int command, premises, cashRegister;
        bool maker;
        juce::String shown; // the box shown, empty for none
        int mode, kind;     // of the note opened, -1 for none
    };
    // Command 13 opens a note in mode 0 as child kind 7, command 14 one in mode 1 as kind 8.
    // Either needs the premises, the cash register and an installed maker; with one of them
    // lacking a box names the reason and no window opens.
    const Case cases[] = {
        {13, 0, cashRegister, true, juce::translate ("ERROR.MAIN.002"), -1, 0},
        {14, premises, 0, true, juce::translate ("ERROR.MAIN.007"), -1, 0},
        {13, premises, cashRegister, false, juce::translate ("prenosnice_niso_na_voljo"), -1, 0},
        {13, premises, cashRegister, true, {}, 0, 7},
        {14, premises, cashRegister, true, {}, 1, 8},
    };
    for (const auto& c : cases)
    {
        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, c.premises);
        settings.setValue (WarehouseSettingKeys::blagajnaid, c.cashRegister);
        std::vector<NoteScreen*> notes;
        if (c.maker)
            PrenosnicaFactory::installNote (
                [&notes] (int id, int kind, int mode)
                {
                    auto note = std::make_unique<NoteScreen> (id, kind, mode);
                    // The editor's window owns the note, so this pointer is good only until the
                    // note is closed. The checks on it come before that click.
                    notes.push_back (note.get());
                    return note;
                });
        else
            PrenosnicaFactory::installNote (nullptr);

        auto* window = openEditor();
        auto* editor = editorOf (window);
        const auto shownBefore = dialogs.getShown().size();
        EXPECT_TRUE (editor->buttonAction (c.command)) << c.command;
        if (c.shown.isNotEmpty())
        {
            ASSERT_EQ (dialogs.getShown().size(), shownBefore + 1) << c.command;
            EXPECT_EQ (dialogs.getShown().back().text, c.shown);
            EXPECT_TRUE (notes.empty());
            EXPECT_EQ (openWindows(), 1);
        }
        else
        {
            ASSERT_EQ (notes.size(), 1u);
            EXPECT_EQ (notes[0]->id, 0);
            EXPECT_EQ (notes[0]->kind, 6);
            EXPECT_EQ (notes[0]->mode, c.mode);
            EXPECT_EQ (editor->getChildKind(), c.kind);
            auto* note = editor->childWindow.get();
            EXPECT_EQ (dynamic_cast<juce::DocumentWindow*> (note)->getName(), juce::translate ("PrenosButton"));

            // Issued: the editor closes the note and shows the plan anew.
            db.exec ("UPDATE hramba SET stevilo=9");
            click (note, 1);
            pump();
            EXPECT_EQ (editor->childWindow.get(), nullptr);
            EXPECT_EQ (openWindows(), 1);
            EXPECT_EQ (editor->getPlan()->getItems()[0]->getHramba().stevilo, 9);
        }
        click (window, 0);
        pump();
    }
}

TEST_F (WarehouseEditor, theDeliveryNoteListOpensBehindItsMakerOrIsAnnounced)
{
    lotAt (addArticle ("Rebula", 1), addWarehouse ("Klet"), 0, 0);
    auto* editor = editorOf (openEditor());
    // Pressed before a list maker is installed, so the button can do no more than announce that
    // the notes are not available.
    editor->buttonClicked (editor->prenosniceButton.get());
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("prenosnice_niso_na_voljo"));
    EXPECT_EQ (editor->childWindow.get(), nullptr);

    PrenosnicaFactory::installBrowser ([] { return std::make_unique<DemoScreen> ("notes"); });
    editor->buttonClicked (editor->prenosniceButton.get());
    auto* list = editor->childWindow.get();
    ASSERT_NE (screenOf<DemoScreen> (list), nullptr);
    EXPECT_EQ (editor->getChildKind(), 9);
    click (list, 0);
    pump();
    EXPECT_EQ (editor->childWindow.get(), nullptr);
}

TEST_F (WarehouseEditor, anArrowWithNoLotThatWayScrollsTheView)
{
    const int w = addWarehouse ("Klet");
    const int article = addArticle ("Rebula", 1);
    // Lies diagonally from the starting lot: it makes the plan large enough to scroll without
    // being a neighbour to the right.
    lotAt (article, w, 3000, 3000);
    const int start = lotAt (article, w, 0, 0);
    auto* window = openEditor();
    auto* editor = editorOf (window);
    // A window smaller than the plan, whatever the display.
    window->setSize (400, 300);
    pump();
    ASSERT_EQ (editor->getPlan()->selected, itemOf (editor->getPlan(), start));
    ASSERT_EQ (editor->getViewport().getViewPosition(), juce::Point<int>());

    EXPECT_TRUE (editor->getViewport().keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    // The scroll bar moves the view through a message of its own.
    for (int turn = 0; turn < 100 && editor->getViewport().getViewPosition().x == 0; ++turn)
        pump();
    EXPECT_EQ (editor->getPlan()->selected, itemOf (editor->getPlan(), start)) << "no lot to the right";
    EXPECT_GT (editor->getViewport().getViewPosition().x, 0);
}
