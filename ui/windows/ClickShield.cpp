/*
 * Switches off mouse clicks for the program's other showing windows and gives them back when a
 * one-shot timer ends. The shield lives on the heap, owns itself and is reached through
 * activeShield.
 */
#include "ClickShield.h"

namespace
{
    ClickShield* activeShield = nullptr;
} // namespace

void ClickShield::shieldAllBut (juce::Component& clicked)
{
    // Must come first: it restores the windows' own flags, which would otherwise be recorded below
    // as already switched off.
    delete activeShield;
    activeShield = new ClickShield();

    auto* own = clicked.getTopLevelComponent();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == nullptr || window == own || !window->isShowing())
            continue;
        bool clicks = false, childClicks = false;
        window->getInterceptsMouseClicks (clicks, childClicks);
        activeShield->shielded.add ({window, clicks, childClicks});
        window->setInterceptsMouseClicks (false, false);
    }
    activeShield->startTimer (juce::MouseEvent::getDoubleClickTimeout());
}

ClickShield::ClickShield() = default;

ClickShield::~ClickShield()
{
    stopTimer();
    // A window closed in the meantime has a null pointer and is skipped.
    for (auto& s : shielded)
        if (auto* window = s.window.getComponent())
            window->setInterceptsMouseClicks (s.clicks, s.childClicks);
    if (activeShield == this)
        activeShield = nullptr;
}

void ClickShield::timerCallback()
{
    delete this;
}
