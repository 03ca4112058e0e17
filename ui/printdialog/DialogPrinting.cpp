/*
 * Connects the window framework's screens to the print dialog and the copies loop, and lays out a
 * standard page. print passes the screen's printReport as the layout to CopiesPrint::run, which
 * calls it once to count the pages and then once for each copy drawn. layStandardPage fits both
 * uses: with a null target it goes through the same steps without starting pages on a device.
 */
#include "DialogPrinting.h"

#include "CopiesPrint.h"
#include "PrintDialog.h"

#include "data/system/MostrelLog.h"

namespace
{
    // The window framework stands below the forms the dialog is made of, so
    // this room hands it the printing; every screen has it once the library is loaded.
    [[maybe_unused]] const bool screensPrintThroughTheDialog =
        (WindowPrinting::install (std::make_unique<DialogPrinting>()), true);
} // namespace

std::unique_ptr<MostrelWindowAction> DialogPrinting::makeDialog (MostrelWindowAction* screen, int optionFlags,
                                                                 const juce::String& prefix)
{
    return std::make_unique<PrintDialog> (screen, optionFlags, prefix);
}

PrintDialog* DialogPrinting::findDialog (MostrelWindowAction& content)
{
    return dynamic_cast<PrintDialog*> (&content);
}

bool DialogPrinting::print (MostrelWindowAction& screen, MostrelPrintSettings& settings)
{
    // Capturing the screen by reference is enough, because run makes its layout calls before it
    // returns.
    return CopiesPrint::run (
        screen, settings, "MostrelWindowAction::printAction",
        [&screen] (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& options, myPrint* target,
                   int pageTotal) { return screen.printReport (area, print, options, target, pageTotal); },
        (int) settings.getValue (juce::Identifier ("lang")).getValue());
}

// Runs header, gap and text in order; a step that does not fit is tried again on a new page.
// Returns the number of pages begun, also when it gives up.
int DialogPrinting::layStandardPage (juce::Rectangle<int> area, myPrint* print, myPrint* target, int pageTotal)
{
    enum class Step
    {
        header,
        gap,
        text,
        done
    };

    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    int page = 0;
    auto step = Step::header;

    while (step != Step::done)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted ("MostrelWindowAction::printReport", "starting a new page %d", page);
            target->newPage (page);
        }

        // The footer's strip is taken off first, so the steps cannot run into it: a height of 1000
        // leaves them 950.
        auto a = area;
        auto footer = a.removeFromBottom ((int) (a.getHeight() * 0.05));
        myPrint::printFooter (target, font, footer, print, page + 1, pageTotal);
        ++page;

        // A step that does not fit on a fresh page never will: stop rather than loop.
        const auto firstStepOfPage = step;
        bool pageFull = false;
        while (!pageFull && step != Step::done)
        {
            bool fits = false;
            switch (step)
            {
                case Step::header:
                    fits = myPrint::printHeader (print, target, font, a, print);
                    if (fits)
                        step = Step::gap;
                    break;
                case Step::gap:
                    fits = myPrint::printVSpace (a, print, 9.0f);
                    if (fits)
                        step = Step::text;
                    break;
                case Step::text:
                    font.setBold (false);
                    font.setHeight ((float) (print != nullptr ? print->mmToPTS (10.0) : 0));
                    fits = myPrint::printText (target, font, a, print, TRANS ("fix MostrelWindowAction::printReport"),
                                               juce::Justification::left, false);
                    if (fits)
                        step = Step::done;
                    break;
                case Step::done:
                    break;
            }

            if (!fits)
            {
                // Gives up only when nothing was placed on this page. If header and gap fit but
                // the text does not, firstStepOfPage is still header, so a second page is begun;
                // if the text fails there too with no room taken, 2 is returned.
                if (step == firstStepOfPage && a.getY() == area.getY())
                {
                    MostrelLog::write ("MostrelWindowAction::printReport",
                                       "ERROR: page content does not fit on an empty page");
                    return page;
                }
                pageFull = true;
            }
        }
    }

    return page;
}
