/*
 * Finds the rows of an open form that can be typed into, pairs each with wrong texts for its kind,
 * and sums up the database as one string to compare before and after a click.
 */
#include "tests/flow/FormRows.h"

#include "records/ValUnitPropertyComponent.h"
#include "tests/ui/UiFixture.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"

std::vector<FormRows::TypedRow> FormRows::typedRowsOf (juce::Component& form)
{
    // Rows in a closed section are not showing, so the check below would drop them.
    for (auto* panel : rowsOf<MostrelPropertyPanel> (form))
        for (int s = 0; s < panel->getSectionNames().size(); ++s)
            panel->setSectionOpen (s, true);

    std::vector<TypedRow> rows;
    const auto usable = [] (juce::Component* c) { return c->isShowing() && c->isEnabled(); };
    for (auto* row : rowsOf<juce::PropertyComponent> (form))
    {
        if (!usable (row))
            continue;
        if (auto* date = dynamic_cast<CalendarButtonPropertyComponent*> (row))
        {
            // A date row without a button is left out. The texts are a day February lacks, a
            // two-digit year and an hour without minutes.
            if (auto* button = rowsOf<juce::Button> (*date).getFirst())
                rows.push_back ({row, button, {"31.02.2026", "1.6.24", "1.6.2024 14"}});
        }
        else if (dynamic_cast<MostrelNumberPropertyComponent*> (row) != nullptr
                 || dynamic_cast<ValUnitPropertyComponent*> (row) != nullptr)
        {
            rows.push_back ({row, row, {"3a0"}});
        }
    }
    return rows;
}

std::string FormRows::rowCounts (TestDatabase& db)
{
    std::string counts;
    // The fixed order lets two results be compared as plain strings: tables a with 3 rows and b
    // with none give "a:3 b:0 ".
    for (auto& table : db.rows ("SELECT table_name FROM information_schema.tables WHERE "
                                "table_schema=DATABASE() ORDER BY table_name"))
        counts += *table[0] + ":" + db.value ("SELECT COUNT(*) FROM `" + *table[0] + "`") + " ";
    return counts;
}
