// The batch history's printing: its print dialog and its pages.

#include "DnevnikSerija.h"

#include "data/system/MostrelLog.h"
#include "ui/printdialog/PageLoop.h"
#include "ui/printdialog/PrintDialog.h"

namespace
{
    constexpr int printFlags = 15;
    constexpr float titleGap = 20.0f;
} // namespace

bool DnevnikSerija::printAction()
{
    // One print dialog at a time: a second request leaves the open one as it is and still counts
    // as handled.
    if (getPrintDialog() != nullptr)
    {
        MostrelLog::write ("DnevnikSerija::printAction", "print okno je se odprto");
        return true;
    }

    launchPrintDialog (this, printFlags, "printdnevnikserija");
    if (auto* dialog = getPrintDialog())
    {
        // The order matters: the history's own settings go in before the user's saved ones, which
        // are loaded last so that they can prevail.
        auto& settings = dialog->getSettings();
        settings.setOptions ({.title = "dnevnikserija", .printName = "dnevnikserija"});
        settings.update (printSettings);
        settings.loadUserSettings();
    }
    return true;
}

int DnevnikSerija::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings,
                                myPrint* target, int pageTotal)
{
    constexpr const char* tag = "DnevnikSerija::printReport";
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::plain);
    // These flags live outside the page function, which runs once per page, so each part resumes
    // where the last page left off. Returning false asks for another page, true ends the report.
    bool headerDone = false, tableDone = false, closingDone = false;

    PageLoop pages (tag, area, print, target);
    return pages.run (
        [&]
        {
            const int page = pages.getPage();
            auto& free = pages.free;
            // The footer takes its twentieth of the height first, 40 of 800 units, so that nothing
            // below can run into it.
            auto footer = free.removeFromBottom ((int) (free.getHeight() * 0.05));
            font.setHeight (8.0f);
            myPrint::printFooter (target, font, footer, print, page + 1, pageTotal);

            if (!headerDone)
            {
                font.setHeight (12.0f);
                font.setBold (false);
                if (!myPrint::printHeader (print, target, font, free, print) && page == 0)
                    MostrelLog::writeFormatted (tag, "preveliko za stran %d", page);
                free.removeFromTop ((int) titleGap);
                font.setHeight (16.0f);
                font.setBold (true);
                myPrint::printText (target, font, free, print, title, juce::Justification::left, true);
                font.setBold (false);
                // Set even when the header did not fit, so it is not tried again on the next page.
                headerDone = true;
            }

            if (!tableDone)
            {
                font.setHeight (10.0f);
                const int n = page == 0 ? printTableInit (target, free, font, settings)
                                        : printTableResize (target, free, font, page, settings);
                if (page < n || n == 0)
                {
                    int y = free.getY();
                    printTableFromPage (target, free, page, y, settings);
                    pages.takeTo (y);
                }
                // With n = 3, pages 0 and 1 end here with false; on page 2 the test 2 + 1 >= 3
                // holds and the closing block follows on the same page.
                tableDone = getNumRows() < 1 || n == 0 || page + 1 >= n;
                if (!tableDone)
                    return false;
            }

            if (!closingDone)
            {
                // A closing block that does not fit moves to the next page, but only if something
                // already stands on this one. On an untouched page it counts as done, otherwise
                // the report would ask for new pages without end.
                const bool wholePage = free.getY() == area.getY();
                auto block = free;
                if (!myPrint::printKrajUporabnik (target, font, block, print, TRANS ("Porocilo pripravil")))
                {
                    MostrelLog::writeFormatted (tag, "preveliko za stran %d", page);
                    if (!wholePage)
                        return false;
                }
                closingDone = true;
            }
            return true;
        });
}
