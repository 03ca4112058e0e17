/*
 * Drives the colour row, the calendar and the date row as a user would, through clicks, key
 * presses and mouse events, and checks what each shows and stores. Clicks sent with triggerClick
 * are only posted, so pump has to run before their effect can be checked, whereas direct calls
 * such as mouseDown, keyPressed and buttonClicked act at once. Months passed to makeNoonDate count
 * from 0, so 5 means June, and dates are compared at noon. Refusals are checked by counting the
 * message boxes recorded in dialogs before and after an action. The helpers find a button by its
 * command, follow the colour window and record calendar notifications.
 */
#include "UiFixture.h"

#include "tests/support/ClockBracket.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWManager.h"
#include "ui/forms/MostrelColorButtonPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/forms/SelectorBarve.h"

namespace
{
    // Returns the first button in the window's bar with this command, or null if there is none.
    // The cast is to a reference, so a window that is not a MostrelWindow throws std::bad_cast
    // instead of giving null.
    juce::Button* buttonWithCommand (MWindow& w, int command)
    {
        auto* bar = dynamic_cast<MostrelWindow&> (w).getButtonBar();
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (bar->getButton (i)->getCommandID() == command)
                return bar->getButton (i);
        return nullptr;
    }

    // Hands the button straight to the bar's handler, so the window has acted by the time this
    // returns and no pump is needed. A missing button fails the test, but the assertion leaves
    // only this helper and the calling test carries on.
    void click (MWindow& w, int command)
    {
        auto* b = buttonWithCommand (w, command);
        ASSERT_NE (b, nullptr);
        dynamic_cast<MostrelWindow&> (w).getButtonBar()->buttonClicked (b);
    }

    // A colour row with its value tied to stored, so a test can tell a colour written to the data
    // from one merely shown on the button. The form is declared before the row because the row
    // receives its address and must not outlive it.
    struct ColourRow
    {
        juce::Component form;
        MostrelColorButtonPropertyComponent row{"Colour", &form};
        juce::Value stored;

        ColourRow() { row.getColourButton().getColourValue().referTo (stored); }
        ColourChangeButtonV& button() { return row.getColourButton(); }
        // Looks the window up again on each call, since childWindow becomes null once the window
        // has closed. The result is null both without a window and when the window holds another
        // kind of content.
        SelectorBarve* selector()
        {
            auto* w = button().childWindow.get();
            return w != nullptr ? dynamic_cast<SelectorBarve*> (w->getWindowAction()) : nullptr;
        }
    };

    juce::uint32 buttonColour (ColourChangeButtonV& b)
    {
        return b.findColour (juce::TextButton::buttonColourId).getARGB();
    }

    // Counts selections and answers the calendar's question whether the month may change; setting
    // allowMonth to false makes it refuse.
    struct ListenerLog : CalendarComponentListener
    {
        bool monthChanging (CalendarComponent*, juce::Time) override { return allowMonth; }
        void selectedDateChanged (CalendarComponent*) override { ++selections; }
        bool allowMonth = true;
        int selections = 0;
    };

    // Reads the day number back from the cell's text, so the tests check what is displayed and not
    // only the date behind it.
    int dayOf (ColouredTextComponent& cell)
    {
        return cell.getText().getIntValue();
    }
} // namespace

using ColourChoiceTest = UiTest;
using CalendarTest = UiTest;
using DatePropertyTest = UiTest;

