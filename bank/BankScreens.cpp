#include "BankScreens.h"

#include "RegisterLookup.h"

void registerBankScreens()
{
    AjpesLookup::install (std::make_unique<RegisterLookup>());
}
