#pragma once

#include <juce_core/juce_core.h>

class PregledBaze;

// Small helpers that several of PregledBaze's source files share; not for
// use outside the browser.
namespace PregledBazeDetail
{
    inline const char* editState (int mode)
    {
        return (mode & 0xff) != 0 ? "enabled" : "disabled";
    }

    // Rows the sort inserts after each group carry the group's column id; no
    // other row has it, so they are told apart from rows the user coloured,
    // ignored or deleted.
    inline const char* const partialStatisticsMark = "delnastatistika_cidx";

    inline bool isPartialStatisticsRow (const juce::XmlElement& row)
    {
        return row.hasAttribute (partialStatisticsMark);
    }

    /** The edit dialog of one cell of the browser, asking again until the
        text fits the column; a changed text is written into the row, which
        is flagged modified. */
    void editInDialog (PregledBaze& browser, juce::XmlElement& row, int columnId);
} // namespace PregledBazeDetail
