#include "PrijavaZalogVina.h"

#include "IntText.h"
#include "WinePlaceholders.h"

#include "data/values/DateTime.h"

namespace
{
    /** Everything of a bottled part but its litres and FROM. */
    juce::String bottledColumns (const char* litres)
    {
        return "SELECT 'SI' AS trg,k.oznaka AS kakovost,ser.letnik AS leto,CASE WHEN s.tip=" + IntText::of (1)
               + " THEN '{belovino}' WHEN s.tip=" + IntText::of (0) + " THEN '{rdecevino}' ELSE '' END AS barva,"
               + litres + " AS pvolumen,k.id AS kakovostid,a.ime || ' {vskladiscu}' || skl.ime AS opis ";
    }

    const char* const batchJoins =
        " LEFT JOIN serija AS ser ON ser.id=a.link LEFT JOIN kvaliteta AS k ON k.id=ser.kvaliteta LEFT JOIN sorta AS "
        "s ON s.id=ser.sorta LEFT JOIN model AS m ON m.id=ser.model LEFT JOIN enota AS e ON e.id=m.enota";
} // namespace

const juce::String& PrijavaZalogVina::sqlTemplate()
{
    static const juce::String text = "SELECT opis,trg,kakovost,leto,barva,SUM(pvolumen) AS volumen,kakovostid FROM ";
    return text;
}

const juce::String& PrijavaZalogVina::sqlHramba()
{
    static const juce::String text =
        bottledColumns ("h.stevilo * m.volumen * e.SI * 1e3")
        + "FROM hramba AS h LEFT JOIN artikel AS a ON a.id=h.artikel LEFT JOIN skladisce AS skl ON skl.id=h.skladisce"
        + batchJoins;
    return text;
}

const juce::String& PrijavaZalogVina::sqlKosovnice()
{
    static const juce::String text =
        bottledColumns ("kos.stevilo * h.stevilo * m.volumen * e.SI * 1e3")
        + "FROM hramba AS h JOIN pkosovnica AS kos ON kos.kosovnica=h.kosovnica LEFT JOIN skladisce AS skl ON "
          "skl.id=h.skladisce LEFT JOIN artikel AS a ON a.id=kos.artikel"
        + batchJoins;
    return text;
}

const juce::String& PrijavaZalogVina::sqlZaloga()
{
    // Home is country 185. A typed vessel (typing id above 1) of an unlabelled
    // variety and quality 1 is table wine without a variety label (quality id 0);
    // an untyped vessel at home is declared of quality 2.
    static const juce::String text =
        "SELECT CASE WHEN drz.id=185 THEN drz.kratica ELSE CASE WHEN drz.eu=1 THEN 'EU' ELSE 'izven EU' END END AS "
        "trg,CASE WHEN drz.id=185 THEN    CASE WHEN t.id>1 THEN       CASE WHEN ts.id IN({brezoznakesorte}) AND k.id="
        + IntText::of (1)
        + " THEN          'Namizno brez oznake sorte'       ELSE          k.oznaka       END    ELSE       "
          "'Kakovostno'    END ELSE CASE WHEN drz.eu=1 THEN         'Brez oznak'      ELSE          'Ni oznake' END "
          "END AS kakovost,CASE WHEN drz.id=185 THEN    CASE WHEN t.id>1 THEN       t.letnik    ELSE       v.letnik    "
          "END ELSE    0 END AS leto,CASE WHEN t.id>1 THEN    CASE WHEN ts.tip="
        + IntText::of (1) + " THEN '{belovino}' WHEN ts.tip=" + IntText::of (0)
        + " THEN '{rdecevino}' ELSE '' END  ELSE    CASE WHEN s.tip=" + IntText::of (1)
        + " THEN '{belovino}' WHEN s.tip=" + IntText::of (0)
        + " THEN '{rdecevino}' ELSE '' END  END AS barva,z.volumen AS pvolumen,CASE WHEN drz.id=185 THEN    CASE WHEN "
          "t.id>1 THEN       CASE WHEN ts.id IN({brezoznakesorte}) AND k.id="
        + IntText::of (1) + " THEN          " + IntText::of (0) + "        ELSE          k.id       END    ELSE       "
        + IntText::of (2) + "     END ELSE CASE WHEN drz.eu=1 THEN         " + IntText::of (0) + "       ELSE          "
        + IntText::of (0)
        + "  END END AS kakovostid,p.oznaka || ' {vkleti}' || klet.ime AS opis FROM zaloga AS z LEFT JOIN posoda AS p "
          "ON p.id=z.posoda LEFT JOIN klet ON klet.id=p.klet LEFT JOIN tipizacija AS t ON t.id=p.tipizacija LEFT JOIN "
          "sorta AS ts ON ts.id=t.sorta LEFT JOIN kvaliteta AS k ON k.id=t.kvaliteta LEFT JOIN vino AS v ON "
          "v.id=z.vino LEFT JOIN sorta AS s ON s.id=v.sorta LEFT JOIN parcela AS par ON par.id=v.parcela LEFT JOIN "
          "drzava AS drz ON drz.id=par.drzava";
    return text;
}

