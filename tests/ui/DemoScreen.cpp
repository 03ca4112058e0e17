/*
 * Implements a screen whose answers the window tests set through its fields. It acts as a child by
 * failing OK, counting pages or noting its closing, and as an opener by recording each child's
 * exit value on a change message.
 */
#include "DemoScreen.h"

#include "ui/printdialog/myPrint.h"

DemoScreen::DemoScreen (const juce::String& name, std::vector<juce::String>* order) : closeOrder (order)
{
    setName (name);
    setSize (300, 120);
}

DemoScreen::~DemoScreen() = default;

MostrelWindow* DemoScreen::openChild (const juce::String& title, DemoScreen** child)
{
    // The raw pointer is taken before the move, since the screen then belongs to the window.
    auto screen = std::make_unique<DemoScreen> (title, closeOrder);
    if (child != nullptr)
        *child = screen.get();
    auto* w = MostrelWindow::launchNormal (title, std::move (screen), this, this);
    childWindow = w;
    return w;
}

bool DemoScreen::okAction()
{
    if (okSucceeds)
        return MostrelWindowAction::okAction();
    setErrorMessage (failureText);
    return false;
}

int DemoScreen::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                             int pageTotal)
{
    if (pages < 0)
        return MostrelWindowAction::printReport (area, print, settings, target, pageTotal);

    // Page 1 needs no break, so three pages ask for newPage(1) and newPage(2). Without a target
    // only the count is returned.
    for (int page = 1; page < pages; ++page)
        if (target != nullptr)
        {
            newPageCalls.push_back (page);
            target->newPage (page);
        }
    return pages;
}

void DemoScreen::prepareToClose()
{
    ++preparedToClose;
    if (closeOrder != nullptr)
        closeOrder->push_back (getName());
}

void DemoScreen::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from a source other than the current child are ignored.
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    Report report{child->getExitValue(), {}};
    // Exit value 7 fetches the selected row; other values are just passed on.
    if (report.exitValue == 7)
    {
        if (auto* row = callback_getSelectedRow (source, closeMode))
            report.selectedRow = row->getStringAttribute ("id");
    }
    else
    {
        callback_exitValueIs (source, report.exitValue, closeMode);
    }
    reports.push_back (report);
}
