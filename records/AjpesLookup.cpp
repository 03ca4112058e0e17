/*
 * Keeps the one installed lookup in a function-local static that starts empty; install() destroys
 * the one it replaces.
 */
#include "AjpesLookup.h"

std::unique_ptr<AjpesLookup>& AjpesLookup::installed()
{
    static std::unique_ptr<AjpesLookup> lookup;
    return lookup;
}

void AjpesLookup::install (std::unique_ptr<AjpesLookup> lookup)
{
    installed() = std::move (lookup);
}

AjpesLookup* AjpesLookup::getInstalled()
{
    return installed().get();
}
