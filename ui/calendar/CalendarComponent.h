#pragma once

#include "CalendarComponentListener.h"
#include "CalendarSettings.h"
#include "ui/forms/ColouredTextComponent.h"
#include "ui/look/StaticGradientComponent.h"

#include <set>

/**
    A month calendar for picking a day: year and month with minus and plus
    buttons, a row of weekday names, six weeks of day cells, a button that
    jumps to today and a label with the description of the day under the mouse.
    Dates are held at noon of their day. The calendar never closes itself; its
    owner decides. The settings must outlive it. Message thread only.
*/
class CalendarComponent : public juce::Component,
                          public juce::Button::Listener,
                          public ColouredTextComponentListener,
                          public juce::TextEditor::Listener
{
public:
    CalendarComponent (const juce::String& name, CalendarSettings* settings);
    ~CalendarComponent() override;

    void addListener (CalendarComponentListener* listener) { listeners.insert (listener); }
    void removeListener (CalendarComponentListener* listener) { listeners.erase (listener); }

    /** Shows the month of the time and selects its day. */
    void setDate (juce::Time time);
    juce::Time getSelectedDate() const noexcept { return selectedDate; }
    juce::Time getDisplayedMonth() const noexcept { return displayedMonth; }

    /** Months wrap within the shown year (December + 1 is January of the same year). */
    void setMonth (int month);

    /** The years the calendar shows. */
    static constexpr int firstYear = 1600, lastYear = 3000;

    /** Years wrap within firstYear..lastYear. */
    void setYear (int year);

    /** Moves the frame to the cell; the grid is not rebuilt. */
    void setSelectedDate (juce::Time date, ColouredTextComponent* cell);

    void refresh();

    void setBackgroundColour (juce::Colour colour);
    void setHeaderColour (juce::Colour colour);
    void showHeaderBand();

    ColouredTextComponent& getDayCell (int index) { return *dayCells[index]; }
    ColouredTextComponent& getDayOfWeekLabel (int index) { return *dayOfWeekLabels[index]; }
    ColouredTextComponent& getYearLabel() noexcept { return yearLabel; }
    ColouredTextComponent& getMonthLabel() noexcept { return monthLabel; }
    ColouredTextComponent& getDescriptionLabel() noexcept { return descriptionLabel; }
    juce::TextEditor& getYearEditor() noexcept { return yearEditor; }
    ColouredTextComponent* getSelectedCell() const noexcept { return selectedCell; }
    juce::Button& getMonthDownButton() noexcept { return monthDownButton; }
    juce::Button& getMonthUpButton() noexcept { return monthUpButton; }
    juce::Button& getYearDownButton() noexcept { return yearDownButton; }
    juce::Button& getYearUpButton() noexcept { return yearUpButton; }
    juce::Button& getTodayButton() noexcept { return todayButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void colouredTextMouseEnter (ColouredTextComponent*, const juce::MouseEvent&) override;
    void colouredTextMouseExit (ColouredTextComponent*, const juce::MouseEvent&) override;
    void colouredTextMouseDown (ColouredTextComponent*, const juce::MouseEvent&) override;
    void colouredTextMouseWheelMove (ColouredTextComponent*, const juce::MouseEvent&, float deltaX,
                                     float deltaY) override;
    void colouredTextDoubleClick (ColouredTextComponent*, const juce::MouseEvent&) override;
    /** Return in the year editor: the typed year, or a refusal naming the
        year when the text is no year the calendar shows (TypedRows::refuse). */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    bool isDayCell (ColouredTextComponent*) const;
    bool askMonthChanging (juce::Time firstDay);
    bool askYearChanging (juce::Time firstDay);

    CalendarSettings* settings;
    std::set<CalendarComponentListener*> listeners;
    ColouredTextComponent yearLabel, monthLabel;
    juce::OwnedArray<ColouredTextComponent> dayOfWeekLabels, dayCells;
    ColouredTextComponent descriptionLabel;
    juce::TextEditor yearEditor;
    StaticGradientComponent headerLine, weekdayLine, footerLine;
    juce::DrawableButton monthDownButton, monthUpButton, yearDownButton, yearUpButton, todayButton;
    juce::Colour backgroundColour{juce::Colours::white};
    int marginY = 5, marginX = 15;
    juce::Time displayedMonth, selectedDate;
    ColouredTextComponent* selectedCell = nullptr;
    bool showHeader = false;
    juce::Colour headerColour{0xffd3d3d3};
};
