#include "HeldClose.h"

#include "Dialogs.h"
#include "BoxesUp.h"
#include "FrontKeeper.h"
#include "data/system/MostrelLog.h"

namespace
{
    juce::Array<HeldClose*> heldCloses;
    constexpr const char* heldCloseTag = "HeldClose";
} // namespace

bool HeldClose::holdWhileBoxUp (juce::Component& window, std::function<void()> close)
{
    if (!mustWait (window))
        return false;

    MostrelLog::write (heldCloseTag, "\"" + window.getName() + "\" closes once its box is answered");
    bringBoxForward();
    if (!isHolding (window))
        heldCloses.add (new HeldClose (window, std::move (close)));
    return true;
}

bool HeldClose::isHolding (const juce::Component& window)
{
    for (auto* h : heldCloses)
        if (&h->window == &window)
            return true;
    return false;
}

bool HeldClose::mustWait (juce::Component& window)
{
    return boxesUp() > 0 || window.isCurrentlyBlockedByAnotherModalComponent();
}

void HeldClose::bringBoxForward()
{
    // The box in front of every other: a question asked beneath another one
    // waits for the one on top.
    if (auto* box = juce::Component::getCurrentlyModalComponent())
        if (box->isOnDesktop())
            FrontKeeper::bringToFront (*box);
}

HeldClose::HeldClose (juce::Component& w, std::function<void()> c) : window (w), close (std::move (c))
{
    window.addComponentListener (this);
    startTimer (tickMs);
}

HeldClose::~HeldClose()
{
    heldCloses.removeFirstMatchingValue (this);
    stopTimer();
    window.removeComponentListener (this);
}

void HeldClose::componentBeingDeleted (juce::Component&)
{
    delete this;
}

void HeldClose::timerCallback()
{
    // A timer's turn comes only from a message loop, so the code that waited
    // for the box has run to its end, or to the next box, by now.
    if (mustWait (window))
        return;

    MostrelLog::write (heldCloseTag, "\"" + window.getName() + "\" closes now");
    const auto closeNow = std::move (close);
    delete this;
    closeNow();
}
