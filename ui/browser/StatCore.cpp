/*
 * Turns a column layout into a list of measures, gathers running values from rows and writes the
 * results as attributes of an XML element. The order of calls is initMeasures once, then for each
 * count resetValues, addRow per row and storeResults. The running values live in the measures
 * themselves, so a second count without a reset adds to the first. Ratios and differences gather
 * nothing from rows: updateDerived computes them from the results already written into the
 * element.
 */
#include "StatCore.h"

#include "data/system/MostrelLog.h"

namespace
{
    bool flagSet (const juce::XmlElement* row, const char* name)
    {
        return row->getBoolAttribute (name, false);
    }

    /** The row's value of the measure's column. The rows of one result hold
        their columns in one order, so the place found in one row is tried
        first in the next: a lookup by name compares the name with every
        attribute before it, for every measure of every row. */
    const juce::String& valueOf (const juce::XmlElement& row, StatCore::Measure& m)
    {
        // Out of range the name is empty, which no measure is called.
        if (m.position >= 0 && row.getAttributeName (m.position) == m.name)
            return row.getAttributeValue (m.position);

        // The remembered place did not match, so the row is searched and the new place kept for
        // the next one. A row without the column gives an empty text, which addRow reads as 0.0.
        const int count = row.getNumAttributes();
        for (int i = 0; i < count; ++i)
        {
            if (row.getAttributeName (i) == m.name)
            {
                m.position = i;
                return row.getAttributeValue (i);
            }
        }
        static const juce::String none;
        return none;
    }
} // namespace

void StatCore::initMeasures (const ColumnSpec& layout, juce::String& titleKey)
{
    // Returning before the clear means that a layout without measures leaves the earlier measures
    // in place.
    if (layout.measureNames.isEmpty())
        return;

    measures.clear();

    for (int i = 0; i < layout.measureNames.size(); ++i)
    {
        const auto& name = layout.measureNames[i];
        MostrelLog::write ("StatCore::initMeasures", "stats.name:" + name);

        const int kind = layout.getMeasureKind (i);
        switch (kind)
        {
            case S_label:
            case S_sum:
            case S_avg:
            case S_min:
            case S_max:
            {
                Measure m;
                m.name = name;
                m.kind = kind;
                measures.push_back (m);
                break;
            }
            case S_title:
                titleKey = layout.prefix + "stats_" + name;
                break;
            case S_dif:
            case S_ratio:
            {
                MostrelLog::write ("StatCore::initMeasures", "diff or ratio:stats.name:" + name);
                // The name carries its arguments: "share:profit:sales" becomes the measure share
                // with the arguments profit and sales. StringArray gives an empty text for an
                // index past its end, so "share:profit" has an empty secondArgument and is logged,
                // not added.
                juce::StringArray parts;
                parts.addTokens (name, ":", "");
                Measure m;
                m.name = parts[0];
                m.kind = kind;
                m.firstArgument = parts[1];
                m.secondArgument = parts[2];
                if (m.firstArgument.isNotEmpty() && m.secondArgument.isNotEmpty())
                    measures.push_back (m);
                else
                    MostrelLog::write ("StatCore::initMeasures",
                                       "ERROR: column name:" + name + " is S_ratio or S_dif  and need two arguments");
                break;
            }
            default:
                break;
        }
    }
}

bool StatCore::hasStats (const juce::String& name) const
{
    for (auto& m : measures)
        if (m.name == name)
            return true;
    return false;
}

StatCore::Measure StatCore::getStats (const juce::String& name) const
{
    for (auto& m : measures)
        if (m.name == name)
            return m;
    MostrelLog::write ("StatCore::getStats", "FATAL ERROR");
    return {};
}

int StatCore::getIndexOfStats (const juce::String& name) const
{
    for (size_t i = 0; i < measures.size(); ++i)
        if (measures[i].name == name)
            return (int) i;
    MostrelLog::write ("StatCore::getIndexOfStats", "FATAL ERROR");
    return -1;
}

void StatCore::addRow (const juce::XmlElement* row)
{
    if (measures.empty() || row == nullptr || flagSet (row, "deleted") || flagSet (row, "ign_stats"))
        return;

    for (auto& m : measures)
    {
        const auto& text = valueOf (*row, m);
        const double value = text.getDoubleValue();
        switch (m.kind)
        {
            case S_sum:
                // Added as decimals, 0.1 and 0.2 make 0.3, where doubles make 0.30000000000000004.
                // storeResults takes the result from total.
                m.total += Decimal::fromText (text);
                m.sum += value;
                ++m.count;
                break;
            case S_avg:
                // A row with an empty value counts as well: 4, empty and 2 give 6.0 / 3 = 2.
                m.sum += value;
                ++m.count;
                break;
            case S_min:
                // The test of count lets the first row set the value. Compared with the starting
                // 0.0 alone, rows of 5 and 3 would give a minimum of 0, not 3.
                if (m.count == 0 || value < m.value)
                    m.value = value;
                ++m.count;
                break;
            case S_max:
                if (m.count == 0 || value > m.value)
                    m.value = value;
                ++m.count;
                break;
            default:
                break;
        }
    }
}

