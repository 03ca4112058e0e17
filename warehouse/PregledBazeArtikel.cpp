/*
 * Builds the SQL texts and column layouts for three views of articles: the article list, the
 * stored lots and the document lines. Each text and layout is a function-local static, put
 * together at the first call and then handed out by const reference, so a caller adds its
 * condition to a copy. The queries give their columns the names that the layouts list, so a
 * renamed alias has to change in both. None of the queries has a WHERE of its own.
 */
#include "PregledBazeArtikel.h"

#include "ArticleType.h"

namespace
{
    // Document types: invoices, delivery notes, received documents.
    constexpr int invoice = 0, otherInvoice = 2, deliveryNote = 6, received = 10, otherReceived = 12;

    juce::String n (int value)
    {
        return juce::String (value);
    }

    // Each of the three queries selects these eight columns, and all three layouts pass this list
    // as their hidden columns.
    const std::vector<const char*> hidden{"id", "link", "link2", "ddv", "enota", "parent", "tip", "active"};
} // namespace

PregledBazeArtikel::PregledBazeArtikel (const juce::String& sql, int editMode, const ColumnSpec& layout)
    : PregledBaze (sql, editMode, layout)
{
}

std::unique_ptr<PregledBazeArtikel> PregledBazeArtikel::create (int editMode)
{
    auto browser = std::make_unique<PregledBazeArtikel> (getArtikelQuery(), editMode, getArtikelLayout());
    browser->table.getHeader().setSortColumnId (1, false);
    browser->table.getHeader().setColumnVisible (1, true);
    browser->table.getHeader().setColumnVisible (2, true);
    return browser;
}

const juce::String& PregledBazeArtikel::getArtikelQuery()
{
    // The join matches link against serija for every article type, so a link that means something
    // else can hit a batch with the same number. The CASE on tip keeps such a label out. In
    // standard SQL a NULL part makes the whole "||" chain NULL, so a batch without, say, a quality
    // gets no label.
    static const juce::String query =
        "SELECT a.ime AS ime,a.datumkreiranja AS datumkreiranja,a.cena AS cena,CASE WHEN a.tip="
        + n (ArticleType::batch)
        + " THEN sor.sorta || ', ' || m.volumen || e.oznaka || ', ' || s.letnik || '-' || s.oznaka || ', ' || "
          "k.oznaka ELSE '' END AS serijalabel,a.id AS id,a.link AS link,a.link2 AS link2,a.ddv AS ddv,a.enota AS "
          "enota,a.parent AS parent,a.tip AS tip,a.active AS active FROM artikel AS a  LEFT JOIN serija AS s ON "
          "s.id=a.link LEFT JOIN sorta AS sor ON sor.id=s.sorta LEFT JOIN model AS m ON m.id=s.model LEFT JOIN "
          "enota AS e ON e.id=m.enota LEFT JOIN kvaliteta AS k ON k.id=s.kvaliteta";
    return query;
}

const juce::String& PregledBazeArtikel::getZalogaQuery()
{
    // Starts from hramba, so an article stored in two lots gives two rows, one for each lot.
    static const juce::String query =
        "SELECT a.ime AS ime,a.datumkreiranja AS datumkreiranja,a.cena AS cena,sk.ime AS skime,h.stevilo AS "
        "stevilo,a.id AS id,a.link AS link,a.link2 AS link2,a.ddv AS ddv,a.enota AS enota,a.parent AS parent,a.tip "
        "AS tip,a.active AS active FROM hramba AS h LEFT JOIN artikel AS a ON h.artikel=a.id LEFT JOIN skladisce "
        "AS sk ON sk.id=h.skladisce ";
    return query;
}

