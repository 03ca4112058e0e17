/*
 * Keeps the process's service in one static slot that install() fills and get() reads, with a
 * fallback object when the slot is empty.
 */
#include "FiscalService.h"

#include "invoices/FiscalServiceUnavailable.h"

#include "data/session/TableLocks.h"
#include "data/session/SQLtoXml.h"

std::unique_ptr<FiscalService>& FiscalService::installed()
{
    static std::unique_ptr<FiscalService> service;
    return service;
}

void FiscalService::install (std::unique_ptr<FiscalService> service)
{
    // The previous service is destroyed by this assignment, so a reference from an earlier get()
    // must not outlive it.
    installed() = std::move (service);
}

FiscalService& FiscalService::get()
{
    if (auto& service = installed())
        return *service;

    static FiscalServiceUnavailable unavailable;
    return unavailable;
}

void FiscalService::addLockTables (TableLocks& tables)
{
    for (const auto* table : {"fumessage", "fuinvoice", "fubprem", "fuSBinvoice", "fuseller", "racun", "glavna"})
        tables.addWriteLock (table);
}
