/*
 * Supplies the shared report with the document template, layout and settings for received
 * invoices.
 */
#include "PorociloProdajePoDobavitelju.h"

namespace
{
    const int bySupplierHidden[] = {5, 0};
    // Purchases being true selects types 10 and 12 and the supplier label; lines being false
    // groups by invoice.
    const PorociloProdaje::Description bySupplierReport{"PorociloProdajePoDobavitelju",
                                                        NEEDS_TRANS ("porociloprodajepodobavitelju_naslov_porocila"),
                                                        true,
                                                        false,
                                                        bySupplierHidden,
                                                        2};
} // namespace

PorociloProdajePoDobavitelju::PorociloProdajePoDobavitelju()
    : PorociloProdaje (sqlTemplate(), columnSpec(), bySupplierReport)
{
}

const juce::String& PorociloProdajePoDobavitelju::sqlTemplate()
{
    // Shows the receipt date, the same column the line template takes for types 10 and 12.
    static const juce::String text = documentTemplate ("datumprejeto");
    return text;
}

const ColumnSpec& PorociloProdajePoDobavitelju::columnSpec()
{
    return documentLayout (true);
}
