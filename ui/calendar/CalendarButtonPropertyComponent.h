#pragma once

#include "CalendarComponent.h"
#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/forms/TypedRows.h"
#include "data/values/DateTime.h"

/**
    A date field: a button row that shows the date. Pressing the button opens a
    month calendar as a pop-up inside the parent (the form), just below the row;
    picking a day with the left button takes it and closes the pop-up. With the
    button focused a date typed as day, month and year (5.3.2024) is taken the
    moment it is complete, its text staying open for a time to follow; Return,
    Tab or a form's button (TypedRows::commitAll) takes any date
    DateTime::fromTypedText reads, with its time, and refuses every other text
    with a box naming the row, which keeps its date. The date is also written as "%Y-%m-%d %H:%M:%S" text
    into getDateValue(). Message thread only.
*/
class CalendarButtonPropertyComponent : public MostrelButtonPropertyComponent,
                                        public CalendarComponentListener,
                                        public TypedRows::Pending
{
public:
    /** parent: the component inside which the pop-up opens (not owned);
        number: kept for the form (1 to 4 for the dates of one form). */
    CalendarButtonPropertyComponent (const juce::String& caption, juce::Component* parent, int number);
    ~CalendarButtonPropertyComponent() override;

    void setDateTime (juce::Time time);

    /** The date once set; before that the current time (both logged). */
    DateTime getDateTime() const;

    /** The stored date, set or not. */
    juce::Time getTime() const noexcept { return date; }

    void showDate (juce::Time time);
    void setButtonText (const juce::String& text);
    juce::String getButtonText() const override { return buttonText; }

    /** Fades the pop-up out and removes it; with deletePopup it is also deleted. */
    void closeCalendar (bool deletePopup);

    /** With false, pressing the button opens no calendar (a date shown but
        never picked). */
    void setPopupEnabled (bool shouldOpen) noexcept { popupEnabled = shouldOpen; }
    bool isPopupEnabled() const noexcept { return popupEnabled; }

    int getNumber() const noexcept { return number; }
    juce::Value& getDateValue() noexcept { return dateValue; }
    CalendarSettings& getCalendarSettings() noexcept { return calendarSettings; }
    CalendarComponent* getPopup() const noexcept { return popup.get(); }
    bool isPopupShown() const noexcept { return popup != nullptr && !popupClosed; }
    bool isDateSet() const noexcept { return dateSet; }
    const juce::String& getTypedText() const noexcept { return typedText; }

    /** Whether a date is being typed and not yet taken. */
    bool hasTypedText() const override { return typedText.isNotEmpty(); }

    /** Takes the date being typed, with its time when one follows it, as
        Return does; any other text is refused naming the row, which keeps its
        date. */
    void commitTypedText() override;

    void buttonClicked() override;
    bool keyPressed (const juce::KeyPress&) override;
    void dayClicked (CalendarComponent*, ColouredTextComponent*, const juce::MouseEvent&) override;
    void selectedDateChanged (CalendarComponent*) override;

private:
    void restoreDateBeforeTyping();

    int number;
    juce::Component::SafePointer<juce::Component> parent;
    juce::Time date, dateBeforeTyping;
    bool dateSet = false, setBeforeTyping = false;
    juce::Value dateValue;
    juce::var valueBeforeTyping;
    juce::String buttonText, typedText;
    CalendarSettings calendarSettings;
    std::unique_ptr<CalendarComponent> popup;
    bool popupClosed = true;
    bool popupEnabled = true;
};

/** Shows a date kept as SQL text ("%Y-%m-%d %H:%M:%S") in a date field. */
void setCalendarDate (CalendarButtonPropertyComponent& property, const juce::String& text);