void StatCore::storeResults (juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    // Derived measures read their arguments back from the element, so their indices are set aside
    // until the plain results are written. Differences come last and can therefore use finished
    // ratios.
    juce::Array<int> ratios, differences;
    for (size_t i = 0; i < measures.size(); ++i)
    {
        const auto& m = measures[i];
        switch (m.kind)
        {
            case S_sum:
                // The exact sum as the number it is: its shortest text is the decimal itself.
                element->setAttribute (m.name, m.total.toSqlText().getDoubleValue());
                break;
            case S_avg:
                // With no counted row the average is written as 0.0 instead of dividing by zero.
                element->setAttribute (m.name, m.count == 0 ? 0.0 : m.sum / m.count);
                break;
            case S_min:
            case S_max:
                element->setAttribute (m.name, m.value);
                break;
            case S_ratio:
                ratios.add ((int) i);
                break;
            case S_dif:
                differences.add ((int) i);
                break;
            default:
                break;
        }
    }

    for (int i : ratios)
        updateRatio (i, element);
    for (int i : differences)
        updateDif (i, element);
}

bool StatCore::updateRatio (int index, juce::XmlElement* element)
{
    juce::Array<int> chain;
    updateDerived (index, element, S_ratio, chain);
    return true;
}

bool StatCore::updateDif (int index, juce::XmlElement* element)
{
    juce::Array<int> chain;
    updateDerived (index, element, S_dif, chain);
    return true;
}

// Computes the arguments depth first, then the measure itself. chain holds the indices being
// computed from the outermost call down to this one. The return value is false just for a loop,
// and it travels up so that the measures depending on it stay unwritten: with a = b / c and b = a
// / d, asking for a meets a again below b, and neither is written. A wrong index or an unknown
// argument name ends this measure but returns true.
bool StatCore::updateDerived (int index, juce::XmlElement* element, int kind, juce::Array<int>& chain)
{
    const char* tag = kind == S_ratio ? "StatCore::updateRatio" : "StatCore::updateDif";

    if (index < 0 || index >= (int) measures.size())
    {
        MostrelLog::write (tag, "ERROR: wrong index:" + juce::String (index));
        return true;
    }

    const auto& m = measures[(size_t) index];
    // This also ends the recursion: an argument that is a plain measure, or a derived one of the
    // other kind, is not computed here, and the caller reads it from the element as it stands.
    if (m.kind != kind || m.firstArgument.isEmpty() || m.secondArgument.isEmpty() || element == nullptr)
        return true;

    // A measure that is already being computed further up this chain would
    // recurse without end: the whole chain is left unwritten.
    if (chain.contains (index))
    {
        MostrelLog::write (tag, "ERROR: measure " + m.name + " refers back to itself");
        return false;
    }
    chain.add (index);

    const int i1 = getIndexOfStats (m.firstArgument);
    if (i1 < 0)
    {
        MostrelLog::write (tag, "ERROR: probably typo of arg1 name:" + m.firstArgument);
        chain.removeLast();
        return true;
    }
    bool sound = updateDerived (i1, element, kind, chain);

    const int i2 = getIndexOfStats (m.secondArgument);
    if (i2 < 0)
    {
        MostrelLog::write (tag, "ERROR: probably typo of arg2 name:" + m.secondArgument);
        chain.removeLast();
        return true;
    }
    // The call stands before && so that the second argument is computed even when the first one
    // failed.
    sound = updateDerived (i2, element, kind, chain) && sound;
    // Taken off once both arguments are done, so a measure used by two branches is not mistaken
    // for a loop.
    chain.removeLast();

    if (!sound)
        return false;

    const auto& self = measures[(size_t) index];
    const double a = element->getStringAttribute (measures[(size_t) i1].name).getDoubleValue();
    const double b = element->getStringAttribute (measures[(size_t) i2].name).getDoubleValue();

    // A divisor of zero, or one whose attribute is missing or empty, gives a ratio of 0.0.
    if (kind == S_ratio)
        element->setAttribute (self.name, b == 0.0 ? 0.0 : a / b);
    else
        element->setAttribute (self.name, a - b);

    return true;
}

void StatCore::resetValues()
{
    // The remembered position may stay, since valueOf checks the name at that place before using
    // it. With count back at 0, the next row sets minimum and maximum afresh.
    for (auto& m : measures)
    {
        m.sum = 0.0;
        m.total = {};
        m.value = 0.0;
        m.count = 0;
    }
}
