#pragma once

#include "ui/windows/WindowPrinting.h"

/**
    The printing of the window framework's screens, as this room does it: the
    print dialog (PrintDialog), the page loop with its copies (CopiesPrint) and
    the standard page. Installed into WindowPrinting as the library loads.
    Message thread only.
*/
class DialogPrinting : public WindowPrinting
{
public:
    std::unique_ptr<MostrelWindowAction> makeDialog (MostrelWindowAction* screen, int optionFlags,
                                                     const juce::String& prefix) override;
    PrintDialog* findDialog (MostrelWindowAction& content) override;
    bool print (MostrelWindowAction& screen, MostrelPrintSettings& settings) override;
    int layStandardPage (juce::Rectangle<int> area, myPrint* print, myPrint* target, int pageTotal) override;
};
