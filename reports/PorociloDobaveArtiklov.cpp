/*
 * Configures a deliveries report on top of PorociloProdaje: the SELECT, the column layout and the
 * description go to the base constructor, and no behaviour is overridden here.
 */
#include "PorociloDobaveArtiklov.h"

namespace
{
    const int articleSuppliesHidden[] = {1, 9, 12, 13, 0};
    const PorociloProdaje::Description articleSuppliesReport{"PorociloDobaveArtiklov",
                                                             NEEDS_TRANS ("porocilodobaveartiklov_naslov_porocila"),
                                                             true,
                                                             true,
                                                             articleSuppliesHidden,
                                                             2};
} // namespace

// Both functions are static, so they can be called before the base part of the object exists.
PorociloDobaveArtiklov::PorociloDobaveArtiklov() : PorociloProdaje (sqlTemplate(), columnSpec(), articleSuppliesReport)
{
}

const juce::String& PorociloDobaveArtiklov::sqlTemplate()
{
    return lineTemplate();
}

const ColumnSpec& PorociloDobaveArtiklov::columnSpec()
{
    return lineLayout();
}
