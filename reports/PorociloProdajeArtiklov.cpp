/*
 * Supplies the shared sales report with the line template, the line layout and the settings for
 * sold articles.
 */
#include "PorociloProdajeArtiklov.h"

namespace
{
    const int articleSalesHidden[] = {1, 9, 12, 13, 0};
    // With purchases false and lines true, getPogoj selects types 0 and 2, keeps articles of type
    // 2 and applies the batch or article filter.
    const PorociloProdaje::Description articleSalesReport{"PorociloProdajeArtiklov",
                                                          NEEDS_TRANS ("porociloprodajeartiklov_naslov_porocila"),
                                                          false,
                                                          true,
                                                          articleSalesHidden,
                                                          2};
} // namespace

PorociloProdajeArtiklov::PorociloProdajeArtiklov() : PorociloProdaje (sqlTemplate(), columnSpec(), articleSalesReport)
{
}

const juce::String& PorociloProdajeArtiklov::sqlTemplate()
{
    return lineTemplate();
}

const ColumnSpec& PorociloProdajeArtiklov::columnSpec()
{
    return lineLayout();
}
