#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The VAT breakdown by rate over document lines: the one statement that both
    the document prints and the VAT report of the issued documents read, and the
    table that shows it.

    The statement sums the lines per document and rate first, so each document's
    VAT at a rate follows its own method (0 each line's VAT rounded to cents, any
    other the rate of the summed base rounded once), and then sums the documents
    per rate, highest rate first, lines without a rate last in one group of their
    own. Columns: id, Stopnja, Osnova, Znesek, Opis, tip, active.

    Message thread only for the table; the statement's text on any thread.
*/
class PregledRacuniDDV : public PregledBaze
{
public:
    /** The breakdown of the lines the condition picks: condition as
        PovzetekDDV takes it ("WHERE p.racun=" + document id). Loads the rows at
        once. The caller owns the table. */
    explicit PregledRacuniDDV (const juce::String& condition);

    /** The whole statement. condition: program text that picks the lines ("p"),
        their documents ("r") and rates ("d"), beginning with "WHERE". */
    static juce::String getQuery (const juce::String& condition);

    /** The statement up to its condition. */
    static const juce::String& sqlTemplate();

    /** The layout of a document print's table: header keys "racuniddv_" + column. */
    static const ColumnSpec& getLayout();

    /** The same columns, wider, for the report's page. */
    static const ColumnSpec& columnSpec();
};
