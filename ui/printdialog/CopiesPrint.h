#pragma once

#include "PrintDialog.h"
#include "PrintTargetFactory.h"

#include <functional>
#include <optional>

class MostrelWindowAction;

/** The print loop of a window that lays its own pages out: the copy count
    checked against the dialog's range, one pass that only counts the pages,
    then one drawing pass per copy on the target the settings choose.
    Message thread only. */
class CopiesPrint
{
public:
    /** Lays the pages out on area; target is null for the counting pass, and
        pageTotal is -1 there. Returns the number of pages. */
    using Layout = std::function<int (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings,
                                      myPrint* target, int pageTotal)>;

    /** True when pages went out; otherwise the window's error text says why.
        The pages are laid out in the language of languageCode (as PrintLanguage
        takes it), the messages in the program's own. After a print the window
        stays open. */
    static bool run (MostrelWindowAction& window, MostrelPrintSettings& settings, const char* logTag,
                     const Layout& layout, int languageCode = 0);

    /** The settings' copy count when the dialog's range holds it. A count set
        in code or stored by hand outside it would draw the pages thousands of
        times or not at all: it is logged under logTag and gives nothing, with
        the window's error text set. */
    static std::optional<int> takeCopies (MostrelWindowAction& window, MostrelPrintSettings& settings,
                                          const char* logTag);

    /** The drawing passes: copies times the layout's pages (as the counting
        pass found them) on print, each copy on new pages after the printed
        ones. afterCopy is called with the pages of each copy that drew any.
        Returns the pages printed in all, printed included. */
    static int drawCopies (myPrint& print, juce::Rectangle<int> area, MostrelPrintSettings& settings,
                           const Layout& layout, int pages, int copies, int printed,
                           const std::function<void (int pages)>& afterCopy = {});
};
