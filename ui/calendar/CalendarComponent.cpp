/*
 * Shows one month as 42 day cells and turns clicks, wheel moves and typed years into changes of
 * two dates: displayedMonth, noon of the shown month's first day, and selectedDate, noon of the
 * chosen day. Steps and jumps to another month first ask the listeners, then store the new month,
 * tell the listeners and rebuild the grid in refresh. A click on a day of the shown month only
 * moves the frame. Because both dates are kept at noon, two days are compared by their
 * milliseconds alone.
 */
#include "CalendarComponent.h"

#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/TypedRows.h"

namespace
{
    enum class Symbol
    {
        minus,
        plus,
        today
    };

    // Draws in a 100 by 100 square with a margin of 10 on each side, the same for all symbols, so
    // the buttons scale them alike. The composite takes ownership of the released paths and
    // deletes them with itself.
    std::unique_ptr<juce::Drawable> makePicture (Symbol symbol, float alpha)
    {
        using namespace juce;
        auto picture = std::make_unique<DrawableComposite>();

        auto background = std::make_unique<DrawablePath>();
        Path square;
        square.addRectangle (-10.0f, -10.0f, 120.0f, 120.0f);
        background->setPath (square);
        background->setFill (Colours::white.withAlpha (0.6f));
        picture->addAndMakeVisible (background.release());

        Path shape;
        if (symbol == Symbol::today)
        {
            // With even-odd filling the inner square becomes a hole, leaving a frame 25 units
            // thick.
            shape.addRectangle (0.0f, 0.0f, 100.0f, 100.0f);
            shape.addRectangle (25.0f, 25.0f, 50.0f, 50.0f);
            shape.setUsingNonZeroWinding (false);
        }
        else
        {
            shape.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);
            if (symbol == Symbol::plus)
            {
                // The horizontal bar covers 43 to 57 in height; these two pieces continue it
                // upwards from 43 to 22 and downwards from 57 to 78, which makes the plus.
                shape.addRectangle (43.0f, 22.0f, 14.0f, 21.0f);
                shape.addRectangle (43.0f, 57.0f, 14.0f, 21.0f);
            }
        }

        auto mark = std::make_unique<DrawablePath>();
        mark->setPath (shape);
        mark->setFill (Colours::black.withAlpha (alpha));
        picture->addAndMakeVisible (mark.release());
        picture->setContentArea ({-10.0f, -10.0f, 120.0f, 120.0f});
        picture->setBoundingBox (Parallelogram<float> (Rectangle<float> (-10.0f, -10.0f, 120.0f, 120.0f)));
        return picture;
    }

    void setPictures (juce::DrawableButton& button, Symbol symbol)
    {
        auto normal = makePicture (symbol, 0.35f);
        auto over = makePicture (symbol, 0.8f);
        // The button keeps its own copies of the drawables, so the local ones may go at the end of
        // the scope.
        button.setImages (normal.get(), over.get());
    }

    // Tells whether two dates are the same day only if both were brought to noon first; two
    // different times of one day count as different.
    bool sameTime (juce::Time a, juce::Time b)
    {
        return a.toMilliseconds() == b.toMilliseconds();
    }
} // namespace

