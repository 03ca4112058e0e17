/*
 * Keeps the maker in a function-local static, built on first use, so even an install during static
 * initialisation finds it ready.
 */
#include "BankWindowFactory.h"

BankWindowFactory::Maker& BankWindowFactory::maker()
{
    static Maker installed;
    return installed;
}

void BankWindowFactory::install (Maker m)
{
    maker() = std::move (m);
}

bool BankWindowFactory::isInstalled()
{
    return (bool) maker();
}

std::unique_ptr<MostrelWindowAction> BankWindowFactory::create()
{
    if (!maker())
        return nullptr;
    return maker()();
}
