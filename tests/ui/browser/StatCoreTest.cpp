/*
 * Drives StatCore with hand-made XML rows and checks the attributes it writes back. A ColumnSpec
 * pairs column names with kind numbers, initMeasures turns it into measures and a title, addRow
 * takes one row at a time, and storeResults writes the totals onto a result element. Each test
 * follows that order, because rows can only be counted once the measures exist. The last test also
 * checks that the two ways of building a ColumnSpec read the same.
 */
#include "BrowserTranslations.h"
#include "tests/support/LogCapture.h"
#include "ui/browser/StatCore.h"

namespace
{
    // A null flag leaves the row unmarked; otherwise the flag becomes an attribute with the value
    // "1", as in a row marked "deleted".
    std::unique_ptr<juce::XmlElement> row (double masa, double volumen, const char* flag = nullptr)
    {
        auto item = std::make_unique<juce::XmlElement> ("ITEM");
        item->setAttribute ("masa", masa);
        item->setAttribute ("volumen", volumen);
        if (flag != nullptr)
            item->setAttribute (flag, "1");
        return item;
    }

    // Owns the rows, since feed hands StatCore raw pointers only; a test keeps its Table in scope
    // until the results are stored.
    struct Table
    {
        std::vector<std::unique_ptr<juce::XmlElement>> rows;

        void feed (StatCore& core) const
        {
            for (auto& r : rows)
                core.addRow (r.get());
        }
    };
} // namespace

TEST (StatCore, measuresLeaveOutDeletedAndIgnoredRows)
{
    static const char* hidden[] = {""};
    static const char* shown[] = {""};
    static const int none[] = {0};
    static const char* names[] = {"oznaka", "masa", "volumen", "opomba", "ratio:volumen:masa", "razlika:volumen:masa",
                                  "avg",    ""};
    // Each kind belongs to the name at the same index: 2 gives the title, 3 a sum, 1 a label, 8 a
    // ratio and 7 a difference. The two derived names carry their operands after the colons.
    static const int kinds[] = {2, 3, 3, 1, 8, 7, 4, 0};
    const ColumnSpec layout ("test_", hidden, shown, none, none, names, kinds);

    juce::String title;
    StatCore core;
    // The title is an output argument, put together from the layout's prefix, "stats_" and the
    // name of the kind 2 column.
    core.initMeasures (layout, title);
    EXPECT_EQ (title, "test_stats_oznaka");
    EXPECT_FALSE (core.hasStats ("oznaka")) << "a title is no measure";
    EXPECT_EQ (core.getStats ("opomba").kind, StatCore::S_label);

    Table t;
    t.rows.push_back (row (40, 60));
    t.rows.push_back (row (60, 90));
    // The amounts are large on purpose: if either flagged row were counted, masa would be at least
    // 1100 instead of 100.
    t.rows.push_back (row (1000, 1000, "deleted"));
    t.rows.push_back (row (1000, 1000, "ign_stats"));
    t.feed (core);

    juce::XmlElement results ("ITEM");
    core.storeResults (&results);
    EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("masa"), 100.0);
    EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("volumen"), 150.0);
    // The first operand is divided by the second, and both are totals: 150 / 100 = 1.5. The
    // difference below takes the same order, 150 - 100 = 50.
    EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("ratio"), 1.5);
    EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("razlika"), 50.0);
    EXPECT_FALSE (results.hasAttribute ("opomba")) << "a caption writes no value";

    // resetValues drops the amounts but keeps the measures, so storing again still writes each
    // total. The default of -1 tells a stored 0 from a missing attribute.
    core.resetValues();
    juce::XmlElement empty ("ITEM");
    core.storeResults (&empty);
    EXPECT_DOUBLE_EQ (empty.getDoubleAttribute ("masa", -1), 0.0);
    EXPECT_DOUBLE_EQ (empty.getDoubleAttribute ("ratio", -1), 0.0) << "a ratio over nothing is 0";
}

TEST (StatCore, averageMinimumAndMaximumInAnyRowOrder)
{
    static const char* none[] = {""};
    static const int zero[] = {0};
    static const char* names[] = {"masa", "volumen", ""};
    // Kind 4 is the average, 5 the minimum and 6 the maximum, as the expected values below show.
    for (int kind : {4, 5, 6})
    {
        const int kinds[] = {kind, kind, 0};
        const ColumnSpec layout ("p_", none, none, zero, zero, names, kinds);
        juce::String title;
        StatCore core;
        core.initMeasures (layout, title);

        Table t;
        // The extremes stand in the middle and at the end. The negated column catches a maximum
        // that starts from 0: of -5, -2 and -9 it must be -2.
        for (double v : {5.0, 2.0, 9.0})
            t.rows.push_back (row (v, -v));
        t.feed (core);

        juce::XmlElement results ("ITEM");
        core.storeResults (&results);
        const double expected = kind == 4 ? 16.0 / 3.0 : (kind == 5 ? 2.0 : 9.0);
        const double expectedNegative = kind == 4 ? -16.0 / 3.0 : (kind == 5 ? -9.0 : -2.0);
        EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("masa"), expected) << "kind " << kind;
        EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("volumen"), expectedNegative) << "kind " << kind;
    }
}

