// Printing a document from its editor: the print dialog of its type, and the
// print of its copies followed, for an issued invoice, by its delivery notes.

#include "DocumentPrintValues.h"
#include "Racun.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "print/myPS.h"
#include "ui/printdialog/CopiesPrint.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/PrintLanguage.h"

namespace
{
    int optionOf (MostrelPrintSettings& settings, const char* name)
    {
        return (int) settings.getValue (juce::Identifier (name)).getValue();
    }
} // namespace

bool Racun::printAction (MostrelPrintSettings& settings)
{
    constexpr const char* tag = "Racun::printAction";

    // As for every screen: a count outside the dialog's range is refused, not
    // drawn (and counted on an issued invoice) thousands of times.
    const auto takenCopies = CopiesPrint::takeCopies (*this, settings, tag);
    if (!takenCopies)
        return false;
    const int copies = *takenCopies;
    const int deliveryNotes = optionOf (settings, "dobavnica");

    closeWindow = false;
    auto print = myPS::initPS (settings);
    if (print == nullptr)
    {
        setErrorMessage (TRANS ("Printer not OK!"));
        return false;
    }

    // An issued invoice counts its copies printed on paper.
    const bool counted = head.tip == 0 && head.status >= 30 && !settings.getOptions().preview.value_or (false);
    int printed = 0, invoiceCopies = 0;
    {
        PrintLanguage language (optionOf (settings, "lang"));
        DocumentPrintValues values (head.id);
        const juce::ScopedValueSetter<DocumentPrintValues*> readOnce (printValues, &values);

        const auto area = print->getPageArea (true);
        int invoicePages = printReport (area, print.get(), settings, nullptr, -1);
        int notePages = head.tip == 0 ? printDobavnica (area, print.get(), settings, nullptr, -1) : 0;

        const int total = juce::jmax (0, deliveryNotes) * notePages + juce::jmax (0, copies) * invoicePages;
        if (total > 0)
            print->startDocument (total);

        const CopiesPrint::Layout invoice =
            [this] (juce::Rectangle<int> a, myPrint* p, MostrelPrintSettings& s, myPrint* to, int pages)
        { return printReport (a, p, s, to, pages); };
        const CopiesPrint::Layout note =
            [this] (juce::Rectangle<int> a, myPrint* p, MostrelPrintSettings& s, myPrint* to, int pages)
        { return printDobavnica (a, p, s, to, pages); };
        // The copy line of the next copy counts this one; the stored count
        // follows only once the printer took them all.
        printed = CopiesPrint::drawCopies (*print, area, settings, invoice, invoicePages, copies, printed,
                                           [&] (int)
                                           {
                                               if (counted)
                                               {
                                                   ++invoiceCopies;
                                                   ++head.kopija;
                                               }
                                           });
        printed = CopiesPrint::drawCopies (*print, area, settings, note, notePages, deliveryNotes, printed);

        print->save ({});
    }

    const bool saved = print->getSaveResult().wasOk();
    head.kopija -= invoiceCopies;
    print.reset();

    if (saved && invoiceCopies > 0)
    {
        const int count = head.kopija + invoiceCopies;
        SQLtoXml data;
        if (data.sqlQueryNA ("UPDATE racun SET kopija=" + juce::String (count) + " WHERE id=" + juce::String (head.id)))
        {
            head.kopija = count;
            MostrelLog::writeFormatted (tag, "kopija racuna %d povecana na %d", head.id, count);
        }
        else
        {
            MostrelLog::writeFormatted (tag, "ERROR: kopija racuna %d ni shranjena", head.id);
            setErrorMessage (TRANS ("Print_Error_01"));
            return false;
        }
    }

    closeWindow = false;
    MostrelLog::write (tag, "koncal printanje racuna");

    // A document the target could not save was not printed, whatever was laid
    // out; the target has shown why.
    if (printed > 0 && saved)
        return true;
    setErrorMessage (TRANS ("Print_Error_01"));
    return false;
}

bool Racun::printAction()
{
    constexpr const char* tag = "Racun::printAction";
    const int index = toolboxCommands.indexOf (commandWithoutButton);
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: AT_Print index -1");
        return true;
    }

    const auto prefix = "PrintDialogRacun:tip" + juce::String (head.tip);
    const int flags = head.tip == 0 ? 95 : head.tip == 1 ? 79 : 15;
    auto* window = launchPrintDialog (this, flags, prefix);

    if (window != nullptr)
        if (auto* dialog = getPrintDialog())
        {
            const auto name = getOznaka (head, false).substring (0, 2) + head.oznaka;
            dialog->getSettings().setOptions ({.title = name, .printName = name});
        }

    setCommandWindow (index, window);
    return true;
}
