#include "MostrelWindowCallback.h"

#include "MostrelWindowAction.h"
#include "data/system/MostrelLog.h"

MostrelWindowCallback::MostrelWindowCallback (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                              juce::Component* p, juce::ChangeListener* l)
    : parent (p), listener (l)
{
    auto* action = screen.get();
    auto* w = new MostrelWindow (title, std::move (screen), p);
    window = w;

    if (listener != nullptr)
    {
        MostrelLog::write ("MostrelWindowCallback::MostrelWindowCallback", "adding listener");
        w->addChangeListener (listener);
    }
    action->window = w;

    w->setVisible (true);
    w->enterModalState (true, this, false);
}

MostrelWindowCallback::~MostrelWindowCallback()
{
    delete window.getComponent();
}

void MostrelWindowCallback::modalStateFinished (int exitValue)
{
    MostrelLog::writeFormatted ("MostrelWindowCallback::modalStateFinished", "here:%d", exitValue);
    if (parent != nullptr)
    {
        MostrelLog::write ("MostrelWindowCallback::modalStateFinished", "inside modalResult check");
        MostrelLog::write ("MostrelWindowCallback::modalStateFinished", "after modalCallback to parent");
    }

    // The window goes now, while the modal manager still watches it whole.
    delete window.getComponent();
}
