/*
 * Tracks open windows as watcher items and ends them in two steps. Closing, hiding or deleting a
 * window only marks its item inactive and triggers an async update; handleAsyncUpdate then removes
 * the item, runs its callbacks and restacks the remaining windows. Both steps share the items
 * list, whose order, newest last, decides which window comes to the front.
 */
#include "MWManager.h"

#include "FrontKeeper.h"
#include "MWindow.h"
#include "MostrelWindowAction.h"
#include "Dialogs.h"
#include "data/system/MostrelLog.h"

MWManager* MWManager::instance = nullptr;

//==============================================================================
MWManager::MWItem::MWItem (MWManager& o, juce::Component* w) : juce::ComponentMovementWatcher (w), window (w), owner (o)
{
}

MWManager::MWItem::~MWItem() = default;

// Only the first call has an effect, so a window that is finished, then hidden, then deleted is
// still processed once. The removal is left to the async update because the caller may be running
// inside the window or its watcher.
void MWManager::MWItem::cancel()
{
    if (!active)
        return;
    active = false;
    if (auto* manager = MWManager::getInstanceWithoutCreating())
        manager->triggerAsyncUpdate();
}

void MWManager::MWItem::checkShowing()
{
    auto* w = window.getComponent();
    // isShowing() is also false for a minimised window, hence the separate test below before the
    // item is cancelled.
    if (w == nullptr || w->isShowing())
        return;

    // Minimising a window does not finish it.
    if (auto* resizable = dynamic_cast<juce::ResizableWindow*> (w))
        if (resizable->getPeer() != nullptr && resizable->isMinimised())
            return;

    cancel();
}

void MWManager::MWItem::componentPeerChanged()
{
    checkShowing();
}

void MWManager::MWItem::componentVisibilityChanged()
{
    checkShowing();
}

void MWManager::MWItem::componentBeingDeleted (juce::Component& c)
{
    juce::ComponentMovementWatcher::componentBeingDeleted (c);
    // The component is already being destroyed, so handleAsyncUpdate must not delete it a second
    // time.
    deleteWindow = false;
    cancel();
}

//==============================================================================
MWManager::MWManager() = default;

MWManager::~MWManager()
{
    cancelPendingUpdate();
    for (int i = items.size(); --i >= 0;)
    {
        std::unique_ptr<MWItem> item (items.removeAndReturn (i));
        juce::OwnedArray<Callback> callbacks;
        // Taken out of the item so that the watcher is destroyed before the callbacks, the same
        // order as in handleAsyncUpdate.
        callbacks.swapWith (item->callbacks);
        item.reset();
        for (int j = callbacks.size(); --j >= 0;)
            callbacks.remove (j);
    }
    setBoxClosedHandler ({});
    instance = nullptr;
}

MWManager* MWManager::getInstance()
{
    if (instance == nullptr)
    {
        instance = new MWManager();
        // A box of a window closes onto whichever window the system picks:
        // the windows are stacked again.
        setBoxClosedHandler (
            []
            {
                // Looks the manager up without creating it, so a box closing after the manager is
                // gone does not make a new one.
                if (auto* manager = getInstanceWithoutCreating())
                    manager->bringMWindowToFront();
            });
    }
    return instance;
}

MWManager* MWManager::getInstanceWithoutCreating()
{
    return instance;
}

void MWManager::addWindow (juce::Component* window)
{
    if (window != nullptr)
        items.add (new MWItem (*this, window));
}

void MWManager::addCallback (juce::Component* window, std::unique_ptr<Callback> callback)
{
    if (callback == nullptr)
        return;

    for (int i = items.size(); --i >= 0;)
    {
        // When no item matches, the unique_ptr still owns the callback and deletes it on return,
        // without mwFinished being called.
        if (items[i]->window.getComponent() == window)
        {
            items[i]->callbacks.add (callback.release());
            return;
        }
    }
}

void MWManager::finishWindow (juce::Component* window, int exitValue)
{
    for (int i = items.size(); --i >= 0;)
    {
        auto* item = items[i];
        if (item->window.getComponent() == window)
        {
            // Set before cancel(), which does nothing on an item already inactive; a later call
            // can therefore still change the value until the update hands it to the callbacks.
            item->exitValue = exitValue;
            item->cancel();
        }
    }
}

