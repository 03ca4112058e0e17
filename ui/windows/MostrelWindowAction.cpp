/*
 * Supplies the default response of a screen to its buttons, for derived screens to override. A
 * command number is routed to one action, which reports success by its return value and,
 * separately, the window's fate through closeWindow. Actions that finish the screen set that flag
 * first and then notify the opener; preview, print and search only clear it. Printing itself is
 * delegated to whatever WindowPrinting has installed. When the window closes,
 * MostrelWindow::closeMW has the screen close the windows listed in childWindows before it stores
 * its settings.
 */
#include "MostrelWindowAction.h"

#include "WindowCommand.h"
#include "WindowPrinting.h"
#include "Dialogs.h"
#include "data/system/MostrelLog.h"

MostrelWindowAction::MostrelWindowAction (const juce::String& m) : message (m) {}

MostrelWindowAction::~MostrelWindowAction() = default;

juce::Component* MostrelWindowAction::getComponent()
{
    // A cross-cast: this class does not derive from juce::Component, so it succeeds only when the
    // concrete screen inherits both. In this class's own constructor or destructor it would give
    // null, as the derived part does not exist then.
    return dynamic_cast<juce::Component*> (this);
}

bool MostrelWindowAction::buttonAction (int command)
{
    MostrelLog::write ("MostrelWindowAction::buttonAction", "tukaj");
    switch (command)
    {
        case WindowCommand::close:
            return cancelAction();
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::cancelAsking:
            return cancelActionAsk();
        case WindowCommand::edit:
            return editAction();
        case WindowCommand::insert:
            return insertAction();
        case WindowCommand::print:
            return printAction();
        case WindowCommand::preview:
            return previewAction();
        case WindowCommand::search:
            return searchAction();
        default:
            // Commands without a case, such as 7 (Select), tell the opener but leave closeWindow
            // as it was, so an override or the opener has to set it.
            break;
    }
    notifyMWindowListener();
    MostrelLog::write ("MostrelWindowAction::buttonAction",
                       "edit what inherits from MostrelWindowAction::buttonAction");
    return true;
}

bool MostrelWindowAction::okAction()
{
    MostrelLog::write ("MostrelWindowAction::okAction", "edit what inherits from MostrelWindowAction::okAction");
    // Set before notifying, because the opener runs synchronously inside the call: it sees the
    // flag and can still change it. It may also close this window, so no member is touched
    // afterwards.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool MostrelWindowAction::closeWhenSaved (const juce::Result& saved)
{
    if (!showResult (saved))
    {
        // Cleared explicitly, since an earlier action may have left it true. The opener is not
        // told of a failed save.
        closeWindow = false;
        return false;
    }
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool MostrelWindowAction::cancelAction()
{
    MostrelLog::write ("MostrelWindowAction::cancelAction",
                       "edit what inherits from MostrelWindowAction::cancelAction");
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool MostrelWindowAction::cancelActionAsk()
{
    MostrelLog::write ("MostrelWindowAction::cancelActionAsk", "edit what inherits from this method");
    const int answer = askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), getComponent());
    if (answer == 1)
    {
        closeWindow = true;
        notifyMWindowListener();
    }
    else
    {
        // Any answer but 1 keeps the window open and the opener uninformed. The method still
        // returns true, as staying open is no failure.
        closeWindow = false;
    }
    return true;
}

bool MostrelWindowAction::editAction()
{
    MostrelLog::write ("MostrelWindowAction::editAction", "edit what inherits from MostrelWindowAction::editAction");
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool MostrelWindowAction::insertAction()
{
    MostrelLog::write ("MostrelWindowAction::insertAction",
                       "edit what inherits from MostrelWindowAction::insertAction");
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool MostrelWindowAction::previewAction()
{
    MostrelLog::write ("MostrelWindowAction::previewAction",
                       "edit what inherits from MostrelWindowAction::previewAction");
    closeWindow = false;
    return true;
}

bool MostrelWindowAction::printAction()
{
    MostrelLog::write ("MostrelWindowAction::printAction", "edit what inherits from MostrelWindowAction::printAction");
    closeWindow = false;
    return true;
}

bool MostrelWindowAction::searchAction()
{
    closeWindow = false;
    return true;
}

bool MostrelWindowAction::printAction (MostrelPrintSettings& settings)
{
    if (auto* printing = WindowPrinting::installed())
        return printing->print (*this, settings);
    setErrorMessage (TRANS ("Printer not OK!"));
    return false;
}

int MostrelWindowAction::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings&, myPrint* target,
                                      int pageTotal)
{
    auto* printing = WindowPrinting::installed();
    // Without installed printing the report has zero pages.
    return printing != nullptr ? printing->layStandardPage (area, print, target, pageTotal) : 0;
}

void MostrelWindowAction::notifyMWindowListener()
{
    if (window != nullptr)
    {
        window->notifyListener();
        return;
    }

    MostrelLog::write ("MostrelWindowAction::notifyMWindowListener", "trying to inform parent along hard way");
    if (auto* c = getComponent())
        if (auto* p = c->getParentComponent())
            if (auto* w = dynamic_cast<MWindow*> (p->getParentComponent()))
                w->notifyListener();
}

juce::Component* MostrelWindowAction::getLastEditor()
{
    MostrelLog::write ("MostrelWindowAction::getLastEditor",
                       lastEditor != nullptr ? "getting focused component" : "getting nullptr");
    return lastEditor.getComponent();
}

void MostrelWindowAction::closeAllChildWindows()
{
    const int n = childWindows.size();
    MostrelLog::writeFormatted ("MostrelWindowAction::closeAllChildWindows", "%d child windows to close", n);
    if (n == 0)
        return;
    MostrelLog::writeFormatted ("MostrelWindowAction::closeAllChildWindows", "closing all %d child windows", n);

    // Each window once, even when it was appended twice.
    juce::Array<MWindow*> closed;
    // Iterates over a copy because closeMW removes the window from its parent's childWindows. With
    // A, B, C in the list itself, closing A would move B into the first slot and the loop would go
    // on to C. The copied weak references still turn null if closing one window destroys another.
    const auto open = childWindows;
    for (auto& child : open)
        if (auto* w = child.get(); w != nullptr && !closed.contains (w))
        {
            closed.add (w);
            w->closeMW();
        }
}
