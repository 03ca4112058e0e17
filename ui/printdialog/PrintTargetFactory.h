#pragma once

#include "myPrint.h"

#include <functional>
#include <memory>

/**
    Where the window framework gets the page target it prints on.

    The printing code installs its PostScript target here at start-up; tests
    install a recording target. Without an installed maker there is no target,
    and printing reports that the printer is not ready. Message thread only.
*/
class PrintTargetFactory
{
public:
    using Maker = std::function<std::unique_ptr<myPrint> (const MostrelPrintSettings&)>;

    /** Installs the maker (an empty function removes it). */
    static void install (Maker maker);

    /** A new target for the settings, owned by the caller, or null. */
    static std::unique_ptr<myPrint> create (const MostrelPrintSettings& settings);

private:
    static Maker& maker();
};
