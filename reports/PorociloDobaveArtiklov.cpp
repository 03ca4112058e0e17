#include "PorociloDobaveArtiklov.h"

namespace
{
    const int hiddenAtFirst[] = {1, 9, 12, 13, 0};
    const PorociloProdaje::Description report{
        "PorociloDobaveArtiklov", NEEDS_TRANS ("porocilodobaveartiklov_naslov_porocila"), true, true, hiddenAtFirst, 2};
} // namespace

PorociloDobaveArtiklov::PorociloDobaveArtiklov() : PorociloProdaje (sqlTemplate(), columnSpec(), report) {}

const juce::String& PorociloDobaveArtiklov::sqlTemplate()
{
    return lineTemplate();
}

const ColumnSpec& PorociloDobaveArtiklov::columnSpec()
{
    return lineLayout();
}
