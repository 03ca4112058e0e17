/*
 * Converts between a local moment and its text forms: the stored SQL text and the dates a user
 * types. SQL text is cut at fixed positions by readSql; typed text is split by pieces, then read
 * against a pattern or in a fixed order. Both end in fromLocal, and format prints the result.
 * Assignment and parseText answer unusable text with the current time, while fromTypedText returns
 * nothing.
 */
#include "DateTime.h"
#include "data/system/MostrelLog.h"

#include <cstdlib>
#include <ctime>

namespace
{
    constexpr juce::int64 dayMs = 86400000;

    // Reads the leading number and ignores what follows; text without one gives 0, which fails as
    // a month or day.
    int readInt (const juce::String& text)
    {
        return (int) std::strtol (text.toRawUTF8(), nullptr, 10);
    }

    // A day is 23 or 25 hours long where daylight saving starts or ends: a
    // step of 24 hours from near midnight would land on the same day or skip
    // one. From noon it always reaches the neighbouring day.
    juce::Time atNoon (const juce::Time& t)
    {
        return juce::Time (t.getYear(), t.getMonth(), t.getDayOfMonth(), 12, 0, 0, 0, true);
    }

    juce::String format (const juce::Time& t, const char* pattern)
    {
        // Rounds down to whole seconds, not towards zero: -500 ms divides to 0 and is corrected to
        // -1, so moments before 1970 print the right second.
        const std::time_t seconds = (std::time_t) (t.toMilliseconds() / 1000 - (t.toMilliseconds() % 1000 < 0 ? 1 : 0));
        std::tm local{};
        localtime_r (&seconds, &local);
        char buffer[64];
        std::strftime (buffer, sizeof (buffer), pattern, &local);
        return juce::String (buffer);
    }

    juce::Time fromLocal (int year, int month, int day, int hour, int minute, int second)
    {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative flag lets mktime work out whether daylight saving applies; a fixed 0 would
        // shift summer times by an hour.
        local.tm_isdst = -1;
        return juce::Time ((juce::int64) std::mktime (&local) * 1000);
    }

    struct SqlParts
    {
        bool lengthOk = false;
        bool dateOnly = false;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

        bool inRange() const { return year >= 0 && month >= 1 && day >= 1 && hour >= 0 && minute >= 0 && second >= 0; }
    };

    SqlParts readSql (const juce::String& trimmed)
    {
        SqlParts p;
        const int length = trimmed.length();
        // Length alone tells the forms apart: 10 characters for 2024-05-17, 19 for 2024-05-17
        // 08:30:00. Otherwise lengthOk stays false.
        if (length != 10 && length != 19)
            return p;

        p.lengthOk = true;
        p.year = readInt (trimmed.substring (0, 4));
        p.month = readInt (trimmed.substring (5, 7));
        p.day = readInt (trimmed.substring (8, 10));

        if (length == 19)
        {
            p.hour = readInt (trimmed.substring (11, 13));
            p.minute = readInt (trimmed.substring (14, 16));
            p.second = readInt (trimmed.substring (17));
            p.dateOnly = false;
        }
        else
        {
            p.hour = 12;
            p.dateOnly = true;
        }
        return p;
    }

    juce::StringArray pieces (const juce::String& text)
    {
        juce::String cleaned = text.trim();
        // Separators become spaces, so 17.5.2024 and 17/5/2024 both give 17, 5, 2024.
        for (auto c : juce::String ("-,.:;/_*+"))
            cleaned = cleaned.replaceCharacter (c, ' ');
        juce::StringArray result;
        result.addTokens (cleaned, " \t\r\n", "");
        result.removeEmptyStrings();
        return result;
    }

    struct TypedParts
    {
        int year = 0, month = 1, day = 0, hour = 12, minute = 0, second = 0;

        bool accepted() const
        {
            return year >= 1000 && year <= 3000 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0
                   && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
        }
    };

    // Pairs the first three pieces of text and pattern: 17.5.2024 against DD.MM.YYYY gives day 17,
    // month 5, year 2024. Case matters, M being the month and m the minute. A piece missing from
    // the text counts as 0; parts the pattern doesn't name keep their defaults, such as hour 12.
    TypedParts readTyped (const juce::StringArray& values, const juce::StringArray& tokens)
    {
        TypedParts p;
        for (int i = 0; i < 3; ++i)
        {
            const juce::String token = tokens[i];
            const int value = i < values.size() ? readInt (values[i]) : 0;

            if (token.contains ("Y"))
                p.year = value;
            else if (token.contains ("M"))
                p.month = value;
            else if (token.contains ("D"))
                p.day = value;
            else if (token.contains ("h"))
                p.hour = value;
            else if (token.contains ("m"))
                p.minute = value;
            else if (token.contains ("s"))
                p.second = value;
        }
        return p;
    }

    int daysInMonth (int year, int month)
    {
        static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : days[month - 1];
    }

    // A piece of a typed date: only digits, and no more of them than the part has.
    bool readPiece (const juce::String& piece, int minDigits, int maxDigits, int& value)
    {
        // The maximum length keeps the number within an int, and the minimum refuses an empty
        // piece, which containsOnly would let through.
        if (piece.length() < minDigits || piece.length() > maxDigits || !piece.containsOnly ("0123456789"))
            return false;
        value = piece.getIntValue();
        return true;
    }
} // namespace

