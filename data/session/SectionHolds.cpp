/*
 * Keeps one process-wide set of section owners, changed only on the message thread, and runs the
 * installed callback when the last owner leaves it.
 */
#include "SectionHolds.h"

#include <juce_events/juce_events.h>

#include <set>

namespace
{
    struct Holds
    {
        std::set<const void*> owners;
        std::function<void()> onRelease;
    };

    Holds& holds()
    {
        static Holds state;
        return state;
    }

    bool onMessageThread()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages != nullptr && messages->isThisTheMessageThread();
    }
} // namespace

void SectionHolds::begin (const void* owner)
{
    if (owner != nullptr && onMessageThread())
        holds().owners.insert (owner);
}

void SectionHolds::end (const void* owner)
{
    auto& state = holds();
    // Erasing an owner that is not in the set returns here, so a repeated end() cannot run the
    // callback again: SQLtoXml ends its hold in unlock() and once more in its destructor.
    if (owner == nullptr || !onMessageThread() || state.owners.erase (owner) == 0 || !state.owners.empty())
        return;
    // What the callback shows may start another section, which holds its own.
    if (auto release = state.onRelease)
        release();
}

bool SectionHolds::isHolding()
{
    return onMessageThread() && !holds().owners.empty();
}

void SectionHolds::setOnRelease (std::function<void()> callback)
{
    holds().onRelease = std::move (callback);
}
