// The bank window's printing: the print dialog for the statement list, the
// print loop, and the pages of the list.

#include "BankaManager.h"

#include "BIzpisek.h"

#include "data/system/MostrelLog.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/CopiesPrint.h"

namespace
{
    constexpr int printFlags = 15;

} // namespace

// Opens the print dialog over this window with the prefix of the report's own print settings.
// Every path gives true, so the result does not tell whether a dialog came up.
bool BankaManager::printAction()
{
    if (hostedReport == nullptr)
        return true;
    // One child window at a time: while one is open, the request is only logged and no second
    // dialog is launched.
    if (childWindow != nullptr)
    {
        MostrelLog::write ("BankaManager::printAction", "print okno je se odprto");
        return true;
    }

    if (launchPrintDialog (this, printFlags, hostedReport->printSettings.getPrefix()) == nullptr)
        return true;

    // The launch result is only tested for null; the settings come from getPrintDialog(), which is
    // checked on its own.
    if (auto* dialog = getPrintDialog())
        hostedReport->setReportPrintOptions (dialog->getSettings());
    return true;
}

// Prints with settings already made and passes on what CopiesPrint::run returns. Without a report
// it sets the error message and gives false, where the overload without settings gives true.
bool BankaManager::printAction (MostrelPrintSettings& settings)
{
    constexpr const char* tag = "BankaManager::printAction";
    if (hostedReport == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tabele");
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    // The callback captures this window, which must therefore outlive the run.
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

    PregledBaze::PageFrame frame;
    frame.tag = tag;
    // The title belongs to the first page only; one that does not fit there
    // is left out.
    frame.title = hostedReport->PorociloPogoj::getTitle() + "\n\n";
    frame.titleOnFirstPageOnly = true;
    frame.preparerLabel = TRANS ("Porocilo pripravil");
    return hostedReport->printPages (area, print, printSettings, target, pageTotal, frame);
}
