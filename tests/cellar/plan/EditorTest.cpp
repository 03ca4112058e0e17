/*
 * Drives the cellar editor in an opened window and checks the result in the editor itself, in the
 * boxes shown, in the settings and in the database. A command goes in either as a number through
 * buttonAction or as a click through buttonClicked. Answers to questions are queued in dialogs
 * before the command, and pump then lets pending work finish before the rows are read. The cellar
 * to show travels from one opening to the next through the kletGUIId setting, so tests that open
 * the editor repeatedly set it and close each window first. Several tests change the database
 * behind an open editor, to separate what the plan has loaded from what is stored.
 */
#include "WindowsFixture.h"

#include "app/MainContentComponent.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "ui/windows/MainScreens.h"
#include "cellar/plan/KletAdd.h"
#include "cellar/plan/KletAddPosoda.h"
#include "cellar/plan/KletScreens.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestCellar.h"
#include "ui/look/LookAndFeel_Mostrel.h"

namespace
{
    using CellarEditor = PlanWindowTest;

    SettingsStore& settings()
    {
        return SettingsStore::current();
    }

    // The chooser's item ids lie one above the cellar ids, so cellar 1 is item 2; a JUCE combo box
    // keeps item id 0 for "nothing selected". The synchronous notification makes the editor switch
    // cellars before this returns, so callers can check the result on the next line.
    void choose (KletGUI& gui, int cellar)
    {
        gui.getChooser().setSelectedId (cellar + 1, juce::sendNotificationSync);
    }

    /** Whether a box shown after the first `from` ones holds the text. */
    bool shownSince (const ScriptedDialogs& dialogs, size_t from, const juce::String& fragment)
    {
        // Callers take `from` as the number of boxes shown before their command. With 2 boxes
        // earlier and 1 new one, only index 2 is searched, so an equal text from an earlier case
        // cannot match. When nothing new was shown the loop does not run and the answer is false.
        const auto& shown = dialogs.getShown();
        for (size_t i = from; i < shown.size(); ++i)
            if (shown[i].text.contains (fragment))
                return true;
        return false;
    }

    /** Paints the content once, as the window does after a new plan is shown. */
    void paintOnce (juce::Component& c)
    {
        // The image is thrown away; only the painting done on the way matters. Tests that check a
        // restored or scrolled view position call this first, because the position is expected
        // only once the content has been painted.
        c.createComponentSnapshot (c.getLocalBounds());
    }
} // namespace

TEST_F (CellarEditor, withoutAnActiveCellarOnlyAddingOneAndClosingWork)
{
    // Has to run before the editor opens, so that its first load already finds no active cellar.
    data.db.exec ("UPDATE klet SET active=0");
    auto* window = openEditor();
    auto* editor = screenOf<KletEditor> (window);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getPlan(), nullptr);
    EXPECT_EQ (editor->getChooser().getNumItems(), 0);
    EXPECT_EQ (editor->getChooser().getTextWhenNoChoicesAvailable(), juce::translate ("Ni nobene kleti!"));
    EXPECT_TRUE (log.contains ("ERROR: ni kleti"));
    EXPECT_TRUE (editor->addkButton->isEnabled());
    for (auto* button :
         {editor->editButton.get(), editor->delkButton.get(), editor->upButton.get(), editor->downButton.get()})
        EXPECT_FALSE (button->isEnabled());

    // Each of these commands must fail with the same message and leave the window open. The
    // message is cleared on each round, otherwise the text left by command 3 would let command 4
    // pass without reporting anything.
    for (int command : {3, 4, 5, 6, 7, 12})
    {
        editor->setErrorMessage ({});
        EXPECT_FALSE (editor->buttonAction (command)) << command;
        EXPECT_EQ (editor->getErrorMessage(), juce::translate ("Ni nobene kleti!")) << command;
        EXPECT_FALSE (editor->getCloseWindow());
    }

    // A click shows the message in a box, while buttonAction only stores it. The count of exactly
    // one box therefore also proves that the six commands above opened none.
    editor->buttonClicked (editor->delkButton.get());
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, juce::translate ("Ni nobene kleti!"));

    // Adding a cellar is the way out of the empty state, so its form must open. It is cancelled
    // again before the close command below, because an open form keeps the editor from closing.
    editor->buttonClicked (editor->addkButton.get());
    EXPECT_NE (formOf<KletAdd> (*editor), nullptr);
    formOf<KletAdd> (*editor)->cancelAction();
    EXPECT_EQ (editor->childWindow.get(), nullptr);

    EXPECT_TRUE (editor->buttonAction (0));
    EXPECT_TRUE (editor->getCloseWindow());
    EXPECT_EQ (opener.reports, std::vector<int> ({0}));
}

