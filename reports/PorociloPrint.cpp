// The report window's printing: the print dialog for the hosted report, the
// print loop, and the pages of a report printed as a table.

#include "Porocilo.h"

#include "PorociloTypes.h"

#include "data/MostrelLog.h"
#include "ui/ClipTo.h"
#include "ui/PrintDialog.h"
#include "ui/browser/CopiesPrint.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr int flagsPlain = 15;
    constexpr int flagsWithSummary = 143;

    double printOption (MostrelPrintSettings& settings, const char* name, double standard)
    {
        const auto value = settings.getValue (juce::Identifier (name)).getValue();
        return value.isVoid() ? standard : (double) value;
    }
} // namespace

bool Porocilo::printAction()
{
    if (hostedReport == nullptr)
        return true;
    if (childWindow != nullptr)
    {
        MostrelLog::write ("Porocilo::printAction", "print okno je se odprto");
        return true;
    }

    const int flags = hostedReport->hasIgnoredRows() ? flagsWithSummary : flagsPlain;
    if (launchPrintDialog (this, flags, hostedReport->printSettings.getPrefix()) == nullptr)
        return true;

    if (auto* dialog = getPrintDialog())
    {
        // The report's own group options first: its defaults would otherwise
        // name the preview and title after the option names.
        auto& settings = dialog->getSettings();
        settings.update (hostedReport->printSettings);
        settings.setValue ("title", "report");
        settings.setValue ("printname", "report");
        settings.setValue ("headerstyle", 2);
        settings.loadUserSettings();
    }
    return true;
}

bool Porocilo::printAction (MostrelPrintSettings& settings)
{
    constexpr const char* tag = "Porocilo::printAction";
    if (hostedReport == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tabele");
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    if (auto* condition = getReportCondition(); condition != nullptr && condition->hasOwnPrint())
    {
        MostrelLog::write (tag, "koncno tukaj");
        const bool result = hostedReport->printAction (settings);
        if (!result)
            setErrorMessage (hostedReport->getErrorMessage());
        return result;
    }

    return CopiesPrint::run (*this, settings, tag,
                             [this] (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& options,
                                     myPrint* target, int pageTotal)
                             { return printReport (area, print, options, target, pageTotal); });
}

int Porocilo::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                           myPrint* target, int pageTotal)
{
    constexpr const char* tag = "Porocilo::printReport";
    if (hostedReport == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tabele");
        return 0;
    }

    auto& report = *hostedReport;
    MostrelPrintSettings settings;
    settings = printSettings;
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);

    auto* condition = getReportCondition();
    const auto titleText =
        (condition != nullptr ? condition->getTitle() : juce::translate (PorociloTypes::getCaptionKey (tip))) + "\n\n";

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

        if (!titleDone)
        {
            if (!place ("the title", [&] (juce::Rectangle<int>& a)
                        { return myPrint::printTitle (target, font, a, print, titleText); }))
                continue;
            titleDone = true;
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
