#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** The same calendar day at 12:00:00 local time. */
juce::Time noonOf (juce::Time time);

/** 12:00:00 local time of a day; month from 0, day from 1; year 0 stands for
    the year 1000, in which special days recur every year. */
juce::Time makeNoonDate (int year, int month, int day);

/** The day as "%Y-%m-%d", a blank and the current clock time "%H:%M:%S". */
juce::String dateWithCurrentTime (juce::Time day);

/**
    What a calendar shows: its first weekday, the colours of each weekday, the
    highlighted days with their descriptions and the day and month names. A
    plain record kept by its owner in memory.
*/
class CalendarSettings
{
public:
    struct SpecialDay
    {
        juce::String description;
        juce::Colour textColour, backgroundColour;
    };

    CalendarSettings();

    int getFirstDayOfWeek() const noexcept { return firstDayOfWeek; }

    /** 0 Sunday .. 6 Saturday; an empty text outside. */
    juce::String getDayName (int day) const;

    /** 0 January .. 11 December; an empty text outside. */
    juce::String getMonthName (int month) const;

    void setWeekdayColours (int day, juce::Colour textColour, juce::Colour backgroundColour);

    /** Highlights a day (replacing an entry of the same day); a date in the year
        1000 (makeNoonDate with year 0) recurs every year. */
    void addSpecialDay (juce::Time date, const juce::String& description, juce::Colour textColour,
                        juce::Colour backgroundColour);

    /** The colours and description of a day: its own entry, else its annual
        entry, else its weekday's colours and no description. */
    void getDayLook (juce::Time date, juce::Colour& textColour, juce::Colour& backgroundColour,
                     juce::String& description) const;

    int firstDayOfWeek = 1;
    std::pair<juce::Colour, juce::Colour> weekdayColours[7];
    std::map<juce::int64, SpecialDay> specialDays;
    juce::StringArray dayNames, monthNames;
};
