/*
 * Edits a date and time through a button, either with a calendar popup or by typing straight onto
 * the row. Picks and typed dates both end in setDateTime, which keeps date, dateValue, the button
 * text and dateSet in step. Typing gathers in typedText, and the state before its first character
 * is saved so that Escape or a text that is no date can bring it back. The popup is a child of the
 * parent component but owned by this row, and popupClosed tells a closed popup that is still held
 * from an open one.
 */
#include "CalendarButtonPropertyComponent.h"

#include "ui/forms/TypedRows.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "data/system/MostrelLog.h"

#include <utility>

namespace
{
    juce::String sqlText (juce::Time t)
    {
        DateTime d;
        d.time = t;
        d.dateOnly = false;
        return d.toSqlString();
    }
} // namespace

CalendarButtonPropertyComponent::CalendarButtonPropertyComponent (const juce::String& caption, juce::Component* p,
                                                                  int n)
    : MostrelButtonPropertyComponent (caption), number (n), parent (p)
{
    setPreferredHeight (getPropertyHeight (this));
    setDateTime (juce::Time::getCurrentTime());
    // setDateTime has just raised this flag. Lowering it afterwards lets the button show the
    // present day while the row still counts as not set.
    dateSet = false;

    calendarSettings.setWeekdayColours (0, juce::Colours::red, juce::Colour (0x00ffffff));
    // Months count from 0 here: 11, 25 is 25 December, and 0, 1 below is 1 January.
    calendarSettings.addSpecialDay (makeNoonDate (0, 11, 25), TRANS ("Bozic"), juce::Colours::white,
                                    juce::Colours::red);
    calendarSettings.addSpecialDay (makeNoonDate (0, 0, 1), TRANS ("Novo leto"), juce::Colours::white,
                                    juce::Colours::darkblue);
    refresh();
}

CalendarButtonPropertyComponent::~CalendarButtonPropertyComponent()
{
    if (popup != nullptr)
    {
        // The parent holds the popup as a child without owning it, so it is taken out there before
        // it is deleted.
        if (auto* p = popup->getParentComponent())
            p->removeChildComponent (popup.get());
        popup.reset();
    }
}

void setCalendarDate (CalendarButtonPropertyComponent& property, const juce::String& text)
{
    DateTime d;
    d = text;
    property.setDateTime (d.time);
}

void CalendarButtonPropertyComponent::setDateTime (juce::Time t)
{
    date = t;
    dateValue = sqlText (t);
    showDate (t);
    dateSet = true;
}

DateTime CalendarButtonPropertyComponent::getDateTime() const
{
    DateTime result;
    result.dateOnly = false;
    if (dateSet)
    {
        result.time = date;
        MostrelLog::write ("CalendarButtonPropertyComponent::getDateTime",
                           "Datum v kolendarju je nastavljen na:" + sqlText (date));
    }
    else
    {
        // The time of this call is returned and not stored, so an unset row gives a later time at
        // the next call.
        result.time = juce::Time::getCurrentTime();
        MostrelLog::write ("CalendarButtonPropertyComponent::getDateTime",
                           "Datum v kolendarju ni nastavljen vzamemo trenutni:" + sqlText (result.time));
    }
    return result;
}

void CalendarButtonPropertyComponent::showDate (juce::Time t)
{
    setButtonText (t.formatted (TRANS ("%Y-%m-%d")));
}

void CalendarButtonPropertyComponent::setButtonText (const juce::String& text)
{
    buttonText = text;
    refresh();
}

void CalendarButtonPropertyComponent::buttonClicked()
{
    if (!popupEnabled)
        return;

    if (isPopupShown())
    {
        closeCalendar (true);
        return;
    }

    // A popup closed by a pick or a key is still held here, so it is dropped before a new one is
    // made.
    popup.reset();
    popup = std::make_unique<CalendarComponent> ("calendar", &calendarSettings);
    popup->showHeaderBand();
    popup->setHeaderColour (juce::Colour (0xff90ee90).brighter (0.4f));
    popup->setBackgroundColour (juce::Colour (0xffffffe0));
    popupClosed = false;

    if (auto* p = parent.getComponent())
    {
        const int w = juce::jmin (300, p->getWidth() - 4);
        const int h = juce::jmin (225, p->getHeight() - 4);
        // Centred under the row in the parent's coordinates, but at least 2 from its left edge: a
        // row at 40 that is 200 wide, with a popup of 300, gives 40 + 100 - 150 = -10, so x
        // becomes 2.
        const int x = juce::jmax (2, getScreenX() + getWidth() / 2 - w / 2 - p->getScreenX());
        int y = getScreenY() + getHeight() - p->getScreenY();
        // A popup that would reach below the parent is moved up: with a parent height of 400, a
        // row bottom of 300 and a popup height of 225, 525 is too far and y becomes 173.
        if (y + h > p->getHeight())
            y = p->getHeight() - h - 2;

        popup->setBounds (x, y, w, h);
        p->addAndMakeVisible (popup.get());
        MostrelLog::write ("CalendarButtonPropertyComponent::buttonClicked", "bounds:" + popup->getBounds().toString());
    }

    popup->setDate (date);
    // Added after setDate, so that a callback made while the starting date is being set does not
    // reach selectedDateChanged as a pick.
    popup->addListener (this);
}

