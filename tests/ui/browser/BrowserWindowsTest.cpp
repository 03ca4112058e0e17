/*
 * Checks how windows holding table lists and forms are sized, placed, stacked and clicked. The
 * tests open real windows through a demo screen or a table button, let the message loop run until
 * they are shown, and then read their bounds, order and buttons. Closing and placing go on after
 * the call that starts them, so the tests wait in bounded loops and watch windows through pointers
 * that turn null on deletion. The last test sends pointer events straight to whichever window is
 * in front at a point of the screen.
 */
#include "BrowserFixture.h"

#include "ui/windows/WindowCommand.h"
#include "tests/ui/DemoScreen.h"
#include "tests/ui/WindowStack.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/PlaceKeeper.h"
#include "ui/browser/TableButtonPropertyComponent.h"

namespace
{
    // The window must be a MostrelWindow with a button bar, since neither the cast nor the bar is
    // checked for null.
    Gumbi& barOfWindow (MWindow* w)
    {
        return *dynamic_cast<MostrelWindow*> (w)->getButtonBar();
    }

    /** The width a header caption takes as the program's look draws it, sort arrow included. */
    int captionWidth (LookAndFeel_Mostrel& look, const juce::String& caption, int headerHeight)
    {
        // The font is capped at 0.7 of the header height. For a header 30 high that is 21 at most,
        // and a caption 100.2 wide then needs 101 + 8 + 15 = 124.
        const juce::Font font (juce::jmin (look.getDefaultFontSize(), 0.7f * (float) headerHeight), juce::Font::bold);
        return juce::roundToInt (std::ceil (font.getStringWidthFloat (caption))) + 8 + headerHeight / 2;
    }

    // The user area leaves out panels and task bars, so a window inside it is not covered by them.
    juce::Rectangle<int> displayArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }
} // namespace

using BrowserWindows = BrowserFixture;

TEST_F (BrowserWindows, aListWithNoStoredPositionShowsEveryCaptionAndHeaderWhole)
{
    DemoScreen opener ("opener");
    for (auto* caption : {"Prekliči urejanje", "Shrani spremembe", "Uredi vrstico", "Izbriši vrstico", "Dodaj novo"})
        opener.addButton (caption, WindowCommand::close);
    // The long aliases become the header captions, and the empty ColumnSpec supplies no widths, so
    // the columns have to be sized from the captions themselves.
    auto list = std::make_unique<PregledBaze> (
        "SELECT ime AS `Davčna številka partnerja`, kratica AS `Oznaka države v registru`, eu AS `Članica EU` "
        "FROM drzava",
        0, ColumnSpec());
    // The window takes over the list on launch, so a plain pointer is kept for looking into it
    // afterwards.
    auto* browser = list.get();
    auto* window = MostrelWindow::launchNormal ("Seznam brez mesta", std::move (list), &opener, &opener);
    pump();

    auto& bar = barOfWindow (window);
    ASSERT_EQ (bar.getNumButtons(), 5);
    for (int i = 0; i < bar.getNumButtons(); ++i)
    {
        auto* button = dynamic_cast<juce::TextButton*> (bar.getButton (i));
        // Each button is measured at its own height, because the width its text needs depends on
        // that height.
        EXPECT_GE (button->getWidth(), look->getTextButtonWidthToFitText (*button, button->getHeight()))
            << button->getButtonText();
    }

    auto& header = browser->getTable().getHeader();
    ASSERT_EQ (header.getNumColumns (true), 3);
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        EXPECT_GE (header.getColumnWidth (id), captionWidth (*look, header.getColumnName (id), header.getHeight()))
            << header.getColumnName (id);
    }
    EXPECT_TRUE (displayArea().contains (dynamic_cast<juce::Component*> (window)->getBounds()));
}

TEST_F (BrowserWindows, aScreenOfItsOwnSizeGetsItWithinTheDisplay)
{
    DemoScreen opener ("opener");
    opener.addButton ("OK", WindowCommand::ok);
    struct Case
    {
        int width, height;
        // Whether the size asked for must be kept. The 5000 by 4000 form only has to end up inside
        // the display, so its own size is not checked.
        bool whole;
    };
    for (const auto& c : {Case{800, 600, true}, Case{5000, 4000, false}})
    {
        auto screen = std::make_unique<DemoScreen> ("form");
        auto* form = screen.get();
        form->setSize (c.width, c.height);
        auto* window =
            MostrelWindow::launchNormal ("Obrazec " + juce::String (c.width), std::move (screen), &opener, &opener);
        // The manager places a new window where it likes first; the window
        // takes its own place back once it is framed, and is read then.
        auto* shown = dynamic_cast<juce::Component*> (window);
        ASSERT_TRUE (waitUntilShown (shown));
        // Waits for as long as the window still holds a place to return to, at most 100 turns of
        // 30 ms, about 3 seconds. Bounds read earlier could be the window manager's choice.
        for (int turns = 0; PlaceKeeper::heldPlaceOf (*shown).has_value() && turns < 100; ++turns)
            pump (30);
        if (c.whole)
        {
            EXPECT_EQ (form->getWidth(), c.width);
            EXPECT_EQ (form->getHeight(), c.height);
        }
        EXPECT_TRUE (displayArea().contains (dynamic_cast<juce::Component*> (window)->getBounds()))
            << c.width << ": " << dynamic_cast<juce::Component*> (window)->getBounds().toString() << " on "
            << displayArea().toString();
    }
}

