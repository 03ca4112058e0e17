#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The table of a VAT breakdown by rate (VatBreakdownSql): the document prints
    show it, and the VAT report of the issued documents takes its columns.

    Message thread only.
*/
class PregledRacuniDDV : public PregledBaze
{
public:
    /** The breakdown of the lines the condition picks: condition as
        VatBreakdownSql::getQuery takes it ("WHERE p.racun=" + document id).
        Loads the rows at once. The caller owns the table. */
    explicit PregledRacuniDDV (const juce::String& condition);

    /** The layout of a document print's table: header keys "racuniddv_" + column. */
    static const ColumnSpec& getLayout();

    /** The same columns, wider, for the report's page. */
    static const ColumnSpec& columnSpec();
};