CalendarComponent::CalendarComponent (const juce::String& name, CalendarSettings* s)
    : juce::Component (name), settings (s), yearLabel (TRANS ("Year")), monthLabel (TRANS ("Month")),
      descriptionLabel (TRANS ("DescriptionCal")), headerLine ("header"), weekdayLine ("weekday"),
      footerLine ("footer"), monthDownButton (TRANS ("caltabs"), juce::DrawableButton::ImageFitted),
      monthUpButton (TRANS ("caltabs"), juce::DrawableButton::ImageFitted),
      yearDownButton (TRANS ("caltabs"), juce::DrawableButton::ImageFitted),
      yearUpButton (TRANS ("caltabs"), juce::DrawableButton::ImageFitted),
      todayButton (TRANS ("caltabs"), juce::DrawableButton::ImageFitted)
{
    // The dates are set directly, without questions or notices, since no listener can be
    // registered yet.
    const auto now = juce::Time::getCurrentTime();
    selectedDate = noonOf (now);
    displayedMonth = makeNoonDate (now.getYear(), now.getMonth(), 1);

    setPictures (yearDownButton, Symbol::minus);
    setPictures (yearUpButton, Symbol::plus);
    setPictures (monthDownButton, Symbol::minus);
    setPictures (monthUpButton, Symbol::plus);
    setPictures (todayButton, Symbol::today);

    yearEditor.setName (yearLabel.getName());
    // Digits only, with no limit on the length; whether the number is a year the calendar shows is
    // checked on Return.
    yearEditor.setInputRestrictions (0, "0123456789");
    yearEditor.setSelectAllWhenFocused (true);
    yearEditor.addListener (this);

    addAndMakeVisible (yearDownButton);
    addAndMakeVisible (yearLabel);
    addAndMakeVisible (yearUpButton);
    // Added hidden, and after the year's buttons and label, so that it lies over them once a
    // double click shows it.
    addChildComponent (yearEditor);
    addAndMakeVisible (monthDownButton);
    addAndMakeVisible (monthLabel);
    addAndMakeVisible (monthUpButton);
    addAndMakeVisible (todayButton);
    addAndMakeVisible (descriptionLabel);
    descriptionLabel.setTextColour (juce::Colour (0xff808080));

    for (int i = 0; i < 7; ++i)
        addAndMakeVisible (dayOfWeekLabels.add (new ColouredTextComponent (TRANS ("DayOfWeek"))));
    for (int i = 0; i < 42; ++i)
    {
        auto* cell = dayCells.add (new ColouredTextComponent (TRANS ("DayOfMonth")));
        cell->addListener (this);
        addAndMakeVisible (cell);
    }

    addAndMakeVisible (headerLine);
    addAndMakeVisible (weekdayLine);
    addAndMakeVisible (footerLine);

    yearLabel.addListener (this);
    monthLabel.addListener (this);

    for (auto* b : {&yearDownButton, &yearUpButton, &monthDownButton, &monthUpButton, &todayButton})
        b->addListener (this);

    // Comes last because it fills the labels and cells created above. It reads the settings at
    // once, so they must not be null.
    refresh();
}

CalendarComponent::~CalendarComponent()
{
    // The editor is a member and is destroyed after this body; without the removal it could still
    // call back into a calendar that is already partly gone.
    yearEditor.removeListener (this);
}

bool CalendarComponent::isDayCell (ColouredTextComponent* c) const
{
    return dayCells.contains (c);
}

// Asks every listener, even after one has refused: the call stands before "&& allowed", so it is
// not short-circuited. The loop runs over a copy of the set, so a listener may add or remove
// itself while it is being asked.
bool CalendarComponent::askMonthChanging (juce::Time firstDay)
{
    bool allowed = true;
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        allowed = l->monthChanging (this, firstDay) && allowed;
    return allowed;
}

bool CalendarComponent::askYearChanging (juce::Time firstDay)
{
    bool allowed = true;
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        allowed = l->yearChanging (this, firstDay) && allowed;
    return allowed;
}

void CalendarComponent::setBackgroundColour (juce::Colour c)
{
    if (c != backgroundColour)
    {
        backgroundColour = c;
        repaint();
    }
}

void CalendarComponent::setHeaderColour (juce::Colour c)
{
    if (c != headerColour)
    {
        headerColour = c;
        repaint();
    }
}

void CalendarComponent::showHeaderBand()
{
    if (!showHeader)
    {
        showHeader = true;
        repaint();
    }
}