TEST_F (ColourChoiceTest, selectWritesTheColourAsASignedIntegerAndClosesTheWindow)
{
    ColourRow c;
    c.row.setColour (0x00ff0000);
    EXPECT_EQ (buttonColour (c.button()), 0xffff0000u) << "a colour without alpha is made opaque";

    // The click is only queued here; the window exists after the pump, which is why childWindow is
    // read below it.
    c.button().triggerClick();
    pump();
    auto* window = c.button().childWindow.get();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (c.selector(), nullptr);
    EXPECT_NE (buttonWithCommand (*window, 0), nullptr);
    EXPECT_NE (buttonWithCommand (*window, 1), nullptr);

    c.button().triggerClick();
    pump();
    EXPECT_EQ (c.button().childWindow.get(), window) << "a second click opens no second window";

    // Pumping without pressing a button delivers the selector's change, so the button shows green
    // while the window is still open.
    c.selector()->setCurrentColour (juce::Colour (0xff00ff00));
    pump();
    EXPECT_EQ (buttonColour (c.button()), 0xff00ff00u) << "the drag previews on the button";

    // No pump comes between the new colour and the press of command 1, so the result must be right
    // even if the preview of this last change has not been delivered yet.
    c.selector()->setCurrentColour (juce::Colour (0xffff0000));
    click (*window, 1);
    // The stored number is the ARGB value read as a signed 32-bit integer: 0xffff0000 is
    // 4294901760, and subtracting 4294967296 gives -65536.
    EXPECT_EQ ((int) c.stored.getValue(), -65536);
    EXPECT_EQ (c.button().getColour().getARGB(), 0xffff0000u);
    EXPECT_EQ (c.button().childWindow.get(), nullptr);
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0);
}

TEST_F (ColourChoiceTest, cancelAndTheCloseBoxPutThePreviousColourBack)
{
    // Command 0 and the close box must both end as a cancel, so the same steps run once for each,
    // with a new row so that nothing carries over from the first pass.
    for (bool useCloseBox : {false, true})
    {
        ColourRow c;
        c.row.setColour (0xff0000ff);
        c.button().triggerClick();
        pump();
        auto* window = dynamic_cast<MostrelWindow*> (c.button().childWindow.get());
        ASSERT_NE (window, nullptr);

        c.selector()->setCurrentColour (juce::Colour (0xff123456));
        pump();
        EXPECT_EQ (buttonColour (c.button()), 0xff123456u);

        if (useCloseBox)
            window->closeButtonPressed();
        else
            click (*window, 0);

        EXPECT_EQ (buttonColour (c.button()), 0xff0000ffu);
        // A void value shows that neither setColour nor the preview nor the cancel wrote anything
        // to the bound value; only the button's look changed and was put back.
        EXPECT_TRUE (c.stored.getValue().isVoid());
        EXPECT_EQ (c.button().childWindow.get(), nullptr);
        // Delivers messages still queued from the closed window while the row and its form exist,
        // before the pass destroys them.
        pump();
    }
}

TEST_F (CalendarTest, theGridStartsOnMondayAndCoversTheWholeMonth)
{
    // The calendar is given the address of the settings, so they are declared first and destroyed
    // last.
    CalendarSettings settings;
    CalendarComponent calendar ("c", &settings);
    calendar.setSize (300, 225);

    EXPECT_EQ (calendar.getDayOfWeekLabel (0).getText(), TRANS ("Mon"));
    EXPECT_EQ (calendar.getDayOfWeekLabel (6).getText(), TRANS ("Sun"));

    // June 2025 begins on a Sunday: six days of May come first.
    calendar.setDate (makeNoonDate (2025, 5, 10));
    EXPECT_EQ (calendar.getMonthLabel().getText(), TRANS ("June"));
    EXPECT_EQ (calendar.getYearLabel().getText(), "2025");
    // With 1 June on a Sunday, the last column, cells 0 to 5 hold 26 to 31 May and cell 6 holds
    // the 1st. Day d of June is therefore in cell d + 5.
    EXPECT_EQ (dayOf (calendar.getDayCell (0)), 26);
    EXPECT_EQ (dayOf (calendar.getDayCell (6)), 1);
    // Days of a neighbouring month are drawn in the same black at a fifth of its opacity, which is
    // how a user tells them from the shown month.
    EXPECT_EQ (calendar.getDayCell (0).getTextColour().getAlpha(),
               juce::Colours::black.withMultipliedAlpha (0.2f).getAlpha());
    EXPECT_EQ (calendar.getDayCell (6).getTextColour(), juce::Colours::black);
    // 30 June falls in cell 35, the first of a sixth week. A grid of five weeks would end at cell
    // 34 and lose it.
    EXPECT_EQ (dayOf (calendar.getDayCell (35)), 30);

    // September 2025 begins on a Monday: no day of August shows.
    calendar.setDate (makeNoonDate (2025, 8, 3));
    EXPECT_EQ (dayOf (calendar.getDayCell (0)), 1);
    ASSERT_NE (calendar.getSelectedCell(), nullptr);
    // Addresses are compared, so the selected cell must be the grid's own cell. The 3rd is in cell
    // 2 because this month starts in cell 0.
    EXPECT_EQ (calendar.getSelectedCell(), &calendar.getDayCell (2));
    EXPECT_TRUE (calendar.getDayCell (2).isFramed());
}

