#include "PorociloProdajaVinaTrgi.h"

namespace
{
    /** The colour of a variety of that alias: white 1, red 0, else empty. */
    juce::String colourOf (const char* alias)
    {
        const juce::String a (alias);
        return "CASE WHEN " + a + ".tip=" + juce::String (1) + " THEN '{belovino}' WHEN " + a
               + ".tip=" + juce::String (0) + " THEN '{rdecevino}' ELSE '' END";
    }

    // Home is country 185; a buyer elsewhere in the EU is the EU market.
    const char* const market =
        "CASE WHEN d.id=185 THEN d.ime ELSE CASE WHEN d.eu=1 THEN 'EU' ELSE 'Izvoz (' || d.kratica || ')' END END "
        "AS trg,d.kratica AS kratica";

    const char* const lineNet =
        "ROUND(p.cena * p.kolicina * (1.0-r.popust*1e-2)*(1.0-p.popust*1e-2)+1e-12,2) AS pznesek";

    const char* const batchAndBuyer =
        " LEFT JOIN serija AS ser ON ser.id=a.link LEFT JOIN kvaliteta AS k ON k.id=ser.kvaliteta LEFT JOIN sorta AS "
        "s ON s.id=ser.sorta LEFT JOIN model AS m ON m.id=ser.model LEFT JOIN enota AS e ON e.id=m.enota LEFT JOIN "
        "racun AS r ON p.racun=r.id LEFT JOIN glavna AS g ON g.id=r.glavna LEFT JOIN stranka AS kupec ON "
        "kupec.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=kupec.drzava";
} // namespace

const juce::String& PorociloProdajaVinaTrgi::sqlTemplate()
{
    static const juce::String text =
        "SELECT kakovost,barva,trg,GROUP_CONCAT(DISTINCT kratica) AS drzava,SUM(pvolumen) AS volumen,SUM(pznesek) AS "
        "znesek,ROUND(SUM(pznesek)/SUM(pvolumen)+1e-12,4) AS pcena FROM ";
    return text;
}

const juce::String& PorociloProdajaVinaTrgi::sqlPostavke()
{
    static const juce::String text =
        "SELECT k.oznaka AS kakovost," + colourOf ("s") + " AS barva," + market
        + ", p.kolicina * m.volumen * e.SI * 1e3 AS pvolumen,CASE WHEN h.kosovnica>0 THEN 0.0 ELSE 1.0  END * "
        + lineNet + " FROM postavka AS p LEFT JOIN hramba AS h ON h.id=p.link LEFT JOIN artikel AS a ON a.id=h.artikel"
        + batchAndBuyer;
    return text;
}

const juce::String& PorociloProdajaVinaTrgi::sqlKosovnice()
{
    static const juce::String text =
        "SELECT k.oznaka AS kakovost," + colourOf ("s") + " AS barva," + market
        + ", kos.stevilo * p.kolicina * m.volumen * e.SI * 1e3 AS pvolumen,CASE WHEN h.kosovnica>0 THEN   "
          "kos.stevilo * a.cena / sumkosovnica.najbicena  ELSE 0.0  END * "
        + lineNet
        + " FROM postavka AS p LEFT JOIN hramba AS h ON h.id=p.link JOIN pkosovnica AS kos ON "
          "kos.kosovnica=h.kosovnica LEFT JOIN artikel AS a ON a.id=kos.artikel LEFT JOIN (SELECT "
          "SUM(artikel.cena*pkosovnica.stevilo) AS najbicena,kosovnica FROM pkosovnica LEFT JOIN artikel ON "
          "artikel.id=pkosovnica.artikel GROUP BY pkosovnica.kosovnica) AS sumkosovnica ON "
          "sumkosovnica.kosovnica=h.kosovnica"
        + batchAndBuyer;
    return text;
}

const ColumnSpec& PorociloProdajaVinaTrgi::columnSpec()
{
    static const char* const hidden[] = {""};
    static const char* const shown[] = {"kakovost", "barva", "trg", "drzava", "volumen", "znesek", "pcena", ""};
    static const int codes[] = {2, 2, 6, 6, 14, 14, 15, 0};
    static const int widths[] = {15, 10, 10, 10, 15, 15, 15, 0};
    static const char* const measures[] = {"kakovost", "volumen", "znesek", "pcena:znesek:volumen", ""};
    static const int kinds[] = {2, 3, 3, 8, 0};
    static const ColumnSpec spec ("porocilo_prodajavina_potrgih_", hidden, shown, codes, widths, measures, kinds);
    return spec;
}
