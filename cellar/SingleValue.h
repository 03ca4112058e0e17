#pragma once

#include "data/session/MySQLtoXml.h"

/**
    The first field of the first row of a query, for the steps of a posting
    that must tell a refused query from a query that found no row: the data
    object's one-value queries answer both with "no row", and a posting that
    took a failed lookup for an empty vessel or an unknown workstation would go
    on and write on a wrong premise.

    The query is logged and runs on the given data object (inside its locked
    section, when one is open). A plain value; used on the caller's thread.
*/
class SingleValue
{
public:
    /** Runs the query. */
    static SingleValue fetch (MySQLtoXml& data, const juce::String& sql);

    /** The server refused the query (or no connection could be opened). */
    bool failed() const noexcept { return outcome == Outcome::failed; }

    /** A row came back (its value may still be SQL NULL, read as empty). */
    bool found() const noexcept { return outcome == Outcome::found; }

    /** The value as text, empty without a row. */
    const juce::String& getText() const noexcept { return text; }

    /** The value read as a decimal number with a point, 0 without a row. */
    double asDouble() const { return text.getDoubleValue(); }

    /** The value read as a decimal integer, 0 without a row. */
    int asInt() const { return text.getIntValue(); }

private:
    enum class Outcome
    {
        failed,
        none,
        found
    };

    Outcome outcome = Outcome::failed;
    juce::String text;
};