// Rebuilds all texts, colours and frames from displayedMonth, selectedDate and the settings.
// Changes made to the settings show only after the next call.
void CalendarComponent::refresh()
{
    const int shownMonth = displayedMonth.getMonth();
    yearLabel.setText (juce::String (displayedMonth.getYear()));
    monthLabel.setText (settings->getMonthName (shownMonth));

    const int first = settings->getFirstDayOfWeek();
    for (int i = 0; i < 7; ++i)
    {
        // With Monday first (1), column 0 gives day 1 and column 6 gives 7 % 7 = 0, Sunday.
        const int d = (first + i) % 7;
        dayOfWeekLabels[i]->setContent (settings->getDayName (d), settings->weekdayColours[d].first,
                                        settings->weekdayColours[d].second);
    }

    const int w1 = displayedMonth.getDayOfWeek();
    // The number of days of the previous month before the 1st. March 2024 starts on a Friday (5),
    // so with Monday first it is (5 - 1 + 7) % 7 = 4 and cell 0 gets day 1 - 4 = -3, which is 26
    // February. At most 6 such days and 31 of the month make 37, so 42 cells always suffice.
    const int back = (w1 - first + 7) % 7;
    const int y = displayedMonth.getYear(), m = displayedMonth.getMonth();

    // Stays null when the selected day is not among the 42 cells, as after paging to a distant
    // month; the selection itself is kept.
    selectedCell = nullptr;
    for (int k = 0; k < 42; ++k)
    {
        // mktime normalises the day number, so every cell is noon of its own day.
        const auto date = makeNoonDate (y, m, 1 - back + k);
        juce::Colour text, background;
        juce::String description;
        settings->getDayLook (date, text, background, description);
        if (date.getMonth() != shownMonth)
        {
            // Days of the neighbouring months keep their colours but are faded to a fifth of their
            // opacity.
            text = text.withMultipliedAlpha (0.2f);
            background = background.withMultipliedAlpha (0.2f);
        }

        const bool selected = sameTime (date, selectedDate);
        auto* cell = dayCells[k];
        cell->setContent (juce::String (date.getDayOfMonth()), text, background, selected);
        cell->setDateAndDescription (date, description);
        if (selected && selectedCell == nullptr)
            selectedCell = cell;
    }
}

void CalendarComponent::setSelectedDate (juce::Time date, ColouredTextComponent* cell)
{
    // A repeated click on the selected day ends here, so selectedDateChanged is sent for real
    // changes only.
    if (sameTime (date, selectedDate))
        return;

    // The old frame goes before the new one is set; the pointer is null when the old day is not in
    // the grid.
    if (selectedCell != nullptr)
        selectedCell->setFramed (false);
    selectedDate = date;
    selectedCell = cell;
    if (cell != nullptr)
        cell->setFramed (true);

    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        l->selectedDateChanged (this);
}

void CalendarComponent::setMonth (int month)
{
    // Any value outside 0 to 11 goes to the opposite end, not to a remainder: 12 gives January and
    // -1 gives December, with the year unchanged.
    if (month < 0)
        month = 11;
    else if (month >= 12)
        month = 0;

    // The question comes before the test for an unchanged month, so listeners are also asked when
    // the shown month is picked again.
    if (!askMonthChanging (makeNoonDate (displayedMonth.getYear(), month, 1)))
        return;
    if (month == displayedMonth.getMonth())
        return;

    displayedMonth = makeNoonDate (displayedMonth.getYear(), month, 1);
    // Listeners already read the new displayedMonth here while the cells still show the old one.
    // Special days they add to the settings now appear through the refresh that follows.
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        l->monthChanged (this);
    refresh();
}

void CalendarComponent::setYear (int year)
{
    // Stepping up from 3000 shows 1600 and stepping down from 1600 shows 3000.
    if (year > lastYear)
        year = firstYear;
    else if (year < firstYear)
        year = lastYear;

    if (!askYearChanging (makeNoonDate (year, displayedMonth.getMonth(), 1)))
        return;
    if (year == displayedMonth.getYear())
        return;

    displayedMonth = makeNoonDate (year, displayedMonth.getMonth(), 1);
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        l->yearChanged (this);
    refresh();
}