TEST_F (CellarEditor, theCellarShownLastComesBackAndAStaleOneGivesTheFirst)
{
    // The fixture's cellars 1 and 2 are active; this third one exists as a row but counts as
    // deleted.
    TestCellar (data.db, "Stara").id (3).active (0).insert();
    struct Case
    {
        const char* name;
        int stored;
        int shown;
    };
    // A stored id is used only if it names an active cellar. Id 99 has no row and id 3 is
    // inactive, so both fall back to cellar 1, as does 0 on first use; id 2 is kept.
    const Case cases[] = {
        {"first use", 0, 1}, {"a cellar that is gone", 99, 1}, {"a deleted cellar", 3, 1}, {"an active cellar", 2, 2}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settings().setValue (PlanSettingKeys::kletGUIId, c.stored);
        auto* window = openEditor();
        auto* editor = screenOf<KletEditor> (window);
        ASSERT_NE (editor->getPlan(), nullptr);
        EXPECT_EQ (editor->getKlet().id, c.shown);
        // The editor writes the cellar it really shows back to the setting: a stored 99 becomes 1,
        // so the stale id does not survive the opening.
        EXPECT_EQ (settings().getIntValue (PlanSettingKeys::kletGUIId), c.shown);
        // Closed and pumped in each round so that the next case opens a new editor, which reads
        // the setting again.
        window->closeMW();
        pump();
    }
}

TEST_F (CellarEditor, zoomAndViewAreRememberedPerCellar)
{
    // Far enough apart that the view can scroll at any zoom.
    for (int cellar : {1, 2})
        data.addVessel ("V" + std::to_string (cellar), 1000, cellar, 30000, 30000);

    auto* editor = screenOf<KletEditor> (openEditor());
    ASSERT_EQ (editor->getKlet().id, 1);
    editor->getZoomSlider().setValue (1.5, juce::sendNotificationSync);
    EXPECT_EQ (editor->getPlan()->getZoom(), 1.5f);
    // Set after the zoom, since zooming changes the size of the content the position refers to.
    editor->getViewport().setViewPosition (300, 200);

    // Leaving cellar 1 is what stores its zoom and view. The keys end in the cellar's id, as in
    // zoom.1 and viewport.x.1, so what is done in cellar 2 cannot overwrite them.
    choose (*editor, 2);
    EXPECT_EQ (settings().getDoubleValue (SettingKey::composed ("KletGUI", "zoom.1")), 1.5);
    EXPECT_EQ (settings().getIntValue (SettingKey::composed ("KletGUI", "viewport.x.1")), 300);
    EXPECT_EQ (settings().getIntValue (SettingKey::composed ("KletGUI", "viewport.y.1")), 200);
    EXPECT_EQ (editor->getZoomSlider().getValue(), 10.0);
    editor->getZoomSlider().setValue (1.0, juce::sendNotificationSync);
    editor->getViewport().setViewPosition (50, 40);

    choose (*editor, 1);
    EXPECT_EQ (settings().getDoubleValue (SettingKey::composed ("KletGUI", "zoom.2")), 10.0);
    EXPECT_EQ (editor->getZoomSlider().getValue(), 1.5);
    EXPECT_EQ (editor->getPlan()->getZoom(), 1.5f);
    // The zoom is back right after the switch, but the view position is compared only after a
    // paint.
    paintOnce (*editor);
    EXPECT_EQ (editor->getViewport().getViewPosition(), juce::Point<int> (300, 200));

    choose (*editor, 2);
    paintOnce (*editor);
    EXPECT_EQ (editor->getViewport().getViewPosition(), juce::Point<int> (50, 40));
    EXPECT_EQ (settings().getIntValue (PlanSettingKeys::kletGUIId), 2);
}