TEST_F (CalendarTest, clicksMoveTheFrameOrShowTheNeighbouringMonth)
{
    CalendarSettings settings;
    CalendarComponent calendar ("c", &settings);
    ListenerLog listener;
    calendar.addListener (&listener);
    calendar.setDate (makeNoonDate (2026, 0, 5));
    // Starts the count again after setDate, so whatever that call reported is left out and the 1
    // expected below comes from the click alone.
    listener.selections = 0;

    // January 2026 begins on a Thursday: 31 January is cell 33, 1 February cell 34.
    auto& jan31 = calendar.getDayCell (33);
    ASSERT_EQ (dayOf (jan31), 31);
    jan31.mouseDown (mouseEventAt (jan31, {2, 2}));
    EXPECT_EQ (calendar.getSelectedDate(), makeNoonDate (2026, 0, 31));
    EXPECT_EQ (calendar.getMonthLabel().getText(), TRANS ("January"));
    EXPECT_TRUE (jan31.isFramed());
    EXPECT_EQ (listener.selections, 1);

    // This cell belongs to the next month while January is shown. Clicking it has to do two
    // things: select 1 February and redraw the grid for that month.
    auto& feb1 = calendar.getDayCell (34);
    feb1.mouseDown (mouseEventAt (feb1, {2, 2}));
    EXPECT_EQ (calendar.getMonthLabel().getText(), TRANS ("February"));
    EXPECT_EQ (calendar.getSelectedDate(), makeNoonDate (2026, 1, 1));
}

TEST_F (CalendarTest, monthsAndYearsWrapAndListenersMayRefuse)
{
    CalendarSettings settings;
    CalendarComponent calendar ("c", &settings);
    calendar.setDate (makeNoonDate (2025, 11, 10));

    calendar.getMonthUpButton().triggerClick();
    pump();
    // The month wraps without carrying into the year: December 2025 plus one gives January 2025,
    // not January 2026. The displayed month is reported as noon on its first day.
    EXPECT_EQ (calendar.getDisplayedMonth(), makeNoonDate (2025, 0, 1)) << "January of the same year";

    // 3000 and 1600 are the two ends of the year range. Going up from the last year leads to the
    // first, and going down from there leads back.
    calendar.setYear (3000);
    calendar.getYearUpButton().triggerClick();
    pump();
    EXPECT_EQ (calendar.getDisplayedMonth().getYear(), 1600);
    calendar.getYearDownButton().triggerClick();
    pump();
    EXPECT_EQ (calendar.getDisplayedMonth().getYear(), 3000);

    calendar.setYear (2020);
    auto& year = calendar.getYearLabel();
    year.mouseDoubleClick (mouseEventAt (year, {2, 2}));
    EXPECT_TRUE (calendar.getYearEditor().isVisible());
    EXPECT_EQ (calendar.getYearEditor().getText(), "2020");

    ListenerLog refusing;
    refusing.allowMonth = false;
    calendar.addListener (&refusing);
    // Both the month and the date in the first cell are kept, because a refused change must leave
    // the grid untouched as well as the reported month.
    const auto before = calendar.getDisplayedMonth();
    const auto firstCell = calendar.getDayCell (0).getDate();
    calendar.getMonthUpButton().triggerClick();
    // The pump is needed for the check to mean something: without it the click would still be
    // queued and the month unchanged whether or not the listener refused.
    pump();
    EXPECT_EQ (calendar.getDisplayedMonth(), before);
    EXPECT_EQ (calendar.getDayCell (0).getDate(), firstCell);
}

