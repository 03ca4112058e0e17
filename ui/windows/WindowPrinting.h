#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MostrelPrintSettings;
class MostrelWindowAction;
class PrintDialog;
class myPrint;

/**
    What the window framework asks of the printing of its screens: the print
    dialog a screen opens over itself, that dialog found again among the
    screen's windows, the print of a screen that lays its own pages out, and
    the standard page of a screen that lays out none.

    The dialog and the page loop are made of the forms kit, which stands on the
    windows, so the framework reaches them only through here: the print
    dialog's room installs its printing as the library loads (DialogPrinting),
    and every screen has it without a start-up step. Without one no dialog
    opens and a print fails with "Printer not OK!". Message thread only.
*/
class WindowPrinting
{
public:
    virtual ~WindowPrinting() = default;

    /** A new print dialog over screen (not owned), owned by the caller. */
    virtual std::unique_ptr<MostrelWindowAction> makeDialog (MostrelWindowAction* screen, int optionFlags,
                                                             const juce::String& prefix) = 0;

    /** content when it is a print dialog, otherwise null. */
    virtual PrintDialog* findDialog (MostrelWindowAction& content) = 0;

    /** Prints screen through its printReport with the dialog's settings (as
        MostrelWindowAction::printAction promises); false with the reason in
        the screen's error text. */
    virtual bool print (MostrelWindowAction& screen, MostrelPrintSettings& settings) = 0;

    /** The standard page (header, footer and a placeholder text) laid out as
        MostrelWindowAction::printReport promises; returns the pages. */
    virtual int layStandardPage (juce::Rectangle<int> area, myPrint* print, myPrint* target, int pageTotal) = 0;

    /** Installs the printing (null removes it). */
    static void install (std::unique_ptr<WindowPrinting> printing);

    /** The installed printing, or null. */
    static WindowPrinting* installed();

private:
    static std::unique_ptr<WindowPrinting>& held();
};