TEST_F (CellarEditor, onlyAVesselWithoutWineIsDeleted)
{
    const int empty = data.addVessel ("E", 100, 1, 0, 0, 0);
    const int full = data.addVessel ("F", 100, 1, 200, 0, 1);
    data.setStock (full, data.addWine (data.rebula, 2021), "5");
    const int filledLater = data.addVessel ("L", 100, 1, 400, 0, 2);

    auto* editor = screenOf<KletEditor> (openEditor());
    // Filled after the editor has loaded its plan, so the plan still holds stock 0 for this vessel
    // while the database holds 0.5.
    data.setStock (filledLater, data.addWine (data.merlot, 2022), "0.5");

    struct Case
    {
        const char* name;
        int vessel;
        bool asked, deleted;
    };
    // Two checks are told apart here. Stock known to the plan refuses at once, without a question.
    // Stock that arrived later passes that check, so the question is asked, and the refusal comes
    // after the answer.
    const Case cases[] = {{"filled elsewhere after the plan was loaded", filledLater, true, false},
                          {"stock 0", empty, true, true},
                          {"stock above 0", full, false, false}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pressVessel (editor->getPlan(), c.vessel);
        ASSERT_EQ (editor->getSelectedPosoda().id, c.vessel);
        // Boxes pile up over the cases, so each case looks only at those shown from here on.
        const auto from = dialogs.getShown().size();
        if (c.asked)
            dialogs.thenAnswer (1);

        // The command returns true even when the vessel is refused; whether it was deleted shows
        // in the row and on the plan.
        EXPECT_TRUE (editor->buttonAction (5));
        pump();
        // Deleting clears the active flag and keeps the row, while the widget leaves the plan.
        EXPECT_EQ (data.text ("SELECT active FROM posoda WHERE id=" + std::to_string (c.vessel)),
                   c.deleted ? "0" : "1");
        EXPECT_EQ (widgetOf (editor->getPlan(), c.vessel) == nullptr, c.deleted);
        EXPECT_EQ (shownSince (dialogs, from, juce::translate ("Zelis izbrisati posodo")), c.asked);
        EXPECT_EQ (shownSince (dialogs, from, juce::translate ("posoda se polna ne brisem")), !c.deleted);
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }
}

TEST_F (CellarEditor, aCellarIsDeletedOnlyWhenItHasNoActiveVessel)
{
    // Cellar 2 holds just this vessel, which is made inactive on the next line, so for the
    // deletion it counts as empty.
    const int gone = data.addVessel ("G", 100, 2);
    data.db.exec ("UPDATE posoda SET active=0 WHERE id=" + std::to_string (gone));
    data.addVessel ("A1", 100, 1);
    TestCellar (data.db, "Klet C").id (3).insert();

    auto* editor = screenOf<KletEditor> (openEditor());
    struct Case
    {
        const char* name;
        int cellar;
        bool vesselAddedElsewhere, asked, deleted;
    };
    // Cellar 1 is refused without a question, because its plan shows a vessel. Cellar 3 looks
    // empty when chosen, so the question comes first and the stored vessel stops the deletion
    // afterwards.
    const Case cases[] = {{"a vessel on the plan", 1, false, false, false},
                          {"a vessel added elsewhere after the plan was loaded", 3, true, true, false},
                          {"only deleted vessels", 2, false, true, true}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        choose (*editor, c.cellar);
        // Must follow the choice of the cellar: added earlier, the vessel would be on the loaded
        // plan and the case would repeat the first one.
        if (c.vesselAddedElsewhere)
            data.addVessel ("C1", 100, c.cellar);
        const auto from = dialogs.getShown().size();
        if (c.asked)
            dialogs.thenAnswer (1);

        editor->buttonClicked (editor->delkButton.get());
        pump();
        EXPECT_EQ (data.text ("SELECT active FROM klet WHERE id=" + std::to_string (c.cellar)), c.deleted ? "0" : "1");
        EXPECT_EQ (shownSince (dialogs, from, juce::translate ("vprasanje brisi klet")), c.asked);
        EXPECT_EQ (shownSince (dialogs, from, juce::translate ("Klet ni prazna za brisanje")), !c.deleted);
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }
    // Of the three active cellars only cellar 2 was deleted, which leaves 1 and 3 in the chooser.
    EXPECT_EQ (editor->getChooser().getNumItems(), 2);
}

