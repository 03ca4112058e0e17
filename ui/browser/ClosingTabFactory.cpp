/*
 * Keeps one replaceable maker per kind in function-local statics, built on first use, so install
 * works however early in start-up it is called.
 */
#include "ClosingTabFactory.h"

#include "ui/browser/PregledBaze.h"

ClosingTabFactory::Maker& ClosingTabFactory::maker (Kind kind)
{
    static Maker cash, vatByRate;
    return kind == Kind::cash ? cash : vatByRate;
}

void ClosingTabFactory::install (Kind kind, Maker m)
{
    maker (kind) = std::move (m);
}

std::unique_ptr<PregledBaze> ClosingTabFactory::create (Kind kind, int method, int premisesId, int registerId)
{
    auto& m = maker (kind);
    return m != nullptr ? m (method, premisesId, registerId) : nullptr;
}
