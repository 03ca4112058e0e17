#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    How a table browser shows the columns of its result: the prefix of the
    header translation keys, the columns that are never shown, the columns shown
    with their own display code and width in characters, and the measures of
    the statistics bar.

    Each screen keeps one static layout, written as lists; the browser keeps a
    copy, so a layout is a plain value. Lookups compare names exactly and take the first match.
    The lists are independent: a position beyond the end of the code, width or
    kind list reads as 0.
*/
class ColumnSpec
{
public:
    /** The empty layout of a browser without one: not valid, every lookup fails. */
    ColumnSpec();

    /** A layout from end-marked static arrays: the text lists end with an empty
        text, the code list with 0, the width list with the first value of 0 or
        less. The marks are not stored. Texts are UTF-8. */
    ColumnSpec (const char* prefix, const char* const* hidden, const char* const* shown, const int* codes,
                const int* widths);

    /** The same with the statistics measures (names end with an empty text,
        kinds with 0). */
    ColumnSpec (const char* prefix, const char* const* hidden, const char* const* shown, const int* codes,
                const int* widths, const char* const* measureNames, const int* measureKinds);

    /** A layout written as lists, without end marks: the hidden columns, the
        shown columns with their display codes and widths in characters, and
        the statistics measures with their kinds. Texts are UTF-8. */
    ColumnSpec (const char* prefix, const std::vector<const char*>& hidden, const std::vector<const char*>& shown,
                const std::vector<int>& codes, const std::vector<int>& widths,
                const std::vector<const char*>& measureNames = {}, const std::vector<int>& measureKinds = {});

    /** Position of a name among the shown columns, -1 when absent. */
    int indexOfShown (const juce::String& name) const;

    bool isHidden (const juce::String& name) const;

    /** Display code at a shown position (0 beyond the list). */
    int getDisplayCode (int index) const;

    /** Width in characters at a shown position (0 beyond the list). */
    int getWidthInChars (int index) const;

    /** Kind of the measure at a position (0 beyond the list). */
    int getMeasureKind (int index) const;

    /** The translation key of a column's header: prefix + name. */
    juce::String getHeaderKey (const juce::String& name) const { return prefix + name; }

    /** prefix + "stats_" + the name of the first measure of kind 2, or empty. */
    juce::String getTitleKey() const;

    bool hasMeasures() const noexcept { return valid && !measureNames.isEmpty(); }

    bool valid = false;
    juce::String prefix;
    juce::StringArray hiddenColumns;
    juce::StringArray shownColumns;
    juce::Array<int> displayCodes;
    juce::Array<int> widthsInChars;
    juce::StringArray measureNames;
    juce::Array<int> measureKinds;
};
