// The bank window's printing: the print dialog for the statement list, the
// print loop, and the pages of the list.

#include "BankaManager.h"

#include "BIzpisek.h"

#include "data/MostrelLog.h"
#include "ui/ClipTo.h"
#include "ui/PrintDialog.h"
#include "ui/browser/CopiesPrint.h"

namespace
{
    constexpr int printFlags = 15;

    double printOption (MostrelPrintSettings& settings, const char* name, double standard)
    {
        const auto value = settings.getValue (juce::Identifier (name)).getValue();
        return value.isVoid() ? standard : (double) value;
    }
} // namespace

bool BankaManager::printAction()
{
    if (hostedReport == nullptr)
        return true;
    if (childWindow != nullptr)
    {
        MostrelLog::write ("BankaManager::printAction", "print okno je se odprto");
        return true;
    }

    if (launchPrintDialog (this, printFlags, hostedReport->printSettings.getPrefix()) == nullptr)
        return true;

    if (auto* dialog = getPrintDialog())
    {
        // The browser's options first, as the report window does: its group
        // defaults would otherwise name the preview and title after the group.
        auto& settings = dialog->getSettings();
        settings.update (hostedReport->printSettings);
        settings.setValue ("title", "report");
        settings.setValue ("printname", "report");
        settings.setValue ("headerstyle", 2);
        settings.loadUserSettings();
    }
    return true;
}

bool BankaManager::printAction (MostrelPrintSettings& settings)
{
    constexpr const char* tag = "BankaManager::printAction";
    if (hostedReport == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tabele");
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    return CopiesPrint::run (*this, settings, tag,
                             [this] (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& options,
                                     myPrint* target, int pageTotal)
                             { return printReport (area, print, options, target, pageTotal); });
}

int BankaManager::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                               myPrint* target, int pageTotal)
{
    constexpr const char* tag = "BankaManager::printReport";
    if (hostedReport == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tabele");
        return 0;
    }

    auto& report = *hostedReport;
    MostrelPrintSettings settings;
    settings = printSettings;
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    const auto titleText = report.PorociloPogoj::getTitle() + "\n\n";

    bool headerDone = false, titleDone = false;
    bool tableDone = !report.hasPrintTable();
    bool statsDone = !report.hasPrintStats();
    int tablePage = 0;
    int statsRow = -1;

    for (int page = 0;; ++page)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted (tag, "starting a new page %d", page);
            target->newPage (page);
        }

        auto free = area;
        auto footer = free.removeFromBottom ((int) (free.getHeight() * 0.05));
        myPrint::printFooter (target, font, footer, print, page + 1, pageTotal);
        const auto emptyPage = free;

        // An element refused by an empty page would be refused by every page:
        // it is drawn cut at the foot of this one, so the pages always end.
        auto place = [&] (const char* what, auto&& draw) -> bool
        {
            if (draw (free))
                return true;
            if (free != emptyPage)
                return false;
            MostrelLog::write (tag, juce::String ("ERROR: ") + what + " does not fit an empty page, cut");
            {
                ClipTo clip (target, free);
                auto unlimited = free.withHeight (1 << 20);
                draw (unlimited);
            }
            free.setTop (free.getBottom());
            return true;
        };

        if (!headerDone)
        {
            if (!place ("the page header",
                        [&] (juce::Rectangle<int>& a) { return myPrint::printHeader (print, target, font, a, print); }))
                continue;
            headerDone = true;
        }

        // The title belongs to the first page only; one that does not fit
        // there is left out.
        if (!titleDone)
        {
            titleDone = true;
            if (!place ("the title", [&] (juce::Rectangle<int>& a)
                        { return myPrint::printTitle (target, font, a, print, titleText); }))
                continue;
        }

        if (!tableDone)
        {
            font.setHeight ((float) printOption (settings, "fontsizetable", 10.0));
            const int count = tablePage == 0 ? report.printTableInit (target, free, font, settings)
                                             : report.printTableResize (target, free, font, tablePage, settings);
            if (tablePage < count || count == 0)
            {
                int y = free.getY();
                report.printTableFromPage (target, free, tablePage, y, settings);
                free.setTop (juce::jmin (free.getBottom(), y));
            }
            tableDone = report.getNumRows() < 1 || count == 0 || tablePage + 1 >= count;
            ++tablePage;
            if (!tableDone)
                continue;
        }

        if (!statsDone)
        {
            font.setHeight (11.0f);
            if (statsRow < 0)
                report.printTableInit (target, free, font, settings);
            const bool wholePage = free == emptyPage;
            const int before = juce::jmax (0, statsRow);
            int y = free.getY();
            statsRow = report.printTableStats (target, free, statsRow, y);
            free.setTop (juce::jmin (free.getBottom(), y));
            if (statsRow != 0 && wholePage && statsRow <= before)
            {
                MostrelLog::writeFormatted (tag, "ERROR: statistics line %d does not fit an empty page, left out",
                                            before);
                statsRow = before + 1;
            }
            if (statsRow != 0)
                continue;
            statsDone = true;
        }

        if (!place ("the preparer block", [&] (juce::Rectangle<int>& a)
                    { return myPrint::printKrajUporabnik (target, font, a, print, TRANS ("Porocilo pripravil")); }))
            continue;
        return page + 1;
    }
}
