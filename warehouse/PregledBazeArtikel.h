#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The table browser over one of the article queries: every article row
    (active or not), the stored lots of articles with their warehouse, or the
    document lines that sold or received articles. Callers append their
    condition to the stock and sales queries. The texts concatenate with "||",
    which the program's connections allow. Message thread only; the window's
    button bar owns the browser.
*/
class PregledBazeArtikel : public PregledBaze
{
public:
    PregledBazeArtikel (const juce::String& sql, int editMode, const ColumnSpec& layout);

    /** The article picker's browser: every article, names descending. */
    static std::unique_ptr<PregledBazeArtikel> create (int editMode);

    static const juce::String& getArtikelQuery();
    /** Ends in a blank so that a condition can follow. */
    static const juce::String& getZalogaQuery();
    /** The line's VAT amount is `ddvznesek`, apart from the article's VAT-rate
        id `ddv`. */
    static const juce::String& getProdajaQuery();

    static const ColumnSpec& getArtikelLayout();
    static const ColumnSpec& getArtikelStatsLayout();
    static const ColumnSpec& getProdajaLayout();
};
