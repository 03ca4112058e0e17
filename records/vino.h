#pragma once

#include "parcela.h"
#include "sorta.h"

/**
    One wine of the cellar book (table `vino`): a variety, a vintage and the
    plot the grapes came from, and, as a screen holds it, its share and volume
    in one vessel. A wine is identified by plot, variety and vintage. A plain
    value: every copy is independent of its source.
*/
class vino
{
public:
    /** The empty wine: id -1, an empty variety and plot, numbers 0, flags false. */
    vino() = default;

    /** The wine of one row of the wine query ("vinoid", "vactive", "sortaid",
        "sorta", "sactive", "letnik", "volumen", "razmerje", "vime",
        "parcelaid", "parcela", "pactive"). A missing "vinoid" reads as 0, a
        missing "sortaid" or "parcelaid" as 1 (no variety, no plot); the other
        fields keep the empty record's values when missing. Without a row it
        logs an error and returns the empty wine. The wine browser reads its
        rows through it. */
    static vino interpretXml (const juce::XmlElement* row);

    /** -1 in the empty record; below 1 means no wine. */
    int id = -1;
    ::sorta sorta;
    int letnik = 0;
    ::parcela parcela;
    bool active = false;
    /** The wine's share of its vessel in percent. */
    double razmerje = 0.0;
    /** The wine's volume in its vessel in litres, or a quantity typed in a stock form. */
    double volumen = 0.0;
};
