#include "PorociloProdajePoDobavitelju.h"

namespace
{
    const int hiddenAtFirst[] = {5, 0};
    const PorociloProdaje::Description report{"PorociloProdajePoDobavitelju",
                                              NEEDS_TRANS ("porociloprodajepodobavitelju_naslov_porocila"),
                                              true,
                                              false,
                                              hiddenAtFirst,
                                              2};
} // namespace

PorociloProdajePoDobavitelju::PorociloProdajePoDobavitelju() : PorociloProdaje (sqlTemplate(), columnSpec(), report) {}

const juce::String& PorociloProdajePoDobavitelju::sqlTemplate()
{
    static const juce::String text = documentTemplate ("datumprejeto");
    return text;
}

const ColumnSpec& PorociloProdajePoDobavitelju::columnSpec()
{
    return documentLayout (true);
}
