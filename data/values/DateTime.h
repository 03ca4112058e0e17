#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/**
    A date, or a date with a time of day, as the program's SQL carries it.

    Text forms are "%Y-%m-%d" for a date-only value and "%Y-%m-%d %H:%M:%S"
    otherwise, always in the computer's local time. A date without a time of
    day is placed at 12:00:00 local time, so that daylight-saving shifts never
    move it to another day. A plain value type; safe on any thread.
*/
class DateTime
{
public:
    /** Now, with dateOnly false. */
    DateTime();

    /** The value read from an SQL text (see operator=). */
    explicit DateTime (const juce::String& sqlText);

    /** Sets the value from "%Y-%m-%d" (dateOnly) or "%Y-%m-%d %H:%M:%S". A text of
        another length, or with parts below their range, gives now and a log line. */
    DateTime& operator= (const juce::String& sqlText);

    juce::String toSqlString() const;
    juce::String dayStartSql() const;
    juce::String dayEndSql() const;
    juce::String nextDayStartSql() const;
    juce::String previousDayStartSql() const;

    /** Whether operator= would accept the text without falling back to now. */
    static bool isValidSqlDateTime (const juce::String& text);

    /** Reads a date typed by the user after a pattern such as "DD-MM-YYYY"; any of
        "-,.:;/_*+" separates. Only the first three tokens count. Gives now when
        the text is not a valid date (test isValidText first). */
    static juce::Time parseText (const juce::String& text, const juce::String& pattern);

    /** Whether parseText accepts the text: at least three pieces in text and
        pattern, and every part in its range. */
    static bool isValidText (const juce::String& text, const juce::String& pattern);

    /** Reads a date the user typed, as strictly as a form must: day, month and
        four-digit year ("1.6.2024", "01-06-2024") or four-digit year, month and
        day ("2024-06-01", the shown and the SQL order), separated by any of
        "-,.:;/_*+" or blanks, optionally followed by hours and minutes, with or
        without seconds. Every piece is digits only and the day must exist in its
        month; anything else, an empty text included, gives nothing (it never
        falls back to now). A date without a time is placed at 12:00:00;
        dateOnly is false. */
    static std::optional<DateTime> fromTypedText (const juce::String& text);

    /** Checks a vintage year typed into a field: a number outside 1..2499 puts the
        old year back into the field and gives false; otherwise the year takes it. */
    static bool checkLetnik (juce::Value& value, int& year);

    juce::Time time;
    bool dateOnly = false;
};
