/*
 * Turns a tag and a text into one stamped line and hands it on. A formatted call is first rendered
 * into a stack buffer and then takes the same path as plain text: stamp, tag, text, output. The
 * last step alone chooses between the installed logger and the debugger output, and nothing
 * changeable is kept between calls.
 */
#include "MostrelLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

juce::String MostrelLog::monthName (int month0)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return juce::translate (months[juce::jlimit (0, 11, month0)]);
}

juce::String MostrelLog::timeStamp (const juce::Time& t)
{
    // Every statement of the data layer writes a line, so the stamp is made
    // from one conversion to local time (each of Time's getters converts again).
    std::tm local{};
    const auto seconds = (std::time_t) (t.toMilliseconds() / 1000);
    // A time that cannot be converted leaves a zeroed tm, so the stamp reads "0 Jan 1900
    // 12:00:00am" rather than showing indeterminate fields.
    if (localtime_r (&seconds, &local) == nullptr)
        local = std::tm{};

    const int hours = local.tm_hour;
    char day[8], clock[32];
    std::snprintf (day, sizeof (day), "%d ", local.tm_mday);
    // Twelve-hour clock: hour 0 prints as 12 with am, 12 as 12 with pm, and 22 as 10 with pm.
    std::snprintf (clock, sizeof (clock), " %d %d:%02d:%02d%s", local.tm_year + 1900,
                   (hours % 12) == 0 ? 12 : hours % 12, local.tm_min, local.tm_sec, hours < 12 ? "am" : "pm");
    juce::String stamp (day);
    stamp << monthName (local.tm_mon) << clock;
    return stamp;
}

juce::String MostrelLog::makeLine (const juce::Time& t, const char* tag, const juce::String& text)
{
    const auto stamp = timeStamp (t);
    const char* name = tag != nullptr ? tag : "";
    const char* body = text.toRawUTF8();
    juce::String line;
    // The 4 covers " <" and "> ", two bytes each, so appending the parts need not grow the string.
    line.preallocateBytes (std::strlen (stamp.toRawUTF8()) + std::strlen (name) + std::strlen (body) + 4);
    line << stamp.toRawUTF8() << " <" << name << "> " << body;
    return line;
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
    // If the buffer ends after the first byte of a two-byte character, one step back is enough; an
    // invalid byte further forward cuts the text there.
    while (len > 0 && !juce::CharPointer_UTF8::isValidString (buffer, (int) len))
        --len;

    write (tag, juce::String::fromUTF8 (buffer, (int) len));
}
