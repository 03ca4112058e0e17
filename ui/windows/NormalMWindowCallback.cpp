/*
 * Launches a non-modal window and hands both it and this record to the window manager, whose
 * release of the record destroys the window.
 */
#include "NormalMWindowCallback.h"

#include "MostrelWindowAction.h"
#include "data/system/MostrelLog.h"

NormalMWindowCallback::NormalMWindowCallback (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                              juce::Component* p, juce::ChangeListener* l)
    : parent (p), listener (l)
{
    // Taken before the move below, which leaves the unique_ptr empty.
    auto* action = screen.get();
    auto* w = new MostrelWindow (title, std::move (screen), p);
    window = w;

    if (listener != nullptr)
    {
        MostrelLog::write ("NormalMWindowCallback::NormalMWindowCallback", "adding listener");
        w->addChangeListener (listener);
    }
    action->window = w;

    auto* manager = MWManager::getInstance();
    manager->addWindow (w);
    // The manager owns this record from here on, so it must be created with new and never deleted
    // by its creator.
    manager->addCallback (w, std::unique_ptr<MWManager::Callback> (this));

    w->setVisible (true);
    w->grabKeyboardFocus();
}

NormalMWindowCallback::~NormalMWindowCallback()
{
    // A window deleted from outside is not deleted again.
    delete window.getComponent();
}

void NormalMWindowCallback::mwFinished (int exitValue)
{
    MostrelLog::writeFormatted ("NormalMWindowCallback::mwFinished", "here:%d", exitValue);
}
