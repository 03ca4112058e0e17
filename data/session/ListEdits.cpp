/*
 * Carries the name of an edited table to the registered listeners on the message thread. A Notice
 * does this when its scope ends, or leaves the table in a section's list instead.
 */
#include "ListEdits.h"

namespace
{
    juce::ListenerList<ListEdits::Listener>& listEditListeners()
    {
        static juce::ListenerList<ListEdits::Listener> listeners;
        return listeners;
    }

    void tellListEditListeners (const juce::String& table)
    {
        listEditListeners().call ([&table] (ListEdits::Listener& l) { l.listEdited (table); });
    }
} // namespace

void ListEdits::addListener (Listener* listener)
{
    listEditListeners().add (listener);
}

void ListEdits::removeListener (Listener* listener)
{
    listEditListeners().remove (listener);
}

void ListEdits::announce (const juce::String& table)
{
    if (table.isEmpty())
        return;

    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr)
        return; // no screen, so nothing shows a list
    // The posted call captures a copy of the name, as the caller's string may be gone by then.
    if (messages->isThisTheMessageThread())
        tellListEditListeners (table);
    else
        juce::MessageManager::callAsync ([table] { tellListEditListeners (table); });
}

ListEdits::Notice::~Notice()
{
    if (stored <= 0)
        return;
    // Two saves of the same table in one section leave one entry.
    if (heldUntilCommit != nullptr)
        heldUntilCommit->addIfNotAlreadyThere (table);
    else
        announce (table);
}