DateTime::DateTime() : time (juce::Time::getCurrentTime()) {}

DateTime::DateTime (const juce::String& sqlText) : DateTime()
{
    *this = sqlText;
}

DateTime& DateTime::operator= (const juce::String& sqlText)
{
    const auto trimmed = sqlText.trim();
    const auto parts = readSql (trimmed);

    if (!parts.lengthOk)
    {
        time = juce::Time::getCurrentTime();
        if (trimmed.isEmpty())
            MostrelLog::write ("DateTime::operator =", "WARNING, Datetime is empty!");
        else
            MostrelLog::writeFormatted ("DateTime::operator =", "napacen datum:%s. Uporabimo trenutni datum",
                                        trimmed.toRawUTF8());
        return *this;
    }

    // Set before the range check, so 0000-00-00 becomes today's date and still prints without a
    // time.
    dateOnly = parts.dateOnly;

    if (parts.inRange())
    {
        time = fromLocal (parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second);
    }
    else
    {
        MostrelLog::write ("DateTime::operator =", "wrong datetime");
        time = juce::Time::getCurrentTime();
    }
    return *this;
}

juce::String DateTime::toSqlString() const
{
    return format (time, dateOnly ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S");
}

juce::String DateTime::dayStartSql() const
{
    return format (time, "%Y-%m-%d") + " 00:00:00";
}
juce::String DateTime::dayEndSql() const
{
    return format (time, "%Y-%m-%d") + " 23:59:59";
}
juce::String DateTime::nextDayStartSql() const
{
    // If the clocks change in between, 24 hours after noon is 11:00 or 13:00, still on the next
    // day, so the printed date holds.
    return format (atNoon (time) + juce::RelativeTime::milliseconds (dayMs), "%Y-%m-%d") + " 00:00:00";
}
juce::String DateTime::previousDayStartSql() const
{
    return format (atNoon (time) - juce::RelativeTime::milliseconds (dayMs), "%Y-%m-%d") + " 00:00:00";
}

// Applies the assignment's own tests without logging: true means assigning this text uses its
// fields, not the current time.
bool DateTime::isValidSqlDateTime (const juce::String& text)
{
    const auto parts = readSql (text.trim());
    return parts.lengthOk && parts.inRange();
}

juce::Time DateTime::parseText (const juce::String& text, const juce::String& pattern)
{
    const auto p = readTyped (pieces (text), pieces (pattern));
    // The caller gets no sign of this fallback; isValidText, which applies the same ranges, can
    // tell beforehand.
    if (!p.accepted())
        return juce::Time::getCurrentTime();
    return fromLocal (p.year, p.month, p.day, p.hour, p.minute, p.second);
}

bool DateTime::isValidText (const juce::String& text, const juce::String& pattern)
{
    const auto values = pieces (text);
    const auto tokens = pieces (pattern);
    if (values.size() < 3 || tokens.size() < 3)
        return false;
    return readTyped (values, tokens).accepted();
}

std::optional<DateTime> DateTime::fromTypedText (const juce::String& text)
{
    const auto values = pieces (text);
    // Three pieces are a date, five add hour and minute, six the seconds; an hour without minutes
    // makes four and is refused.
    if (values.size() != 3 && values.size() != 5 && values.size() != 6)
        return std::nullopt;

    // A four-digit first piece is a year: the order the cells show and SQL keeps.
    const bool yearFirst = values[0].length() == 4;
    const int yearAt = yearFirst ? 0 : 2, dayAt = yearFirst ? 2 : 0;
    int year = 0, month = 0, day = 0, hour = 12, minute = 0, second = 0;
    if (!readPiece (values[yearAt], 4, 4, year) || !readPiece (values[1], 1, 2, month)
        || !readPiece (values[dayAt], 1, 2, day))
        return std::nullopt;
    if (values.size() > 3
        && (!readPiece (values[3], 1, 2, hour) || !readPiece (values[4], 1, 2, minute)
            || (values.size() == 6 && !readPiece (values[5], 1, 2, second))))
        return std::nullopt;

    // The month is tested before daysInMonth uses it as an index. The day is held to its month
    // because mktime would carry 30.2.2023 over to 2 March instead of failing.
    if (year < 1000 || year > 3000 || month < 1 || month > 12 || day < 1 || day > daysInMonth (year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;

    DateTime result;
    result.time = fromLocal (year, month, day, hour, minute, second);
    // Makes toSqlString print the time as well: 17.5.2024 comes out as 2024-05-17 12:00:00.
    result.dateOnly = false;
    return result;
}

// Takes over an edited year: true when it equals year or was accepted into it, false when refused.
// Text without a leading number reads as 0 and is refused; value then gets the old year back and
// year stays unchanged.
bool DateTime::checkLetnik (juce::Value& value, int& year)
{
    const auto text = value.toString();
    if (text == juce::String (year))
        return true;

    const int typed = readInt (text);
    if (typed < 1 || typed > 2499)
    {
        value = year;
        return false;
    }

    year = typed;
    MostrelLog::write ("DateTime::checkLetnik", "letnik value changed");
    return true;
}
