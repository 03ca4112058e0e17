#pragma once

#include "KletRecord.h"
#include "tipizacija.h"

#include "cellar/Quantity.h"
#include "partners/DDVRecord.h"

/**
    One vessel (a barrel, tank, egg...) as every screen that works with vessels
    holds it: a row of the vessel query (PosodaColumns::vesselQuery). A plain
    value, copied freely. Every read again, write and change record of a
    vessel's row goes through PosodaStore, which writes the columns of
    PosodaColumns' one list.

    Vessel types (`tip`): 2 "Sod", 3 "Cisterna", 4 "Cisterna2", 5 "Sod2",
    6 "Plavnik", 7 "Nomblot", 8 "Jajce"; the drawing of a type is the vessel
    icon tip - 2.
*/
class posoda
{
public:
    /** The empty vessel: id -1, no cellar (-1), numbers 0, typing -1 with
        quality -1, VAT rate -1, type 2, inactive. */
    posoda() = default;

    /** The vessel of a row of the vessel query; without a row the empty vessel.
        A missing attribute reads as -99 (id, klet, pozz, ddv), -99.0 (volumen,
        zaloga, pozx, pozy, cena), 1 (tipizacija and its variety), 2 (its
        quality), 0 (vintages, barva), 2 (tip), empty or false; a present one as
        the number or flag its text starts with, so SQL NULL reads as 0, empty
        or false. A typed vessel's typing takes the row's variety name and
        colour. */
    static posoda fromXml (const juce::XmlElement* row);

    /** True when the two records are equal field by field (positions to 0.001,
        capacity, stock and price to 1e-6); the first difference is logged. */
    static bool compare (posoda a, posoda b);

    /** The one-line text of the vessel's content for pickers and editors: the
        translated "prazna posoda" for an empty vessel (no variety, or under
        0.01 L), otherwise the variety, "(T)" when typed, the vintage, the
        stock and the capacity. */
    static juce::String getText (const posoda& vessel);

    /** Whether the vessel's typing declares a variety. */
    bool isTyped() const noexcept { return tipizacija.isTyped(); }

    /** Whether getText and the widget show it as empty: no variety, or less
        than 0.01 L. */
    bool isEmpty() const noexcept { return sorta.isEmpty() || zaloga < 0.01; }

    /** The stock as the postings and the forms' limits count it, to the hundredth. */
    Quantity getStock() const noexcept { return Quantity::fromLitres (zaloga); }

    /** The capacity less the stock, to the hundredth (below 0 in an overfilled vessel). */
    Quantity getFreeSpace() const noexcept { return Quantity::fromLitres (volumen) - getStock(); }

    int id = -1;
    /** The label, unique among the active vessels of its cellar. */
    juce::String oznaka;
    ::klet klet;
    /** Capacity in litres. */
    double volumen = 0.0;
    /** Stock in litres: the sum of the vessel's `zaloga` rows. */
    double zaloga = 0.0;
    /** Top-left corner on the cellar plan in plan units (a pixel at zoom 10). */
    double pozx = 0.0, pozy = 0.0;
    /** Stacking index on the plan, 0 at the bottom. */
    int pozz = 0;
    ::tipizacija tipizacija;
    /** Variety name, vintage and ARGB colour of the content (see PosodaColumns::vesselQuery). */
    juce::String sorta;
    int letnik = 0;
    int barva = 0;
    /** The price entered in the vessel form. */
    double cena = 0.0;
    /** Only the id is read here. */
    ::ddv ddv;
    int tip = 2;
    /** False once the vessel is deleted; rows are never removed. */
    bool active = false;
};
