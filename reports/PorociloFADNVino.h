#pragma once

#include "ui/browser/ColumnSpec.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

class ZalogaArtiklov;
class ZalogaVina;

/**
    The FADN wine quantities of a period: one line per journal entry that
    moved wine in vessels or bottled wine in the warehouse, with the stock
    before and after and the litres produced, sold, processed and lost.

    A reload loads one row per entry, then replays the period's movements on
    a worker thread (behind the modal progress window) against the wine stock
    and the bottled-wine stock of the start date, booking each entry into one
    or more lines by its operation. The worker has a connection of its own and
    books into the rows taken out of the table before it starts: the table
    shows no rows meanwhile and gets them back, on the message thread, only
    when the computation reached its end.

    Report type 18 of the report window. Everything but runThread and what it
    calls runs on the message thread.
*/
class PorociloFADNVino : public PregledBaze, public PorociloPogoj
{
public:
    /** An empty table (the period query's columns) until the first reload. */
    PorociloFADNVino();
    ~PorociloFADNVino() override;

    /** The SELECT without WHERE: _rownumber_ (numbered by the computation), gid,
        datum, opravilo, mostrel, oid, the placeholders oznaka, vrstavina, em and
        zacetno .. koncno, and pvmax, pamax (the entry's last wine and article
        movement); the query groups by the journal row. */
    static const juce::String& sqlTemplate();

    /** Headers "porocilofadnvino_" + column; oid, pvmax and pamax hidden; the
        eight flow columns between the opening and closing stock are totalled. */
    static const ColumnSpec& columnSpec();

    /** Appends the pieces of the period (entries with a wine or article
        movement, start included, end excluded) on every call and returns them
        joined, followed by the grouping, the order and the limit. */
    juce::String getPogoj() override;

    /** The title with the period's last day, the period query, then the
        computation; the table is refreshed only when the computation finished
        (after Cancel it stays empty). */
    void reloadData() override;

    /** The computation (worker thread): see the class comment. Leaves done
        true and the end totals stored only when it ran to its end. */
    void runThread (PorociloProgressThread* window) override;

    juce::String getTitle() override { return title; }

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return true; }
    bool usesSerija() override { return false; }
    bool usesStranka() override { return false; }
    bool usesArtikel() override { return false; }
    bool usesSkladisce() override { return false; }
    bool usesKlet() override { return false; }
    int getStrankaKind() override { return -1; }
    juce::String getStrankaLabel() override { return {}; }
    bool hasOwnPrint() override { return false; }

    bool hasPrintTable() override { return true; }
    bool hasPrintStats() override { return true; }
    bool hasGroupExport() override { return false; }

    /** The three-line stock summary (before, after, difference), right-aligned
        below the table; -1 with nothing drawn when it does not fit the area
        (the page printer then moves it to the next page whole), else 0 with
        y set below it. */
    int printTableStats (myPrint* target, juce::Rectangle<int> area, int start, int& y) override;

    //==============================================================================
    // The booking of one journal entry (worker thread). Each takes the entry's
    // line, the running stock models, the entry's grouped results ("MYSQL_DATA"
    // trees; an entry without movements of a kind has an empty one, a failed
    // query none), the lines of the computation and the walk index, which
    // advances past every line a handler inserts. Each answers whether the
    // entry was booked; an entry that cannot be booked gets the deleted flag.

    bool dodajTrgatev (juce::XmlElement* line, ZalogaVina* wine, const juce::XmlElement* transfers);
    bool dodajPretok (juce::XmlElement* line, ZalogaVina* wine, const juce::XmlElement* transfers, SQLtoXml* lines,
                      int& index);
    bool dodajSteklenicenje (juce::XmlElement* line, ZalogaVina* wine, ZalogaArtiklov* articles,
                             const juce::XmlElement* movements, const juce::XmlElement* transfers, SQLtoXml* lines,
                             int& index);
    bool dodajRacun (juce::XmlElement* line, ZalogaVina* wine, ZalogaArtiklov* articles,
                     const juce::XmlElement* movements, const juce::XmlElement* transfers, SQLtoXml* lines, int& index);
    bool dodajPrenos (juce::XmlElement* line, ZalogaArtiklov* articles, const juce::XmlElement* movements,
                      SQLtoXml* lines, int& index);

    /** Books one transfer group (posoda, smer, volumen, kalo) into the line and
        the wine stock; an empty column name books that direction into no
        column. False when a piece is missing. */
    bool dodajPretok (const juce::String& inColumn, const juce::String& outColumn, juce::XmlElement* line,
                      const juce::XmlElement* group, ZalogaVina* wine);

    /** Books one movement group (hramba, smer, kolicina bottles, vol1 litres
        per bottle) into the line and the article stock. */
    bool dodajPrenos (const juce::String& inColumn, const juce::String& outColumn, juce::XmlElement* line,
                      const juce::XmlElement* group, ZalogaArtiklov* articles);

    /** The description of a line of the entry (the stored lot's article for
        lot > 0 where the operation moves articles); "Neznano" for an
        operation without one. */
    juce::String getOznaka (int entry, int operation, int lot);

    /** The colour type of the entry's wine: 0 red, 1 white, 2 none. */
    int getVrstavina (int entry, int operation);

    //==============================================================================
    /** The totals of the last finished computation, in litres. */
    double zalogaVinaPred = 0.0;
    double zalogaArtiklovPred = 0.0;
    double zalogaVinaPo = 0.0;
    double zalogaArtiklovPo = 0.0;

private:
    /** The computation's connection, made on the worker for one run. */
    SQLtoXml* worker = nullptr;

    /** The rows the computation books into, taken out of the table for one
        run; only the worker touches them while it runs. */
    std::unique_ptr<SQLtoXml> computed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloFADNVino)
};
