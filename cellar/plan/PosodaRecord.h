#pragma once

#include "KletRecord.h"
#include "tipizacija.h"

#include "cellar/Quantity.h"
#include "partners/DDVRecord.h"

/**
    The vessel query: one row per vessel with the vessel's columns, its typing
    and what it holds. Callers append their condition, " WHERE posoda.klet = "
    + id + " AND posoda.active = 1 GROUP BY posoda.id ORDER BY posoda.pozz" for
    a cellar or " WHERE posoda.id=" + id for one vessel (the aggregate then
    gives exactly one row, all NULL when there is no such vessel).

    An untyped vessel shows the variety and colour of some wine it holds and
    the oldest vintage among them; a typed one its typing. The aliases z1..z3,
    v1..v3, s1 and s2 are the ones WineTransfer::addLockTables locks, so the
    query runs inside a locked stock posting.
*/
inline constexpr const char* sqlPosoda =
    "SELECT posoda.id AS id, posoda.klet AS klet, posoda.volumen AS volumen, posoda.pozx AS pozx,"
    " posoda.pozy AS pozy, posoda.pozz AS pozz, posoda.cena AS cena, posoda.tip AS tip, posoda.ddv AS ddv,"
    " posoda.oznaka AS oznaka, posoda.active AS active, tipizacija.id AS tipizacija,"
    " tipizacija.sorta AS tipizacijasorta, tipizacija.letnik AS tipizacijaletnik,"
    " tipizacija.kvaliteta AS tipizacijakvalitetaid, kvaliteta.oznaka AS tipizacijakvalitetaoznaka,"
    " IF(sorta.id IS NULL OR sorta.id<2,"
    " (SELECT s1.sorta FROM zaloga AS z1 LEFT JOIN vino AS v1 ON v1.id=z1.vino LEFT JOIN sorta AS s1 ON s1.id=v1.sorta"
    " WHERE z1.volumen>0 AND z1.posoda=posoda.id LIMIT 1), sorta.sorta) AS sorta,"
    " IF(sorta.id IS NULL OR sorta.id<2,"
    " (SELECT MIN(v2.letnik) FROM zaloga AS z2 LEFT JOIN vino AS v2 ON v2.id=z2.vino"
    " WHERE z2.volumen>0 AND z2.posoda=posoda.id), tipizacija.letnik) AS letnik,"
    " IF(sorta.id IS NULL OR sorta.id<2,"
    " (SELECT s2.barva FROM zaloga AS z3 INNER JOIN vino AS v3 ON v3.id=z3.vino INNER JOIN sorta AS s2 ON "
    "s2.id=v3.sorta"
    " WHERE z3.volumen>0 AND z3.posoda=posoda.id LIMIT 1), sorta.barva) AS barva,"
    " SUM(zaloga.volumen) AS zaloga"
    " FROM posoda LEFT JOIN zaloga ON zaloga.posoda = posoda.id"
    " LEFT JOIN tipizacija ON tipizacija.id = posoda.tipizacija"
    " LEFT JOIN kvaliteta ON kvaliteta.id = tipizacija.kvaliteta"
    " LEFT JOIN sorta ON sorta.id=tipizacija.sorta";

/**
    One vessel (a barrel, tank, egg...) as every screen that works with vessels
    holds it: a row of the vessel query (sqlPosoda). A plain value, copied
    freely; the static operations that re-read and record a vessel are members
    of the widget class Posoda.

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
    /** Variety name, vintage and ARGB colour of the content (see sqlPosoda). */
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
