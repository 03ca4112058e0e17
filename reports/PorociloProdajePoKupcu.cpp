/*
 * Supplies the shared report with the document template, layout and settings for issued invoices.
 */
#include "PorociloProdajePoKupcu.h"

namespace
{
    const int byBuyerHidden[] = {5, 0};
    // Both flags are false: types 0 and 2, grouped by invoice, with no batch or article filter.
    const PorociloProdaje::Description byBuyerReport{"PorociloProdajePoKupcu",
                                                     NEEDS_TRANS ("porociloprodajepokupcu_naslov_porocila"),
                                                     false,
                                                     false,
                                                     byBuyerHidden,
                                                     3};
} // namespace

PorociloProdajePoKupcu::PorociloProdajePoKupcu() : PorociloProdaje (sqlTemplate(), columnSpec(), byBuyerReport) {}

const juce::String& PorociloProdajePoKupcu::sqlTemplate()
{
    // Shows datumopravila, the column the line template takes for types 0 and 2.
    static const juce::String text = documentTemplate ("datumopravila");
    return text;
}

const ColumnSpec& PorociloProdajePoKupcu::columnSpec()
{
    return documentLayout (false);
}