// Takes the popup off the parent and deletes it just when asked. The calendar's own callbacks must
// pass false: they run inside a call from the popup, which would otherwise be destroyed under its
// running method. Further calls do nothing, since popupClosed is set.
void CalendarButtonPropertyComponent::closeCalendar (bool deletePopup)
{
    if (popup == nullptr || popupClosed)
        return;

    const auto b = popup->getBounds();
    // The animator moves a snapshot (the argument true), so the popup itself can be removed or
    // deleted at once while the 200 ms fade runs. It has to start while the popup still has its
    // parent.
    juce::Desktop::getInstance().getAnimator().animateComponent (
        popup.get(), {b.getX(), b.getY() - getHeight(), b.getWidth(), getHeight()}, 0.0f, 200, true, 0.0, 1.0);
    if (auto* p = popup->getParentComponent())
        p->removeChildComponent (popup.get());

    if (deletePopup)
        popup.reset();
    popupClosed = true;
}

void CalendarButtonPropertyComponent::selectedDateChanged (CalendarComponent* calendar)
{
    if (calendar == nullptr || calendar != popup.get())
        return;

    DateTime t;
    t = dateWithCurrentTime (calendar->getSelectedDate());
    setDateTime (t.time);

    // With the right button held the date is taken but the calendar stays open.
    if (!juce::ModifierKeys::currentModifiers.isRightButtonDown())
        closeCalendar (false);
}

void CalendarButtonPropertyComponent::dayClicked (CalendarComponent* calendar, ColouredTextComponent*,
                                                  const juce::MouseEvent& e)
{
    if (calendar == popup.get() && e.mods.isRightButtonDown())
        return;
    // A left click may arrive here as well as in selectedDateChanged. Whichever comes second finds
    // popupClosed set and changes nothing.
    closeCalendar (false);
}

bool CalendarButtonPropertyComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == 0)
    {
        MostrelLog::write ("CalendarButtonPropertyComponent::keyPressed", "WARNING: invalid key pressed");
        return false;
    }

    closeCalendar (false);

    const auto mods = key.getModifiers();
    const bool plain = !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
    const bool tab = key.isKeyCode (juce::KeyPress::tabKey);
    const juce::String pattern ("DD-MM-YYYY");

    if (plain && (tab || key.isKeyCode (juce::KeyPress::returnKey)))
    {
        commitTypedText();
    }
    else if (plain && key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // The saved state belongs to the current typing, so with no text open Escape must not
        // bring back an older one.
        if (typedText.isNotEmpty())
            restoreDateBeforeTyping();
        typedText = {};
    }
    else if (plain && (key.isKeyCode (juce::KeyPress::backspaceKey) || key.isKeyCode (juce::KeyPress::deleteKey)))
    {
        typedText = typedText.dropLastCharacters (1);
    }
    else
    {
        const auto c = key.getTextCharacter();
        if (c >= 32)
        {
            // Saved at the first character, before any typed date can be taken over.
            if (typedText.isEmpty())
            {
                dateBeforeTyping = date;
                setBeforeTyping = dateSet;
                valueBeforeTyping = dateValue.getValue();
            }
            typedText += juce::String::charToString (c);
        }
    }

    // The angle brackets mark a text that is still open. With none, the button goes back to the
    // date.
    if (typedText.isNotEmpty())
        setButtonText (">" + typedText + "<");
    else
        showDate (date);

    // Only a day-month-year text is whole the moment its year is: a day typed
    // last may still be growing a digit. The text stays open, as a time may
    // follow the date.
    if (typedText.isNotEmpty() && DateTime::isValidText (typedText, pattern))
        if (const auto typed = DateTime::fromTypedText (typedText))
        {
            // setDateTime puts the plain date on the button, so the open text is shown again after
            // it. A year-first text such as 2025-12-2 waits for Return or Tab, as it may become
            // 2025-12-24.
            const auto shown = typedText;
            setDateTime (typed->time);
            typedText = shown;
            setButtonText (">" + typedText + "<");
        }

    // A plain Tab is reported as not used, so that it can still move the keyboard focus after
    // committing the text.
    return !(tab && plain);
}

void CalendarButtonPropertyComponent::commitTypedText()
{
    // The row keeps its date when the text is no date.
    const auto typed = std::exchange (typedText, juce::String());
    // Return or Tab without typing leaves the row as it is, including one that is not set.
    // typedText is already empty by now, so the next character starts with a fresh saved state.
    if (typed.isEmpty())
        return;
    if (const auto read = DateTime::fromTypedText (typed))
        setDateTime (read->time);
    else
    {
        // An earlier stage of the text may already have been taken as a date, so the saved one is
        // put back before the refusal is reported.
        restoreDateBeforeTyping();
        TypedRows::refuse (this, getName() + ": " + TRANS ("ni datum") + " \"" + typed.trim() + "\"");
    }
}

void CalendarButtonPropertyComponent::restoreDateBeforeTyping()
{
    // A date taken while its time was still being typed goes back with it,
    // and a form's value that had none gets none.
    date = dateBeforeTyping;
    // The fields are written directly because setDateTime would mark the row as set and store a
    // date text where the value may have had none.
    dateSet = setBeforeTyping;
    // An equal value is not written again, which spares a needless assignment when no typed date
    // was taken.
    if (dateValue.getValue() != valueBeforeTyping)
        dateValue = valueBeforeTyping;
    showDate (date);
}
