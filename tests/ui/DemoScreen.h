#pragma once

#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/windows/SelectedRowSource.h"

#include <vector>

/**
    A small screen for the window tests: it can fail its OK, print a number of
    pages, hold a selected row, record when it is told to close, and open
    children (it is also an opener that records what its children report).
*/
class DemoScreen : public juce::Component,
                   public MostrelWindowAction,
                   public MostrelWindowSetup,
                   public SelectedRowSource
{
public:
    struct Report
    {
        int exitValue;
        juce::String selectedRow; ///< the "id" of the row taken after Select, or empty
    };

    explicit DemoScreen (const juce::String& name, std::vector<juce::String>* closeOrder = nullptr);
    ~DemoScreen() override;

    /** Opens a child demo screen with the declarations made on this screen. */
    MostrelWindow* openChild (const juce::String& title, DemoScreen** child = nullptr);

    bool okAction() override;
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;
    void prepareToClose() override;
    juce::XmlElement* getSelectedRow() override { return selected; }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool okSucceeds = true;
    juce::String failureText = "x"; ///< the error text of a failed OK
    int pages = -1;                 ///< pages printReport gives; -1 for the standard page
    juce::XmlElement* selected = nullptr;
    int closeMode = 0;
    std::vector<Report> reports;
    std::vector<int> newPageCalls; ///< page numbers printReport asked for
    int preparedToClose = 0;

private:
    std::vector<juce::String>* closeOrder;
};
