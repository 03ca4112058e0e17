/*
 * Produces the wine quantities in two stages: a query gives one row per journal entry with zeros
 * as placeholders, then a worker fills those rows in. For that time reloadData moves the rows from
 * the table into computed and leaves a copy without rows in their place. They return to the table
 * only after a finished run, and are then sorted and shown. The run also leaves the four stock
 * totals from which printTableStats writes its summary.
 */
#include "PorociloFADNVino.h"

#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"
#include "data/values/NumberFormat.h"

namespace
{
    /** The tree's columns and attributes with no rows: what the table shows
        while its rows are away. */
    std::unique_ptr<juce::XmlElement> withoutRows (const juce::XmlElement& tree)
    {
        auto shell = std::make_unique<juce::XmlElement> (tree.getTagName());
        for (int i = 0; i < tree.getNumAttributes(); ++i)
            shell->setAttribute (tree.getAttributeName (i), tree.getAttributeValue (i));
        for (auto* child : tree.getChildIterator())
        {
            // The DATA element stays, without its rows, so the copy has the same children in the
            // same order; the new parent takes ownership of each added element.
            if (child->hasTagName ("DATA"))
                shell->addChildElement (new juce::XmlElement (child->getTagName()));
            else
                shell->addChildElement (new juce::XmlElement (*child));
        }
        return shell;
    }
} // namespace

// The SELECT has MAX columns and no GROUP BY here, so it would return one row of aggregates even
// with WHERE 0; LIMIT 0 removes that row.
PorociloFADNVino::PorociloFADNVino() : PregledBaze (sqlTemplate() + " WHERE 0 LIMIT 0", 0, columnSpec())
{
    setName ("PorociloFADNVino");
    printSettings.setDefaults ("PorociloFADNVino");
    printSettings.setOptions ({.paperSize = 1, .headerLines = 3, .fontSizeTable = 10});

    // Column ids are the 1-based positions in the query: 2 gid, 5 mostrel, 8 vrstavina.
    auto& header = table.getHeader();
    // Sorting by the row number keeps the lines in the order in which the computation numbered
    // them.
    header.setSortColumnId (1, true);
    header.setColumnVisible (2, false);
    header.setColumnVisible (5, false);
    header.setColumnVisible (8, false);
    header.setStretchToFitActive (false);
}

PorociloFADNVino::~PorociloFADNVino() = default;

const juce::String& PorociloFADNVino::sqlTemplate()
{
    // The two movement joins multiply each other: an entry with 2 pretok and 3 prenos rows comes
    // out of the joins as 6 rows, which the grouping by g.id in getPogoj folds into one. MAX is
    // NULL where the entry has no movement of that kind.
    static const juce::String text =
        "SELECT 0 AS _rownumber_,g.id AS gid,g.datum as datum,opravilo.ime AS opravilo,s.ime AS mostrel,g.opravilo AS "
        "oid,'nepoznano' AS oznaka,' ' AS vrstavina,'l' AS em,0 AS zacetno,0 AS pridelano ,0 AS prodano,0 AS "
        "turisticna,0 AS poraba,0 AS pokrmljeno,0 AS predelava ,0 AS seme,0 AS kalo,0 AS koncno,MAX(pv.id) AS "
        "pvmax,MAX(pa.id) AS pamax FROM glavna AS g LEFT JOIN opravilo ON g.opravilo = opravilo.id LEFT JOIN stranka "
        "AS s ON s.id =  g.stranka LEFT JOIN pretok AS pv ON pv.glavna=g.id LEFT JOIN prenos AS pa ON pa.glavna=g.id ";
    return text;
}

