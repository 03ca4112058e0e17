#include "PlaceKeeper.h"

namespace
{
    // The keepers at work, to tell a closing window where it is kept.
    juce::Array<const PlaceKeeper*> working;

    /** Whether a size may be the program's own: above the window's resize
        limits. The sizes of a window not yet shown (one pixel), and the least
        the manager lets it have, which it may give a window it takes over,
        are not. */
    bool aboveLimits (juce::Component& window, juce::Rectangle<int> size)
    {
        auto* resizable = dynamic_cast<juce::ResizableWindow*> (&window);
        auto* limits = resizable != nullptr ? resizable->getConstrainer() : nullptr;
        if (limits == nullptr)
            return true;
        return size.getWidth() > limits->getMinimumWidth() && size.getHeight() > limits->getMinimumHeight();
    }
} // namespace

PlaceKeeper::PlaceKeeper (juce::Component& w) : window (w)
{
    earlierWidths.add (window.getWidth());
    earlierHeights.add (window.getHeight());
    window.addComponentListener (this);
    working.add (this);
}

PlaceKeeper::~PlaceKeeper()
{
    working.removeFirstMatchingValue (this);
    stopTimer();
    window.removeComponentListener (this);
}

void PlaceKeeper::hold()
{
    intended = window.getBounds();
    holding = true;
    startTimer (tickMs);
}

void PlaceKeeper::holdFrameCorner()
{
    hold();
    cornerOfFrame = true;
}

std::optional<juce::Rectangle<int>> PlaceKeeper::heldPlaceOf (const juce::Component& w)
{
    for (auto* keeper : working)
        if (&keeper->window == &w && keeper->holding)
            return keeper->intended;
    return std::nullopt;
}

// It never outlives its window.
void PlaceKeeper::componentBeingDeleted (juce::Component&)
{
    delete this;
}

void PlaceKeeper::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    const int width = window.getWidth(), height = window.getHeight();
    if (!holding)
    {
        earlierWidths.addIfNotAlreadyThere (width);
        earlierHeights.addIfNotAlreadyThere (height);
        return;
    }
    // The manager plays back the sizes asked for before, and mixes them: the
    // width of one request with the height of another.
    const bool playedBack = earlierWidths.contains (width) && earlierHeights.contains (height);
    if (wasResized && window.getBounds().withZeroOrigin() != intended.withZeroOrigin() && !playedBack
        && aboveLimits (window, window.getBounds()))
        intended = cornerOfFrame ? intended.withSize (width, height) : window.getBounds();
    else if (window.getBounds() != intended)
        movedAway = true;
}

void PlaceKeeper::timerCallback()
{
    const auto* peer = window.getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    const bool framed = (bool) frame;
    if (framed && cornerOfFrame)
    {
        // Where the inside stands when the frame is at the asked corner. A
        // frame known is one the manager put there: it has the window.
        intended.translate ((*frame).getLeft(), (*frame).getTop());
        cornerOfFrame = false;
        movedAway = true;
    }
    const bool there = framed && window.isShowing() && window.getBounds() == intended;
    // A window asked for before its frame was known is framed where it asked
    // to be, and only then moved by the manager: standing at its place before
    // that says nothing, since the manager may not have come to it yet.
    const bool takenOver = movedAway || (framed && (*frame).isEmpty());
    steady = there && takenOver ? steady + 1 : 0;
    // The time to fight for the place runs once the manager has the window.
    const bool counting = framed || --framingTicksLeft <= 0;
    if (steady >= 3 || (counting && --ticksLeft <= 0))
    {
        delete this;
        return;
    }
    if (!there && framed && window.isShowing())
        window.setBounds (intended);
}
