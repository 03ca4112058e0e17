#pragma once

#include "ui/windows/MostrelWindowAction.h"

#include <functional>
#include <memory>

/**
    Where the document browser gets the bank-statement window, which lives in
    a folder above this one: that folder installs its maker at start-up. While
    none is installed the browser's bank button only tells the user that the
    window is not there yet. Message thread only.
*/
class BankWindowFactory
{
public:
    using Maker = std::function<std::unique_ptr<MostrelWindowAction>()>;

    /** Installs the maker (an empty function removes it). */
    static void install (Maker maker);

    /** Whether a maker is installed. */
    static bool isInstalled();

    /** A new bank-statement screen, owned by the caller, or null without a maker. */
    static std::unique_ptr<MostrelWindowAction> create();

private:
    static Maker& maker();
};
