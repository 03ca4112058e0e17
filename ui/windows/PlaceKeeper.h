#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/**
    Keeps a new top-level window at the place it was given while a window
    manager takes it over: the manager maps a window where it likes and then
    handles the requests made before, not always in their order, and may put
    the frame, not the inside, where the window asked to be. The place is asked
    for again until the window has stood there a few ticks, for two seconds at
    most once the manager has framed it, so that it never fights the user; a
    manager slow to frame it is waited for, eight seconds at most, as the user
    cannot move a window not yet framed.

    A size whose width or height the window never had before it was handed
    over is the program's (or the user's) own and is kept; only the old
    sizes the manager plays back and its moves are undone.

    Made with new before the window is first sized; it deletes itself when it
    is done or the window goes. Message thread only.
*/
class PlaceKeeper : private juce::Timer, private juce::ComponentListener
{
public:
    /** Watches the window from now on: the sizes it takes until hold() are the
        ones a manager may still play back. */
    explicit PlaceKeeper (juce::Component& window);

    /** Starts keeping the window's inside where it stands now. */
    void hold();

    /** Starts keeping the window's frame where the window stands now: the
        place a window of the program that keeps its frame's corner (the main
        window) is put on the desktop at, and the manager frames it at. */
    void holdFrameCorner();

    /** The place a keeper still holds the window at, while the manager may
        have it elsewhere for a moment; none once it is done. Where the window
        is to be kept, as its own bounds may still be the manager's. */
    static std::optional<juce::Rectangle<int>> heldPlaceOf (const juce::Component& window);

private:
    ~PlaceKeeper() override;

    void componentBeingDeleted (juce::Component&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void timerCallback() override;

    static constexpr int tickMs = 40;
    juce::Component& window;
    juce::Rectangle<int> intended;
    juce::Array<int> earlierWidths, earlierHeights;
    bool holding = false;
    bool movedAway = false;
    bool cornerOfFrame = false;
    int ticksLeft = 2000 / tickMs;
    int framingTicksLeft = 8000 / tickMs;
    int steady = 0;
};
