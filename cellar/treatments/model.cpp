/*
 * Reads a bottle model from a browser row: without a row the id stays -1, while a row lacking the
 * attribute gives id 0.
 */
#include "model.h"

model model::fromXml (const juce::XmlElement* row)
{
    model record;
    if (row == nullptr)
        return record;

    record.id = row->getStringAttribute ("id").getIntValue();
    record.oznaka = row->getStringAttribute ("oznaka");
    record.volumen = row->getStringAttribute ("volumen").getDoubleValue();
    record.enota.id = row->getStringAttribute ("enotaid").getIntValue();
    record.enota.oznaka = row->getStringAttribute ("enota");
    return record;
}
