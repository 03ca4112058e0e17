/*
 * Writes times as local text and converts date-time texts between the database and message forms
 * by replacing characters, without checking that they are dates.
 */
#include "FursTime.h"

#include "Furs.h"

#include <ctime>

juce::String localTimeText (std::int64_t secondsSince1970, const char* format)
{
    const auto t = (std::time_t) secondsSince1970;
    std::tm local{};
    // localtime_r fills the caller's own structure, so threads do not share a result.
    if (::localtime_r (&t, &local) == nullptr)
        return {};
    char text[64]{};
    // strftime returns 0 when the text and its terminator do not fit, which gives an empty result.
    const auto length = std::strftime (text, sizeof (text), format, &local);
    return juce::String (text, length);
}

juce::String getNowStr (Furs& message)
{
    message.messageTime = (std::int64_t) std::time (nullptr);
    return getIssueDateTimeStr (message.messageTime);
}

juce::String getDateTimeStr (std::int64_t secondsSince1970)
{
    return localTimeText (secondsSince1970, "%Y-%m-%d %H:%M:%S");
}

juce::String getIssueDateTimeStr (std::int64_t secondsSince1970)
{
    return localTimeText (secondsSince1970, "%Y-%m-%dT%H:%M:%S");
}

juce::String parseDateTime (const juce::String& text)
{
    const auto withT = text.replace (" ", "T");
    const int t = withT.indexOfChar ('T');
    // Without a "T" the whole text counts as date: "2018:02:04" gives "2018-02-04".
    const auto datePart = t < 0 ? withT : withT.substring (0, t);
    if (datePart.isEmpty())
        return withT;
    return withT.replace (datePart, datePart.replace (":", "-"));
}

juce::String isoToSqlDateTime (const juce::String& text)
{
    const int t = text.indexOfChar ('T');
    return t < 0 ? text : text.replaceSection (t, 1, " ");
}
