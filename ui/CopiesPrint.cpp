/*
 * Checks the copy count, creates the print target, counts the pages and then draws them once per
 * copy, reporting failures as the window's error text. The target exists before the counting pass
 * because the layout measures with it.
 */
#include "CopiesPrint.h"

#include "data/MostrelLog.h"
#include "ui/MostrelIntegerPropertyComponent.h"
#include "ui/MostrelWindowAction.h"

bool CopiesPrint::run (MostrelWindowAction& window, MostrelPrintSettings& settings, const char* logTag,
                       const Layout& layout)
{
    // A count outside the dialog's range (set in code or stored by hand) would
    // draw the pages thousands of times or not at all.
    const auto copiesText = settings.getValue (juce::Identifier ("ncopies")).getValue().toString();
    // The text is checked before it is converted, as getIntValue would turn a word into 0 without
    // complaint.
    if (!MostrelIntegerPropertyComponent::isAccepted (copiesText, MostrelPrintSettings::minCopies,
                                                      MostrelPrintSettings::maxCopies))
    {
        MostrelLog::write (logTag, "ERROR: copy count out of range: " + copiesText);
        window.setErrorMessage (TRANS ("PrintCopiesOutOfRange"));
        return false;
    }
    const int copies = copiesText.getIntValue();

    auto print = PrintTargetFactory::create (settings);
    if (print == nullptr)
    {
        window.setErrorMessage (TRANS ("Printer not OK!"));
        return false;
    }

    const auto area = print->getPageArea (true);
    int printed = 0;
    int pages = layout (area, print.get(), settings, nullptr, -1);
    if (pages >= 1)
    {
        // The document is announced with all copies: 3 pages in 2 copies make 6.
        print->startDocument (pages * copies);
        for (int copy = 0; copy < copies; ++copy)
        {
            // Only later copies open a page here; printed counts the pages already finished.
            if (copy > 0)
                print->newPage (printed);
            pages = layout (area, print.get(), settings, print.get(), pages);
            printed += pages;
        }
    }
    print->save ({});
    print.reset();
    window.setCloseWindow (false);

    if (printed > 0)
        return true;
    window.setErrorMessage (TRANS ("Print_Error_01"));
    return false;
}
