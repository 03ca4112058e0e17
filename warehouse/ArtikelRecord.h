#pragma once

#include "tip.h"

#include "data/values/DateTime.h"
#include "partners/DDVRecord.h"
#include "records/enota.h"

/**
    One article of table `artikel`: what a stored lot holds and a document
    line sells. Type 2 is made from a wine batch (`link` is the batch), type 4
    is the wine of a vessel (`link` the vessel, `link2` its typing); other
    stored-lot types have `link` 1 and `link2` 0. Articles are versioned: a
    row a newer version replaced stays with `active` 0. A plain value.
*/
class artikel
{
public:
    /** The empty article: id -1, empty texts, numbers 0, inactive, created now. */
    artikel() = default;

    int id = -1;
    juce::String ime;
    int link = 0;
    int link2 = 0;
    /** The price of one piece. */
    double cena = 0.0;
    /** Of the VAT rate only the id and the rate are read here. */
    ::ddv ddv;
    ::enota enota;
    /** 1 for the articles of the stored-lot forms. */
    int parent = 0;
    /** Of the type only the id is read and written here. */
    ::tip tip;
    DateTime datumkreiranja;
    bool active = false;
};