// Changes month and selection together. If a listener refuses the year or the month, both stay as
// they were. Unlike setYear, it does not wrap the year into firstYear..lastYear.
void CalendarComponent::setDate (juce::Time t)
{
    const auto first = makeNoonDate (t.getYear(), t.getMonth(), 1);
    bool monthShownChanged = false;

    if (!sameTime (first, displayedMonth))
    {
        const bool yearDiffers = t.getYear() != displayedMonth.getYear();
        const bool monthDiffers = t.getMonth() != displayedMonth.getMonth();

        // Year and month are asked about separately, each with the other part still as displayed.
        // Going from March 2024 to January 2025 asks about 1 March 2025 and then 1 January 2024.
        if (yearDiffers && !askYearChanging (makeNoonDate (t.getYear(), displayedMonth.getMonth(), 1)))
            return;
        if (monthDiffers && !askMonthChanging (makeNoonDate (displayedMonth.getYear(), t.getMonth(), 1)))
            return;

        displayedMonth = first;
        monthShownChanged = true;
        for (auto* l : std::set<CalendarComponentListener*> (listeners))
        {
            if (yearDiffers)
                l->yearChanged (this);
            if (monthDiffers)
                l->monthChanged (this);
        }
    }

    const auto day = makeNoonDate (t.getYear(), t.getMonth(), t.getDayOfMonth());
    if (!sameTime (day, selectedDate))
    {
        selectedDate = day;
        for (auto* l : std::set<CalendarComponentListener*> (listeners))
            l->selectedDateChanged (this);
        // One rebuild after all notices covers both the new month and the new selection.
        refresh();
    }
    else if (monthShownChanged)
    {
        refresh();
    }
}

void CalendarComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (showHeader)
    {
        // The same row height as in resized, so the band covers the top margin and the row with
        // year and month. It relies on the marginY that resized has stored.
        const int r = (getHeight() - 2 * marginY) / 9;
        juce::LookAndFeel_V2::drawGlassLozenge (g, 0.0f, 0.0f, (float) getWidth(), (float) (marginY + r), headerColour,
                                                0.0f, 0.0f, true, true, true, true);
    }
}

// Divides the height inside the margins into nine rows: year and month, weekday names, six weeks
// and the footer. At 300 by 200 the margins are 20 and 4, a column is (300 - 40) / 7 = 37 wide and
// a row (200 - 8) / 9 = 21 high.
void CalendarComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    marginX = (int) (0.067 * w);
    marginY = (int) (0.022 * h);
    const int X = marginX, Y = marginY;
    const int c = (w - 2 * X) / 7;
    const int r = (h - 2 * Y) / 9;

    yearDownButton.setBounds (X, Y, r, r);
    yearLabel.setBounds (X + r, Y, 2 * r, r);
    // Four row heights wide, exactly the space of the minus button (1), the year label (2) and the
    // plus button (1), which it covers while a year is typed.
    yearEditor.setBounds (X, Y, 4 * r, r);
    yearUpButton.setBounds (X + 3 * r, Y, r, r);
    monthDownButton.setBounds (X + 5 * r, Y, r, r);
    monthLabel.setBounds (X + 6 * r, Y, w - 7 * r - 2 * X, r);
    monthUpButton.setBounds (w - X - r, Y, r, r);
    headerLine.setBounds (X / 2, Y + r, w - X, 1);
    for (int i = 0; i < 7; ++i)
        dayOfWeekLabels[i]->setBounds (X + i * c, Y + r, c, r);
    weekdayLine.setBounds (X / 2, Y + 2 * r - 2, w - X, 1);
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 7; ++i)
            dayCells[k * 7 + i]->setBounds (X + i * c, Y + (2 + k) * r, c, r);
    footerLine.setBounds (X / 2, Y + 8 * r + 1, w - X, 1);
    todayButton.setBounds (X, Y + 8 * r, r, r);
    descriptionLabel.setBounds (X + r, Y + 8 * r, w - 2 * X - r, r);

    yearEditor.setFont (yearLabel.getFont());
}

void CalendarComponent::buttonClicked (juce::Button* b)
{
    if (b == &yearDownButton)
        setYear (displayedMonth.getYear() - 1);
    else if (b == &yearUpButton)
        setYear (displayedMonth.getYear() + 1);
    else if (b == &monthDownButton)
        setMonth (displayedMonth.getMonth() - 1);
    else if (b == &monthUpButton)
        setMonth (displayedMonth.getMonth() + 1);
    else if (b == &todayButton)
        setDate (juce::Time::getCurrentTime());
}

