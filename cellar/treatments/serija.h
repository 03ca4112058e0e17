#pragma once

#include "model.h"

#include "records/sorta.h"

class SQLtoXml;
class TableLocks;

/**
    One batch of table `serija`: a bottled lot of wine with its label,
    vintage, number of bottles, variety, bottle model and wine quality. Live
    batches have `active` 1; a deleted batch keeps its row with 0. A plain
    value, copied freely into and out of screens and listener slots.
*/
class serija
{
public:
    /** The empty batch: id -1, empty texts, numbers 0, an empty variety and model. */
    serija() = default;

    /** The batch of a row of the batch query: "id", "oznaka", "letnik",
        "sortaid" and "sorta" (the variety's id and name), "modelid",
        "volumen", "modelenota" and "modelenotaSI" (the model's id, content,
        unit label and unit factor), "kvalitetaid", "stevilo". A missing
        number reads as 0, a missing text as empty; the model's label is not
        read. Without a row the empty batch. */
    static serija fromXml (const juce::XmlElement* row);

    /** The batch as the forms and lists show it: variety, ", ", the model's
        content with two decimals and a point directly followed by its unit,
        ", ", vintage, "-", label; e.g. "Malvazija, 0.75l, 2016-12". */
    static juce::String getText (const serija& batch);

    /** Adds "serija", "sorta", "model", "enota" and "kvaliteta" to the data
        object's write-lock list, so that a batch can be re-read and its count
        raised inside the caller's locked section; locks nothing. */
    static void addLockTables (TableLocks& tables);

    /** -1 in the empty batch. */
    int id = -1;
    juce::String oznaka;
    int letnik = 0;
    /** Of the variety only the id and the name are filled. */
    ::sorta sorta;
    ::model model;
    /** The quality's id (table `kvaliteta`). */
    int kvaliteta = 0;
    /** The number of bottles; always a whole number. */
    double stevilo = 0.0;
};
