/*
 * Fills a country from a result row and compares two countries field by field.
 */
#include "drzava.h"

drzava drzava::fromXml (const juce::XmlElement* row)
{
    drzava record;
    if (row == nullptr)
        return record;

    record.id = row->getIntAttribute ("id", 0);
    record.ime = row->getStringAttribute ("ime");
    record.kratica = row->getStringAttribute ("kratica");
    record.eu = row->getBoolAttribute ("eu", false);
    record.active = row->getBoolAttribute ("active", false);
    return record;
}

bool drzava::operator== (const drzava& other) const
{
    // A field added to the class has to be added here too, or records differing only in it count
    // as equal.
    return id == other.id && ime == other.ime && kratica == other.kratica && eu == other.eu && active == other.active;
}
