#include "PorociloProdajeArtiklov.h"

namespace
{
    const int hiddenAtFirst[] = {1, 9, 12, 13, 0};
    const PorociloProdaje::Description report{"PorociloProdajeArtiklov",
                                              NEEDS_TRANS ("porociloprodajeartiklov_naslov_porocila"),
                                              false,
                                              true,
                                              hiddenAtFirst,
                                              2};
} // namespace

PorociloProdajeArtiklov::PorociloProdajeArtiklov() : PorociloProdaje (sqlTemplate(), columnSpec(), report) {}

const juce::String& PorociloProdajeArtiklov::sqlTemplate()
{
    return lineTemplate();
}

const ColumnSpec& PorociloProdajeArtiklov::columnSpec()
{
    return lineLayout();
}