const juce::String& PregledBazeArtikel::getProdajaQuery()
{
    // The two discounts multiply and do not add up: 3 pieces at 10.00 with 10 % on the document
    // and 5 % on the line give 30 * 0.9 * 0.95 = 25.65. The 1e-12 lifts a product that floating
    // point left just under half a cent, so that it rounds up.
    static const juce::String net = "ROUND(p.kolicina*p.cena*(1.0-r.popust*1e-2)*(1.0-p.popust*1e-2)+1e-12,2)";
    // Taken from the rounded net amount: 22 % of 25.65 is 5.643, so 5.64. The total adds the two
    // rounded amounts, 31.29, and so agrees with the columns beside it.
    static const juce::String vat = "ROUND(" + net + "*ddv.stopnja*1e-2+1e-12,2)";
    static const juce::String dn = n (deliveryNote);
    // The document type decides which date is shown, and delivery notes get empty text in place of
    // amounts. The unit price is rounded for itself while the net amount uses the unrounded one:
    // 100 pieces at 0.333 show 0.33 and 33.30.
    static const juce::String query =
        "SELECT  r.tip AS rtip,r.oznaka AS oznaka,s.ime AS kupec,CASE WHEN r.tip IN (" + n (invoice) + ","
        + n (otherInvoice) + ") THEN     r.datumopravila  WHEN r.tip IN (" + n (received) + "," + n (otherReceived)
        + ") THEN     r.datumprejeto  ELSE     r.datum   END AS datum,CASE WHEN r.tip IN (" + dn
        + ") THEN   '' ELSE   ROUND(p.cena*(1.0-r.popust*1e-2)*(1.0-p.popust*1e-2)+1e-12,2) END AS "
          "cena,p.kolicina AS stevilo,CASE WHEN r.tip IN ("
        + dn + ") THEN  '' ELSE  " + vat + "  END AS ddvznesek,CASE WHEN r.tip IN (" + dn + ") THEN  '' ELSE  " + net
        + " END AS znesek,CASE WHEN r.tip IN (" + dn + ") THEN  '' ELSE  " + vat + " + " + net
        + " END AS skupaj,a.id AS id,a.link AS link,a.link2 AS link2,a.ddv AS ddv,a.enota AS enota,a.parent AS "
          "parent,a.tip AS tip,a.active AS active  FROM postavka AS p  LEFT JOIN artikel AS a ON a.id=p.artikel "
          "LEFT JOIN racun AS r ON r.id=p.racun  LEFT JOIN stranka AS s ON s.id=r.kupecracun LEFT JOIN ddv ON "
          "ddv.id=p.ddv";
    // Unlike the stock query this text has no blank at its end, so an appended condition must
    // begin with one.
    return query;
}

const ColumnSpec& PregledBazeArtikel::getArtikelLayout()
{
    // Serves both the article and the stock query: skime and stevilo come only from the stock
    // query, serijalabel only from the article query. The lists run in parallel, so a new column
    // needs an entry in each.
    static const ColumnSpec layout ("pregledbazeartikel_", hidden,
                                    {"ime", "datumkreiranja", "cena", "skime", "stevilo", "serijalabel"},
                                    {6, 22, 11, 2, 20, 6}, {25, 15, 10, 15, 10, 20});
    return layout;
}

const ColumnSpec& PregledBazeArtikel::getArtikelStatsLayout()
{
    // Repeats the columns and the name prefix of the plain layout, so a change to those belongs in
    // both.
    static const ColumnSpec layout ("pregledbazeartikel_", hidden,
                                    {"ime", "datumkreiranja", "cena", "skime", "stevilo", "serijalabel"},
                                    {6, 22, 11, 2, 20, 6}, {25, 15, 10, 15, 10, 20}, {"ime", "stevilo"}, {2, 3});
    return layout;
}

const ColumnSpec& PregledBazeArtikel::getProdajaLayout()
{
    static const ColumnSpec layout (
        "pregledbazeartikel_p_", hidden,
        {"rtip", "oznaka", "kupec", "datum", "stevilo", "cena", "znesek", "ddvznesek", "skupaj"},
        {4, 6, 9, 22, 20, 11, 11, 11, 11}, {5, 10, 25, 15, 10, 10, 10, 10, 10},
        {"oznaka", "stevilo", "znesek", "ddvznesek", "skupaj"}, {2, 3, 3, 3, 3});
    return layout;
}