TEST_F (BrowserWindows, aListOpenedByEditingFromAPickerComesInFrontOfItsForm)
{
    DemoScreen opener ("opener");
    opener.addButton ("OK", WindowCommand::ok);
    auto* main = dynamic_cast<juce::Component*> (opener.openChild ("Glavno okno"));
    DemoScreen* form = nullptr;
    auto* formWindow = dynamic_cast<juce::Component*> (opener.openChild ("Obrazec", &form));
    // openChild fills in the form through its second argument, and the table button below needs it
    // as the form it belongs to.
    ASSERT_NE (form, nullptr);

    ASSERT_TRUE (waitUntilShown (formWindow));

    TableButtonPropertyComponent row ("Države", "drzava", form, 0);
    row.buttonClicked();
    auto* picker = row.childWindow.get();
    ASSERT_NE (picker, nullptr);
    ASSERT_TRUE (waitUntilShown (dynamic_cast<juce::Component*> (picker)));
    EXPECT_EQ (windowsFrontFirst(),
               (std::vector<juce::Component*>{dynamic_cast<juce::Component*> (picker), formWindow, main}));

    auto& bar = barOfWindow (picker);
    juce::Button* editing = nullptr;
    // The button is found by its command ID, so the test does not depend on captions or their
    // order.
    for (int i = 0; i < bar.getNumButtons(); ++i)
        if (bar.getButton (i)->getCommandID() == 3)
            editing = bar.getButton (i);
    ASSERT_NE (editing, nullptr);
    // Taken before the click, because the click replaces row.childWindow and the picker is deleted
    // some time later. This pointer turns null then, and that is what the wait below looks for.
    juce::Component::SafePointer<juce::Component> pickerWindow (dynamic_cast<juce::Component*> (picker));
    bar.buttonClicked (editing);

    // The picker gone, the list for editing is on top, right over the form
    // that opened it, and the main window below both.
    auto* list = row.childWindow.get();
    ASSERT_NE (list, nullptr);
    // The picker's finish stacks the windows again.
    for (int i = 0; i < 500 && pickerWindow != nullptr; ++i)
        pump (10);
    ASSERT_TRUE (waitUntilShown (dynamic_cast<juce::Component*> (list)));
    ASSERT_NE (list, picker);
    // Command 4 tells the list for editing from the picker, which was left through its command 3.
    EXPECT_TRUE (list->hasButton (4)) << "the list for editing";
    EXPECT_EQ (windowsFrontFirst(),
               (std::vector<juce::Component*>{dynamic_cast<juce::Component*> (list), formWindow, main}));
}

TEST_F (BrowserWindows, aPickerSaysOverItsRowsThatAClickPicksOneAndItsListForEditingDoesNot)
{
    DemoScreen opener ("opener");
    opener.addButton ("OK", WindowCommand::ok);
    DemoScreen* form = nullptr;
    opener.openChild ("Obrazec", &form);
    ASSERT_NE (form, nullptr);

    TableButtonPropertyComponent row ("Države", "drzava", form, 0);
    row.buttonClicked();
    pump();
    auto* picker = row.childWindow.get();
    ASSERT_NE (picker, nullptr);
    auto* choosing = dynamic_cast<PregledBaze*> (picker->getWindowAction());
    ASSERT_NE (choosing, nullptr);
    // The tooltip is asked for row 0, so there has to be a row.
    ASSERT_GT (choosing->getNumRows(), 0);
    EXPECT_EQ (choosing->getCellTooltip (0, 1), TRANS ("pick_row_hint"));

    auto& bar = barOfWindow (picker);
    for (int i = 0; i < bar.getNumButtons(); ++i)
        if (bar.getButton (i)->getCommandID() == 3)
        {
            // The loop is left right after the click, because the click closes the picker and its
            // button bar goes with it.
            bar.buttonClicked (bar.getButton (i));
            break;
        }
    pump (100);
    auto* list = row.childWindow.get();
    ASSERT_NE (list, nullptr);
    ASSERT_NE (list, picker);
    auto* editing = dynamic_cast<PregledBaze*> (list->getWindowAction());
    ASSERT_NE (editing, nullptr);
    EXPECT_EQ (editing->getCellTooltip (0, 1), juce::String()) << "a click there selects a row to edit";
}

namespace
{
    /** The country picker of a form, keeping what it was handed. */
    class KeepingPicker : public TableButtonPropertyComponent
    {
    public:
        using TableButtonPropertyComponent::TableButtonPropertyComponent;
        juce::StringArray picked;

