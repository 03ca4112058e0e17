#pragma once

#include "serija.h"

#include "ui/browser/PregledBaze.h"

#include <memory>

/**
    The composition of batches (table `kompozicija`): which wine from which
    vessel went into a batch and how many litres, one row per batch, wine and
    vessel. As a component, the table of a composition query: variety, vintage,
    plot, grower, share of the batch in percent, litres, and the batch, model,
    vessel and cellar they belong to. Message thread only.
*/
class Kompozicija : public PregledBaze
{
public:
    /** The table over the query (getSql with a condition); editing off. */
    explicit Kompozicija (const juce::String& query);
    ~Kompozicija() override;

    /** The composition query without a condition; it ends with a blank. */
    static juce::String getSql();

    /** The column layout: header keys "pregledbazekompozicija_" + column. */
    static const ColumnSpec& getLayout();

    /** Adds litres of wine from vessel to the batch's row for the three, which
        then holds the sum with two decimals. Ids of 0 or below and a negative
        volume are refused with nothing written. Runs on data (inside its locked
        section, if any) or on a connection of its own when null. */
    static bool dodajVino (int serijaId, int vinoId, double volumen, int posodaId, SQLtoXml* data);
};

/** The composition tab of a batch: variety, vintage, plot, grower and share,
    the largest volume first. The caller owns it. */
std::unique_ptr<Kompozicija> createKompozicija (const serija& batch);
