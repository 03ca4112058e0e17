/*
 * Builds a browser with no column layout and hides header columns by the table column they come
 * from: the constructor walks the COLUMN children of getColumns() once and switches off the header
 * column at the same place.
 */
#include "SpecialPregledBaze.h"

#include "data/system/MostrelLog.h"

SpecialPregledBaze::SpecialPregledBaze (const juce::String& query, int mode) : PregledBaze (query, mode, ColumnSpec())
{
    auto& header = table.getHeader();
    if (auto* columns = getColumns())
    {
        int position = 0;
        for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
        {
            // Column ids in the header start at 1, so position is raised before it is used: the
            // second COLUMN child is column 2.
            ++position;
            const auto originalName = column->getStringAttribute ("org_name");
            MostrelLog::writeFormatted ("SpecialPregledBaze::SpecialPregledBaze", "here %d %s", position,
                                        originalName.toRawUTF8());
            if (originalName == "id" || originalName == "active")
                header.setColumnVisible (position, false);
            else
                MostrelLog::write ("SpecialPregledBaze::SpecialPregledBaze", "doesnt contains");
        }
    }
    header.setStretchToFitActive (true);
}
