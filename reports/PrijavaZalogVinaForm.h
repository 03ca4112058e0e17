#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/**
    What the wine stock declaration form prints, gathered from the declaration
    rows grouped by market, quality, vintage and colour: the home wine by
    quality group, vintage and colour, the totals of wine from other member
    states and from outside the EU. Rows of an unknown colour or market, and
    home rows of a quality the form has no group for, are logged and left out.

    Litres are always added, never replaced: home rows are binned by their
    quality id while the query groups them by the quality's label, so two
    rows may fall into one cell. Message thread only (it reads translations).
*/
class PrijavaZalogVinaForm
{
public:
    /** One home quality group: its vintages in the order met and the white
        and red litres of each. */
    struct Group
    {
        int qualityId = 0;
        const char* headingKey = "";
        juce::Array<int> vintages;
        juce::Array<double> white, red;
    };

    struct Litres
    {
        double white = 0.0, red = 0.0;
    };

    /** Reads the rows (trg, kakovostid, leto, barva, volumen). */
    explicit PrijavaZalogVinaForm (const std::vector<juce::XmlElement*>& rows);

    /** The most vintages of one group: the grid's rows. */
    int getGridRows() const;

    /** The groups of the form, in its order: qualities 2, 4, 1 and 0. */
    std::array<Group, 4> home;

    /** The four EU groups; the rows carry no origin label, so all of their
        wine is in the last group. */
    std::array<Litres, 4> eu;
    static const std::array<const char*, 4> euHeadingKeys;

    Litres outsideEu;
};
