#pragma once

#include "data/values/Decimal.h"

#include <vector>

/**
    The one definition of what a document costs. The editor's totals, the
    document list, the amount due of the payments, the quick payment table and
    the reports all take a document's net, VAT and total from here, so every
    screen, print and message shows the same cent.

    A line's net is N = quantity × price × (1 − document discount %) ×
    (1 − line discount %), exact; R(x) rounds to cents, halves away from zero.
    The VAT of a document follows its calculation method (`racun`.`metoda`):
    0 the sum of each line's VAT rounded on its own, Σ R(N × s%); 1 the VAT of
    the rounded nets rounded once, R(Σ R(N) × s%); 2 per VAT id the VAT of the
    summed rounded nets rounded, Σ R(Σ R(N) × s%). The net total is Σ R(N).

    The SQL expressions compute the same on the server for the caller's
    "racun AS r", each a subquery over that document's lines alone, so a list
    or report pays for the lines of the documents it shows, not for every line
    of the database. They read the tables of getTables(), which a lock held
    while they run must list. The per-rate breakdown of calculatePerRate has
    its server twin in VatBreakdownSql.
    Safe on any thread.
*/
class DocumentAmounts
{
public:
    /** One line as the totals read it. */
    struct Line
    {
        Decimal kolicina;   ///< quantity
        Decimal cena;       ///< unit price without VAT
        Decimal popust;     ///< line discount in percent
        Decimal stopnja;    ///< VAT rate in percent
        int ddvid = 0;      ///< VAT id (0 for none)
        juce::String racun; ///< document id, for log lines
        juce::String id;    ///< line id, for log lines
    };

    /** The four totals of a document. */
    struct Totals
    {
        Decimal vsota;          ///< Σ of the line amounts before the document discount
        Decimal vsotaDDV;       ///< VAT of those amounts
        Decimal vsotaPopust;    ///< Σ of the line nets after the document discount
        Decimal vsotaPopustDDV; ///< VAT after the document discount

        /** What the document costs with VAT: vsotaPopust + vsotaPopustDDV. */
        Decimal getSkupaj() const { return vsotaPopust + vsotaPopustDDV; }
    };

    //==============================================================================
    /** A line's amount before the document discount, R(q × p × (1 − r%)): the
        grid's `Vrednost`. */
    static Decimal getVrednost (const Line& line);

    /** A line's exact net after the document discount popust (in percent). */
    static Decimal::Product getNet (const Line& line, Decimal popust);

    /** Whether a calculation method is one of 0, 1 and 2. */
    static bool isKnownMetoda (int metoda) noexcept { return metoda >= 0 && metoda <= 2; }

    /** The four totals by method 0, 1 or 2 of the lines in the order they are
        visited (the grid visits its rows last first). Method 2 groups the lines
        by VAT id, each group at the rate of the first line visited; a later line
        of the group at another rate logs an ERROR line and counts at the group's
        rate. An unknown method gives zeros (callers check isKnownMetoda first). */
    static Totals calculate (int metoda, const std::vector<Line>& lines, Decimal popust);

    /** One VAT rate's (one VAT id's) share of a document after its discount. */
    struct RateTotal
    {
        int ddvid = 0;
        Decimal stopnja; ///< the rate of the first line of the id
        Decimal osnova;  ///< Σ of the rounded line nets
        Decimal ddv;     ///< its VAT
    };

    /** The document's nets and VAT after the discount per VAT id, in the order
        the ids first appear, one for every id the lines carry (a 0 % rate
        included). They add up to calculate()'s vsotaPopust and vsotaPopustDDV
        by every method: method 0 sums the lines' rounded VAT, method 2 rounds
        each id's VAT, and method 1, which rounds only the document's VAT,
        spreads that VAT over the ids by largest remainder (each id's exact
        VAT rounded, and the cents the document's rounding leaves over or
        short given to the ids whose rounding lost or gained the most, the
        lower id first on a tie). */
    static std::vector<RateTotal> calculatePerRate (int metoda, const std::vector<Line>& lines, Decimal popust);

    /** The calculation method that new and still editable documents take: the
        setting `metoda_obracuna`, 1 when it is missing. Any value other than 0,
        1 or 2 is taken as 1 with a WARNING log line, since the list, the amount
        due and the editor would each treat it otherwise. */
    static int getMetodaObracuna();

    //==============================================================================
    /** The VAT of a document rounded per rate, as method 2 takes it: for each
        rate of its lines that meets rateCondition (on the rate row, may be
        empty), the sum of lineAmount over its lines at that rate, times the
        rate, rounded to cents; the sum of these, NULL when there is none. A
        scalar subquery on the caller's "racun AS r", reading "postavka AS
        line", "ddv AS rate" and "postavka AS rateLine" (which finds the
        rates the document uses) once each; lineAmount may name the line, its
        rate and the caller's tables of the same document. */
    static juce::String getPerRateVat (const juce::String& lineAmount, const juce::String& rateCondition,
                                       const juce::String& line, const juce::String& rate,
                                       const juce::String& rateLine);

    /** The tables and aliases ("postavka AS po1", ...) that the VAT, net and
        total expressions read, each alias named once in a statement. */
    static const juce::StringArray& getTables();

    /** How a statement treats a document whose method is none of 0, 1 and 2. */
    enum class UnknownMethod
    {
        asMethod0, ///< as method 0 (the document list, the reports)
        asNone     ///< NULL (the amount due of the payments)
    };

    /** The document's VAT by `r.metoda`. */
    static juce::String getVatExpression (UnknownMethod unknown);

    /** The document's net total. */
    static juce::String getNetExpression (UnknownMethod unknown);

    /** The document's total with VAT by `r.metoda`: VAT + net. */
    static juce::String getTotalExpression (UnknownMethod unknown);

    //==============================================================================
    /** The lines of the documents a list or report selects, as a FROM clause:
        "SELECT r.id AS id FROM " + from + whereTail names the documents (each
        once), which the server reads first and then only their lines, by the
        index on their document; document, line and rate are the aliases of
        racun, postavka and ddv (a line without a known rate has NULLs there).
        The selection may hold its own ORDER BY and LIMIT. */
    static juce::String getLinesOf (const juce::String& from, const juce::String& whereTail, const char* document,
                                    const char* line, const char* rate);

    /** The amounts of the documents selected as for getLinesOf, as a derived
        table in parentheses to be joined on its column racun: VAT `ddv`, net
        `znesek` and total `skupaj`, the values of getVatExpression,
        getNetExpression and getTotalExpression with UnknownMethod::asMethod0.
        A document without lines has no row (a LEFT JOIN gives it NULLs, as the
        expressions do). The lines are summed per document and rate, then per
        document, in one pass over the selected documents' lines, where the
        expressions pay a subquery per document. Not for statements run under
        table locks. */
    static juce::String getAmountsTable (const juce::String& from, const juce::String& whereTail);
};
