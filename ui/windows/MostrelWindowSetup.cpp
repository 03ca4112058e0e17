/*
 * Keeps an opener in touch with the windows it launches and turns a child's change message into an
 * answer: was it this command, and which row was chosen. The current child is held weakly in
 * childWindow, so a destroyed window reads as null. A second weak list holds the reporting
 * windows, including ones already forgotten as the child, so that the destructor can detach from
 * them. Both query callbacks match the message's source against the current child, so they must
 * run before childWindow is cleared.
 */
#include "MostrelWindowSetup.h"

#include "WindowCommand.h"

#include "MostrelWindow.h"
#include "MostrelWindowAction.h"
#include "SelectedRowSource.h"
#include "WindowPrinting.h"
#include "data/system/MostrelLog.h"

MostrelWindowSetup::MostrelWindowSetup() = default;

MostrelWindowSetup::~MostrelWindowSetup()
{
    for (auto& reporting : reportingWindows)
    {
        if (auto* window = reporting.get())
        {
            window->removeChangeListener (this);
            // The screen's back pointer is cleared only if it still names this setup; one pointing
            // to another setup is left alone.
            if (auto* screen = window->getWindowAction(); screen != nullptr && screen->setup == this)
                screen->setup = nullptr;
        }
    }
}

// Only records the window for the destructor; the change listener itself is added by the launch
// record.
void MostrelWindowSetup::listenTo (MWindow& window)
{
    // Windows already gone leave the list, so a long-lived opener keeps it short.
    reportingWindows.removeIf ([] (auto& w) { return w.get() == nullptr; });
    reportingWindows.addIfNotAlreadyThere (&window);
}

void MostrelWindowSetup::changeListenerCallback (juce::ChangeBroadcaster*)
{
    MostrelLog::write ("MostrelWindowSetup::changeListenerCallback", "here");
    childWindow = nullptr;
}

void MostrelWindowSetup::applyCloseMode (int closeMode)
{
    auto* child = childWindow.get();
    if (child == nullptr)
        return;

    // Mode 3 passes both tests, closing through the pointer read above before the reference is
    // dropped; -1 passes neither.
    if (closeMode == 2 || closeMode == 3)
        child->closeMW();
    if (closeMode == 1 || closeMode == 3)
        childWindow = nullptr;
}

bool MostrelWindowSetup::callback_exitValueIs (juce::ChangeBroadcaster* source, int command, int closeMode)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return false;

    const int exitValue = child->getExitValue();
    // With mode 0, save (4) becomes mode 2: the window closes but childWindow is not cleared here.
    // The mode takes effect only if the exit value is also the command asked for.
    if (closeMode == 0)
        closeMode = exitValue == WindowCommand::close                                        ? 1
                    : (exitValue == WindowCommand::edit || exitValue == WindowCommand::save) ? 2
                                                                                             : -1;

    if (exitValue != command)
        return false;

    applyCloseMode (closeMode);
    return true;
}

juce::XmlElement* MostrelWindowSetup::callback_getSelectedRow (juce::ChangeBroadcaster* source, int closeMode)
{
    juce::XmlElement* row = nullptr;
    auto* child = childWindow.get();

    if (child != nullptr && source == static_cast<juce::ChangeBroadcaster*> (child)
        && child->getExitValue() == WindowCommand::select)
    {
        // The row is read before the close mode is applied, since it belongs to the child's
        // screen.
        if (auto* browser = dynamic_cast<SelectedRowSource*> (child->getWindowAction()))
            row = browser->getSelectedRow();
        // Unlike in callback_exitValueIs, mode 0 here leaves the child open and remembered.
        if (closeMode != 0)
            applyCloseMode (closeMode);
    }

    if (row == nullptr)
        MostrelLog::write ("MostrelWindowSetup::callback_getSelectedRow", "WARNING: row pointer is empty");
    return row;
}

MWindow* MostrelWindowSetup::launchPrintDialog (MostrelWindowAction* screen, int optionFlags,
                                                const juce::String& prefix)
{
    auto* printing = WindowPrinting::installed();
    auto dialog = printing != nullptr ? printing->makeDialog (screen, optionFlags, prefix) : nullptr;
    if (dialog == nullptr)
        return nullptr;

    // Reached only with a dialog in hand, so a failed attempt leaves the earlier declarations and
    // childWindow untouched.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Preview"), WindowCommand::preview, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);

    auto* window = MostrelWindow::launchModal (TRANS ("Print"), std::move (dialog),
                                               screen != nullptr ? screen->getComponent() : nullptr, this);
    childWindow = window;
    return window;
}

void MostrelWindowSetup::addButton (const juce::String& label, int command, bool visible, bool hidden)
{
    ButtonDeclaration declaration;
    declaration.label = label;
    declaration.visible = visible;
    declaration.hidden = hidden;
    declaration.command = command;
    declarations.push_back (declaration);
}

void MostrelWindowSetup::clearButtons()
{
    declarations.clear();
}

PrintDialog* MostrelWindowSetup::getPrintDialog()
{
    auto* printing = WindowPrinting::installed();
    auto* child = childWindow.get();
    auto* content = child != nullptr ? child->getWindowAction() : nullptr;
    return printing != nullptr && content != nullptr ? printing->findDialog (*content) : nullptr;
}
