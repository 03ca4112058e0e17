#include "data/values/DateTime.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

namespace
{
    juce::Time localTime (int y, int m, int d, int h, int mi, int s)
    {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        t.tm_isdst = -1;
        return juce::Time ((juce::int64) std::mktime (&t) * 1000);
    }

    // Daylight saving matters to the day bounds, so these run in a zone that has it.
    struct InLjubljana
    {
        InLjubljana()
        {
            if (const char* t = std::getenv ("TZ"))
                old = t;
            ::setenv ("TZ", "Europe/Ljubljana", 1);
            ::tzset();
        }
        ~InLjubljana()
        {
            if (old)
                ::setenv ("TZ", old->c_str(), 1);
            else
                ::unsetenv ("TZ");
            ::tzset();
        }
        std::optional<std::string> old;
    };
} // namespace

TEST (DateTimeSql, readsBothFormsByLength)
{
    InLjubljana tz;
    DateTime d;
    d = "2024-03-05";
    EXPECT_TRUE (d.dateOnly);
    EXPECT_EQ (d.time, localTime (2024, 3, 5, 12, 0, 0));
    EXPECT_EQ (d.toSqlString(), "2024-03-05");
    EXPECT_EQ (d.dayStartSql(), "2024-03-05 00:00:00");
    EXPECT_EQ (d.dayEndSql(), "2024-03-05 23:59:59");

    d = "  2024-03-05 07:08:09 ";
    EXPECT_FALSE (d.dateOnly);
    EXPECT_EQ (d.toSqlString(), "2024-03-05 07:08:09");

    d = "2024-04-31";
    EXPECT_EQ (d.toSqlString(), "2024-05-01");
    d = "2024-13-01";
    EXPECT_EQ (d.toSqlString(), "2025-01-01");
}

TEST (DateTimeSql, unreadableTextGivesNowAndALogLine)
{
    LogCapture log;
    struct Case
    {
        const char* text;
        const char* logged;
        bool dateOnlyAfter;
    };
    const Case cases[] = {
        {"", "WARNING, Datetime is empty!", false},
        {"   ", "WARNING, Datetime is empty!", false},
        {"5.3.2024", "napacen datum:5.3.2024. Uporabimo trenutni datum", false},
        {"2024-00-05", "wrong datetime", true},
        {"2024-03-05 -1:00:00", "wrong datetime", false},
    };
    for (auto& c : cases)
    {
        log.clear();
        DateTime d;
        d.dateOnly = false;
        ClockBracket reading;
        d = c.text;
        reading.close();
        EXPECT_TRUE (reading.contains (d.time)) << c.text;
        EXPECT_EQ (d.dateOnly, c.dateOnlyAfter) << c.text;
        EXPECT_TRUE (log.contains (c.logged)) << c.text << " logged: " << log.getText();
        EXPECT_EQ (DateTime::isValidSqlDateTime (c.text), false) << c.text;
    }
    EXPECT_TRUE (DateTime::isValidSqlDateTime ("2024-03-05"));
    EXPECT_TRUE (DateTime::isValidSqlDateTime ("2024-03-05 23:59:59"));
}

TEST (DateTimeSql, dayBoundsCrossYearEndAndDaylightSavingChanges)
{
    InLjubljana tz;
    struct Case
    {
        const char* value;
        const char* next;
        const char* previous;
    };
    const Case cases[] = {
        {"2024-12-31 12:00:00", "2025-01-01 00:00:00", "2024-12-30 00:00:00"},
        {"2025-01-01", "2025-01-02 00:00:00", "2024-12-31 00:00:00"},
        // 30 March 2025 has only 23 hours, 26 October 2025 has 25.
        {"2025-03-30", "2025-03-31 00:00:00", "2025-03-29 00:00:00"},
        {"2025-10-26", "2025-10-27 00:00:00", "2025-10-25 00:00:00"},
        // Near midnight (a date picked and stored with its time) a step of 24
        // hours stays on the long day or skips the day before the short one.
        {"2025-10-26 00:00:00", "2025-10-27 00:00:00", "2025-10-25 00:00:00"},
        {"2025-03-31 00:30:00", "2025-04-01 00:00:00", "2025-03-30 00:00:00"},
        {"2024-02-28", "2024-02-29 00:00:00", "2024-02-27 00:00:00"},
    };
    for (auto& c : cases)
    {
        DateTime d (c.value);
        EXPECT_EQ (d.nextDayStartSql(), c.next) << c.value;
        EXPECT_EQ (d.previousDayStartSql(), c.previous) << c.value;
    }
}