TEST_F (CellarEditor, afterTheLastCellarIsDeletedItsCommandsReportNoCellar)
{
    // Leaves cellar 1 as the only active one, so deleting it empties the editor while it is open.
    data.db.exec ("UPDATE klet SET active=0 WHERE id=2");
    auto* editor = screenOf<KletEditor> (openEditor());
    ASSERT_EQ (editor->getKlet().id, 1);

    dialogs.thenAnswer (1);
    editor->buttonClicked (editor->delkButton.get());
    pump();
    EXPECT_EQ (data.text ("SELECT active FROM klet WHERE id=1"), "0");
    EXPECT_EQ (editor->getPlan(), nullptr);
    // Command 6 opens the form for a new vessel. With no cellar to put it in, it must fail before
    // a form opens or a row is written.
    EXPECT_FALSE (editor->buttonAction (6));
    EXPECT_EQ (editor->getErrorMessage(), juce::translate ("Ni nobene kleti!"));
    EXPECT_EQ (editor->childWindow.get(), nullptr);
    EXPECT_EQ (data.count ("posoda"), 0);
}

TEST_F (CellarEditor, aDraggedVesselIsWrittenOnAnyCommandASwitchAndClosing)
{
    const int id = data.addVessel ("D", 100, 1, 0, 0);
    data.addVessel ("far", 100, 1, 1000, 1000, 1);
    const char* const cases[] = {"refresh", "insert", "a button", "a cellar switch", "close"};

    for (auto* c : cases)
    {
        SCOPED_TRACE (c);
        // Each round starts from 0:0, because the round before has stored 50:60.
        data.db.exec ("UPDATE posoda SET pozx=0, pozy=0 WHERE id=" + std::to_string (id));
        // Needed since the cellar switch case leaves cellar 2 as the one to open, and the vessel
        // stands in cellar 1.
        settings().setValue (PlanSettingKeys::kletGUIId, 1);
        auto* window = openEditor();
        auto* editor = screenOf<KletEditor> (window);
        auto* w = widgetOf (editor->getPlan(), id);
        ASSERT_NE (w, nullptr);
        // The press is at (10, 10) and the release at (60, 70), so the vessel moves by 50 and 60
        // from 0:0 and must be stored as 50:60.
        w->mouseDown (left (*w, {10, 10}));
        w->mouseDrag (left (*w, {60, 70}));
        w->mouseUp (left (*w, {60, 70}));
        ASSERT_TRUE (w->moved);
        // Letting go of the mouse only marks the widget as moved; the row changes with the next
        // command, switch or close.
        EXPECT_EQ (data.text ("SELECT pozx FROM posoda WHERE id=" + std::to_string (id)), "0");

        const juce::String which (c);
        if (which == "refresh")
            editor->buttonAction (12);
        else if (which == "insert")
            editor->buttonAction (6);
        else if (which == "a button")
            editor->buttonClicked (editor->upButton.get());
        else if (which == "a cellar switch")
            choose (*editor, 2);
        else
            editor->buttonAction (0);

        EXPECT_EQ (data.text ("SELECT pozx, pozy FROM posoda WHERE id=" + std::to_string (id)), "50:60");
        window->closeMW();
        pump();
    }
}