// A year typed into the year box with the keyboard and ended with Return
// shows that year, or leaves the shown one and one box names the year box and
// the text: a year outside the calendar's no longer wraps to its other end.
TEST_F (CalendarTest, aTypedYearIsShownAsTypedOrRefusedNamingTheYearBox)
{
    CalendarSettings settings;
    CalendarComponent calendar ("c", &settings);
    calendar.setSize (300, 300);
    // Keys are sent through the editor's window peer and need keyboard focus, and a component has
    // a peer only when it, or a parent, is on the desktop.
    calendar.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    calendar.setVisible (true);

    // The rows cover both limits and the years just outside them, a leading zero, dropped
    // characters and an empty box. For example "3a0" loses its letter and becomes 30, which is
    // below 1600 and refused, while "20 24" loses its space and is accepted as 2024.
    const struct
    {
        const char* typed;
        const char* shown; ///< what the box holds once typed: it takes digits only
        int year;          ///< 0: refused
    } cases[] = {
        {"2024", "2024", 2024},  {"1600", "1600", 1600}, {"3000", "3000", 3000}, {"02031", "02031", 2031},
        {"3a0", "30", 0},        {"1599", "1599", 0},    {"3001", "3001", 0},    {"", "", 0},
        {"20 24", "2024", 2024},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.typed + "\"");
        // Each case starts from May 2020, so a refusal can be seen as 2020 staying and an accepted
        // year must keep the month May.
        calendar.setDate (makeNoonDate (2020, 4, 5));
        auto& year = calendar.getYearLabel();
        year.mouseDoubleClick (mouseEventAt (year, {2, 2}));
        auto& editor = calendar.getYearEditor();
        ASSERT_TRUE (focusOn (editor));
        // Typing replaces the selected text. The empty case types nothing, so it needs a backspace
        // to remove the selection; otherwise the old 2020 would be confirmed.
        editor.selectAll();
        if (juce::String (c.typed).isEmpty())
            editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));
        pressKeys (editor, c.typed);
        EXPECT_EQ (editor.getText(), c.shown);
        // Boxes add up over the cases, so the count just before Return is the base: an accepted
        // year must add none and a refused one exactly one.
        const auto boxes = dialogs.getShown().size();
        editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        pump();

        EXPECT_FALSE (editor.isVisible());
        if (c.year != 0)
        {
            EXPECT_EQ (calendar.getDisplayedMonth(), makeNoonDate (c.year, 4, 1));
            EXPECT_EQ (year.getText(), juce::String (c.year));
            EXPECT_EQ (dialogs.getShown().size(), boxes);
            continue;
        }
        EXPECT_EQ (calendar.getDisplayedMonth(), makeNoonDate (2020, 4, 1)) << "the shown year stays";
        EXPECT_EQ (year.getText(), "2020");
        ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
        const auto& box = dialogs.getShown().back().text;
        EXPECT_TRUE (box.startsWith (year.getName() + ": ")) << box;
        EXPECT_TRUE (box.contains ("\"" + juce::String (c.shown) + "\"")) << box;
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    calendar.removeFromDesktop();
}

