/*
 * Installs one lookup object made at once, and a maker that builds a new BankaManager per call.
 */
#include "BankScreens.h"

#include "BankaManager.h"
#include "RegisterLookup.h"

#include "invoices/documents/BankWindowFactory.h"

void registerBankScreens()
{
    AjpesLookup::install (std::make_unique<RegisterLookup>());
    BankWindowFactory::install ([] { return std::make_unique<BankaManager>(); });
}