const ColumnSpec& PorociloFADNVino::columnSpec()
{
    // The opening and closing stocks are left out of the totals, since they are running levels:
    // 500 and then 480 litres do not make 980.
    static const ColumnSpec spec (
        "porocilofadnvino_", {"oid", "pvmax", "pamax"},
        {"_rownumber_", "gid", "datum", "opravilo", "mostrel", "oznaka", "vrstavina", "em", "zacetno", "pridelano",
         "prodano", "turisticna", "poraba", "pokrmljeno", "predelava", "seme", "kalo", "koncno"},
        {20, 20, 22, 7, 2, 9, 26, 2, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11},
        {4, 5, 15, 10, 10, 25, 5, 4, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
        {"oznaka", "pridelano", "prodano", "turisticna", "poraba", "pokrmljeno", "predelava", "seme", "kalo"},
        {2, 3, 3, 3, 3, 3, 3, 3, 3});
    return spec;
}

juce::String PorociloFADNVino::getPogoj()
{
    // The LEFT JOINs keep journal entries that moved nothing, so they have to be dropped here.
    conditions.add ("(pv.id IS NOT NULL OR pa.id IS NOT NULL)");
    if (startDate.isNotEmpty())
        conditions.add ("g.datum >='" + MySQLtoXml::escapeString (startDate) + "'");
    if (endDate.isNotEmpty())
        conditions.add ("g.datum<'" + MySQLtoXml::escapeString (endDate) + "'");
    return PorociloPogoj::getPogoj() + " GROUP BY g.id ORDER BY datum ASC " + getLimit();
}

void PorociloFADNVino::reloadData()
{
    const auto format = juce::translate ("%Y-%m-%d");
    title = juce::translate ("porocilofadnvino_naslov_porocila");
    if (startDate.isNotEmpty())
        title << juce::translate ("Porocilo_od") << DateTime (startDate).time.formatted (format);
    // The end is exclusive: the period's last day is the day before it.
    if (endDate.isNotEmpty())
        title << juce::translate ("Porocilo_do")
              << DateTime (DateTime (endDate).previousDayStartSql()).time.formatted (format);

    clearSelection();
    // The code below dereferences the rows, so a failed query or a missing tree ends the reload
    // before the worker is started.
    if (sqlQuery (sqlTemplate() + " WHERE " + getPogoj()) == nullptr || getRoot() == nullptr)
    {
        updateTableContent();
        return;
    }

    // The worker books into the rows while the modal loop keeps painting the
    // table: the table paints an empty copy until the rows come back.
    auto rows = releaseData();
    // The copy must be made before the next line, which moves the rows away and leaves this
    // pointer null.
    attachData (withoutRows (*rows));
    computed = std::make_unique<SQLtoXml> (std::move (rows));
    updateTableContent();

    const bool finished = launchProgressThread (this);
    // After a cancel the partly booked rows are not attached; they go with computed below, and the
    // table keeps the empty copy.
    if (finished)
    {
        attachData (computed->releaseData());
        // The computation numbers the rows and may insert lines, so the order is rebuilt before
        // the table is refreshed and a row is selected.
        table.getHeader().reSortTable();
        updateTableContent();
        selectReferencedRow();
    }
    computed.reset();
}

int PorociloFADNVino::printTableStats (myPrint* target, juce::Rectangle<int> area, int, int& y)
{
    auto font = printLayout.printfont;
    font.setBold (false);
    const float margin = printLayout.cellborder;
    y = area.getY();

    // The difference is before minus after, so a positive figure means that the stock shrank: 1000
    // + 200 before and 900 + 150 after give 150. The leading line break leaves an empty line below
    // the table.
    const auto text = "\n" + juce::translate ("porocilofadnvino_zalogepred") + ": "
                      + formatNumber2 (zalogaVinaPred + zalogaArtiklovPred) + "\n"
                      + juce::translate ("porocilofadnvino_zalogepo") + ": "
                      + formatNumber2 (zalogaVinaPo + zalogaArtiklovPo) + "\n"
                      + juce::translate ("porocilofadnvino_zalogerazlika") + ": "
                      + formatNumber2 (zalogaVinaPred + zalogaArtiklovPred - zalogaVinaPo - zalogaArtiklovPo);

    juce::GlyphArrangement glyphs;
    // The y passed here is the baseline of the first line, hence the font height added to the top
    // of the area.
    glyphs.addJustifiedText (font, text, (float) area.getX() + margin, (float) area.getY() + font.getHeight(),
                             (float) area.getWidth() - 2.0f * margin, juce::Justification::right);
    const float textHeight = glyphs.getBoundingBox (0, -1, true).getBottom() - (float) area.getY();

    // With the area's top at 100, a margin of 4 and a text height of 60 the block ends at 168. An
    // area ending at exactly 168 still takes it.
    const float bottom = (float) area.getY() + 2.0f * margin + textHeight;
    if (bottom > (float) area.getBottom())
        return -1;

    if (target != nullptr)
    {
        target->setFill (juce::Colours::black);
        juce::Path path;
        glyphs.createPath (path);
        target->fillPath (path, juce::AffineTransform());
    }
    // Rounded up, so that what follows starts below the block: 168.3 becomes 169. It is set
    // without a target too, which lets a measuring call get the same height.
    y = (int) std::ceil (bottom);
    return 0;
}