TEST_F (CalendarTest, specialDaysRecurYearlyAndTheExactDateComesFirst)
{
    CalendarSettings settings;
    // Weekday 0 is Sunday, as the look of 19 December 2027 shows further down. A special day
    // entered with year 0 applies to every year, while one with a real year applies to that date
    // only.
    settings.setWeekdayColours (0, juce::Colours::red, juce::Colour (0x00ffffff));
    settings.addSpecialDay (makeNoonDate (0, 11, 25), "Christmas", juce::Colours::white, juce::Colours::red);
    settings.addSpecialDay (makeNoonDate (2030, 11, 25), "That one", juce::Colours::yellow, juce::Colours::blue);

    // The same three variables receive every answer. The empty description expected for 27
    // December therefore also proves that an ordinary day clears the text left by the call before
    // it.
    juce::Colour text, background;
    juce::String description;
    settings.getDayLook (makeNoonDate (2027, 11, 25), text, background, description);
    EXPECT_EQ (description, "Christmas");
    EXPECT_EQ (background, juce::Colours::red);
    settings.getDayLook (makeNoonDate (2030, 11, 25), text, background, description);
    EXPECT_EQ (description, "That one");
    settings.getDayLook (makeNoonDate (2027, 11, 27), text, background, description);
    EXPECT_EQ (description, "");
    EXPECT_EQ (text, juce::Colours::black);
    settings.getDayLook (makeNoonDate (2027, 11, 19), text, background, description); // a Sunday
    EXPECT_EQ (text, juce::Colours::red);

    CalendarComponent calendar ("c", &settings);
    calendar.setDate (makeNoonDate (2027, 11, 1));
    ColouredTextComponent* christmas = nullptr;
    // Finds the cell by date instead of by a fixed index. December 2027 begins on a Wednesday, so
    // the 25th is in cell 2 + 24 = 26.
    for (int k = 0; k < 42; ++k)
        if (calendar.getDayCell (k).getDate() == makeNoonDate (2027, 11, 25))
            christmas = &calendar.getDayCell (k);
    ASSERT_NE (christmas, nullptr);
    // The selected day is 1 December, so the frame on this cell comes from hovering alone and has
    // to go when the mouse leaves.
    christmas->mouseEnter (mouseEventAt (*christmas, {1, 1}));
    EXPECT_EQ (calendar.getDescriptionLabel().getText(), "Christmas");
    EXPECT_TRUE (christmas->isFramed());
    christmas->mouseExit (mouseEventAt (*christmas, {1, 1}));
    EXPECT_EQ (calendar.getDescriptionLabel().getText(), "");
    EXPECT_FALSE (christmas->isFramed());
}

TEST_F (DatePropertyTest, aNewPropertyShowsTodayButReportsTheDateAsNotSet)
{
    juce::Component form;
    // The bracket is opened before the property is built and closed right after, so the date it
    // took from the clock is checked against that span and not against a later reading.
    ClockBracket making;
    CalendarButtonPropertyComponent date ("Date", &form, 1);
    making.close();

    EXPECT_TRUE (making.shows (date.getButtonText(), "%Y-%m-%d"));
    EXPECT_TRUE (making.contains (date.getDateValue().toString()));
    EXPECT_FALSE (date.isDateSet());
    // Called for its log line only; the returned date is not used. Reading a date that was not set
    // falls back to the current time and says so in the log.
    date.getDateTime();
    EXPECT_TRUE (log.contains ("Datum v kolendarju ni nastavljen vzamemo trenutni:"));

    setCalendarDate (date, "2023-07-14 08:30:00");
    EXPECT_EQ (date.getDateTime().toSqlString(), "2023-07-14 08:30:00");
    EXPECT_TRUE (log.contains ("Datum v kolendarju je nastavljen na:2023-07-14 08:30:00"));
}