int MWManager::getNumActiveWindows() const
{
    int n = 0;
    for (auto* item : items)
        if (item->active)
            ++n;
    return n;
}

juce::Component* MWManager::getActiveWindow (int n) const
{
    // The count n drops only on active items, as && skips the decrement for the others. With A
    // active, B finished and C active, 0 gives C, 1 gives A and 2 gives null.
    for (int i = items.size(); --i >= 0;)
        if (items[i]->active && n-- == 0)
            return items[i]->window.getComponent();
    return nullptr;
}

void MWManager::handleAsyncUpdate()
{
    MostrelLog::write ("MWManager::handleAsyncUpdate", "tukaj");

    for (int i = items.size(); --i >= 0;)
    {
        // The index is checked again on each turn because a callback may shorten the list. Windows
        // added by a callback land at the end, above i, and wait for another update if they
        // finish.
        if (i >= items.size() || items[i]->active)
            continue;

        // Out of the list before its callbacks run, so anything they call no longer finds this
        // window among the items.
        std::unique_ptr<MWItem> item (items.removeAndReturn (i));
        // A callback may delete the window itself; the safe pointer then reads null and the delete
        // below is skipped.
        juce::Component::SafePointer<juce::Component> toDelete (item->deleteWindow ? item->window.getComponent()
                                                                                   : nullptr);

        for (int j = item->callbacks.size(); --j >= 0;)
            item->callbacks[j]->mwFinished (item->exitValue);

        if (toDelete != nullptr)
            delete toDelete.getComponent();

        // The watcher goes first, so that the windows the callbacks own are
        // deleted without it looking on.
        juce::OwnedArray<Callback> callbacks;
        callbacks.swapWith (item->callbacks);
        item.reset();
        for (int j = callbacks.size(); --j >= 0;)
            callbacks.remove (j);
    }

    bringMWindowToFront();
}

void MWManager::bringMWindowToFront()
{
    MostrelLog::write ("MWManager::bringMWindowToFront", "tukaj");

    // Peer of the window placed last. With C newest, then B and A, C goes to the front, B behind C
    // and A behind B.
    juce::ComponentPeer* previous = nullptr;
    for (int n = 0; n < getNumActiveWindows(); ++n)
    {
        auto* window = getActiveWindow (n);
        if (window == nullptr)
            break;

        auto* peer = window->getPeer();
        // A window without a peer cannot be stacked, and one sharing the previous peer is already
        // in place.
        if (peer == nullptr || peer == previous)
            continue;

        if (previous == nullptr)
        {
            FrontKeeper::bringToFront (*window);
            MostrelLog::write ("MWManager::bringMWindowToFront", "got focus:" + juce::String (n));
            if (auto* mw = dynamic_cast<MWindow*> (window))
            {
                MostrelLog::write ("MWManager::bringMWindowToFront", "imam mwindow");
                if (auto* screen = mw->getWindowAction())
                {
                    MostrelLog::write ("MWManager::bringMWindowToFront", "imam mwa");
                    if (auto* editor = screen->lastEditor.getComponent())
                    {
                        MostrelLog::write ("MWManager::bringMWindowToFront", "imam celo m_kf");
                        editor->grabKeyboardFocus();
                        MostrelLog::write ("MWManager::bringMWindowToFront", "prenesem keyboard focus");
                        // Forgotten once used, so a later restacking does not pull the focus back
                        // to an old editor.
                        screen->lastEditor = nullptr;
                        MostrelLog::write ("MWManager::bringMWindowToFront", "pozabim na last editor");
                    }
                }
            }
        }
        else
        {
            // Directly behind the window above it. JUCE's X11 peer restacks the
            // window it is handed beneath the one it is called on (and so put
            // an older window over the newest one), so there the call is turned.
#if JUCE_LINUX || JUCE_BSD
            previous->toBehind (peer);
#else
            peer->toBehind (previous);
#endif
        }
        previous = peer;
    }

    MostrelLog::write ("MWManager::bringMWindowToFront", "konec");
}
