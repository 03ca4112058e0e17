#pragma once

#include <juce_core/juce_core.h>

class SQLtoXml;

/**
    The row a treatment or an analysis writes to its table: the columns with
    their SQL values, written as one INSERT or UPDATE keyed on "id".

    The statement runs on the caller's data object when one is given: a
    posting passes its locked one, so that the row belongs to its transaction
    (the object's lock list must hold the table; nothing here locks, unlocks or
    touches the object's current result). Without one the row is written on a
    data object of its own, deleted when the call ends. Message thread only.
*/
class StoredRow
{
public:
    explicit StoredRow (const juce::String& table);

    void setInteger (const juce::String& column, int value);

    /** A number with that many decimals after a point, halves rounded away from zero. */
    void setFixed (const juce::String& column, double value, int decimals);

    /** A number with every digit it has (the shortest text that reads back the same). */
    void setNumber (const juce::String& column, double value);

    /** A text, escaped and quoted. */
    void setText (const juce::String& column, const juce::String& text);

    void setNull (const juce::String& column);

    /** Writes the row. An id below 1, or one that no row has, inserts and sets
        id to the new key; an existing id updates that row. False when the
        server refused a statement or the new key could not be read; id is
        then unchanged. tag heads the log lines. */
    bool store (int& id, SQLtoXml* connection, const char* tag) const;

    /** The text of a number as the server reads it (point separator). */
    static juce::String fixedText (double value, int decimals);
    static juce::String numberText (double value);

private:
    bool storeOn (SQLtoXml& connection, int& id, const char* tag) const;

    juce::String table;
    juce::StringArray columns, values;
};
