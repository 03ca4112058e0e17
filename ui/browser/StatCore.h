#pragma once

#include "data/values/Decimal.h"
#include "ui/browser/ColumnSpec.h"

#include <vector>

/**
    Computes the column statistics of a table: sums, averages, minima and
    maxima over the counted rows, and ratios and differences of those results.

    Rows flagged "deleted" or "ign_stats" are never counted. Sums are added as
    exact decimals (six places), so a total of amounts is the sum of the
    figures the rows show, without the drift of binary fractions. The measures come
    from a column layout; results are written as number attributes, named after
    their columns, into an element of the caller's choice. Message thread only.
*/
class StatCore
{
public:
    enum Kind
    {
        S_label = 1,
        S_title = 2,
        S_sum = 3,
        S_avg = 4,
        S_min = 5,
        S_max = 6,
        S_dif = 7,
        S_ratio = 8
    };

    struct Measure
    {
        juce::String name;
        int kind = 0;
        int position = -1; ///< where the last row held this attribute, tried first on the next
        double sum = 0.0;
        Decimal total; ///< the exact sum of an S_sum measure
        double value = 0.0;
        int count = 0;
        juce::String firstArgument, secondArgument;
    };

    StatCore() = default;
    virtual ~StatCore() = default;

    /** Builds the measures of a layout that lists any; titleKey receives prefix
        + "stats_" + the name of the last S_title measure (left as it is when
        there is none). Derived measures without two arguments are left out. */
    void initMeasures (const ColumnSpec& layout, juce::String& titleKey);

    bool hasStats (const juce::String& name) const;

    /** The first measure of that name, or an empty one (kind 0) after a log line. */
    Measure getStats (const juce::String& name) const;

    /** Position of the first measure of that name, or -1 after a log line. */
    int getIndexOfStats (const juce::String& name) const;

    /** Feeds one row into every measure (nothing for deleted or ignored rows). */
    void addRow (const juce::XmlElement* row);

    /** Writes every result into the element: the plain measures first, then the
        ratios, then the differences. */
    void storeResults (juce::XmlElement* element);

    /** Computes one ratio (or difference) into the element, its arguments first.
        A chain of measures that leads back to one it is computing is cut there
        with a log line. Always true. */
    bool updateRatio (int index, juce::XmlElement* element);
    bool updateDif (int index, juce::XmlElement* element);

    /** Zeroes the running values of every measure; the definitions stay. */
    void resetValues();

    int getNumMeasures() const noexcept { return (int) measures.size(); }
    const Measure& getMeasure (int index) const { return measures[(size_t) index]; }

private:
    bool updateDerived (int index, juce::XmlElement* element, int kind, juce::Array<int>& chain);

    std::vector<Measure> measures;
};
