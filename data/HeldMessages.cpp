/*
 * Keeps one shared state of open owners and queued boxes: begin adds an owner, hold queues while
 * an owner is open, and the end that removes the last owner shows the queue in order. The state
 * has no lock of its own, so its contents are touched on the message thread only.
 */
#include "HeldMessages.h"

#include "Dialogs.h"

#include <set>
#include <vector>

namespace
{
    struct HeldBox
    {
        int iconKind;
        juce::String title, text;
        // Turns null when the component is deleted while its box waits.
        juce::Component::SafePointer<juce::Component> over;
    };

    struct Holding
    {
        std::set<const void*> owners;
        std::vector<HeldBox> boxes;
    };

    Holding& holding()
    {
        static Holding state;
        return state;
    }

    bool onMessageThread()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages != nullptr && messages->isThisTheMessageThread();
    }
} // namespace

void HeldMessages::begin (const void* owner)
{
    if (owner != nullptr && onMessageThread())
        holding().owners.insert (owner);
}

void HeldMessages::end (const void* owner)
{
    auto& state = holding();
    if (owner == nullptr || !onMessageThread() || state.owners.erase (owner) == 0 || !state.owners.empty())
        return;

    // A box shown here may start another section, which holds its own.
    auto boxes = std::move (state.boxes);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    state.boxes.clear();
    for (auto& box : boxes)
        showMessage (box.iconKind, box.title, box.text, box.over.getComponent());
}

bool HeldMessages::isHolding()
{
    return onMessageThread() && !holding().owners.empty();
}

bool HeldMessages::hold (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over)
{
    if (!isHolding())
        return false;
    holding().boxes.push_back ({iconKind, title, text, over});
    return true;
}
