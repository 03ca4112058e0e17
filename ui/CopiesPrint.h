#pragma once

#include "ui/PrintDialog.h"
#include "ui/PrintTargetFactory.h"

#include <functional>

class MostrelWindowAction;

/** The print loop of a window that lays its own pages out: the copy count
    checked against the dialog's range, one pass that only counts the pages,
    then one drawing pass per copy on the target the settings choose. */
class CopiesPrint
{
public:
    /** Lays the pages out on area; target is null for the counting pass, and
        pageTotal is -1 there. Returns the number of pages. */
    using Layout = std::function<int (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings,
                                      myPrint* target, int pageTotal)>;

    /** True when pages went out; otherwise the window's error text says why.
        After a print the window stays open. */
    static bool run (MostrelWindowAction& window, MostrelPrintSettings& settings, const char* logTag,
                     const Layout& layout);
};
