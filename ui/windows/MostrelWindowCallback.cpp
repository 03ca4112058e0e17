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

    if (p != nullptr)
        p->addComponentListener (this);

    w->setVisible (true);
    w->enterModalState (true, this, false);
}

MostrelWindowCallback::~MostrelWindowCallback()
{
    if (auto* p = parent.getComponent())
        p->removeComponentListener (this);
    delete window.getComponent();
}

void MostrelWindowCallback::componentBeingDeleted (juce::Component& deleted)
{
    deleted.removeComponentListener (this);
    auto* w = window.getComponent();
    if (w == nullptr)
        return;
    MostrelLog::writeFormatted ("MostrelWindowCallback::componentBeingDeleted", "%s closes with its screen",
                                w->getName().toRawUTF8());
    // Out of reach of the clicks still queued: they would reach a screen that is gone.
    w->setVisible (false);
    w->closeMW();
    // closeMW ends the modal state of the foremost modal window only.
    if (auto* still = window.getComponent(); still != nullptr && still->isCurrentlyModal (false))
        still->exitModalState (0);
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
