#include "PorociloProdajePoKupcu.h"

namespace
{
    const int hiddenAtFirst[] = {5, 0};
    const PorociloProdaje::Description report{"PorociloProdajePoKupcu",
                                              NEEDS_TRANS ("porociloprodajepokupcu_naslov_porocila"),
                                              false,
                                              false,
                                              hiddenAtFirst,
                                              3};
} // namespace

PorociloProdajePoKupcu::PorociloProdajePoKupcu() : PorociloProdaje (sqlTemplate(), columnSpec(), report) {}

const juce::String& PorociloProdajePoKupcu::sqlTemplate()
{
    static const juce::String text = documentTemplate ("datumopravila");
    return text;
}

const ColumnSpec& PorociloProdajePoKupcu::columnSpec()
{
    return documentLayout (false);
}
