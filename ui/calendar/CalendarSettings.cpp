/*
 * Computes the noon dates by which calendar days are compared and looked up, and keeps the
 * colours, names and special days a calendar shows. Special days are stored under the milliseconds
 * of their noon, so writing and reading must both go through noonOf or makeNoonDate to meet at the
 * same key.
 */
#include "CalendarSettings.h"

#include <ctime>

namespace
{
    juce::Time fromBrokenDown (std::tm t)
    {
        t.tm_hour = 12;
        t.tm_min = 0;
        t.tm_sec = 0;
        // Lets mktime find out whether summer time applies on that day; a fixed value could shift
        // the result by an hour and the keys would no longer match.
        t.tm_isdst = -1;
        return juce::Time ((juce::int64) std::mktime (&t) * 1000);
    }
} // namespace

juce::Time noonOf (juce::Time time)
{
    const std::time_t seconds = (std::time_t) (time.toMilliseconds() / 1000);
    std::tm local{};
    localtime_r (&seconds, &local);
    return fromBrokenDown (local);
}

juce::Time makeNoonDate (int year, int month, int day)
{
    std::tm t{};
    // tm_year counts from 1900: 2024 becomes 124, and year 0 becomes 1000 - 1900 = -900.
    t.tm_year = (year == 0 ? 1000 : year) - 1900;
    t.tm_mon = month;
    t.tm_mday = day;
    return fromBrokenDown (t);
}

// The time held in the day is dropped: noon of 5 March 2024, passed at 14:07:09, gives "2024-03-05
// 14:07:09".
juce::String dateWithCurrentTime (juce::Time day)
{
    return day.formatted ("%Y-%m-%d") + " " + juce::Time::getCurrentTime().formatted ("%H:%M:%S");
}

CalendarSettings::CalendarSettings()
{
    for (auto& colours : weekdayColours)
        colours = {juce::Colours::black, juce::Colour (0x00ffffff)};

    // Sunday comes first to match juce::Time::getDayOfWeek, whatever firstDayOfWeek says.
    dayNames = {TRANS ("Sun"), TRANS ("Mon"), TRANS ("Tue"), TRANS ("Wed"),
                TRANS ("Thu"), TRANS ("Fri"), TRANS ("Sat")};
    monthNames = {TRANS ("January"),   TRANS ("February"), TRANS ("March"),    TRANS ("April"),
                  TRANS ("May"),       TRANS ("June"),     TRANS ("July"),     TRANS ("August"),
                  TRANS ("September"), TRANS ("October"),  TRANS ("November"), TRANS ("December")};
}

juce::String CalendarSettings::getDayName (int day) const
{
    return juce::isPositiveAndBelow (day, 7) ? dayNames[day] : juce::String();
}

juce::String CalendarSettings::getMonthName (int month) const
{
    return juce::isPositiveAndBelow (month, 12) ? monthNames[month] : juce::String();
}

void CalendarSettings::setWeekdayColours (int day, juce::Colour text, juce::Colour background)
{
    // A day outside 0 to 6 is ignored.
    if (juce::isPositiveAndBelow (day, 7))
        weekdayColours[day] = {text, background};
}

void CalendarSettings::addSpecialDay (juce::Time date, const juce::String& description, juce::Colour text,
                                      juce::Colour background)
{
    specialDays[noonOf (date).toMilliseconds()] = {description, text, background};
}

void CalendarSettings::getDayLook (juce::Time date, juce::Colour& text, juce::Colour& background,
                                   juce::String& description) const
{
    description = {};
    auto found = specialDays.find (noonOf (date).toMilliseconds());
    // For 25 December 2024 with no entry of its own, this looks up 25 December 1000, the key of an
    // annual entry. A dated entry therefore hides the annual one.
    if (found == specialDays.end())
        found = specialDays.find (makeNoonDate (1000, date.getMonth(), date.getDayOfMonth()).toMilliseconds());

    if (found != specialDays.end())
    {
        description = found->second.description;
        text = found->second.textColour;
        background = found->second.backgroundColour;
        return;
    }

    text = weekdayColours[date.getDayOfWeek()].first;
    background = weekdayColours[date.getDayOfWeek()].second;
}
