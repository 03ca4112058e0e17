/*
 * Queues message boxes while SectionHolds reports holding and shows them from its release
 * callback. hold() registers that callback and stores the box; showHeldBoxes() later empties the
 * queue through showMessage.
 */
#include "HeldMessages.h"

#include "Dialogs.h"

#include "data/session/SectionHolds.h"

#include <vector>

namespace
{
    struct HeldBox
    {
        int iconKind;
        juce::String title, text;
        // Turns null if the window dies while the box waits; showMessage then gets a null parent.
        juce::Component::SafePointer<juce::Component> over;
    };

    std::vector<HeldBox>& heldBoxes()
    {
        static std::vector<HeldBox> boxes;
        return boxes;
    }

    void showHeldBoxes()
    {
        // Moved out first, so a box queued again during showMessage cannot disturb this loop.
        auto boxes = std::move (heldBoxes());
        heldBoxes().clear();
        for (auto& box : boxes)
            showMessage (box.iconKind, box.title, box.text, box.over.getComponent());
    }
} // namespace

bool HeldMessages::isHolding()
{
    return SectionHolds::isHolding();
}

bool HeldMessages::hold (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over)
{
    if (!isHolding())
        return false;
    // The boxes come when the sections end; only a held box needs telling.
    SectionHolds::setOnRelease (&showHeldBoxes);
    heldBoxes().push_back ({iconKind, title, text, over});
    return true;
}
