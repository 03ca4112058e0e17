#pragma once

#include <juce_core/juce_core.h>

class MySQLtoXml;

/**
    The arithmetic of a wine line that brings bulk wine into a vessel, over the
    rows of a result tree alone: each row is a wine, either one the vessel holds
    (its base `volumen_orig` is its volume there) or one the line adds (flagged
    `inserted`, its base the volume entered). The part of the line's quantity
    that the added wines do not cover is spread over all wines by their shares
    (`razmerje`, percent of the bases) into `dodano`, and `volumen` becomes each
    wine's litres in the line. Rows flagged deleted are left alone; a missing
    attribute reads as 0. Plain functions; any thread that owns the rows.
*/
struct WineShares
{
    /** Gives every live row its share of the summed bases as `razmerje`, two
        decimals with the translated separator. When the bases sum to 0 (the
        wines all hold nothing), every live row gets an even share. */
    static void updateRazmerje (MySQLtoXml& rows);

    /** Sets every live row's `volumen` to its `dodano`, plus its base for an
        added wine (a row without a base first takes its `volumen` as base), and
        returns the line's total, all to the hundredth. */
    static double updateVolumen (MySQLtoXml& rows);

    /** Spreads what the requested quantity leaves beside the added wines over
        the live rows in proportion to their bases, in exact hundredths
        (Razdelitev::sorazmerno): the parts add up to it, none is negative and
        each lies within 0.01 of its exact proportion. Each row's `razmerje`
        then shows its part's share of that rest. A request below the added
        wines' total changes no row and returns that total; otherwise the new
        line total (the request, to the hundredth). */
    static double updateDodano (MySQLtoXml& rows, double requested);

    /** A share as the grid shows it, with either decimal separator. */
    static double readShare (const juce::XmlElement& row);

    /** The program's rounding to hundredths (halves away from zero). */
    static double round2 (double value);

    /** A number attribute written at full precision with a point; 0 when missing. */
    static double readNumber (const juce::XmlElement& row, const char* name);
    static void writeNumber (juce::XmlElement& row, const char* name, double value);
};
