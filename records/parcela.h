#pragma once

#include "drzava.h"
#include "stranka.h"

/**
    One vineyard plot of table `parcela`: its name, its grower, its register
    identifier (GERK) and its country. A wine names the plot its grapes came
    from. A plain value, copied into and out of screens.
*/
class parcela
{
public:
    /** The empty record: id -1, empty texts, an empty grower and country,
        active false. */
    parcela() = default;

    /** The record of one row of the plot query (columns "parcelaid",
        "parcela", "strankaid", "vime", "vnaslov", "gerkpid", "drzavaid",
        "drzavaime", "drzavakratica", "drzavaeu", "active"). Texts are taken as
        they stand, numbers as the whole number the text starts with, flags
        true when the text starts with 1, t, T, y or Y; a missing column reads
        as empty, 0 or false. So a plot without a country gets country id 0. */
    explicit parcela (const juce::XmlElement& row);

    /** The record of a row, or, without one, the start of a new plot: id -1, no
        grower (id -1) and the home country (185, "Slovenija"). */
    static parcela fromXml (const juce::XmlElement* row);

    /** Equal when id, name, grower (every field), GERK id, country (every
        field) and the active flag are equal. */
    bool operator== (const parcela& other) const;
    bool operator!= (const parcela& other) const { return !(*this == other); }

    int id = -1;
    juce::String ime;
    /** The grower who owns the plot; of it the plot fills id, name and settlement. */
    stranka vinogradnik;
    juce::String gerkpid;
    ::drzava drzava;
    bool active = false;
};
