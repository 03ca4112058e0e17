/*
 * Reorders a table's row elements by one column and, when partial statistics are on, closes each
 * run of equal values with a sub-total row. Old sub-totals go out before the sort and new ones
 * come in after it, because grouping looks only at neighbouring rows. A sub-total sits among the
 * data rows and is marked by its attributes.
 */
#include "PregledBaze.h"

#include "ui/browser/PregledBazeDetail.h"
#include "ui/browser/RowComparator.h"
#include "ui/browser/StatCore.h"

using namespace PregledBazeDetail;

//==============================================================================
void PregledBaze::setIgnoredRow (juce::XmlElement* row)
{
    if (row == nullptr)
        return;
    SQLtoXml::setBkgColour (row, juce::Colour::fromRGB (0, 128, 0).withAlpha (0.2f));
    SQLtoXml::setIgnStats (row);
}

void PregledBaze::setDelnaStatistika (juce::XmlElement* row, const juce::String& value, int columnId)
{
    if (row == nullptr)
        return;
    row->setAttribute ("delnastatistika_value", value);
    row->setAttribute (partialStatisticsMark, columnId);
}

juce::String PregledBaze::getDelnaStatistikaValue (const juce::XmlElement* row)
{
    return row != nullptr ? row->getStringAttribute ("delnastatistika_value") : juce::String();
}

int PregledBaze::getDelnaStatistikaColumn (const juce::XmlElement* row)
{
    // Zero covers both a null row and an unmarked one; JUCE does not allow it as a column id.
    return row != nullptr ? row->getIntAttribute (partialStatisticsMark, 0) : 0;
}

//==============================================================================
void PregledBaze::sortOrderChanged (int columnId, bool forwards)
{
    // JUCE's header reports 0 when no column is sorted, so there is no key.
    if (columnId == 0)
        return;

    removePartialStatistics();

    juce::Array<juce::XmlElement*> selected;
    const auto selection = table.getSelectedRows();
    for (int i = 0; i < selection.size(); ++i)
        if (auto* row = getRow (selection[i]))
            selected.add (row);
    table.deselectAllRows();

    const auto key = getAttributeNameForColumnId (columnId);
    if (auto* data = getData())
    {
        // The sort relinks the elements without deleting them, so the pointers in selected stay
        // valid. Direction -1 also reverses the tie-break: equal keys with ids 3 and 12 come out
        // as 12, 3.
        RowComparator (key, forwards ? 1 : -1).sortChildren (*data);
        reindexRows();
    }

    if (partialStatistics)
        insertPartialStatistics (key, columnId);

    // The table learns the new row count first, so every row can be selected again.
    updateTableContent();
    for (auto* row : selected)
    {
        const int index = indexOfRow (row);
        // The last argument keeps the rows selected so far; with true only the final one would
        // remain.
        if (index >= 0)
            table.selectRow (index, false, false);
    }
}

void PregledBaze::removePartialStatistics()
{
    removeRows ([] (const juce::XmlElement& row) { return isPartialStatisticsRow (row); });
}

void PregledBaze::insertPartialStatistics (const juce::String& key, int columnId)
{
    StatCore core;
    juce::String titleKey;
    if (columnSpec.valid)
        core.initMeasures (columnSpec, titleKey);

    juce::String groupValue;
    for (int i = 0; i < MySQLtoXml::getNumRows(); ++i)
    {
        auto* row = getRow (i);
        const auto value = row->getStringAttribute (key);
        if (i == 0)
            groupValue = value;
        if (value == groupValue)
            core.addRow (row);

        auto* next = getRow (i + 1);
        if (next != nullptr && next->getStringAttribute (key) == value)
            continue;

        auto total = std::make_unique<juce::XmlElement> (*row);
        // A copied row flag would make Save write or delete the sub-total row.
        for (auto* flag : {"inserted", "modified", "deleted"})
            total->removeAttribute (flag);

        setIgnoredRow (total.get());
        // The group's value gets its own attribute because the named columns are blanked next.
        setDelnaStatistika (total.get(), value, columnId);
        if (auto* columns = getColumns())
            for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
                if (column->getStringAttribute ("name").isNotEmpty())
                    total->setAttribute (column->getStringAttribute ("name"), juce::String());
        // Must follow the blanking, which would otherwise wipe results stored under column names.
        core.storeResults (total.get());

        if (titleKey.isNotEmpty() && columnSpec.valid)
        {
            // Only the first title measure receives the caption.
            for (int m = 0; m < columnSpec.measureNames.size(); ++m)
            {
                if (columnSpec.getMeasureKind (m) == StatCore::S_title)
                {
                    total->setAttribute (columnSpec.measureNames[m], juce::translate (titleKey));
                    break;
                }
            }
        }

        // With values A, A, B the first sub-total becomes row 2. Stepping i onto it lets the
        // loop's increment land on B, now row 3, whose own sub-total becomes row 4.
        insertRow (i + 1, std::move (total));
        ++i;
        if (auto* after = getRow (i + 1))
            groupValue = after->getStringAttribute (key);
        core.resetValues();
    }
}

void PregledBaze::showRows()
{
    // Sorting ends in updateTableContent, whose totals a long list pays for
    // row by row: they are computed once.
    auto& header = table.getHeader();
    if (header.getSortColumnId() != 0)
        sortOrderChanged (header.getSortColumnId(), header.isSortedForwards());
    else
        updateTableContent();
    // Comes last because sorting changes row positions.
    selectReferencedRow();
}
