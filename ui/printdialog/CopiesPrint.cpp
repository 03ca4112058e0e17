/*
 * Prints a window's pages in several copies by calling one layout function repeatedly. run checks
 * the copy count, creates the target, has the layout count the pages without drawing, and hands
 * that count to drawCopies. Each way of failing sets the window's error text and returns false.
 */
#include "CopiesPrint.h"

#include "PrintLanguage.h"

#include "data/system/MostrelLog.h"
#include "ui/forms/MostrelIntegerPropertyComponent.h"
#include "ui/windows/MostrelWindowAction.h"

std::optional<int> CopiesPrint::takeCopies (MostrelWindowAction& window, MostrelPrintSettings& settings,
                                            const char* logTag)
{
    const auto copiesText = settings.getValue (juce::Identifier ("ncopies")).getValue().toString();
    if (!MostrelIntegerPropertyComponent::isAccepted (copiesText, MostrelPrintSettings::minCopies,
                                                      MostrelPrintSettings::maxCopies))
    {
        MostrelLog::write (logTag, "ERROR: copy count out of range: " + copiesText);
        window.setErrorMessage (TRANS ("PrintCopiesOutOfRange"));
        return std::nullopt;
    }
    return copiesText.getIntValue();
}

int CopiesPrint::drawCopies (myPrint& print, juce::Rectangle<int> area, MostrelPrintSettings& settings,
                             const Layout& layout, int pages, int copies, int printed,
                             const std::function<void (int pages)>& afterCopy)
{
    for (int copy = 0; copy < copies && pages >= 1; ++copy)
    {
        // A copy that follows printed pages begins on a new one: with 3 pages and 2 copies, the
        // second copy calls newPage (3) and the total becomes 6.
        if (printed > 0)
            print.newPage (printed);
        // The layout's result replaces pages, so it is the next copy's pageTotal, and a result
        // below 1 ends the loop.
        pages = layout (area, &print, settings, &print, pages);
        if (pages > 0)
        {
            printed += pages;
            if (afterCopy)
                afterCopy (pages);
        }
    }
    return printed;
}

bool CopiesPrint::run (MostrelWindowAction& window, MostrelPrintSettings& settings, const char* logTag,
                       const Layout& layout, int languageCode)
{
    const auto copies = takeCopies (window, settings, logTag);
    if (!copies)
        return false;

    auto print = PrintTargetFactory::create (settings);
    if (print == nullptr)
    {
        window.setErrorMessage (TRANS ("Printer not OK!"));
        return false;
    }

    const auto area = print->getPageArea (true);
    int printed = 0;
    {
        // Lives only in this block, so that the error text further down is translated after the
        // page language has gone out of scope.
        PrintLanguage language (languageCode);
        const int pages = layout (area, print.get(), settings, nullptr, -1);
        if (pages >= 1)
        {
            print->startDocument (pages * *copies);
            printed = drawCopies (*print, area, settings, layout, pages, *copies, 0);
        }
        print->save ({});
    }
    print.reset();
    window.setCloseWindow (false);

    if (printed > 0)
        return true;
    window.setErrorMessage (TRANS ("Print_Error_01"));
    return false;
}
