/*
 * Keeps one maker in a function-local static, built on first use, and hands the settings to the
 * targets it makes.
 */
#include "PrintTargetFactory.h"

PrintTargetFactory::Maker& PrintTargetFactory::maker()
{
    static Maker installed;
    return installed;
}

void PrintTargetFactory::install (Maker m)
{
    maker() = std::move (m);
}

std::unique_ptr<myPrint> PrintTargetFactory::create (const MostrelPrintSettings& settings)
{
    if (!maker())
        return nullptr;
    auto target = maker() (settings);
    if (target != nullptr)
        target->setPrintSettings (settings);
    return target;
}
