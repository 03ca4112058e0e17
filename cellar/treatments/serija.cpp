/*
 * Reads a batch from a browser row, describes it in one line and lists the tables to lock for it.
 * The row flattens variety, model and unit into single attributes, which are sorted back into the
 * nested records here.
 */
#include "serija.h"

#include "data/session/TableLocks.h"
#include "data/values/NumberFormat.h"
#include "data/session/SQLtoXml.h"

serija serija::fromXml (const juce::XmlElement* row)
{
    serija batch;
    if (row == nullptr)
        return batch;

    batch.id = row->getStringAttribute ("id").getIntValue();
    batch.oznaka = row->getStringAttribute ("oznaka");
    batch.letnik = row->getStringAttribute ("letnik").getIntValue();
    batch.sorta.id = row->getStringAttribute ("sortaid").getIntValue();
    batch.sorta.sorta = row->getStringAttribute ("sorta");
    batch.model.id = row->getStringAttribute ("modelid").getIntValue();
    batch.model.volumen = row->getStringAttribute ("volumen").getDoubleValue();
    batch.model.enota.oznaka = row->getStringAttribute ("modelenota");
    // The factor turns the content into litres: 0.75 x 0.001 x 1000 = 0.75.
    batch.model.enota.SI = row->getStringAttribute ("modelenotaSI").getDoubleValue();
    batch.kvaliteta = row->getStringAttribute ("kvalitetaid").getIntValue();
    batch.stevilo = row->getStringAttribute ("stevilo").getIntValue();
    return batch;
}

juce::String serija::getText (const serija& batch)
{
    // formatNumber rounds halves away from zero; the text always has a point.
    const auto volume = formatNumber (batch.model.volumen, 2).replace (juce::translate ("decimalna_vejica"), ".");
    // Variety "Merlot", 0.75, unit "l", year 2020 and label "A1" give "Merlot, 0.75l, 2020-A1".
    return batch.sorta.sorta + ", " + volume + batch.model.enota.oznaka + ", " + juce::String (batch.letnik) + "-"
           + batch.oznaka;
}

void serija::addLockTables (TableLocks& tables)
{
    // The records nested in a batch have tables of their own, so these are listed with it.
    for (auto* table : {"serija", "sorta", "model", "enota", "kvaliteta"})
        tables.addWriteLock (table);
}
