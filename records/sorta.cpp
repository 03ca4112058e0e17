/*
 * Reads a grape variety from a result row and compares varieties.
 */
#include "sorta.h"

::sorta sorta::fromXml (const juce::XmlElement* row)
{
    ::sorta record;
    if (row == nullptr)
        return record;

    // getIntValue reads the number at the start of a text and gives 0 for none.
    record.id = row->getStringAttribute ("id").getIntValue();
    record.sorta = row->getStringAttribute ("sorta");
    record.okrajsano = row->getStringAttribute ("okrajsano");
    record.barva = row->getStringAttribute ("barva").getIntValue();
    record.tip = row->getStringAttribute ("tip").getIntValue();
    record.active = row->getBoolAttribute ("active", false);
    return record;
}

// Within the class the bare word sorta means the name field, so the type has to be written
// ::sorta; without the leading colons the parameter would not compile.
bool sorta::operator== (const ::sorta& other) const
{
    return id == other.id && sorta == other.sorta && okrajsano == other.okrajsano && barva == other.barva
           && tip == other.tip && active == other.active;
}
