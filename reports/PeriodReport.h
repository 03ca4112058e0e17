#pragma once

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

#include <functional>

/**
    A report of the report window over a period: a read-only browser with the
    window's conditions that uses both dates, adds the condition of each bound
    the user gave, and whose title is the report's (with its period), not the
    component's. The layout is given as data. Message thread only.
*/
class PeriodReport : public PregledBaze, public PorociloPogoj
{
public:
    /** The condition of a bound: the comparison (">=" for the start, included,
        "<" for the end, excluded) and the date text as the user gave it. */
    using BoundCondition = std::function<juce::String (const char* comparison, const juce::String& date)>;

    /** How a report shows and prints. */
    struct Setup
    {
        const char* name; ///< the component's name and its print options' group
        int fontSize;     ///< the print job's fontSizeTable (PrintOptions)
        int headerLines;  ///< its headerLines
        int paperSize;    ///< its paperSize
        int sortColumn;   ///< the rows sorted by it, ascending
        bool stretch;     ///< the columns stretched to the width
        juce::Array<int> hiddenColumns;
    };

    /** sql: the SELECT shown before the first reload. */
    PeriodReport (const Setup& setup, const juce::String& sql, const ColumnSpec& layout,
                  BoundCondition bound = vatDateBound);

    /** Stores the date; a date that is not empty also adds its condition. */
    void setStartDate (const juce::String& date) override;
    void setEndDate (const juce::String& date) override;

    juce::String getTitle() override { return title; }

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return true; }

    /** The bound on the VAT date of the document "r". */
    static juce::String vatDateBound (const char* comparison, const juce::String& date);

private:
    BoundCondition bound;

    JUCE_DECLARE_NON_COPYABLE (PeriodReport)
};
