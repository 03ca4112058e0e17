#pragma once

#include <juce_core/juce_core.h>

/**
    The one form in which the program writes to its log.

    A line is the local time stamp, " <", the tag (the qualified name of the
    function that writes it, such as "SQLtoXml::lock"), "> " and the text. The
    line goes to the program-wide juce::Logger, or to the debugger output when no
    logger is installed. Safe to call from any thread, as long as the installed
    logger is (juce::FileLogger is).
*/
class MostrelLog
{
public:
    /** Writes one line under the given tag. */
    static void write (const char* tag, const juce::String& text);

    /** Writes a printf-style formatted line; the formatted text is cut to
        maxFormattedBytes bytes rather than refused. */
    static void writeFormatted (const char* tag, const char* format, ...)
#if defined(__GNUC__)
        __attribute__ ((format (printf, 2, 3)))
#endif
        ;

    /** Hands a text to the logger as it stands, with no time stamp or tag. */
    static void writeRaw (const juce::String& text);

    /** The time stamp of a line, e.g. "13 Dec 2026 10:42:05pm"; the month name
        passes through the translation table. */
    static juce::String timeStamp (const juce::Time& localTime);

    /** The three-letter English name of a month (0 = January) passed through the
        translation table, as time stamps show it. */
    static juce::String monthName (int month0);

    /** The whole line as it would be written at the given time. */
    static juce::String makeLine (const juce::Time& localTime, const char* tag, const juce::String& text);

    static constexpr size_t maxFormattedBytes = 10239;
};
