/*
 * Checks that a time, or a text made from one, fits two clock readings; both contains() forms end
 * in the same comparison of instants, while shows() compares formatted text.
 */
#include "ClockBracket.h"

#include "data/values/DateTime.h"

ClockBracket::ClockBracket() : before (juce::Time::getCurrentTime()), after (before) {}

void ClockBracket::close()
{
    after = juce::Time::getCurrentTime();
}

testing::AssertionResult ClockBracket::contains (juce::Time instant) const
{
    // A reading of 12:00:05.700 gives 12:00:05.000, so a time stored without milliseconds in that
    // same second still passes.
    const juce::Time from (before.toMilliseconds() - before.toMilliseconds() % 1000);
    if (from <= instant && instant <= after)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << instant.toISO8601 (true) << " is not between " << from.toISO8601 (true)
                                       << " and " << after.toISO8601 (true);
}

testing::AssertionResult ClockBracket::contains (const juce::String& sqlTime) const
{
    // A full date and time has 19 characters, so a date alone is refused here.
    if (!DateTime::isValidSqlDateTime (sqlTime) || sqlTime.trim().length() != 19)
        return testing::AssertionFailure() << "\"" << sqlTime << "\" is not a time of day";
    return contains (DateTime (sqlTime).time) << " (\"" << sqlTime << "\")";
}

testing::AssertionResult ClockBracket::shows (const juce::String& text, const juce::String& format) const
{
    const auto first = before.formatted (format), last = after.formatted (format);
    if (text == first || text == last)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" is neither \"" << first << "\" nor \"" << last << "\"";
}
