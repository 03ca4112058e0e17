/*
 * Owns a computed result set and searches its rows one after the other for a number in a given
 * column.
 */
#include "Pregled.h"

#include "data/system/MostrelLog.h"

Pregled::Pregled (SQLtoXml* sourceObject) : source (sourceObject) {}

Pregled::~Pregled() = default;

void Pregled::setData (std::unique_ptr<SQLtoXml> resultSet)
{
    data = std::move (resultSet);
}

juce::XmlElement* Pregled::getRowByReference (const juce::String& column, int value) const
{
    // Because a missing attribute reads as 0, a search for 0 also stops at a row without that
    // column.
    if (data != nullptr)
        for (auto* row : data->getRows())
            if (row->getIntAttribute (column, 0) == value)
                return row;

    MostrelLog::write ("Pregled::getRowByReference",
                       "WARNING: nisem nasel vrednosti " + juce::String (value) + " v stolpcu " + column);
    return nullptr;
}