const ColumnSpec& PrijavaZalogVina::columnSpec()
{
    static const ColumnSpec spec ("porocilo_prijavazalogvina_", {"kakovostid"},
                                  {"opis", "trg", "kakovost", "leto", "barva", "volumen"}, {6, 6, 2, 20, 2, 14},
                                  {15, 15, 15, 5, 8, 15});
    return spec;
}

PrijavaZalogVina::PrijavaZalogVina()
    // Grouped, so that the sum over no rows is no row rather than one of NULLs.
    : PregledBaze (sqlTemplate() + "(" + WinePlaceholders::fill (sqlHramba())
                       + " WHERE 0) AS sql0 WHERE 0 GROUP BY trg,kakovost,leto,barva,opis",
                   0, columnSpec())
{
    setName ("PrijavaZalogVina");
    printSettings.setDefaults ("PrijavaZalogVina");
    printSettings.setOptions ({.paperSize = 1, .headerLines = 1, .fontSizeTable = 12});

    // Column ids are the 1-based positions in the query: 4 is leto.
    auto& header = table.getHeader();
    header.setSortColumnId (4, true);
    header.setStretchToFitActive (true);
}

juce::String PrijavaZalogVina::getPogoj()
{
    // Every query asks twice and a print asks again without the window
    // clearing the list in between: each piece is kept once.
    conditions.addIfNotAlreadyThere ("a.tip IN (" + juce::String (2) + ")");
    conditions.addIfNotAlreadyThere ("h.active>0");
    conditions.addIfNotAlreadyThere ("h.stevilo>0");
    return PorociloPogoj::getPogoj();
}

void PrijavaZalogVina::setStartDate (const juce::String& date)
{
    PorociloPogoj::setStartDate (date);
}

juce::String PrijavaZalogVina::buildSql()
{
    // Kit ids 0 and 1 both mean that a lot is no kit: a lot of kit 1 is
    // declared as its own article, not as the lines of the placeholder kit.
    return sqlTemplate() + " (" + WinePlaceholders::fill (sqlHramba()) + " WHERE h.kosovnica<2 AND " + getPogoj()
           + " UNION ALL " + WinePlaceholders::fill (sqlKosovnice()) + " WHERE h.kosovnica>1 AND " + getPogoj()
           + " UNION ALL " + WinePlaceholders::fill (sqlZaloga()) + " WHERE p.active=1 AND z.volumen>0 ) AS sql3 ";
}

void PrijavaZalogVina::reloadData()
{
    title = TRANS ("porocilo_prijavazalogvina_naslov_porocila") + " "
            + DateTime (startDate).time.formatted (juce::translate ("%Y-%m-%d"));

    sqlQuery (buildSql() + " GROUP BY trg,kakovost,leto,barva,opis ORDER BY barva,leto,kakovost,trg" + getLimit());
    table.getHeader().reSortTable();
    updateTableContent();
    selectReferencedRow();
}