void CalendarComponent::colouredTextMouseEnter (ColouredTextComponent* c, const juce::MouseEvent& e)
{
    // The year and month labels report to the same listener, so everything but day cells is turned
    // away.
    if (!isDayCell (c))
        return;
    c->setFramed (true);
    descriptionLabel.setText (c->getDescription());
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        l->dayEntered (this, c, e);
}

void CalendarComponent::colouredTextMouseExit (ColouredTextComponent* c, const juce::MouseEvent& e)
{
    if (!isDayCell (c))
        return;
    // The selected day keeps its frame when the mouse leaves it; on other cells the frame only
    // marked the day under the mouse.
    if (!sameTime (c->getDate(), selectedDate))
        c->setFramed (false);
    descriptionLabel.setText ({});
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        l->dayExited (this, c, e);
}

void CalendarComponent::colouredTextMouseDown (ColouredTextComponent* c, const juce::MouseEvent& e)
{
    if (c == &monthLabel)
    {
        juce::PopupMenu menu;
        // Item ids start at 1 because the menu returns 0 when it is dismissed, hence item - 1
        // below.
        for (int m = 0; m < 12; ++m)
            menu.addItem (m + 1, settings->getMonthName (m));
        // The menu answers later, when the calendar may already have been deleted; the pointer is
        // then null and the choice is dropped.
        juce::Component::SafePointer<CalendarComponent> self (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&monthLabel),
                            [self] (int item)
                            {
                                if (self != nullptr && item > 0)
                                    self->setMonth (item - 1);
                            });
        return;
    }

    if (!isDayCell (c))
        return;

    juce::Component::SafePointer<CalendarComponent> self (this);
    // A day of the shown month only needs the frame moved. A faded day of a neighbouring month
    // goes through setDate, which asks the listeners, turns the page and refills the cells.
    if (c->getDate().getMonth() == displayedMonth.getMonth())
        setSelectedDate (c->getDate(), c);
    else
        setDate (c->getDate());

    // A listener told of the new selection may have deleted the calendar, so no member may be
    // touched before this test.
    if (self == nullptr)
        return;
    for (auto* l : std::set<CalendarComponentListener*> (listeners))
        l->dayClicked (this, c, e);
}

void CalendarComponent::colouredTextMouseWheelMove (ColouredTextComponent* c, const juce::MouseEvent&, float dx,
                                                    float dy)
{
    // One step per wheel event whatever its size: a positive movement on either axis goes forward,
    // anything else back.
    const int step = (dy > 0.0f || dx > 0.0f) ? 1 : -1;
    if (c == &yearLabel)
        setYear (displayedMonth.getYear() + step);
    else if (c == &monthLabel)
        setMonth (displayedMonth.getMonth() + step);
}

void CalendarComponent::colouredTextDoubleClick (ColouredTextComponent* c, const juce::MouseEvent&)
{
    if (c != &yearLabel)
        return;
    // Starts from the shown year each time, so text left from an abandoned entry does not come
    // back.
    yearEditor.setText (juce::String (displayedMonth.getYear()), false);
    yearEditor.setVisible (true);
    yearEditor.grabKeyboardFocus();
}

void CalendarComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    editor.setVisible (false);
    // A typed year is taken whole and within the years the calendar shows; the
    // buttons and the wheel wrap at the ends, a typed year outside them (or
    // none) would show a year that was never typed.
    const auto typed = editor.getText();
    const MostrelNumberPropertyComponent::Limits years{0, firstYear, lastYear, true};
    // An empty result means the text is accepted; otherwise it is the reason, shown after the year
    // label's name.
    if (const auto refused =
            MostrelNumberPropertyComponent::refusal (typed, MostrelNumberPropertyComponent::Kind::whole, years);
        refused.isNotEmpty())
    {
        TypedRows::refuse (this, yearLabel.getName() + ": " + refused);
        return;
    }
    // Takes the same way as the buttons, so a listener can still refuse the typed year.
    setYear (editor.getText().getIntValue());
}

void CalendarComponent::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    editor.setVisible (false);
}

// Leaving the editor drops the typed year; only Return takes it.
void CalendarComponent::textEditorFocusLost (juce::TextEditor& editor)
{
    editor.setVisible (false);
}
