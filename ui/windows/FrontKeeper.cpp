#include "FrontKeeper.h"

#include "DesktopStacking.h"
#include "data/system/MostrelLog.h"

namespace
{
    // The keepers at work; the newest window wins, so there is one at most.
    juce::Array<FrontKeeper*> keepersAtWork;

    constexpr const char* logTag = "FrontKeeper";

    juce::String nameOf (juce::Component* c)
    {
        return c != nullptr ? "\"" + c->getName() + "\"" : juce::String ("none");
    }
} // namespace

void FrontKeeper::bringToFront (juce::Component& window)
{
    for (int i = keepersAtWork.size(); --i >= 0;)
        delete keepersAtWork[i];
    window.toFront (true);
    if (window.isOnDesktop())
        new FrontKeeper (window);
}

bool FrontKeeper::isAtWork (const juce::Component& w)
{
    return isAtWork (&w);
}

bool FrontKeeper::isAtWork (const juce::Component* w)
{
    for (auto* keeper : keepersAtWork)
        if (w == nullptr || &keeper->window == w)
            return true;
    return false;
}

FrontKeeper::FrontKeeper (juce::Component& w) : window (w)
{
    window.addComponentListener (this);
    keepersAtWork.add (this);
    startTimer (tickMs);
}

FrontKeeper::~FrontKeeper()
{
    keepersAtWork.removeFirstMatchingValue (this);
    stopTimer();
    window.removeComponentListener (this);
}

// It never outlives its window.
void FrontKeeper::componentBeingDeleted (juce::Component&)
{
    delete this;
}

bool FrontKeeper::mayStandAbove (juce::Component& other)
{
    if (other.isCurrentlyModal())
        return true;
    auto* peer = other.getPeer();
    return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
}

void FrontKeeper::finish (const juce::String& how)
{
    MostrelLog::write (logTag, nameOf (&window) + " " + how + " after "
                                   + juce::String ((int) (juce::Time::getMillisecondCounter() - started))
                                   + " ms, asked again " + juce::String (asked) + " times");
    delete this;
}

void FrontKeeper::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    const bool late = (int) (now - started) > giveUpMs;

    // A box over the window is where the user is to look now.
    if (auto* modal = juce::Component::getCurrentlyModalComponent();
        modal != nullptr && modal != &window && !window.isParentOf (modal))
    {
        finish ("left to a box");
        return;
    }
    if (!window.isShowing())
    {
        if (late)
            finish ("not shown");
        return;
    }

    // Nothing is settled before the manager has framed and mapped the window:
    // until then it may still put it anywhere in its stack.
    if (!framed)
    {
        const auto* peer = window.getPeer();
        framed = peer != nullptr && (bool) peer->getFrameSizeIfPresent() && DesktopStacking::isMapped (window);
        if (!framed)
        {
            if (late)
                finish ("never framed");
            return;
        }
    }

    std::vector<juce::Component*> above;
    for (auto* c : DesktopStacking::programWindowsFrontFirst())
    {
        if (c == &window)
            break;
        if (!mayStandAbove (*c))
            above.push_back (c);
    }
    auto* top = above.empty() ? &window : above.front();
    const bool active = DesktopStacking::isActive (window);
    const auto where = [&]
    {
        return (top == &window ? juce::String ("on top") : "under " + nameOf (top)) + ", active window "
               + DesktopStacking::activeWindowName();
    };
    if (top == &window && active)
    {
        // Held for a moment: a manager that hands the focus back to the
        // window a pop-up closed over does so a little later.
        if (++steady >= 5)
            finish ("in front and active");
        return;
    }
    steady = 0;
    if (late)
    {
        finish ("left " + where());
        return;
    }
    if (now - lastAsked >= (juce::uint32) askAgainMs)
    {
        MostrelLog::write (logTag, nameOf (&window) + " " + where() + " after " + juce::String ((int) (now - started))
                                       + " ms: asking again");
        DesktopStacking::askToActivate (window, above);
        lastAsked = now;
        ++asked;
    }
}
