/*
 * Hands a new FursFiscalService to FiscalService::install, which takes over its ownership.
 */
#include "FiscalServices.h"
#include "FursFiscalService.h"

void registerFiscalServices()
{
    FiscalService::install (std::make_unique<FursFiscalService>());
}