    protected:
        // Keeps the id before the base class handles the pick, then passes the row on, so the
        // picker still behaves as usual.
        void deliverPick (const juce::XmlElement& row, PregledBaze& list) override
        {
            picked.add (row.getStringAttribute ("id"));
            TableButtonPropertyComponent::deliverPick (row, list);
        }
    };

    /** Counts the pointer presses that reach a window or anything in it. */
    struct PressCounter : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    };

    /** A press and a release of the left button at a point of the screen, as
        the server hands them to the window of the program standing there. */
    void pressAt (juce::Point<int> onScreen, juce::int64 time)
    {
        // The window on top there, whether it takes clicks or not: the
        // server does not ask.
        juce::ComponentPeer* peer = nullptr;
        // The search is made anew for each press. Once the picker has closed, the same point finds
        // the form beneath, which is how a stray second press would show up.
        for (auto* w : windowsFrontFirst())
            if (w->getScreenBounds().contains (onScreen))
            {
                peer = w->getPeer();
                break;
            }
        if (peer == nullptr)
            return;
        // The peer expects positions relative to its own window, not to the screen.
        const auto at = peer->globalToLocal (onScreen.toFloat());
        const auto type = juce::MouseInputSource::InputSourceType::mouse;
        // First a move without buttons brings the pointer to the spot, then come the press 1 ms
        // later and the release at 40 ms.
        peer->handleMouseEvent (type, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (type, at, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time + 1);
        peer->handleMouseEvent (type, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 40);
        // The modifiers are shared by the whole program, so they are cleared to leave no button
        // held for the next press.
        juce::ModifierKeys::currentModifiers = {};
    }
} // namespace

// A double click on a picker's row picks that row once: the picker closes on
// the first click, and the second press does not fall on the form beneath.
TEST_F (BrowserWindows, aDoubleClickOnAPickersRowPicksItOnceAndNothingBeneathIsPressed)
{
    DemoScreen opener ("opener");
    opener.addButton ("OK", WindowCommand::ok);
    DemoScreen* form = nullptr;
    auto* formWindow = dynamic_cast<juce::Component*> (opener.openChild ("Obrazec", &form));
    ASSERT_NE (form, nullptr);
    // The form takes the whole work area, so the picker stands over it.
    formWindow->setBounds (displayArea().reduced (40));
    ASSERT_TRUE (waitUntilShown (formWindow));
    PressCounter beneath;
    // With true the listener also hears presses on the components nested in the form window.
    formWindow->addMouseListener (&beneath, true);

    KeepingPicker row ("Države", "drzava", form, 0);
    // The second press comes at once, after 80 ms and after 200 ms, so it can meet the picker at
    // different stages of closing.
    for (int pause : {0, 80, 200})
    {
        SCOPED_TRACE ("the second press " + juce::String (pause) + " ms after the first");
        // The picker row and the counter serve all three rounds, so both start from nothing each
        // time.
        row.picked.clear();
        beneath.presses = 0;
        row.buttonClicked();
        auto* picker = dynamic_cast<MostrelWindow*> (row.childWindow.get());
        ASSERT_NE (picker, nullptr);
        ASSERT_TRUE (waitUntilShown (picker));
        auto* list = dynamic_cast<PregledBaze*> (picker->getWindowAction());
        ASSERT_NE (list, nullptr);
        ASSERT_GT (list->getNumRows(), 1);
        auto& table = list->getTable();
        // The column ID and the row number are both 1. With true the position is relative to the
        // table, as localPointToGlobal needs.
        const auto cell = table.getCellPosition (1, 1, true);
        const auto onScreen = table.localPointToGlobal (cell.getCentre());
        // The form must lie under the clicked point, or a count of zero presses would prove
        // nothing.
        ASSERT_TRUE (formWindow->getScreenBounds().contains (onScreen));
        // Read before the click, because the list goes away together with the picker.
        const auto clicked = list->getRow (1)->getStringAttribute ("id");

        juce::Component::SafePointer<juce::Component> pickerWindow (picker);
        const auto time = (juce::int64) juce::Time::getMillisecondCounter();
        pressAt (onScreen, time);
        pump (pause);
        // The first press was released at 40 ms, so 60 ms plus the pause keeps the times rising:
        // with a pause of 80 the second press starts at 140.
        pressAt (onScreen, time + 60 + pause);
        for (int i = 0; i < 100 && pickerWindow != nullptr; ++i)
            pump (10);
        // Lets the double click time run out, so a late pick or press still counts in this round
        // and the next round starts with a fresh click.
        pump (juce::MouseEvent::getDoubleClickTimeout());

        EXPECT_EQ (pickerWindow, nullptr) << "the picker stays open";
        EXPECT_EQ (row.picked, juce::StringArray (clicked)) << "the row clicked, once";
        EXPECT_EQ (beneath.presses, 0) << "the second press fell on the form";
    }
    // The counter is destroyed before the opener and its windows, so the form must not keep a
    // pointer to it.
    formWindow->removeMouseListener (&beneath);
}
