/*
 * Gives a calendar field's date as SQL text, or the caller's fallback for a null field.
 */
#include "CalendarSqlDate.h"

#include "ui/calendar/CalendarButtonPropertyComponent.h"

juce::String CalendarSqlDate::of (CalendarButtonPropertyComponent* field, const juce::String& otherwise)
{
    return field != nullptr ? field->getDateTime().toSqlString() : otherwise;
}
