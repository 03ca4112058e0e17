#pragma once

#include <juce_core/juce_core.h>

class CalendarButtonPropertyComponent;

/**
    The date a calendar field of the document editor shows, as the statements
    that store the document head write it. Message thread only.
*/
class CalendarSqlDate
{
public:
    /** The field's date as DateTime::toSqlString gives it; otherwise when the
        field is gone. */
    static juce::String of (CalendarButtonPropertyComponent* field, const juce::String& otherwise);
};
