#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The VAT breakdown of one document as a table (rate, base, VAT), highest
    rate first, for the document prints: the page table and the receipt's text
    table. No editing, no commands of its own. Message thread only; the caller
    owns it and deletes it after printing.
*/
class PregledRacuniDDV : public PregledBaze
{
public:
    /** condition: as PovzetekDDV takes it ("WHERE p.racun=" + document id).
        Loads the rows at once. */
    explicit PregledRacuniDDV (const juce::String& condition);

    /** The column layout: header keys "racuniddv_" + column. */
    static const ColumnSpec& getLayout();
};
