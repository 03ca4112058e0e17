#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    What the window manager has done with the program's top-level windows, as
    the X server knows it now (not what JUCE last heard): whether a window's
    frame is mapped, which window the manager made active, the order its frames
    are stacked in; and the request that asks the manager to make a window
    active and put it on top.

    Every answer is read through the toolkit's own X connection, so it comes
    after every request the program sent before. Without a display a window
    counts as mapped and active, and the request does nothing. Message thread
    only.
*/
class DesktopStacking
{
public:
    /** Whether the window's frame (or the window, when it has none) is mapped. */
    static bool isMapped (juce::Component& window);

    /** Whether the manager says the window is its active one (the root's
        _NET_ACTIVE_WINDOW), or, for a manager that does not say, whether the
        keyboard focus is inside it. */
    static bool isActive (juce::Component& window);

    /** The program's showing top-level windows, the one on top first, in the
        order the server stacks their frames. */
    static std::vector<juce::Component*> programWindowsFrontFirst();

    /** The name of the window the manager made active, for the log: a window
        of the program by its name, another by its number, or empty for none. */
    static juce::String activeWindowName();

    /** Asks the manager, as a pager or a taskbar does for the user, to make the
        window active and to raise it, and asks for the raise itself too: some
        managers honour one of the two only. The window is also restacked
        directly above the highest of the windows named as above it: a
        manager that lets such a restacking through to the server without
        noting it (as fluxbox does) no longer raises a window it takes to be
        on top. Those windows themselves are left where they are, as a
        manager may take their restacking as lowering them (openbox). */
    static void askToActivate (juce::Component& window, const std::vector<juce::Component*>& above);
};
