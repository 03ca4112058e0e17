#pragma once

#include "records/enota.h"

/**
    One bottle model of table `model`: a label, the content of one bottle and
    the unit of that content. Batches name their model, so the litres in one
    bottle are `volumen` x `enota.SI` x 1000. A plain value, copied into
    batches, rows and screens.
*/
class model
{
public:
    /** The empty record: id -1, empty texts, numbers 0, inactive. */
    model() = default;

    /** The model of a row of the bottle-model browser ("id", "oznaka",
        "volumen", "enotaid", "enota"); a missing number reads as 0. The unit's
        quantity bits and factor stay 0 and the model inactive, as the browser
        carries none of them. Without a row the empty record. */
    static model fromXml (const juce::XmlElement* row);

    /** -1 for no model; models 1 and below are not chosen by a batch. */
    int id = -1;
    juce::String oznaka;
    /** The content of one bottle, in the unit. */
    double volumen = 0.0;
    ::enota enota;
    bool active = false;
};
