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

namespace
{
    /** Appends the decimal digits of a number of at most four digits, with a
        leading zero below ten when asked. */
    char* appendNumber (char* out, int n, bool twoDigits)
    {
        n = juce::jlimit (0, 9999, n);
        char digits[4];
        int count = 0;
        do
        {
            digits[count++] = (char) ('0' + n % 10);
            n /= 10;
        } while (n > 0);
        if (twoDigits && count < 2)
            digits[count++] = '0';
        while (count > 0)
            *out++ = digits[--count];
        return out;
    }
} // namespace

juce::String MostrelLog::timeStamp (const juce::Time& t)
{
    // Every statement of the data layer writes a line, so the stamp is made
    // from one conversion to local time (each of Time's getters converts
    // again) into one buffer.
    std::tm local{};
    const auto seconds = (std::time_t) (t.toMilliseconds() / 1000);
    if (localtime_r (&seconds, &local) == nullptr)
        local = std::tm{};

    const int hours = local.tm_hour;
    const auto month = monthName (local.tm_mon);

    char day[8], clock[32];
    *appendNumber (day, local.tm_mday, false) = 0;
    char* p = clock;
    *p++ = ' ';
    p = appendNumber (p, local.tm_year + 1900, false);
    *p++ = ' ';
    p = appendNumber (p, (hours % 12) == 0 ? 12 : hours % 12, false);
    *p++ = ':';
    p = appendNumber (p, local.tm_min, true);
    *p++ = ':';
    p = appendNumber (p, t.getSeconds(), true);
    *p++ = hours < 12 ? 'a' : 'p';
    *p++ = 'm';
    *p = 0;

    juce::String stamp;
    stamp.preallocateBytes (std::strlen (day) + 1 + std::strlen (month.toRawUTF8()) + (size_t) (p - clock));
    stamp << day << " " << month.toRawUTF8() << clock;
    return stamp;
}

juce::String MostrelLog::makeLine (const juce::Time& t, const char* tag, const juce::String& text)
{
    const auto stamp = timeStamp (t);
    const char* name = tag != nullptr ? tag : "";
    const char* body = text.toRawUTF8();
    juce::String line;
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
    while (len > 0 && !juce::CharPointer_UTF8::isValidString (buffer, (int) len))
        --len;

    write (tag, juce::String::fromUTF8 (buffer, (int) len));
}
