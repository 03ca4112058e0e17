#include "WindowPrinting.h"

std::unique_ptr<WindowPrinting>& WindowPrinting::held()
{
    // A function's own static: the print dialog's room installs its printing
    // while the library's statics are made, in an order no one chooses.
    static std::unique_ptr<WindowPrinting> printing;
    return printing;
}

void WindowPrinting::install (std::unique_ptr<WindowPrinting> printing)
{
    held() = std::move (printing);
}

WindowPrinting* WindowPrinting::installed()
{
    return held().get();
}
