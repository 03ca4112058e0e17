#pragma once

#include <juce_core/juce_core.h>

/**
    The VAT breakdown by rate over document lines as one statement: the server's
    twin of DocumentAmounts::calculatePerRate, read by the document prints, the
    breakdown of an issued document and the VAT report of the issued documents.

    The statement sums the lines per document and rate first, so each document's
    VAT at a rate follows its own method (0 each line's VAT rounded to cents, 1
    the document's VAT rounded once and spread over its rates by largest
    remainder, any other the rate of the summed base rounded once), and then
    sums the documents
    per rate, highest rate first, lines without a rate last in one group of their
    own. Columns: id, Stopnja, Osnova, Znesek, Opis, tip, active.

    Safe on any thread.
*/
class VatBreakdownSql
{
public:
    /** The whole statement. condition: program text that picks the lines ("p"),
        their documents ("r") and rates ("d"), beginning with "WHERE"; never a
        text the user typed. */
    static juce::String getQuery (const juce::String& condition);
};
