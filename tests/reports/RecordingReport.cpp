/*
 * Runs a table report over a generated number sequence, so it needs no stored rows. It is built
 * empty; each reload then notes the filters it was given before it queries with them. The group
 * export and own print only count their calls.
 */
#include "RecordingReport.h"

namespace
{
    const ColumnSpec& layout()
    {
        // Static, so the arrays outlive the call. Entries at one index belong together; keep the
        // lists in step.
        static const char* hidden[] = {""};
        static const char* shown[] = {"id", "ime", "vrednost", ""};
        static const int codes[] = {19, 6, 11, 0};
        static const int widths[] = {6, 30, 12, 0};
        static const char* measures[] = {"ime", "vrednost", ""};
        static const int kinds[] = {2, 3, 0};
        static const ColumnSpec spec ("testreport_", hidden, shown, codes, widths, measures, kinds);
        return spec;
    }

    juce::String rowsQuery (int rows, int sleepSeconds)
    {
        // A row count of 0 or less still lists one row.
        return "SELECT seq AS id, CONCAT('Vrstica ', seq) AS ime, seq * 1.5 AS vrednost"
               + juce::String (sleepSeconds > 0 ? ", SLEEP(" + juce::String (sleepSeconds) + ") AS pocakaj" : "")
               + " FROM seq_1_to_" + juce::String (juce::jmax (1, rows));
    }
} // namespace

RecordingReport::RecordingReport (const Options& o)
    : PregledBaze (rowsQuery (o.rows, 0) + " WHERE 0", 0, layout()), StrankaListener (1), options (o)
{
    title = "Testno porocilo";
    printSettings.setDefaults ("RecordingReport");
}

void RecordingReport::reloadData()
{
    reloads.push_back ({getPogoj(), getLimit(), getStartDate(), getEndDate(), getSerija().id, getStranka (1).id,
                        getArtikel().id, getSkladisce().id, getKlet().id});

    // Only a load without a limit sleeps.
    const bool full = limit < 0;
    auto query = rowsQuery (options.rows, full ? options.sleepSeconds : 0);
    const auto pogoj = getPogoj();
    if (pogoj.isNotEmpty())
        query << " WHERE " << pogoj;
    query << " ORDER BY seq" << getLimit() << " /* " << mark << " */";
    sqlQuery (query);

    // Set anew on each reload. With 5 rows and ignoredFrom 4, rows 4 and 5 are left out.
    partialStatistics = options.ignoredFrom > 0;
    if (partialStatistics)
        for (auto* row : getRows())
            if (row->getIntAttribute ("id") >= options.ignoredFrom)
                setIgnoredRow (row);
    updateTableContent();
}

bool RecordingReport::groupExport()
{
    ++groupExports;
    return true;
}

bool RecordingReport::exportAction()
{
    ++singleExports;
    // Unlike the group export, this one also runs the real export.
    return PregledBaze::exportAction();
}

bool RecordingReport::printAction (MostrelPrintSettings&)
{
    ++ownPrints;
    return true;
}