TEST (StatCore, brokenDerivedMeasuresAreReportedAndTerminate)
{
    // The capture has to exist before initMeasures, which already reports the measure with a
    // missing operand.
    LogCapture log;
    static const char* none[] = {""};
    static const int zero[] = {0};
    // One sound sum, then four faults: a single operand, an operand that no column has, a measure
    // built on itself, and two measures built on each other.
    static const char* names[] = {"masa",     "half:masa", "typo:masa:nothing", "loop:loop:masa", "a:b:masa",
                                  "b:a:masa", ""};
    static const int kinds[] = {3, 8, 7, 8, 8, 8, 0};
    const ColumnSpec layout ("p_", none, none, zero, zero, names, kinds);

    juce::String title;
    StatCore core;
    core.initMeasures (layout, title);
    EXPECT_TRUE (log.contains ("ERROR: column name:half:masa is S_ratio or S_dif  and need two arguments"));
    EXPECT_FALSE (core.hasStats ("half"));

    Table t;
    t.rows.push_back (row (10, 0));
    t.feed (core);

    juce::XmlElement results ("ITEM");
    core.storeResults (&results);

    EXPECT_TRUE (log.contains ("ERROR: probably typo of arg2 name:nothing"));
    EXPECT_FALSE (results.hasAttribute ("typo"));
    EXPECT_FALSE (results.hasAttribute ("loop")) << "a ratio of itself is left unwritten";
    EXPECT_FALSE (results.hasAttribute ("a")) << "a cycle through two measures is left unwritten";
    EXPECT_TRUE (log.contains ("refers back to itself"));
    // The faulty measures beside it do not disturb the plain sum.
    EXPECT_DOUBLE_EQ (results.getDoubleAttribute ("masa"), 10.0);
}

TEST (StatCore, sumsAddTheShownAmountsExactly)
{
    static const char* none[] = {""};
    static const int zero[] = {0};
    static const char* names[] = {"masa", "volumen", ""};
    static const int kinds[] = {3, 3, 0};
    const ColumnSpec layout ("p_", none, none, zero, zero, names, kinds);
    juce::String title;
    StatCore core;
    core.initMeasures (layout, title);

    // Ten times 0.10 in binary fractions is 0.9999999999999999; the amounts shown add up to 1.00.
    Table t;
    // The second column alternates, so five pairs of 20751.53 - 20751.52 leave 5 * 0.01 = 0.05.
    // Large amounts that cancel would expose binary remainders, hence the exact EXPECT_EQ below
    // instead of EXPECT_DOUBLE_EQ.
    for (int i = 0; i < 10; ++i)
        t.rows.push_back (row (0.1, i % 2 == 0 ? 20751.53 : -20751.52));
    t.feed (core);

    juce::XmlElement results ("ITEM");
    core.storeResults (&results);
    EXPECT_EQ (results.getDoubleAttribute ("masa"), 1.0);
    EXPECT_EQ (results.getDoubleAttribute ("volumen"), 0.05);
}

TEST (StatCore, aLayoutWrittenAsListsReadsAsTheSameLayoutWithEndMarks)
{
    static const char* hidden[] = {"id", ""};
    static const char* shown[] = {"oznaka", "masa", "volumen", ""};
    static const int codes[] = {6, 11, 14, 0};
    static const int widths[] = {10, 8, 12, 0};
    static const char* names[] = {"oznaka", "masa", "volumen", ""};
    static const int kinds[] = {2, 3, 3, 0};
    const ColumnSpec marked ("test_", hidden, shown, codes, widths, names, kinds);
    // The same layout without the closing entry in each list; the constructor has to find the
    // lengths itself.
    const ColumnSpec listed ("test_", {"id"}, {"oznaka", "masa", "volumen"}, {6, 11, 14}, {10, 8, 12},
                             {"oznaka", "masa", "volumen"}, {2, 3, 3});

    for (const auto* layout : {&marked, &listed})
    {
        EXPECT_TRUE (layout->valid);
        EXPECT_TRUE (layout->isHidden ("id"));
        EXPECT_EQ (layout->indexOfShown ("volumen"), 2);
        EXPECT_EQ (layout->getTitleKey(), "test_stats_oznaka");
    }
    // Runs one past the three columns on purpose, to where one layout has its closing 0 and the
    // other has no entry.
    for (int i = 0; i <= 3; ++i)
    {
        EXPECT_EQ (listed.getDisplayCode (i), marked.getDisplayCode (i)) << i;
        EXPECT_EQ (listed.getWidthInChars (i), marked.getWidthInChars (i)) << i;
        EXPECT_EQ (listed.getMeasureKind (i), marked.getMeasureKind (i)) << i;
    }
    EXPECT_EQ (listed.getDisplayCode (3), 0) << "a position beyond the list reads as 0";

    // The list form must also work as input to StatCore, not only answer the same queries.
    juce::String title;
    StatCore core;
    core.initMeasures (listed, title);
    EXPECT_EQ (title, "test_stats_oznaka");
    EXPECT_TRUE (core.hasStats ("masa"));
}
