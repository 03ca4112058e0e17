// The report window's printing: the print dialog for the hosted report, the
// print loop, and the pages of a report printed as a table.

#include "Porocilo.h"

#include "PorociloTypes.h"

#include "data/system/MostrelLog.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/CopiesPrint.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr int flagsPlain = 15;
    // 143 is 15 with 128 added, so the variant for ignored rows keeps each bit of the plain one.
    constexpr int flagsWithSummary = 143;

} // namespace

// Opens the print dialog for the hosted report. It returns true on each path, also with no report
// or no dialog, so the result only says that the command was handled.
bool Porocilo::printAction()
{
    if (hostedReport == nullptr)
        return true;
    // One child window at a time: a second request is logged and dropped, so the open one stays in
    // use.
    if (childWindow != nullptr)
    {
        MostrelLog::write ("Porocilo::printAction", "print okno je se odprto");
        return true;
    }

    const int flags = hostedReport->hasIgnoredRows() ? flagsWithSummary : flagsPlain;
    if (launchPrintDialog (this, flags, hostedReport->printSettings.getPrefix()) == nullptr)
        return true;

    // The dialog is fetched again through its getter and may be null; only an existing one passes
    // its settings to the report.
    if (auto* dialog = getPrintDialog())
        hostedReport->setReportPrintOptions (dialog->getSettings());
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

    // A report that prints itself bypasses the copies loop. On failure its message is copied to
    // this component, whose return value tells the caller of the failure.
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

// Serves as the page callback of the copies loop above; without a hosted report it logs and
// returns 0.
int Porocilo::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                           myPrint* target, int pageTotal)
{
    constexpr const char* tag = "Porocilo::printReport";
    if (hostedReport == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tabele");
        return 0;
    }

    auto* condition = getReportCondition();
    PregledBaze::PageFrame frame;
    frame.tag = tag;
    // The parentheses make the two line breaks follow either title, the condition's own or the
    // caption of the report type.
    frame.title =
        (condition != nullptr ? condition->getTitle() : juce::translate (PorociloTypes::getCaptionKey (tip))) + "\n\n";
    frame.preparerLabel = TRANS ("Porocilo pripravil");
    return hostedReport->printPages (area, print, printSettings, target, pageTotal, frame);
}