TEST_F (DatePropertyTest, aTypedDateIsTakenOnTheKeyThatCompletesIt)
{
    juce::Component form;
    CalendarButtonPropertyComponent date ("Date", &form, 2);
    setCalendarDate (date, "2020-01-01 10:00:00");

    // Typed as day, month, year, though values are stored and shown year first. After the ninth
    // key, i == 8, the year is still 202 and nothing is taken; the tenth completes 5 March 2024.
    const juce::String keys ("05-03-2024");
    for (int i = 0; i < keys.length(); ++i)
    {
        EXPECT_TRUE (date.keyPressed (juce::KeyPress (keys[i], {}, keys[i])));
        if (i == 8)
        {
            EXPECT_EQ (date.getButtonText(), ">05-03-202<");
        }
    }
    // A date typed without a time is taken at noon. Going on with " 14:30" keeps the day and
    // replaces only that time.
    EXPECT_EQ (date.getDateValue().toString(), "2024-03-05 12:00:00");
    // The text stays open for a time to follow the date.
    EXPECT_EQ (date.getButtonText(), ">05-03-2024<");
    for (auto c : juce::String (" 14:30"))
        date.keyPressed (juce::KeyPress (c, {}, c));
    EXPECT_EQ (date.getDateValue().toString(), "2024-03-05 14:30:00");
    // Return ends the typing: the typed text is emptied and the button shows the stored date again
    // instead of the text between > and <.
    date.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (date.getButtonText(), "2024-03-05");
    EXPECT_EQ (date.getTypedText(), "");

    for (auto c : juce::String ("05-03"))
        date.keyPressed (juce::KeyPress (c, {}, c));
    date.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (date.getButtonText(), ">05-0<");
    date.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (date.getButtonText(), "2024-03-05");
    EXPECT_EQ (date.getDateValue().toString(), "2024-03-05 14:30:00") << "a text that is no date changes nothing";

    // The return value says whether the row used the key. Plain Tab is passed on, Shift+Tab is
    // consumed, and an empty key press is logged and passed on.
    EXPECT_FALSE (date.keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_TRUE (date.keyPressed (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (date.keyPressed (juce::KeyPress()));
    EXPECT_TRUE (log.contains ("WARNING: invalid key pressed"));

    for (auto c : juce::String ("31-13-2024"))
        date.keyPressed (juce::KeyPress (c, {}, c));
    date.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (date.getDateValue().toString(), "2024-03-05 14:30:00") << "month 13 is never taken";

    // Escape puts back the date a text had taken while its time was typed.
    for (auto c : juce::String ("1.6.2024 1"))
        date.keyPressed (juce::KeyPress (c, {}, c));
    // The text up to the year had already been taken as 1 June at noon, and the lone "1" after it
    // is no time yet. Escape must go back to the date from before the first key, not just drop the
    // last characters.
    EXPECT_EQ (date.getDateValue().toString(), "2024-06-01 12:00:00");
    date.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (date.getDateValue().toString(), "2024-03-05 14:30:00");
}

TEST_F (DatePropertyTest, returnTakesATypedDateOrRefusesTheTextNamingTheRow)
{
    struct Case
    {
        const char* typed;
        const char* taken; ///< null: refused, the row keeps its date
    };
    // Dots and dashes, day first or year first, are accepted, but the year needs four digits and a
    // time needs minutes. In "1.6.2024 14" the date part is already complete before the hour, so
    // refusing the text on Return also has to undo a date taken while typing.
    const Case cases[] = {
        {"31.02.2026", nullptr},
        {"32-13-2024", nullptr},
        {"jutri", nullptr},
        {"1.6.24", nullptr},
        {"1.6.2024", "2024-06-01 12:00:00"},
        {"2024-06-01", "2024-06-01 12:00:00"},
        {"1.6.2024 14:30", "2024-06-01 14:30:00"},
        {"1.6.2024 14", nullptr},
        {"1.6.2024 25:00", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // A new form and row for each case keep typed text or a changed date from reaching the
        // next one.
        juce::Component form;
        CalendarButtonPropertyComponent date ("Date", &form, 1);
        setCalendarDate (date, "2020-01-01 10:00:00");
        const auto boxes = dialogs.getShown().size();
        for (auto ch : juce::String (c.typed))
            date.keyPressed (juce::KeyPress (ch, {}, ch));
        date.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump();

        EXPECT_EQ (date.getTypedText(), "");
        if (c.taken == nullptr)
        {
            EXPECT_EQ (date.getDateValue().toString(), "2020-01-01 10:00:00");
            EXPECT_EQ (date.getButtonText(), "2020-01-01");
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            // The box names the row by its label and quotes the text as typed, so the user can see
            // which entry of a form was refused.
            EXPECT_EQ (dialogs.getShown().back().text,
                       juce::String ("Date: ") + juce::translate ("ni datum") + " \"" + c.typed + "\"");
        }
        else
        {
            EXPECT_EQ (date.getDateValue().toString(), c.taken);
            EXPECT_EQ (dialogs.getShown().size(), boxes);
        }
    }
}

TEST_F (DatePropertyTest, thePopUpOpensBelowTheRowInsideTheFormAndClosesOnALeftClick)
{
    juce::Component form;
    form.setSize (250, 400);
    CalendarButtonPropertyComponent top ("Top", &form, 1), bottom ("Bottom", &form, 2);
    form.addAndMakeVisible (top);
    form.addAndMakeVisible (bottom);
    top.setBounds (0, 10, 250, top.getPreferredHeight());
    bottom.setBounds (0, 380, 250, bottom.getPreferredHeight());
    setCalendarDate (top, "2025-06-10 09:00:00");

    top.buttonClicked();
    auto* popup = top.getPopup();
    ASSERT_NE (popup, nullptr);
    // The pop-up keeps 2 pixels free on each side of the 250-pixel form, which leaves 246, and
    // starts right at the row's lower edge.
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (2, top.getBottom(), 246, 225));
    EXPECT_EQ (popup->getParentComponent(), &form);
    // The row holds 09:00, but the calendar works with days and reports the selection at noon.
    EXPECT_EQ (popup->getSelectedDate(), makeNoonDate (2025, 5, 10));
    EXPECT_TRUE (log.contains ("bounds:2 " + juce::String (top.getBottom()) + " 246 225"));

    // A right click takes the day and keeps the pop-up; a left click takes it and closes.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // June 2025 has six leading days of May, so the 20th is in cell 6 + 19 = 25 and the 21st in
    // the next one.
    auto& cell20 = popup->getDayCell (25);
    ASSERT_EQ (dayOf (cell20), 20);
    cell20.mouseDown (mouseEventAt (cell20, {1, 1}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (top.isPopupShown());
    EXPECT_TRUE (top.getDateValue().toString().startsWith ("2025-06-20 "));

    juce::ModifierKeys::currentModifiers = {};
    auto& cell21 = popup->getDayCell (26);
    cell21.mouseDown (mouseEventAt (cell21, {1, 1}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (top.isPopupShown());
    EXPECT_EQ (top.getButtonText(), "2025-06-21");

    // Near the bottom of the form the pop-up opens above the form's edge, 2 pixels clear.
    bottom.buttonClicked();
    ASSERT_NE (bottom.getPopup(), nullptr);
    // The row starts at 380, so 225 pixels do not fit under it in a form 400 high. The top edge
    // becomes 400 - 225 - 2 = 173, which covers the row itself.
    EXPECT_EQ (bottom.getPopup()->getBounds(), juce::Rectangle<int> (2, 400 - 225 - 2, 246, 225));

    bottom.buttonClicked();
    EXPECT_EQ (bottom.getPopup(), nullptr) << "a second press closes and deletes the pop-up";
    bottom.buttonClicked();
    ASSERT_NE (bottom.getPopup(), nullptr);
    EXPECT_TRUE (bottom.isPopupShown());
    // Runs the message loop with the pop-up open. The test then ends without closing it, so the
    // rows and the form are destroyed in that state too.
    pump (250);
}
