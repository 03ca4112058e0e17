#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class Furs;

/*  The time texts of the fiscal messages. Times are seconds since 1970 and are
    written in local time. Safe from any thread. */

/** The time written in a strftime format; empty when it has no local time or
    the text would be longer than 63 characters. */
juce::String localTimeText (std::int64_t secondsSince1970, const char* format);

/** Stores the current time as the message's time and returns it as
    "%Y-%m-%dT%H:%M:%S" (the request header's time). */
juce::String getNowStr (Furs& message);

/** "%Y-%m-%d %H:%M:%S", as the message journal keeps it. */
juce::String getDateTimeStr (std::int64_t secondsSince1970);

/** "%Y-%m-%dT%H:%M:%S", as requests carry it. */
juce::String getIssueDateTimeStr (std::int64_t secondsSince1970);

/** A date-time text from the database in the form of the requests: blanks
    become "T", and in the date part (before the first "T") colons become
    hyphens, so "2018:02:04 12:30:00" gives "2018-02-04T12:30:00". "NULL" stays. */
juce::String parseDateTime (const juce::String& text);

/** The reply's time with its first "T" replaced by a blank; fractions of a
    second and a zone suffix stay. */
juce::String isoToSqlDateTime (const juce::String& text);
