/*
 * Shows which wines went into a batch and records new ones. The table side joins kompozicija with
 * its batch, wine, plot, vessel and cellar, and createKompozicija narrows that query to one batch.
 * The writing side, dodajVino, folds whatever rows exist for a batch, wine and vessel into one row
 * with the new total.
 */
#include "Kompozicija.h"

#include "cellar/Quantity.h"
#include "data/values/Decimal.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    // razmerje is the wine's share of the bottled volume in percent. With 75 litres, 200 bottles,
    // a model volumen of 0.75 and an SI of 0.001: 75/0.75/0.001 is 100000, times 1e-3 is 100
    // bottles' worth, over 200 is 0.5, times 1e2 is 50.
    const char* const compositionQuery =
        "SELECT s.sorta AS sorta,v.letnik AS vletnik,p.ime AS parcela,vin.ime AS vinogradnik,"
        "k.volumen/m.volumen/e.SI*1e-3/se.stevilo*1e2 AS razmerje,k.volumen AS volumen,se.oznaka AS serija,"
        "se.letnik AS seletnik,m.oznaka AS model,m.volumen || e.oznaka AS modelvolumen,se.datum AS datumpolnjenja,"
        "se.stevilo AS steviloserije,po.oznaka AS posoda,kl.ime AS klet,k.serija AS serijaid,k.vino AS vinoid,"
        "k.posoda AS posodaid,se.model AS modelid FROM kompozicija AS k LEFT JOIN serija AS se ON k.serija=se.id "
        "LEFT JOIN model AS m ON se.model=m.id LEFT JOIN enota AS e ON m.enota=e.id LEFT JOIN vino AS v ON "
        "v.id=k.vino LEFT JOIN sorta AS s ON s.id=v.sorta LEFT JOIN parcela AS p ON p.id=v.parcela LEFT JOIN "
        "stranka AS vin ON vin.id=p.vinogradnik LEFT JOIN posoda AS po ON po.id=k.posoda LEFT JOIN klet AS kl ON "
        "kl.id=po.klet ";

    // Column ids are places in the select list above, counted from 1: razmerje is 5, volumen 6 and
    // klet 14. Moving a column in the query means changing these too.
    constexpr int volumenColumn = 6;
    constexpr int lastShownColumn = 5;
    constexpr int lastColumn = 14;

    juce::String quotedInt (int value)
    {
        return "'" + juce::String (value) + "'";
    }
} // namespace

juce::String Kompozicija::getSql()
{
    return compositionQuery;
}

const ColumnSpec& Kompozicija::getLayout()
{
    static const ColumnSpec layout (
        "pregledbazekompozicija_", {"serijaid", "vinoid", "posodaid", "modelid"},
        {"sorta", "vletnik", "parcela", "vinogradnik", "razmerje", "volumen", "serija", "seletnik", "model",
         "modelvolumen", "datumpolnjenja", "steviloserije", "posoda", "klet"},
        {6, 20, 6, 6, 16, 14, 2, 20, 2, 2, 22, 20, 2, 2}, {15, 5, 10, 15, 10, 10, 5, 10, 15, 10, 15, 15, 15, 15});
    return layout;
}

Kompozicija::Kompozicija (const juce::String& query) : PregledBaze (query, 0, getLayout()) {}

Kompozicija::~Kompozicija() = default;

namespace
{
    // The litres as the decimal they were written as, rounded to the
    // hundredth by the money's rule: 1.005 is 1.01 and 2.675 is 2.68, not
    // what the binary fractions just below them round to.
    Quantity toHundredth (double litres)
    {
        // After rounding, the units are a whole number of hundredths, so the integer division
        // loses nothing: 2.675 becomes 2.68 and then 268 hundredths.
        return Quantity::fromHundredths (Decimal::fromDouble (litres).rounded (Quantity::decimals).getUnits()
                                         / (Decimal::unitsPerOne / 100));
    }
} // namespace

bool Kompozicija::dodajVino (int serijaId, int vinoId, double volumen, int posodaId, SQLtoXml* data)
{
    constexpr const char* tag = "Kompozicija::dodajVino";
    if (serijaId <= 0)
    {
        MostrelLog::write (tag, "ERROR: napaka serija:" + juce::String (serijaId));
        return false;
    }
    if (vinoId <= 0)
    {
        MostrelLog::write (tag, "ERROR: napaka vino:" + juce::String (vinoId));
        return false;
    }
    if (posodaId <= 0)
    {
        MostrelLog::write (tag, "ERROR: napaka posoda:" + juce::String (posodaId));
        return false;
    }
    if (volumen < 0)
    {
        MostrelLog::write (tag, "ERROR: napaka volumen:" + juce::String (volumen));
        return false;
    }

    // Keeps a private connection alive until the method returns; data points to the connection in
    // use either way, so the read, the delete and the insert share it.
    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }

    const auto triple = " serija=" + juce::String (serijaId) + " AND vino=" + juce::String (vinoId)
                        + " AND posoda=" + juce::String (posodaId);

    // With no rows for the three the sum is NULL, which sorts after -1.
    double previous =
        data->sqlQueryOneDouble ("SELECT ga.vol FROM (SELECT SUM(volumen) AS vol FROM kompozicija WHERE" + triple
                                 + " UNION ALL SELECT -1 AS vol) ga ORDER BY ga.vol DESC LIMIT 1");
    // A failed read must not pass for a sum: the rows would be deleted and replaced by a wrong
    // total.
    if (!data->isOk())
    {
        MostrelLog::write (tag, "ERROR: ni odgovora iz baze:" + juce::String (volumen));
        return false;
    }

    // Below 0 means there was no row, so there is nothing to delete. A sum of 0 still means rows
    // exist. With rows of 12.50 and 3.25 the sum is 15.75; adding 10 deletes both and inserts one
    // row of 25.75.
    if (previous < 0)
        previous = 0;
    else if (!data->sqlQueryNA ("DELETE FROM kompozicija WHERE " + triple))
    {
        MostrelLog::write (tag, "ERROR: brisanje vrstic ni uspelo:" + juce::String (previous));
        return false;
    }

    // Each part is rounded before the addition, so 1.005 added to a stored 1.01 gives 2.02.
    return data->sqlQueryNA ("INSERT INTO kompozicija(serija,vino,volumen,posoda) VALUES(" + quotedInt (serijaId) + ","
                             + quotedInt (vinoId) + ",'" + (toHundredth (volumen) + toHundredth (previous)).toSql()
                             + "'," + quotedInt (posodaId) + ")");
}

std::unique_ptr<Kompozicija> createKompozicija (const serija& batch)
{
    auto table = std::make_unique<Kompozicija> (Kompozicija::getSql() + " WHERE se.id=" + juce::String (batch.id));
    auto& header = table->getTable().getHeader();
    // Sorts descending by a column that the loop below hides: volumen is 6 and only 1 to 5 stay
    // visible.
    header.setSortColumnId (volumenColumn, false);
    for (int id = 1; id <= lastColumn; ++id)
        header.setColumnVisible (id, id <= lastShownColumn);
    return table;
}