TEST (DateTimeTyped, readsByPatternAndChecksRanges)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool valid;
    };
    const Case cases[] = {
        {"5-3-2024", "DD-MM-YYYY", true},    {"5.3.2024", "D:M:Y", true},
        {"05/03/2024", "DD-MM-YYYY", true},  {"31-04-2020", "DD-MM-YYYY", true},
        {"13-13-2024", "DD-MM-YYYY", false}, {"5-3", "DD-MM-YYYY", false},
        {"5-3-999", "DD-MM-YYYY", false},    {"5-3-3001", "DD-MM-YYYY", false},
        {"0-3-2024", "DD-MM-YYYY", false},   {"10:30 5-3-2024", "hh:mm DD-MM-YYYY", false},
        {"5-3-2024", "DD-MM", false},
    };
    for (auto& c : cases)
        EXPECT_EQ (DateTime::isValidText (c.text, c.pattern), c.valid) << c.text << " / " << c.pattern;

    EXPECT_EQ (DateTime::parseText ("5-3-2024", "DD-MM-YYYY"), localTime (2024, 3, 5, 12, 0, 0));
    EXPECT_EQ (DateTime::parseText ("31-04-2020", "DD-MM-YYYY"), localTime (2020, 5, 1, 12, 0, 0));
    ClockBracket parsing;
    const auto fallback = DateTime::parseText ("13-13-2024", "DD-MM-YYYY");
    parsing.close();
    EXPECT_TRUE (parsing.contains (fallback));
}

TEST (DateTimeTyped, aTypedDateIsReadAsTheDateItNamesOrNotAtAll)
{
    struct Case
    {
        const char* text;
        const char* read; ///< null: not a date
    };
    const Case cases[] = {
        {"1.6.2024", "2024-06-01 12:00:00"},
        {"01-06-2024", "2024-06-01 12:00:00"},
        {" 1 / 6 / 2024 ", "2024-06-01 12:00:00"},
        {"2024-06-01", "2024-06-01 12:00:00"},
        {"2024-06-01 09:30:15", "2024-06-01 09:30:15"},
        {"1.6.2024 9:30", "2024-06-01 09:30:00"},
        {"29.2.2024", "2024-02-29 12:00:00"},
        {"31.12.2024", "2024-12-31 12:00:00"},
        {"29.2.2023", nullptr},
        {"31.02.2026", nullptr},
        {"31-04-2020", nullptr},
        {"32-13-2024", nullptr},
        {"0.6.2024", nullptr},
        {"1.0.2024", nullptr},
        {"1.6.24", nullptr},
        {"1.6.999", nullptr},
        {"1.6.3001", nullptr},
        {"01.006.2024", nullptr},
        {"1.6.2024x", nullptr},
        {"1.6", nullptr},
        {"1.6.2024 10", nullptr},
        {"1.6.2024 24:00", nullptr},
        {"1.6.2024 10:60", nullptr},
        {"jutri", nullptr},
        {"", nullptr},
    };
    for (auto& c : cases)
    {
        const auto read = DateTime::fromTypedText (c.text);
        ASSERT_EQ (read.has_value(), c.read != nullptr) << c.text;
        if (read.has_value())
        {
            EXPECT_EQ (read->toSqlString(), c.read) << c.text;
            EXPECT_FALSE (read->dateOnly) << c.text;
        }
    }
}

TEST (DateTimeTyped, vintageYearCheck)
{
    LogCapture log;
    struct Case
    {
        juce::var typed;
        bool ok;
        int yearAfter;
        juce::String fieldAfter;
    };
    const Case cases[] = {
        {"2500", false, 2020, "2020"},
        {"0", false, 2020, "2020"},
        {"1985", true, 1985, "1985"},
        {"2020", true, 2020, "2020"},
    };
    for (auto& c : cases)
    {
        juce::Value field (c.typed);
        int year = 2020;
        log.clear();
        EXPECT_EQ (DateTime::checkLetnik (field, year), c.ok);
        EXPECT_EQ (year, c.yearAfter);
        EXPECT_EQ (field.toString(), c.fieldAfter);
        EXPECT_EQ (log.contains ("letnik value changed"), c.typed == juce::var ("1985"));
    }
}
