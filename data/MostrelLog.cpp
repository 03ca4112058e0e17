#include "MostrelLog.h"

#include <cstdarg>
#include <cstdio>

juce::String MostrelLog::monthName (int month0)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return juce::translate (months[juce::jlimit (0, 11, month0)]);
}

juce::String MostrelLog::timeStamp (const juce::Time& t)
{
    const int hours = t.getHours();
    const int hours12 = (hours % 12) == 0 ? 12 : hours % 12;

    return juce::String (t.getDayOfMonth()) + " " + monthName (t.getMonth()) + " " + juce::String (t.getYear()) + " "
           + juce::String (hours12) + ":" + juce::String (t.getMinutes()).paddedLeft ('0', 2) + ":"
           + juce::String (t.getSeconds()).paddedLeft ('0', 2) + (hours < 12 ? "am" : "pm");
}

juce::String MostrelLog::makeLine (const juce::Time& t, const char* tag, const juce::String& text)
{
    return timeStamp (t) + " <" + juce::String::fromUTF8 (tag) + "> " + text;
}

void MostrelLog::writeRaw (const juce::String& text)
{
    if (auto* logger = juce::Logger::getCurrentLogger())
        logger->writeToLog (text);
    else
        juce::Logger::outputDebugString (text);
}

void MostrelLog::write (const char* tag, const juce::String& text)
{
    writeRaw (makeLine (juce::Time::getCurrentTime(), tag, text));
}

void MostrelLog::writeFormatted (const char* tag, const char* format, ...)
{
    char buffer[maxFormattedBytes + 1];
    va_list args;
    va_start (args, format);
    std::vsnprintf (buffer, sizeof (buffer), format, args);
    va_end (args);

    // A cut may fall inside a multi-byte character; keep the valid prefix only.
    size_t len = std::strlen (buffer);
    while (len > 0 && !juce::CharPointer_UTF8::isValidString (buffer, (int) len))
        --len;

    write (tag, juce::String::fromUTF8 (buffer, (int) len));
}