TEST_F (CellarEditor, whileAFormIsOpenTheEditorOnlyBringsItForward)
{
    auto* window = openEditor();
    auto* editor = screenOf<KletEditor> (window);
    ASSERT_TRUE (editor->buttonAction (6));
    auto* form = formOf<KletAddPosoda> (*editor);
    ASSERT_NE (form, nullptr);
    const int windows = openWindows();

    // The close command on the editor's window is held back while the form is open: the number of
    // windows and the editor object stay the same.
    click (window, 0);
    pump();
    EXPECT_EQ (openWindows(), windows);
    EXPECT_EQ (screenOf<KletEditor> (window), editor);

    // None of these clicks may replace the form, open a second one or show a box; the form pointer
    // is compared to prove it is still the same object.
    for (auto* button : {editor->editButton.get(), editor->addkButton.get(), editor->delkButton.get()})
        editor->buttonClicked (button);
    EXPECT_EQ (formOf<KletAddPosoda> (*editor), form);
    EXPECT_EQ (openWindows(), windows);
    EXPECT_TRUE (dialogs.getShown().empty());

    // Closing through the form's own window works and frees the editor, with exactly one window
    // fewer.
    click (form->window, 0);
    pump();
    EXPECT_EQ (editor->childWindow.get(), nullptr);
    EXPECT_EQ (openWindows(), windows - 1);
}

TEST_F (CellarEditor, anAddedVesselIsPlacedAndScrolledTo)
{
    data.addVessel ("A1", 100, 1, 3000, 0);
    auto* window = openEditor();
    auto* editor = screenOf<KletEditor> (window);
    // A view smaller than a vessel, so that it can scroll to any centre.
    editor->setSize (40, 40 + getLabelRowHeight() + 2);

    ASSERT_TRUE (editor->buttonAction (6));
    auto* form = formOf<KletAddPosoda> (*editor);
    ASSERT_NE (form, nullptr);
    form->oznaka = "N1";
    form->volumen = "100";
    click (form->window, 1);
    pump();

    EXPECT_EQ (editor->childWindow.get(), nullptr);
    const int id = std::stoi (data.text ("SELECT id FROM posoda WHERE oznaka='N1'"));
    auto* w = widgetOf (editor->getPlan(), id);
    ASSERT_NE (w, nullptr);
    // The form stores a new vessel at 0:0, so any other position shows that the editor has looked
    // for a place. That place must also be in the row, or the vessel would jump back on the next
    // load.
    EXPECT_NE (w->getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (data.text ("SELECT pozx, pozy FROM posoda WHERE id=" + std::to_string (id)),
               std::to_string (w->getX()) + ":" + std::to_string (w->getY()));
    paintOnce (*editor);
    EXPECT_EQ (editor->getViewport().getViewPosition(), w->getBounds().getCentre());
}

TEST_F (CellarEditor, theMainWindowOpensTheEditor)
{
    // The registry of screens is shared by the whole program, so it is emptied before and after to
    // keep this test independent of others.
    MainScreens::clear();
    registerKletScreens();
    // Turns the screen's number into the position of its button; a negative result would mean
    // there is no such button.
    const int index = MainContentComponent::buttonIndexOf (5);
    ASSERT_GE (index, 0);

    {
        // Created after the screens are registered, and destroyed at the end of this block, before
        // the registry is emptied again.
        MainContentComponent content;
        EXPECT_TRUE (content.getButton (index)->isEnabled());
        content.buttonClicked (content.getButton (index));
        auto* window = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getTitle(), juce::translate ("Kleti"));
        EXPECT_NE (screenOf<KletEditor> (window), nullptr);
        for (int command : {0, 12, 3, 5, 6})
            EXPECT_TRUE (window->hasButton (command)) << command;
        window->closeMW();
        pump();
    }
    MainScreens::clear();
}
