#pragma once

#include "UpgradeStep.h"

/**
    Table changes that the older upgrade steps share, each written so that a step
    can run again after a stop: a change that is already there changes nothing.
    Every one goes through the step, so a refused statement stops the step as
    any other would. Call on the step's thread.
*/
struct UpgradeStepTools
{
    /** Whether the database has that table; a failed query stops the step and
        gives false. */
    static bool tableExists (UpgradeStep& step, const juce::String& table);

    /** Adds a column unless the table has it, after `after` when the table has
        that column and at the end otherwise. */
    static bool addColumn (UpgradeStep& step, const juce::String& table, const juce::String& column,
                           const juce::String& definition, const juce::String& after = {});

    /** Gives the table exactly these foreign keys and leaves its columns alone. */
    static bool setForeignKeys (UpgradeStep& step, const juce::String& table,
                                const std::vector<UpgradeStep::ForeignKey>& keys);

    /** Logs the table's definition as the server shows it, in a line formatted
        with one "%s" (for example "po spreminjanju: %s"). */
    static void logDefinition (UpgradeStep& step, const char* tag, const char* format, const juce::String& table);

    /** A text written as UTF-8 in the source. */
    static juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    /** A whole number as the statements write it. */
    static juce::String number (int value) { return juce::String (value); }
};
