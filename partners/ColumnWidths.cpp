/*
 * Scans the CREATE TABLE statements of DatabaseSchema as text into a map from "table.column" to a
 * width, and answers from that map. The scan depends on how the statements are laid out: names in
 * backticks and each column's definition starting a line of its own.
 */
#include "ColumnWidths.h"

#include "data/schema/DatabaseSchema.h"

#include <map>

namespace
{
    using Widths = std::map<juce::String, int>; // "table.column" -> characters

    Widths readWidths()
    {
        Widths widths;
        for (auto& statement : DatabaseSchema::statements())
        {
            const auto text = statement.trim();
            if (!text.startsWithIgnoreCase ("CREATE TABLE"))
                continue;

            const auto table = text.fromFirstOccurrenceOf ("`", false, false).upToFirstOccurrenceOf ("`", false, false);
            juce::StringArray lines;
            lines.addLines (text.fromFirstOccurrenceOf ("(", false, false));
            for (auto& line : lines)
            {
                const auto definition = line.trim();
                if (!definition.startsWithChar ('`'))
                    continue;

                const auto column = definition.substring (1).upToFirstOccurrenceOf ("`", false, false);
                // For "`ime` varchar(50) NOT NULL" the column is ime, the type text starts at
                // "varchar(50)" and the stored width is 50.
                const auto type = definition.fromFirstOccurrenceOf ("` ", false, false).trimStart();
                if (type.startsWithIgnoreCase ("varchar(") || type.startsWithIgnoreCase ("char("))
                    widths[table + "." + column] = type.fromFirstOccurrenceOf ("(", false, false)
                                                       .upToFirstOccurrenceOf (")", false, false)
                                                       .getIntValue();
            }
        }
        return widths;
    }
} // namespace

int ColumnWidths::of (const juce::String& table, const juce::String& column)
{
    // Scanned once, on the first call; the language makes other threads wait until the map is
    // complete.
    static const Widths widths = readWidths();
    auto it = widths.find (table + "." + column);
    return it != widths.end() ? it->second : 0;
}

int ColumnWidths::limit (const juce::String& table, const juce::String& column, int formLimit)
{
    const int width = of (table, column);
    // Width 50 gives 50 for a form limit of 80, but 20 for a limit of 20.
    return width > 0 ? juce::jmin (width, formLimit) : formLimit;
}
